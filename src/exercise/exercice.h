// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder exercise/: the exercise file, its layout, a game's verdicts, the
// exercise window, the result line and the results journal. It calls
// foundation/ and platform/.
//
// The exercise file: a title line, the text with its gaps between "<" and
// ">", and "@" lines for the help text and the display options.
#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace velm {

class Catalogue;
struct EtatPartage;

// The exercise folder: the application folder followed by caption 802,
// without a final separator.
QString dossier_exercices(const EtatPartage &etat);

enum class Langue { Allemand = 1, Espagnol = 2, Francais = 4 };
Q_DECLARE_FLAGS(Langues, Langue)
Q_DECLARE_OPERATORS_FOR_FLAGS(Langues)

inline constexpr int kTrousMax = 201;

struct Trou {
    qsizetype ouvre = 0; // index of its "<" in the text
    qsizetype ferme = 0; // index of its ">"
    QString reponse;     // trimmed of spaces
};

// Why the exercise window refuses an exercise.
enum class DefautExercice { Aucun, TropDeTrous, TrouNonFerme, ReponseAvecChevron };

struct Exercice {
    QString titre;
    QString texte;               // text lines joined by CR LF
    std::optional<QString> aide; // set as soon as one help line is read
    QString police;
    double taille = 8.25;
    bool gras = false;
    Langues langues;
    QList<Trou> trous; // in text order
    DefautExercice defaut = DefautExercice::Aucun;
};

// The lines of an exercise file sorted by kind, as both readers sort them:
// line 1 is the title, a line not starting with "@" a text line, "@A" a help
// line, "@P", "@G", "@T" and "@L" option lines; any other "@" line is
// dropped. With `oem`, every line is DOS text (code page 850) converted first.
struct LignesExercice {
    QString titre;
    QString texte;       // text lines joined by CR LF
    QString aide;        // help lines joined by CR LF
    bool a_aide = false; // at least one help line, even an empty one
    QStringList options; // in file order
};
LignesExercice trier_lignes(QByteArrayView contenu, bool oem = false);

// Reads an exercise as the exercise window does; the font names come from
// captions 377 to 386.
Exercice lire_exercice_depuis(QByteArrayView contenu, const Catalogue &libelles);
// Nothing when the file cannot be read.
std::optional<Exercice> lire_exercice(const QString &chemin, const Catalogue &libelles);

// Why an exercise read cannot be shown or printed: caption 908 when it
// could not be read, 901 to 903 for its defects; 0 when it can.
int refus_exercice(const std::optional<Exercice> &exercice);

// The text size of size item 0, 1 or 2, in points.
double taille_points(int index);

// The gaps of a text, in order, and whether the window can lay them out.
QList<Trou> relever_trous(const QString &texte, DefautExercice *defaut);

// What the editor saves: menu items are indexes 0 to 2, or none.
struct ExerciceEdite {
    QString titre;
    QString texte;
    QString aide;
    std::optional<int> police;
    bool gras = false;
    std::optional<int> taille;
    Langues langues;
};

// The bytes of an exercise file, lines in the order the editor writes them.
QByteArray octets_exercice(const ExerciceEdite &exercice);
// Its option lines ("@P0", "@G1", "@T1", "@LF"…) as that file holds them.
QStringList lignes_options(const ExerciceEdite &exercice);
// Changes the marks as the editor does for each option line read.
void appliquer_options(ExerciceEdite &exercice, const QStringList &options);

// Reads an exercise as the editor loads it over what it shows: title and
// text replaced, the help only when the file has help lines, and the
// marks `avant` changed by the option lines. Unlike the exercise window, the
// font and size digits are the line's last character and must name one of
// the three menu items, and language lines only ever add a language.
ExerciceEdite lire_exercice_edite(QByteArrayView contenu, bool oem, const ExerciceEdite &avant);

// A new exercise's name from four draws in [0, 1): consonant, vowel,
// consonant, vowel, ".", then `extension`. Positions are rounded half to
// even, so "B" comes half as often as another consonant and "P", which ends
// the list a second time, one and a half times as often.
QString nom_exercice(const double tirages[4], QStringView extension);
// Such a name that no file of the folder has yet (without regard to case).
QString nom_exercice_libre(const QString &dossier, QStringView extension, QRandomGenerator &hasard);
// Writes a new exercise file into the folder, never over an entry there:
// under `nom` when it is given and free, else under a free name drawn as
// above. The name written; nothing when the write failed.
std::optional<QString> ecrire_exercice_nouveau(const QString &dossier, QString nom, QStringView extension,
                                               QRandomGenerator &hasard, QByteArrayView octets);

} // namespace velm
