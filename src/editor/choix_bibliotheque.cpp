// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/choix_bibliotheque.h"

#include "exercise/bibliotheque.h"
#include "exercise/exercice.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/fsnames.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace velm {
namespace {

// The levels the library comes with, in school order, and their captions;
// a folder added by hand comes after them under its own name.
constexpr struct {
    // Eight UTF-16 units hold the longest name, "ce2-cm2", which has seven characters, plus its
    // terminator.
    char16_t dossier[8];
    // The caption number passed to etat.libelle for this level.
    int libelle;
} kNiveaux[] = {{u"cp-ce1", 707}, {u"ce2-cm2", 708}, {u"6e-3e", 709}, {u"english", 710}};

// Creates a label whose buddy is w, so the label's mnemonic moves focus to w. It also gives w the
// label's text as its accessible name.
QLabel *etiquette(const QString &texte, QWidget *w, const char16_t *nom, QRect place, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromUtf16(nom));
    l->setGeometry(place);
    l->setBuddy(w);
    w->setAccessibleName(texte);
    return l;
}

} // namespace

// Lays out the fixed-size dialog in twips and lists the library's levels. It connects the lists
// and buttons, then selects the first level, which fills the exercises and the preview in turn.
choix_bibliotheque::choix_bibliotheque(EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      etat_(etat)
{
    setObjectName(QStringLiteral("choix_bibliothèque"));
    setWindowTitle(etat.libelle(701));
    setFixedSize(twips(7080), twips(4755));
    setBackgroundColor(this, bgrColor(0x00C0C0C0));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    liste_niveaux = new QListWidget(this);
    liste_niveaux->setObjectName(QStringLiteral("liste_niveaux"));
    liste_niveaux->setGeometry(twipsRect(180, 420, 2100, 3540));
    etiquette(etat.libelle(702), liste_niveaux, u"Etiq_niveaux", twipsRect(180, 150, 2100, 255), this);

    liste_exercices = new QListWidget(this);
    liste_exercices->setObjectName(QStringLiteral("liste_exercices"));
    liste_exercices->setGeometry(twipsRect(2400, 420, 4500, 1950));
    etiquette(etat.libelle(703), liste_exercices, u"Etiq_exercices", twipsRect(2400, 150, 4500, 255), this);

    apercu = new QPlainTextEdit(this);
    apercu->setObjectName(QStringLiteral("aperçu"));
    apercu->setGeometry(twipsRect(2400, 2700, 4500, 1260));
    apercu->setReadOnly(true);
    apercu->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    etiquette(etat.libelle(704), apercu, u"Etiq_aperçu", twipsRect(2400, 2430, 4500, 255), this);

    btn_fermer = new QPushButton(etat.libelle(706), this);
    btn_fermer->setObjectName(QStringLiteral("btn_fermer"));
    btn_fermer->setGeometry(twipsRect(180, 4140, 2100, 435));
    // With Close not auto-default, Enter goes to Copy, the default button.
    btn_fermer->setAutoDefault(false);
    btn_copier = new QPushButton(etat.libelle(705), this);
    btn_copier->setObjectName(QStringLiteral("btn_copier"));
    btn_copier->setGeometry(twipsRect(4800, 4140, 2100, 435));
    btn_copier->setDefault(true);

    const QString bibliotheque = dossier_bibliotheque(etat);
    // Known levels come first, in kNiveaux order and under their captions. removeAll returns the
    // number removed, so only folders that exist are listed. Those matched are taken out of
    // niveaux, leaving the hand-added folders.
    QStringList niveaux = niveaux_bibliotheque(bibliotheque);
    for (const auto &n : kNiveaux) {
        const QString dossier = QString::fromUtf16(n.dossier);
        if (niveaux.removeAll(dossier)) {
            auto *item = new QListWidgetItem(etat.libelle(n.libelle), liste_niveaux);
            // Each item carries the level's full folder path for remplir_exercices.
            item->setData(Qt::UserRole, bibliotheque + u'/' + dossier);
        }
    }
    // The remaining folders follow under their own names.
    for (const QString &dossier : std::as_const(niveaux))
        (new QListWidgetItem(dossier, liste_niveaux))->setData(Qt::UserRole, bibliotheque + u'/' + dossier);

    connect(liste_niveaux, &QListWidget::currentRowChanged, this, &choix_bibliotheque::remplir_exercices);
    connect(liste_exercices, &QListWidget::currentRowChanged, this, &choix_bibliotheque::montrer_apercu);
    connect(btn_copier, &QPushButton::clicked, this, &choix_bibliotheque::copier);
    connect(btn_fermer, &QPushButton::clicked, this, &choix_bibliotheque::reject);
    // This comes after the connections, so selecting row 0 fires remplir_exercices.
    liste_niveaux->setCurrentRow(0);
    setTabOrder(liste_niveaux, liste_exercices);
    setTabOrder(liste_exercices, apercu);
    setTabOrder(apercu, btn_copier);
    setTabOrder(btn_copier, btn_fermer);
    centrer_sur_ecran(this);
}

// When the library holds no level folder, only an error message is shown. Otherwise the dialog
// runs modally.
void choix_bibliotheque::montrer(EtatPartage &etat, QWidget *parent)
{
    if (niveaux_bibliotheque(dossier_bibliotheque(etat)).isEmpty()) {
        message(parent, etat.libelle(714), etat.libelle(701), Icone::Erreur);
        return;
    }
    choix_bibliotheque fenetre(etat, parent);
    fenetre.exec();
}

// Rebuilds the exercise list for the current level. Files that fail to read within kBorneGrand are
// skipped. Each item shows the exercise's title, keeps its path as data, shows its file name as a
// tooltip and starts unchecked.
void choix_bibliotheque::remplir_exercices()
{
    liste_exercices->clear();
    apercu->clear();
    const QListWidgetItem *niveau = liste_niveaux->currentItem();
    if (!niveau)
        return;
    const QString dossier = niveau->data(Qt::UserRole).toString();
    // Listed by title, which is what the pupils will see.
    for (const QString &nom : listMatching(dossier, etat_.libelle_fichier(808))) {
        const QString chemin = dossier + u'/' + nom;
        const std::optional<QByteArray> octets = lire_donnees(chemin, kBorneGrand);
        if (!octets)
            continue;
        auto *item = new QListWidgetItem(trier_lignes(*octets).titre, liste_exercices);
        item->setData(Qt::UserRole, chemin);
        item->setToolTip(nom);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Selecting the first exercise fires montrer_apercu. In an empty list no row exists, and the
    // earlier clear() has already emptied the preview.
    liste_exercices->setCurrentRow(0);
}

// Shows the current exercise's text, a blank line, then its help, with CRLF turned into LF. With
// no current item or an unreadable file, the preview is emptied.
void choix_bibliotheque::montrer_apercu()
{
    const QListWidgetItem *item = liste_exercices->currentItem();
    const std::optional<QByteArray> octets =
        item ? lire_donnees(item->data(Qt::UserRole).toString(), kBorneGrand) : std::nullopt;
    if (!octets) {
        apercu->clear();
        return;
    }
    const LignesExercice l = trier_lignes(*octets);
    apercu->setPlainText(QString(l.texte + QStringLiteral("\n\n") + l.aide).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void choix_bibliotheque::copier()
{
    QList<QListWidgetItem *> choisis;
    for (int i = 0; i < liste_exercices->count(); ++i)
        if (liste_exercices->item(i)->checkState() == Qt::Checked)
            choisis.append(liste_exercices->item(i));
    // With nothing ticked, the current exercise is copied on its own. With neither, a message is
    // shown and nothing is copied.
    if (choisis.isEmpty() && liste_exercices->currentItem())
        choisis.append(liste_exercices->currentItem());
    if (choisis.isEmpty()) {
        message(this, etat_.libelle(713), etat_.libelle(715));
        return;
    }
    QStringList sources;
    for (const QListWidgetItem *item : std::as_const(choisis))
        sources.append(item->data(Qt::UserRole).toString());
    const QString dossier = dossier_exercices(etat_);
    const QString extension = etat_.libelle_fichier(801);
    // The lambda captures copies of the paths, folder and extension, so it reads no widget.
    const QList<std::optional<QString>> noms = attendre_partage(etat_, this, [sources, dossier, extension] {
        // One generator, seeded once from the global one, serves every copy in the batch.
        QRandomGenerator hasard(QRandomGenerator::global()->generate());
        QList<std::optional<QString>> faits;
        for (const QString &source : sources)
            faits.append(copier_exercice(source, dossier, extension, hasard));
        return faits;
    });
    QString copies, echecs;
    // noms is read in the order of sources, which follows choisis, so noms[i] is the result for
    // choisis[i].
    for (qsizetype i = 0; i < choisis.size(); ++i) {
        if (noms[i]) {
            copies += u'\n' + choisis[i]->text() + QStringLiteral(" : ") + *noms[i];
            // A copied exercise is unticked, so copying again does not repeat it.
            choisis[i]->setCheckState(Qt::Unchecked);
        } else {
            echecs += u'\n' + choisis[i]->text();
        }
    }
    QString texte;
    if (!copies.isEmpty())
        texte = etat_.libelle(711) + copies;
    if (!echecs.isEmpty())
        texte += (texte.isEmpty() ? QString() : QStringLiteral("\n\n")) + etat_.libelle(712) + echecs;
    // Any failure switches the icon to a warning.
    message(this, texte, etat_.libelle(715), echecs.isEmpty() ? Icone::Information : Icone::Avertissement);
}

} // namespace velm
