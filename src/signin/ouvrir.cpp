// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/ouvrir.h"

#include "exercise/exercice.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic.h"
#include "foundation/conseils.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/global_ui.h"
#include "foundation/label_bouton.h"
#include "groups/reglages.h"
#include "platform/lines.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace velm {
namespace {

// What the group offers: its list file's options and entries, or the
// folder's entries and the titles to keep.
struct Offre {
    std::optional<Options> options;
    QList<Entree> entrees;
    bool repli = false; // a list file whose exercises are all gone
    bool de_memoire = false;
    std::optional<TitresLus> titres;
};

// Read beside the window, on the state by reference (see attendre_partage).
Offre lire_offre(const EtatPartage &etat, const TitresLus &connus)
{
    Offre o;
    if (const auto l = lire_liste_exercices(etat, fichier_liste_exercices(etat, etat.num_groupe))) {
        o.options = l->options;
        for (const QString &ligne : l->entrees)
            o.entrees.append(entree_lue(ligne));
        o.repli = o.entrees.isEmpty();
    }
    // Without a list file, or in its place, the whole folder.
    if (o.entrees.isEmpty()) {
        o.titres = lire_titres(listage_exercices(etat), connus, &o.de_memoire);
        o.entrees = entrees_des_titres(*o.titres);
    }
    return o;
}

} // namespace

QString ouvrir::choisir(EtatPartage &etat, LectureTitres &lecture, QWidget *parent)
{
    const Offre offre = attendre_partage(etat, parent, [&etat = std::as_const(etat), connus = lecture.titres()] {
        return lire_offre(etat, connus);
    });
    if (offre.options) {
        etat.option_son = offre.options->son;
        etat.option_journal = offre.options->journal;
    }
    if (offre.titres)
        lecture.retenir(*offre.titres);
    // After a fallback always in the window.
    if (offre.entrees.size() == 1 && !offre.repli)
        return offre.entrees.first().fichier;
    ouvrir fenetre(etat, offre.entrees, parent);
    // The folder read again behind the window (or the reading already under
    // way): the list takes what changed. `lecture` keeps the titles even
    // when the pupil is quicker.
    if (offre.de_memoire) {
        connect(&lecture, &LectureTitres::lues, &fenetre, [&fenetre, &lecture] {
            if (const QList<Entree> lues = entrees_des_titres(lecture.titres()); lues != fenetre.entrees_)
                fenetre.remplir(lues);
        });
        lecture.lancer(listage_exercices(etat));
    }
    fenetre.exec();
    return fenetre.choix();
}

ouvrir::ouvrir(EtatPartage &etat, const QList<Entree> &entrees, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ouvrir"));
    setWindowTitle(etat.libelle(300) + QStringLiteral(" - ") + etat.nom_eleve);
    setFixedSize(twips(7050), twips(5295));
    setBackgroundColor(this, qbColor(7));
    Liste_disponibles = new QListWidget(this);
    Liste_disponibles->setObjectName(QStringLiteral("Liste_disponibles"));
    Liste_disponibles->setGeometry(twipsRect(120, 120, 6795, 4620));
    Liste_disponibles->setFont(windowsFont(QStringLiteral("Courier New"), 12, true));
    setBackgroundColor(Liste_disponibles, qbColor(7));
    setTextColor(Liste_disponibles, qbColor(1));
    Liste_disponibles->setAccessibleName(etat.libelle(301));
    // The titles are what pupils read; the file names past the edge are cut.
    Liste_disponibles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Liste_disponibles->setTextElideMode(Qt::ElideNone);
    Liste_disponibles->setUniformItemSizes(true); // one line each: no measuring of every entry
    remplir(entrees);
    // A press on an entry starts it; the arrows only browse, Return starts.
    connect(Liste_disponibles, &QAbstractItemView::pressed, this, &ouvrir::choisir_entree);

    Forme4 = new Forme(this, QStringLiteral("Forme4"), 6480, 4830, 435, 375);
    btn_annuler = new LabelBouton(this, QStringLiteral("btn_annuler"), QStringLiteral("x"),
                                  windowsFont(QStringLiteral("Arial"), 12), twipsRect(6480, 4860, 435, 315));
    btn_annuler->setAccessibleName(etat.libelle(302));
    connect(btn_annuler, &LabelBouton::clicked, this, &QDialog::reject);

    Etiqu_conseil = Conseils::ligne(this, {600, 4920, 5835, 195}, windowsFont(QStringLiteral("MS Sans Serif"), 8.25),
                                    qbColor(4));
    new Conseils(Etiqu_conseil, etat,
                 {{this, 0}, {Etiqu_conseil, 0}, {Liste_disponibles, 301}, {btn_annuler, 302}});

    Liste_disponibles->installEventFilter(this);
    centrer_sur_ecran(this);
}

void ouvrir::remplir(const QList<Entree> &entrees)
{
    entrees_ = entrees;
    // Refilled under the pupil's eyes: the chosen entry and the scroll stay.
    const QList<QListWidgetItem *> choisis = Liste_disponibles->selectedItems();
    const QString choisi = choisis.isEmpty() ? QString() : fichiers_.value(Liste_disponibles->row(choisis.first()));
    const int defilement = Liste_disponibles->verticalScrollBar()->value();
    Liste_disponibles->clear();
    fichiers_.clear();
    QList<Entree> triees = entrees;
    trier_entrees(triees);
    for (const Entree &e : std::as_const(triees)) {
        auto *item = new QListWidgetItem(e.ligne, Liste_disponibles);
        item->setData(Qt::AccessibleTextRole, entree_parlee(e.ligne));
        fichiers_.append(e.fichier);
    }
    if (const qsizetype rang = choisi.isEmpty() ? -1 : fichiers_.indexOf(choisi); rang >= 0)
        Liste_disponibles->setCurrentRow(int(rang));
    Liste_disponibles->verticalScrollBar()->setValue(defilement);
}

bool ouvrir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Liste_disponibles && event->type() == QEvent::KeyPress && Liste_disponibles->count() > 0) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        // With nothing chosen yet, the first arrow goes to the first entry.
        if ((touche == Qt::Key_Down || touche == Qt::Key_Up) && Liste_disponibles->selectedItems().isEmpty()) {
            Liste_disponibles->setCurrentRow(0);
            return true;
        }
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            choisir_entree(Liste_disponibles->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ouvrir::choisir_entree(const QModelIndex &index)
{
    const QListWidgetItem *choix = Liste_disponibles->item(index.row());
    if (!index.isValid() || !choix)
        return;
    choix_ = fichiers_.value(index.row());
    accept();
}

void ouvrir::done(int resultat)
{
    if (resultat != Accepted)
        choix_.clear();
    hide();
    QCoreApplication::processEvents();
    QDialog::done(resultat);
}

} // namespace velm
