// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Result files and the results journal BILAN.RTF: the 80-character line of
// a finished exercise, the pupil's result file (its name, reading, writing,
// erasing lines), the journal entries, and the closed copy of the journal
// that is handed to the desktop.
#include "foundation/attente.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velm {

struct EtatPartage;

// A finished exercise as its line records it; the pupil is not in it.
struct Resultat {
    QString date; // yy-mm-dd
    QString titre;
    int trous = 0, justes = 0, aides = 0, erreurs = 0, secondes = 0;
    bool operator==(const Resultat &) const = default;
};

// The 80-character line: the date in 8 columns, the title in 45, then gaps,
// right, helps, wrong and seconds in 4 each, every field closed by "|".
inline constexpr int kLargeurDate = 8;
inline constexpr int kLargeurTitre = 45;
inline constexpr int kLargeurNombre = 4;
struct Champ {
    int debut;   // from 0
    int largeur; // without its closing "|"
};
// The seven fields in their order: date, title, then the five counts.
inline constexpr std::array<Champ, 7> kChampsResultat = [] {
    std::array<Champ, 7> c{};
    int debut = 0;
    for (int k = 0; k < 7; ++k) {
        c[size_t(k)] = {debut, k == 0 ? kLargeurDate : k == 1 ? kLargeurTitre : kLargeurNombre};
        debut += c[size_t(k)].largeur + 1;
    }
    return c;
}();
inline constexpr int kLargeurResultat = kChampsResultat.back().debut + kLargeurNombre + 1;
static_assert(kLargeurResultat == 80);

QString ligne_resultat(const Resultat &r);
// The five counts of a result line; nothing when the line is damaged: not
// 80 characters, a bar missing, a count that is not spaces then digits, no
// gaps, or more right answers than gaps (no exercise writes such a line).
// Every reader of result lines checks them here.
struct Comptes {
    int trous = 0, justes = 0, aides = 0, erreurs = 0, secondes = 0;
};
std::optional<Comptes> lire_comptes(QStringView ligne);
// The whole line read back, as lire_comptes judges it; the title without
// its trailing spaces.
std::optional<Resultat> lire_ligne_resultat(QStringView ligne);

// The four lines of a journal entry, each ended by CR LF. Names, the group
// and the title are protected so they cannot break the RTF.
QString entree_journal(const EtatPartage &etat, const QString &nom, const Resultat &r);

// Appends the entry when the group keeps a journal, creating the journal with
// its prologue when it is missing; kept to be written later when it cannot be
// written now.
Ecriture noter_journal(const EtatPartage &etat, const QString &nom, const Resultat &r);

// Appends text to the journal, creating it with its prologue when it cannot
// be read. False when it could not be written.
bool ajouter_au_journal(const EtatPartage &etat, const QString &texte);

// The section a teacher copies from the results window: heading, rule, the
// lines, and a rule of em dashes; every line ended by CR LF. The names and
// the lines are protected so they cannot break the RTF.
QString section_journal(const EtatPartage &etat, const QString &nom, const QStringList &lignes);

// The result file of pupil k of a group: caption 802, "_", the group's and
// the pupil's numbers in two digits, ".DAT" (no folder).
QString fichier_resultats_eleve(const EtatPartage &etat, int groupe, int eleve);
// The pattern that finds every result file of that pupil, whatever the
// exercise folder's name: four characters, then the numbers and ".DAT".
QString motif_resultats_eleve(int groupe, int eleve);

// The journal's path, found without regard to case.
QString chemin_journal(const EtatPartage &etat);

// Writes the journal closed by one "}" line into the private temporary
// folder; the path of the copy, or nothing when it could not be made.
std::optional<QString> copier_journal(const EtatPartage &etat);

struct Enregistrement {
    Ecriture fichier_resultats = Ecriture::Ecrite;
    Ecriture journal = Ecriture::Ecrite;
};

// Appends the line to the pupil's result file, then notes it in the journal;
// what cannot be written now is kept to be written later.
Enregistrement enregistrer_resultat(const EtatPartage &etat, const Resultat &r);

// The lines of a result file's bytes, and of the file itself (nothing when
// it cannot be read).
QStringList lire_resultats_depuis(QByteArrayView contenu);
std::optional<QStringList> lire_resultats(const QString &chemin);
// The bytes of a result file holding these lines, each ended by CR LF, and
// the file replaced by them.
QByteArray octets_resultats(const QStringList &lignes);
bool ecrire_resultats(const QString &chemin, const QStringList &lignes);
// Takes lines out of the file as it is now, under its lock. `affichees` are
// the lines as a window shows them, `a_oter` those among them to take out
// (each once per time it is given). The file becomes the lines shown that it
// still holds, in their order, less those taken out, then whatever another
// computer appended since the window read it. The lines written, or nothing
// when it cannot be done.
std::optional<QStringList> effacer_resultats(const QString &chemin, const QStringList &affichees,
                                             const QStringList &a_oter);

} // namespace velm
