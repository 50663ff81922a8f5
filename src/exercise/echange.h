// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exercises to and from other programs: Moodle XML (cloze questions), GIFT,
// H5P Fill in the Blanks and plain text with brackets. Readers take bytes and
// give exercises and a report; writers take exercises and give bytes. Nothing
// here touches a file: the callers read with a bound and write through the
// save helper.
#include "exercise/exercice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velm {

class Catalogue;

enum class FormatEchange { Moodle, H5p, Texte, Gift };

// What is read of an imported file, at most: far above a real quiz file.
inline constexpr qint64 kBorneImport = 32 << 20;
// What an H5P archive's content.json may unpack to, at most.
inline constexpr qint64 kBorneContenuH5p = 16 << 20;

// One line of a report: a caption with its arguments, for the question
// `question` (its title, or its number when it has none; empty for the file).
struct Remarque {
    QString question;
    int libelle = 0;
    QStringList mots;
    friend bool operator==(const Remarque &, const Remarque &) = default;
};

// Stands for a gap in an exercise as read: a private-use character, which
// the readers drop from what they read.
inline constexpr char16_t kMarqueTrou = 0xE000;

// An exercise as it was read, before it is fitted into a VELM file: its
// text with lines joined by "\n" and a kMarqueTrou for each gap, and the
// gaps' answers in order.
struct ExerciceLu {
    QString titre;
    QString texte;
    QStringList reponses;
    QString aide;
    QStringList options; // "@P1", "@G0"…, carried by Moodle files only
};

struct Import {
    QList<ExerciceLu> exercices;
    QList<Remarque> remarques;
};

// Readers. `nom` is the file's name, the title when the format has none.
Import lire_moodle(QByteArrayView octets);
Import lire_gift(QByteArrayView octets);
// An .h5p archive, or the bare content.json of one.
Import lire_h5p(QByteArrayView octets, const QString &nom);
Import lire_crochets(QByteArrayView octets);
Import lire_echange(QByteArrayView octets, FormatEchange format, const QString &nom);
// The format a file seems to be in, from its name and first bytes.
FormatEchange deviner_format(const QString &nom, QByteArrayView octets);

// An imported exercise made fit for a VELM file: "<" and ">" of the text
// become "‹" and "›", a line starting with "@" gets a space before it,
// line ends become CR LF, and more than 201 gaps split it into parts titled
// "(1/2)", "(2/2)"… The characters Windows-1252 cannot hold are listed in
// the report with their place; with `remplacer` they become "?", without it
// nothing is given for that exercise.
struct Ajuste {
    QList<ExerciceEdite> parties;
    QList<Remarque> remarques;
    bool hors_cp1252 = false;
};
Ajuste ajuster(const ExerciceLu &lu, bool remplacer);

// An import's exercises made fit, and everything to report. An exercise
// with characters outside Windows-1252 is given only with `remplacer`;
// otherwise it is counted in `hors_cp1252` and reported as not written.
struct Prepare {
    QList<ExerciceEdite> exercices;
    QStringList questions; // how the report names each of them
    QList<Remarque> remarques;
    int hors_cp1252 = 0;
};
Prepare preparer_import(const Import &import, bool remplacer);

// Reads a file to import: a plain file of at most kBorneImport bytes, else
// the remark saying why not.
std::optional<QByteArray> lire_fichier_echange(const QString &chemin, Remarque *pourquoi);

// Writes each exercise prepared into the folder under a new name that no
// file there has, never over one another computer has just written: a
// remark "written as" for each, the question of each failure in `echecs`.
// The files written.
QStringList ecrire_importes(const Prepare &prepare, const QString &dossier, QStringView extension,
                            QRandomGenerator &hasard, QList<Remarque> &remarques, QStringList *echecs);

// Writers. An exercise that the format cannot carry is left out and named in
// `ecartes` with why; the others are written.
QByteArray ecrire_moodle(const QList<ExerciceEdite> &exercices, QList<Remarque> *ecartes);
std::optional<QByteArray> ecrire_h5p(const ExerciceEdite &exercice, QList<Remarque> *ecartes);
std::optional<QByteArray> ecrire_crochets(const ExerciceEdite &exercice, QList<Remarque> *ecartes);

// The report as lines of text, each question's remarks under its name.
QStringList texte_rapport(const QList<Remarque> &remarques, const Catalogue &libelles);

} // namespace velm
