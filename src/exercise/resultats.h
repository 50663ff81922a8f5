#pragma once
// Recording a finished exercise: the 80-character line of the pupil's result
// file and the entry of the results journal BILAN.RTF.
#include <QString>
#include <QStringList>

namespace velm {

struct EtatPartage;

// The line from the eight fields of the score bar (date, pupil, title, gaps,
// right, helps, wrong, seconds); the pupil's field is not recorded.
QString ligne_resultat(const QStringList &champs);

// The four lines of a journal entry, each ended by CR LF. Names, the group
// and the title are protected so they cannot break the RTF.
QString entree_journal(const EtatPartage &etat, const QString &nom, const QString &ligne);

// Appends the entry when the group keeps a journal, creating the journal with
// its prologue when it is missing. False when it could not be written.
bool noter_journal(const EtatPartage &etat, const QString &nom, const QString &ligne);

struct Enregistrement {
    bool fichier_resultats = true;
    bool journal = true;
};

// Appends the line to the pupil's result file, then notes it in the journal;
// a failure of one still tries the other.
Enregistrement enregistrer_resultat(const EtatPartage &etat, const QString &ligne);

} // namespace velm
