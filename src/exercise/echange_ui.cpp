// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/echange_ui.h"

#include "exercise/feuille.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/demarrage.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/lines.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace velm {
namespace {

// One line for standard error: the catalogue's line breaks become spaces.
void dire(const QString &texte)
{
    QString t = texte;
    t.replace(kCrLf, QStringLiteral(" "));
    // Converting to the local 8-bit encoding lets the console show accented captions, and the
    // "velm: " prefix starts each line.
    std::fprintf(stderr, "velm: %s\n", t.toLocal8Bit().constData());
}

// Moodle gives "xml" and H5p gives "h5p"; Texte, and any other value, falls to "txt". The same
// suffix names folder exports and is the save dialog's default suffix.
QString extension(FormatEchange f)
{
    return f == FormatEchange::Moodle ? QStringLiteral("xml")
           : f == FormatEchange::H5p  ? QStringLiteral("h5p")
                                      : QStringLiteral("txt");
}

// A name in the folder that neither a file there nor an earlier one of this
// export has: "ABCD.h5p", then "ABCD-2.h5p"…
QString nom_libre(const QString &dossier, const QString &fichier, const QString &ext, QSet<QString> &pris)
{
    // The base keeps everything before the last dot, so "a.b.txt" gives "a.b". The fixed base
    // stands in when the source path yields none, as with an empty path.
    QString base = QFileInfo(fichier).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("exercice");
    // The loop ends at the first free candidate, and n starts at 1 so the first try carries no
    // number. Example: with "ABCD.h5p" already in the folder, the tries are "ABCD.h5p", then
    // "ABCD-2.h5p".
    for (int n = 1;; ++n) {
        const QString nom = (n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n)) + u'.' + ext;
        const QString chemin = dossier + u'/' + nom;
        // `pris` holds lower-cased names, so two exercises whose names differ only in case still
        // get different files. The disk check skips files already in the folder.
        if (!pris.contains(nom.toLower()) && !QFileInfo::exists(chemin)) {
            pris.insert(nom.toLower());
            return chemin;
        }
    }
}

// One output of an export: the path to write and its whole content, all built before the caller
// starts writing.
struct Fichier {
    QString chemin;
    QByteArray octets;
};

// The files of an export: one Moodle file at `sortie`, or one file per
// exercise, at `sortie` itself or, with `dossier`, inside that folder.
QList<Fichier> fichiers_export(const QList<AExporter> &exercices, FormatEchange format, const QString &sortie,
                               bool dossier, QList<Remarque> &ecartes, int &ecrits)
{
    QList<Fichier> fichiers;
    // Moodle puts every exercise into one document at `sortie`, whatever `dossier` says.
    if (format == FormatEchange::Moodle) {
        QList<ExerciceEdite> liste;
        for (const AExporter &a : exercices)
            liste += a.exercice;
        fichiers.append({sortie, ecrire_moodle(liste, &ecartes)});
        // The writer leaves a remark in `ecartes` for what it skips, and the count is the rest: 5
        // exercises and 2 remarks give 3.
        ecrits = int(exercices.size() - ecartes.size());
        return fichiers;
    }
    // Shared by the whole loop, so two exercises with the same base name get distinct files.
    QSet<QString> pris;
    ecrits = 0;
    for (const AExporter &a : exercices) {
        const std::optional<QByteArray> octets = format == FormatEchange::H5p ? ecrire_h5p(a.exercice, &ecartes)
                                                                              : ecrire_crochets(a.exercice, &ecartes);
        // A refused exercise gives no bytes and takes no name. Its reason stays in `ecartes`.
        if (!octets)
            continue;
        fichiers.append({dossier ? nom_libre(sortie, a.fichier, extension(format), pris) : sortie, *octets});
        // This counts files prepared, not files written. Callers take away the write failures
        // afterwards.
        ++ecrits;
    }
    return fichiers;
}

// The lines of an export's report.
QStringList rapport_export(const EtatPartage &etat, FormatEchange format, int ecrits, const QList<Remarque> &ecartes,
                           const QStringList &echecs)
{
    // What holds for every exercise first: a long report is cut at its end.
    QStringList lignes{etat.libelle(650).arg(ecrits)};
    // Caption 654 appears only for H5p. Caption 655 appears for both formats that write one file
    // per exercise.
    if (format == FormatEchange::H5p)
        lignes << etat.libelle(654);
    if (format != FormatEchange::Moodle)
        lignes << etat.libelle(655);
    if (!echecs.isEmpty()) {
        lignes << etat.libelle(697);
        for (const QString &e : echecs)
            lignes << QDir::toNativeSeparators(e);
    }
    // Skipped exercises come last, so when abreger cuts a long report, they are what it drops.
    if (!ecartes.isEmpty())
        lignes << etat.libelle(651) << texte_rapport(ecartes, etat.libelles);
    return lignes;
}

// A report short enough for a message box.
QString abreger(QStringList lignes)
{
    // Example: 50 lines become the first 39 plus an ellipsis line, 40 in all. Forty lines or fewer
    // pass unchanged.
    constexpr qsizetype kLignes = 40;
    if (lignes.size() > kLignes) {
        lignes = lignes.first(kLignes - 1);
        lignes << QStringLiteral("…");
    }
    return lignes.join(kCrLf);
}

} // namespace

choix_export::choix_export(const EtatPartage &etat, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("choix_export"));
    setWindowTitle(etat.libelle(641));
    // All three buttons share this dialog as parent, which makes them one exclusive group. Each
    // also gets an object name, so it can be found by that name.
    const auto option = [this](const QString &nom, const QString &texte) {
        auto *o = new QRadioButton(texte, this);
        o->setObjectName(nom);
        return o;
    };
    Option_moodle = option(QStringLiteral("Option_moodle"), etat.libelle(642));
    Option_h5p = option(QStringLiteral("Option_h5p"), etat.libelle(643));
    Option_texte = option(QStringLiteral("Option_texte"), etat.libelle(644));
    // One button is checked from the start, so format() has a choice to read even if the user only
    // presses OK.
    Option_moodle->setChecked(true);

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->setObjectName(QStringLiteral("boutons"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *page = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{Option_moodle, Option_h5p, Option_texte, boutons})
        page->addWidget(w);
    // The dialog takes the size of its contents and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

FormatEchange choix_export::format() const
{
    // Moodle is the answer whenever neither of the other two buttons is checked.
    return Option_h5p->isChecked() ? FormatEchange::H5p
           : Option_texte->isChecked() ? FormatEchange::Texte
                                       : FormatEchange::Moodle;
}

void exporter_exercices(EtatPartage &etat, const QList<AExporter> &exercices, QWidget *parent)
{
    choix_export choix(etat, parent);
    // Cancelling the format choice ends the export before any file dialog opens.
    if (choix.exec() != QDialog::Accepted)
        return;
    const FormatEchange format = choix.format();
    const QString documents = dossier_documents(etat);
    // When no documents folder is known, the dialogs start in the home folder.
    const QString depart = documents.isEmpty() ? QDir::homePath() : documents;
    // Each exercise has its own file but for Moodle: several go into a folder.
    const bool dossier = format != FormatEchange::Moodle && exercices.size() > 1;
    QString sortie;
    if (dossier) {
        QFileDialog d(parent, etat.libelle(648), depart);
        d.setObjectName(QStringLiteral("choix_dossier_export"));
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        d.setOption(QFileDialog::DontUseNativeDialog);
        // An accepted dialog with no selection counts as a cancel, and nothing is written.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return;
        sortie = d.selectedFiles().constFirst();
    } else {
        // Filter captions 645 to 647 follow the formats in the order of the radio buttons.
        const int filtre = format == FormatEchange::Moodle ? 645 : format == FormatEchange::H5p ? 646 : 647;
        const QString nom = format == FormatEchange::Moodle
                                ? QStringLiteral("exercices.xml")
                                : QFileInfo(exercices.value(0).fichier).completeBaseName() + u'.' + extension(format);
        QFileDialog d(parent, etat.libelle(641), depart + u'/' + nom, etat.libelle(filtre));
        d.setObjectName(QStringLiteral("choix_fichier_export"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets the format's suffix.
        d.setDefaultSuffix(extension(format));
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return;
        sortie = d.selectedFiles().constFirst();
    }

    QList<Remarque> ecartes;
    QStringList echecs;
    int ecrits = 0;
    {
        // The block ends the `sablier` object's life with the writes, before the report box opens.
        Sablier sablier;
        for (const Fichier &f : fichiers_export(exercices, format, sortie, dossier, ecartes, ecrits)) {
            // A failed write only adds its path to `echecs`; the files after it are still tried.
            if (!remplacer_fichier(f.chemin, f.octets))
                echecs += f.chemin;
        }
    }
    // For per-file formats, each failure is one exercise fewer: 4 prepared H5p files with 1
    // failure report 3. A failed Moodle file loses every exercise, so the count becomes 0.
    if (format != FormatEchange::Moodle)
        ecrits -= int(echecs.size());
    else if (!echecs.isEmpty())
        ecrits = 0;
    // The information icon is shown only when nothing was skipped and nothing failed.
    message(parent, abreger(rapport_export(etat, format, ecrits, ecartes, echecs)), etat.libelle(641),
            ecartes.isEmpty() && echecs.isEmpty() ? Icone::Information : Icone::Avertissement);
}

QStringList importer_exercices(EtatPartage &etat, const QString &chemin, FormatEchange format, QWidget *parent)
{
    const QString titre = etat.libelle(662);
    const QString nom = QFileInfo(chemin).fileName();
    Remarque pourquoi;
    const std::optional<QByteArray> octets = lire_fichier_echange(chemin, &pourquoi);
    // When the file cannot be read, its single remark follows the file name and nothing is
    // imported.
    if (!octets) {
        message(parent, nom + kCrLf + texte_rapport({pourquoi}, etat.libelles).join(kCrLf), titre, Icone::Erreur);
        return {};
    }
    const Import import = lire_echange(*octets, format, nom);
    // This is a first preparation with the flag off. If it finds characters outside CP1252, the
    // user sees only the caption 675 remarks. On Yes, the import is prepared again with the flag
    // on; on No, this first result is kept.
    Prepare p = preparer_import(import, false);
    if (p.hors_cp1252 > 0) {
        QList<Remarque> caracteres;
        for (const Remarque &r : std::as_const(p.remarques))
            if (r.libelle == 675)
                caracteres += r;
        QStringList lignes = texte_rapport(caracteres, etat.libelles);
        lignes << QString() << etat.libelle(689);
        if (message(parent, abreger(lignes), titre, Icone::Question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            p = preparer_import(import, true);
    }
    QStringList echecs;
    QStringList ecrits;
    {
        Sablier sablier;
        // The writes go into the exercise folder, with the caption 801 file name and the shared
        // random generator.
        ecrits = ecrire_importes(p, dossier_exercices(etat), etat.libelle_fichier(801), etat.hasard,
                                 p.remarques, &echecs);
    }
    // Failures first: a long report is cut at its end.
    QStringList lignes{nom, etat.libelle(663).arg(ecrits.size())};
    if (!echecs.isEmpty()) {
        lignes << etat.libelle(697);
        lignes << echecs;
    }
    lignes << texte_rapport(p.remarques, etat.libelles);
    // A warning icon is shown when nothing was written or any write failed.
    message(parent, abreger(lignes), titre, ecrits.isEmpty() || !echecs.isEmpty() ? Icone::Avertissement
                                                                                   : Icone::Information);
    return ecrits;
}

int commande_exporter(const QString &dossier_programme, const QStringList &arguments)
{
    EtatPartage etat;
    lire_installation(etat, dossier_programme);
    QString nom_format, sortie;
    QStringList fichiers;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // A lone "-o" at the end starts with "-", so it falls to the unknown-option branch. The
        // first other word is the format, and every later one is an exercise file.
        if (a == u"-o" && i + 1 < arguments.size()) {
            sortie = arguments[++i];
        } else if (a.startsWith(u'-')) {
            dire(etat.libelle(471).arg(a));
            dire(etat.libelle(691));
            // Status 2 marks a usage error. Status 1, further down, marks a failed read or write.
            return 2;
        } else if (nom_format.isEmpty()) {
            nom_format = a;
        } else {
            fichiers += a;
        }
    }
    static const QStringList kFormats{QStringLiteral("moodle"), QStringLiteral("h5p"), QStringLiteral("texte")};
    // The match is exact and case-sensitive, so "Moodle" is refused.
    const qsizetype f = kFormats.indexOf(nom_format);
    // An empty format means no word was given at all, so only the usage line is printed.
    if (f < 0 && !nom_format.isEmpty())
        dire(etat.libelle(695).arg(nom_format));
    if (f < 0 || sortie.isEmpty() || fichiers.isEmpty()) {
        dire(etat.libelle(691));
        return 2;
    }
    // The indexes follow the order of kFormats.
    const FormatEchange format = f == 0 ? FormatEchange::Moodle : f == 1 ? FormatEchange::H5p : FormatEchange::Texte;
    // A per-file format writes into a folder only when `-o` names an existing directory. Otherwise
    // `-o` is the output file itself.
    const bool dossier = format != FormatEchange::Moodle && QFileInfo(sortie).isDir();
    if (format != FormatEchange::Moodle && fichiers.size() > 1 && !dossier) {
        dire(etat.libelle(694));
        return 2;
    }
    QList<AExporter> exercices;
    for (const QString &argument : std::as_const(fichiers)) {
        // The first file that cannot be read stops the command with status 1, before any file is
        // written.
        const QString chemin = chemin_exercice(argument, dossier_exercices(etat));
        const std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneGrand);
        if (!contenu) {
            dire(QDir::toNativeSeparators(chemin) + QStringLiteral(": ") + etat.libelle(683));
            return 1;
        }
        // Each file is read as the editor loads it over an empty exercise, not as DOS text.
        exercices.append({chemin, lire_exercice_edite(*contenu, false, ExerciceEdite())});
    }
    QList<Remarque> ecartes;
    int ecrits = 0;
    QStringList echecs;
    for (const Fichier &fichier : fichiers_export(exercices, format, sortie, dossier, ecartes, ecrits)) {
        Echec pourquoi = Echec::Aucun;
        // Unlike the window, each failure is printed at once, with its reason.
        if (!remplacer_fichier(fichier.chemin, fichier.octets, &pourquoi)) {
            dire(texte_echec(etat, fichier.chemin, pourquoi));
            echecs += fichier.chemin;
        }
    }
    // The count is adjusted as in exporter_exercices.
    if (format != FormatEchange::Moodle)
        ecrits -= int(echecs.size());
    else if (!echecs.isEmpty())
        ecrits = 0;
    for (const QString &ligne : rapport_export(etat, format, ecrits, ecartes, echecs))
        dire(ligne);
    return ecartes.isEmpty() && echecs.isEmpty() ? 0 : 1;
}

int commande_importer(const QString &dossier_programme, const QStringList &arguments)
{
    EtatPartage etat;
    lire_installation(etat, dossier_programme);
    // The generator is seeded from the system before any name is drawn, so each run draws its own
    // names.
    etat.hasard.seed(QRandomGenerator::system()->generate());
    QString dossier;
    bool remplacer = false;
    QStringList fichiers;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"-o" && i + 1 < arguments.size()) {
            dossier = arguments[++i];
        } else if (a == u"--remplacer") {
            remplacer = true;
        } else if (a.startsWith(u'-')) {
            dire(etat.libelle(471).arg(a));
            dire(etat.libelle(692));
            return 2;
        } else {
            fichiers += a;
        }
    }
    if (dossier.isEmpty() || fichiers.isEmpty()) {
        dire(etat.libelle(692));
        return 2;
    }
    if (!QFileInfo(dossier).isDir()) {
        dire(etat.libelle(693).arg(QDir::toNativeSeparators(dossier)));
        return 2;
    }
    // The folder is made absolute once, before any exercise is written into it.
    dossier = QDir(dossier).absolutePath();
    int statut = 0;
    for (const QString &chemin : std::as_const(fichiers)) {
        const QString nom = QDir::toNativeSeparators(chemin);
        Remarque pourquoi;
        const std::optional<QByteArray> octets = lire_fichier_echange(chemin, &pourquoi);
        if (!octets) {
            dire(nom + QStringLiteral(": ") + texte_rapport({pourquoi}, etat.libelles).join(u' '));
            statut = 1;
            continue;
        }
        // The format is guessed from each file's path and bytes, so one command can import files
        // of different formats.
        const Import import = lire_echange(*octets, deviner_format(chemin, *octets), QFileInfo(chemin).fileName());
        // The flag from the command line is passed straight through; no question is asked here.
        Prepare p = preparer_import(import, remplacer);
        QStringList echecs;
        const QStringList ecrits = ecrire_importes(p, dossier, etat.libelle_fichier(801), etat.hasard,
                                                   p.remarques, &echecs);
        dire(nom + QStringLiteral(": ") + etat.libelle(663).arg(ecrits.size()));
        for (const QString &ligne : texte_rapport(p.remarques, etat.libelles))
            dire(ligne);
        for (const QString &e : std::as_const(echecs))
            dire(etat.libelle(697) + u' ' + e);
        // What was not read of the file, or not written, fails the command.
        const bool probleme_fichier =
            std::any_of(import.remarques.begin(), import.remarques.end(), [](const Remarque &r) { return r.question.isEmpty(); });
        // Any of these conditions sets status 1, yet the loop goes on to the next file.
        if (probleme_fichier || ecrits.isEmpty() || !echecs.isEmpty() || p.hors_cp1252 > 0)
            statut = 1;
    }
    return statut;
}

} // namespace velm
