// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/feuille_ui.h"

#include "exercise/feuille_pdf.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/demarrage.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/lines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <variant>

namespace velm {
namespace {

// Makes a text-bearing widget owned by `parent` and gives it an object name so it can be looked up
// by that name.
template <typename T>
T *controle(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *c = new T(texte, parent);
    c->setObjectName(nom);
    return c;
}

// One line for standard error: the catalogue's line breaks become spaces.
void dire(const QString &texte)
{
    // Catalogue texts may hold CR LF pairs; one message must stay on one line of the terminal, in
    // the local 8-bit encoding.
    QString t = texte;
    t.replace(kCrLf, QStringLiteral(" "));
    std::fprintf(stderr, "velm: %s\n", t.toLocal8Bit().constData());
}

} // namespace

// Four unticked boxes, then a group box whose two radio buttons share one parent and so exclude
// each other; the button box closes the dialog with accept or reject.
choix_feuille::choix_feuille(const EtatPartage &etat, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("choix_feuille"));
    setWindowTitle(etat.libelle(451));
    Coche_banque = controle<QCheckBox>(this, QStringLiteral("Coche_banque"), etat.libelle(452));
    Coche_corrige = controle<QCheckBox>(this, QStringLiteral("Coche_corrigé"), etat.libelle(453));
    Coche_gros = controle<QCheckBox>(this, QStringLiteral("Coche_gros"), etat.libelle(454));
    Coche_aide = controle<QCheckBox>(this, QStringLiteral("Coche_aide"), etat.libelle(455));

    auto *largeur = controle<QGroupBox>(this, QStringLiteral("Cadre_largeur"), etat.libelle(456));
    Option_meme_largeur = controle<QRadioButton>(largeur, QStringLiteral("Option_même_largeur"), etat.libelle(457));
    Option_largeur_reponse =
        controle<QRadioButton>(largeur, QStringLiteral("Option_largeur_réponse"), etat.libelle(458));
    // The same width by default: a blank's length would give its answer away.
    Option_meme_largeur->setChecked(true);
    auto *choix = new QVBoxLayout(largeur);
    choix->addWidget(Option_meme_largeur);
    choix->addWidget(Option_largeur_reponse);

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->setObjectName(QStringLiteral("boutons"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *page = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{Coche_banque, Coche_corrige, Coche_gros, Coche_aide, largeur})
        page->addWidget(w);
    page->addWidget(boutons);
    // The dialog takes the size of its contents and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

// Reads the widgets as they stand; only the second radio button sets `largeur_reponse`, so the
// same width is the fallback.
OptionsFeuille choix_feuille::options() const
{
    OptionsFeuille o;
    o.banque = Coche_banque->isChecked();
    o.corrige = Coche_corrige->isChecked();
    o.gros = Coche_gros->isChecked();
    o.aide = Coche_aide->isChecked();
    o.largeur_reponse = Option_largeur_reponse->isChecked();
    return o;
}

// Options first, then the file to save; cancelling either dialog returns with nothing built or
// written.
void imprimer_feuilles(EtatPartage &etat, const QList<Exercice> &exercices, QWidget *parent)
{
    choix_feuille choix(etat, parent);
    if (choix.exec() != QDialog::Accepted)
        return;
    const OptionsFeuille options = choix.options();

    const QString documents = dossier_documents(etat);
    // Starts in the documents folder, or the home folder when that is empty, with "fiche.pdf"
    // proposed.
    QFileDialog enregistrer(parent, etat.libelle(464),
                            (documents.isEmpty() ? QDir::homePath() : documents) + QStringLiteral("/fiche.pdf"),
                            etat.libelle(463));
    enregistrer.setObjectName(QStringLiteral("choix_fichier_feuille"));
    enregistrer.setAcceptMode(QFileDialog::AcceptSave);
    enregistrer.setDefaultSuffix(QStringLiteral("pdf"));
    enregistrer.setOption(QFileDialog::DontUseNativeDialog);
    if (enregistrer.exec() != QDialog::Accepted || enregistrer.selectedFiles().isEmpty())
        return;
    const QString chemin = enregistrer.selectedFiles().constFirst();

    Echec pourquoi = Echec::Aucun;
    bool ecrit = false;
    {
        // The braces end the Sablier's life once the worksheets are built and written, before any
        // failure message or the viewer appears.
        Sablier sablier;
        QList<Feuille> feuilles;
        for (const Exercice &e : exercices)
            feuilles.append(faire_feuille(e, options));
        // On failure `pourquoi` holds the reason, passed on to the report.
        ecrit = remplacer_fichier(chemin, pdf_feuilles(etat, feuilles), &pourquoi);
    }
    if (!ecrit) {
        signaler_non_enregistres(etat, parent, {chemin}, etat.libelle(451), pourquoi);
        return;
    }
    ouvrir_document(etat, chemin, parent);
}

// Exit status 2 for a bad command line (the error, then the line from text 470), 1 when an
// exercise is refused or the PDF cannot be written, 0 otherwise. The first refused exercise stops
// everything, so no PDF is written then.
int commande_feuille(const QString &dossier_programme, const QStringList &arguments)
{
    EtatPartage etat;
    lire_installation(etat, dossier_programme);
    const auto commande = lire_commande_feuille(arguments);
    if (const auto *erreur = std::get_if<ErreurFeuille>(&commande)) {
        if (erreur->erreur == ErreurCommande::OptionInconnue)
            dire(etat.libelle(471).arg(erreur->mot));
        else
            dire(etat.libelle(erreur->erreur == ErreurCommande::SansSortie ? 472 : 473));
        dire(etat.libelle(470));
        return 2;
    }
    const CommandeFeuille &c = std::get<CommandeFeuille>(commande);
    QList<Feuille> feuilles;
    for (const QString &argument : c.exercices) {
        const QString chemin = chemin_exercice(argument, dossier_exercices(etat));
        const std::optional<Exercice> e = lire_exercice(chemin, etat.libelles);
        // A non-zero refusal is a catalogue number, printed after the native form of the path.
        if (const int refus = refus_exercice(e)) {
            dire(QDir::toNativeSeparators(chemin) + QStringLiteral(": ") + etat.libelle(refus));
            return 1;
        }
        feuilles.append(faire_feuille(*e, c.options));
    }
    Echec pourquoi = Echec::Aucun;
    if (!remplacer_fichier(c.sortie, pdf_feuilles(etat, feuilles), &pourquoi)) {
        dire(texte_echec(etat, c.sortie, pourquoi));
        return 1;
    }
    return 0;
}

} // namespace velm
