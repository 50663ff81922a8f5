// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of a whole group at a glance: pupils (rows, roster order) by
// exercises of the group's list (columns, list order), each cell the pupil's
// attempts at that exercise. Built from the roster, the list file and the
// result files; written out as CSV for spreadsheets and as an RTF table.
//
// A result line holds the exercise's title, not its file: it is matched to
// the list entries whose title (cut to 45, without double quotes, as the list
// stores it) is the same. Two exercises of the list with the same title cannot
// be told apart, so both columns show the same attempts and are marked
// ambiguous. Lines whose title is in no entry go to the last column.
#include "exercise/resultats.h"
#include "groups/liste_eleves.h"

#include <QByteArray>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velm {

struct EtatPartage;

// One result line, read. It keeps the line itself (shared with the reader's
// text, no copy) and shows its fields.
struct Essai {
    QString ligne;
    int trous = 0, justes = 0, aides = 0, erreurs = 0, secondes = 0;

    QStringView date() const { return QStringView(ligne).left(kLargeurDate); } // "yy-mm-dd"
    QStringView titre() const;                                     // without trailing spaces
    // Right answers over gaps, 0 to 1.
    double score() const { return double(justes) / trous; }
    // Quit is offered only once every gap is right, or after giving up.
    bool abandon() const { return justes < trous; }
    QDate jour() const;
};

// A result line's fields; nothing when the line is damaged (not 80
// characters, a separator missing, a count that is no number, no gaps or
// more right answers than gaps). Both the class overview and the results
// window skip such lines.
// Taken by value: the class overview moves each line it reads into its attempt.
std::optional<Essai> lire_essai(QString ligne);

// The attempts of one pupil at one column, in file order: the first, then
// each next one through EleveClasse::suivants. No list per cell: a class has
// thousands of cells, and a list each cost more than reading the files.
struct Cellule {
    int premier = -1;      // index into EleveClasse::essais
    int dernier = -1;
    int nombre = 0;        // attempts
    int meilleur = -1;     // the best attempt: highest score, then fewest helps, then latest
    bool aide = false;     // some attempt asked for help
    bool abandon = false;  // some attempt was given up
    int titres = 0;        // distinct titles (the column of exercises not in the list)
    bool vide() const { return nombre == 0; }
};

struct EleveClasse {
    int numero = 0; // slot in the roster, as in the result file's name
    QString nom;
    QList<Essai> essais; // readable lines, file order
    // Per attempt, the next attempt of its cell, -1 after the last. The
    // columns of one title hold the same attempts, so one chain serves them.
    QList<int> suivants;
    QList<Cellule> cellules; // one per column, then the column of the others

    // The attempts at a column, in file order (indexes into essais).
    QList<int> essais_de(int colonne) const;
};

struct ColonneClasse {
    QString titre;        // as matched: cut to 45, no quotes, no trailing spaces
    QString entree;       // the list entry; empty for the column of the others
    bool ambigu = false;  // another entry has the same title
    int faits = 0;        // pupils with at least one attempt
    std::optional<double> mediane; // of those pupils' best scores
};

struct VueClasse {
    QList<ColonneClasse> colonnes; // the list's exercises, then the others
    QList<EleveClasse> eleves;     // the roster's named slots, in order
    int illisibles = 0;            // damaged lines skipped
};

// The result lines of pupil `numero`; nothing when the file cannot be read.
// Called for several pupils at once, from other threads.
using LecteurResultats = std::function<std::optional<QStringList>(int numero)>;

VueClasse construire_vue_classe(const Fiches &fiches, const QStringList &entrees, const LecteurResultats &lire);
// The group's roster, its list (the whole exercise folder when it has none,
// as at sign-in) and its pupils' result files, each read once.
VueClasse lire_vue_classe(const EtatPartage &etat, int groupe);

// What the rows are sorted on: the roster's order, the names, or else the best
// scores at a column (0 and up).
constexpr int kTriClasse = -2, kTriNom = -1;

// The order of the pupils' rows (indexes into vue.eleves): the roster's, by
// name, or by the best score at a column, pupils who did not do it last; ties
// keep roster order.
QList<int> ordre_eleves(const VueClasse &vue, int tri, bool croissant);

// What a cell, the last row and a column heading show. Marks come from
// captions (help, give-up, attempts).
QString texte_cellule(const EtatPartage &etat, const VueClasse &vue, int eleve, int colonne);
QString texte_bilan_colonne(const EtatPartage &etat, const ColonneClasse &c);
QString texte_entete(const EtatPartage &etat, const VueClasse &vue, int colonne);
// The score as "7/8".
QString texte_score(const Essai &e);
// How many damaged lines were skipped, "1 ligne" or "2 lignes".
QString texte_illisibles(const EtatPartage &etat, qsizetype n);

// A pupil's progress: each readable attempt at its date (attempts of one
// day an hour apart, in file order), and the best attempt of each title,
// in date order. Scores in percent.
struct PointProgres {
    QDateTime quand;
    double score = 0;
    bool aide = false, abandon = false;
};
struct Progres {
    QList<PointProgres> essais;
    QList<PointProgres> meilleurs;
};
Progres progres_eleve_points(const EleveClasse &eleve);

// The grid as a spreadsheet reads it: UTF-8 with a byte order mark, ";"
// between fields, CR LF, a heading row, one row per pupil in `ordre` (as
// ordre_eleves gives it), the last row.
QByteArray csv_classe(const EtatPartage &etat, const VueClasse &vue, const QList<int> &ordre);
// The grid as RTF tables, one per page width of columns, the pupils in
// `ordre`; each table's heading row repeats on every page it spans.
QByteArray rtf_classe(const EtatPartage &etat, const VueClasse &vue, const QList<int> &ordre);

} // namespace velm
