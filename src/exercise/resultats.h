#pragma once
// Result files and the results journal BILAN.RTF: the 80-character line of
// a finished exercise, the journal entries, and the closed copy of the
// journal that is handed to the desktop.
#include "foundation/attente.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velm {

struct EtatPartage;

// The line from the eight fields of the score bar (date, pupil, title, gaps,
// right, helps, wrong, seconds); the pupil's field is not recorded.
QString ligne_resultat(const QStringList &champs);

// The four lines of a journal entry, each ended by CR LF. Names, the group
// and the title are protected so they cannot break the RTF.
QString entree_journal(const EtatPartage &etat, const QString &nom, const QString &ligne);

// Appends the entry when the group keeps a journal, creating the journal with
// its prologue when it is missing; kept to be written later when it cannot be
// written now.
Ecriture noter_journal(const EtatPartage &etat, const QString &nom, const QString &ligne);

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
Enregistrement enregistrer_resultat(const EtatPartage &etat, const QString &ligne);

} // namespace velm
