// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/grille.h"

namespace velm {

// Gives the background and text palette indexes for a slot state, in that order.
CouleursCase couleurs_case(EtatCase etat)
{
    switch (etat) {
    case EtatCase::Libre:
        return {8, 15};
    case EtatCase::Eleve:
        return {1, 15};
    case EtatCase::Choisie:
        return {11, 1};
    case EtatCase::MotPasse:
        return {4, 14};
    case EtatCase::MotPasseCache:
        return {4, 15};
    }
    // Reached only for a value outside the enumerators; it paints the slot as Libre.
    return {8, 15};
}

int legende_case(EtatCase etat)
{
    switch (etat) {
    case EtatCase::Libre:
        return 142;
    case EtatCase::Eleve:
        return 143;
    case EtatCase::Choisie:
        return 144;
    case EtatCase::MotPasse:
    // Both password states give 0, so the hint already shown stays.
    case EtatCase::MotPasseCache:
        return 0;
    }
    return 0;
}

} // namespace velm
