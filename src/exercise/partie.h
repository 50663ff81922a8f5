// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a pupil has done in one exercise: the verdict of each gap and the
// counters of the score bar. The exercise window shows it and records its
// result line; it never reads it back from its widgets.
#include "exercise/disposition.h"
#include "exercise/resultats.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velm {

struct Trou;

class Partie {
public:
    Partie(const QList<Trou> &trous, QString date, QString eleve, QString titre);

    // A gap whose answer changed state at a check, in text order.
    struct Changement {
        qsizetype trou;
        Verdict verdict; // Faux: counted wrong and to be emptied; Juste: newly found
    };
    struct Verification {
        QList<Changement> changements;
        bool terminee = false; // every gap found right
    };
    // Judges the typed answers (one per gap). An empty gap changes nothing;
    // a gap found right earlier is not counted again, unless it was changed
    // into a wrong answer since.
    Verification verifier(const QStringList &tapees);
    // The verdict of every gap when the pupil gives up: right or not; counts
    // nothing.
    QList<bool> abandonner(const QStringList &tapees) const;
    void demander_aide() { ++aides_; }
    void seconde() { ++secondes_; }

    qsizetype nombre_de_trous() const { return reponses_.size(); }
    const QString &reponse(qsizetype trou) const { return reponses_[trou]; }
    bool trouve(qsizetype trou) const { return trouves_[trou]; }

    // The eight fields of the score bar: date, pupil, title, gaps, right,
    // helps, wrong, seconds.
    QStringList champs() const;
    // What the result file and the journal record.
    Resultat resultat() const;

private:
    QStringList reponses_;
    QList<bool> trouves_;
    QString date_, eleve_, titre_;
    int justes_ = 0, aides_ = 0, erreurs_ = 0, secondes_ = 0;
};

} // namespace velm
