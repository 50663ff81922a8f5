// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/partie.h"

#include "exercise/exercice.h"
#include "exercise/resultats.h"

namespace velm {

// One `false` per blank in `trouves_`, and each blank's answer copied in order into `reponses_`.
Partie::Partie(const QList<Trou> &trous, QString date, QString eleve, QString titre)
    : trouves_(trous.size(), false), date_(std::move(date)), eleve_(std::move(eleve)), titre_(std::move(titre))
{
    reponses_.reserve(trous.size());
    for (const Trou &t : trous)
        reponses_.append(t.reponse);
}

// Each blank is judged against its typed text; a missing entry counts as empty. A wrong answer
// adds an error at every check and clears its found mark, so once corrected it counts as right
// again; `terminee` holds only when no blank is empty or wrong.
Partie::Verification Partie::verifier(const QStringList &tapees)
{
    Verification v;
    bool complet = true;
    for (qsizetype j = 0; j < reponses_.size(); ++j) {
        switch (juger(tapees.value(j), reponses_[j])) {
        case Verdict::Vide:
            complet = false;
            break;
        case Verdict::Faux:
            complet = false;
            ++erreurs_;
            trouves_[j] = false;
            v.changements.append({j, Verdict::Faux});
            break;
        case Verdict::Juste:
            if (trouves_[j])
                break; // found at an earlier check: neither counted nor sounded again
            ++justes_;
            trouves_[j] = true;
            v.changements.append({j, Verdict::Juste});
            break;
        }
    }
    v.terminee = complet;
    return v;
}

// Judges each blank without touching any counter or found mark.
QList<bool> Partie::abandonner(const QStringList &tapees) const
{
    QList<bool> justes(reponses_.size());
    for (qsizetype j = 0; j < reponses_.size(); ++j)
        justes[j] = juger(tapees.value(j), reponses_[j]) == Verdict::Juste;
    return justes;
}

// The fields in this order: date, pupil, title, blank count, right, helped, errors, seconds.
QStringList Partie::champs() const
{
    return {date_,
            eleve_,
            titre_,
            QString::number(reponses_.size()),
            QString::number(justes_),
            QString::number(aides_),
            QString::number(erreurs_),
            QString::number(secondes_)};
}

Resultat Partie::resultat() const
{
    return {date_, titre_, int(reponses_.size()), justes_, aides_, erreurs_, secondes_};
}

} // namespace velm
