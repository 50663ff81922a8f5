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

// The titles to sign in on next time: those of the files listed, no others.
void retenir(EtatPartage &etat, const QStringList &noms, const QList<std::optional<QByteArray>> &titres)
{
    etat.titres_exercices.clear();
    for (qsizetype i = 0; i < noms.size(); ++i)
        etat.titres_exercices.insert(noms[i], titres[i]);
}

// The folder's entries on the titles read before: only files new since then
// are read now. `de_memoire` tells whether some titles came from memory.
QList<Entree> lister_connus(EtatPartage &etat, bool &de_memoire)
{
    const ListageExercices listage = listage_exercices(etat);
    const QStringList noms = listage.noms();
    QList<std::optional<QByteArray>> titres(noms.size());
    QStringList nouveaux;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < noms.size(); ++i) {
        if (const auto connu = etat.titres_exercices.constFind(noms[i]); connu != etat.titres_exercices.cend()) {
            titres[i] = *connu;
        } else {
            nouveaux.append(noms[i]);
            places.append(i);
        }
    }
    const QList<std::optional<QByteArray>> lus = readFirstLines(listage.dossier, nouveaux);
    for (qsizetype k = 0; k < places.size(); ++k)
        titres[places[k]] = lus[k];
    retenir(etat, noms, titres);
    de_memoire = nouveaux.size() < noms.size();
    return entrees_des_titres(noms, titres);
}

// What the group offers: its list file's options and entries, or the
// folder's entries and the titles to keep.
struct Offre {
    std::optional<Options> options;
    QList<Entree> entrees;
    bool repli = false; // a list file whose exercises are all gone
    bool de_memoire = false;
    std::optional<QHash<QString, std::optional<QByteArray>>> titres;
};

// Read on a copy of the state, beside the window.
Offre lire_offre(EtatPartage etat)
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
        o.entrees = lister_connus(etat, o.de_memoire);
        o.titres = etat.titres_exercices;
    }
    return o;
}

} // namespace

void LectureTitres::lancer(QObject *contexte, std::function<void()> fini)
{
    lecture_ = std::async(std::launch::async,
                          [this, listage = listage_exercices(etat_), contexte, fini = std::move(fini)] {
                              noms_ = listage.noms();
                              titres_ = readFirstLines(listage.dossier, noms_);
                              if (fini)
                                  QMetaObject::invokeMethod(contexte, fini, Qt::QueuedConnection);
                          });
}

void LectureTitres::lancer_en_avance()
{
    if (!lecture_.valid() && etat_.titres_exercices.isEmpty()
        && !fichier_existe(fichier_liste_exercices(etat_, etat_.num_groupe)))
        lancer();
}

std::optional<QList<Entree>> LectureTitres::recevoir(QWidget *fenetre)
{
    if (!lecture_.valid())
        return std::nullopt;
    // The wait lets queued calls run, among them the one the reading's end
    // queued, which may receive it first.
    patienter(etat_, fenetre, [this](std::chrono::milliseconds duree) {
        return !lecture_.valid() || lecture_.wait_for(duree) == std::future_status::ready;
    });
    if (!lecture_.valid())
        return std::nullopt; // received meanwhile, by the call its end queued
    lecture_.get();
    retenir(etat_, noms_, titres_);
    return entrees_des_titres(noms_, titres_);
}

QString ouvrir::choisir(EtatPartage &etat, QWidget *parent)
{
    const Offre offre = attendre_partage(etat, parent, [copie = etat] { return lire_offre(copie); });
    if (offre.options) {
        etat.option_son = offre.options->son;
        etat.option_journal = offre.options->journal;
    }
    if (offre.titres)
        etat.titres_exercices = *offre.titres;
    // After a fallback always in the window.
    if (offre.entrees.size() == 1 && !offre.repli)
        return offre.entrees.first().fichier;
    ouvrir fenetre(etat, offre.entrees, parent);
    if (offre.de_memoire)
        fenetre.relecture_.lancer(&fenetre, [&fenetre] { fenetre.relecture_finie(); });
    fenetre.exec();
    return fenetre.choix();
}

ouvrir::ouvrir(EtatPartage &etat, const QList<Entree> &entrees, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      relecture_(etat)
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

void ouvrir::relecture_finie()
{
    if (const std::optional<QList<Entree>> lues = relecture_.recevoir(this); lues && *lues != entrees_)
        remplir(*lues);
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
    // The titles read behind the list are kept even when the pupil was quicker.
    relecture_.recevoir(this);
    if (resultat != Accepted)
        choix_.clear();
    hide();
    QCoreApplication::processEvents();
    QDialog::done(resultat);
}

} // namespace velm
