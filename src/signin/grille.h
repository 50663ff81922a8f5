// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The states of a slot of the name grid, the colours each is painted in and
// the hint each gives. The main window keeps a slot's state and decides from
// it; the colours only show it.
namespace velm {

enum class EtatCase {
    Libre,         // no pupil
    Eleve,         // a pupil at rest
    Choisie,       // chosen: a second click signs in
    MotPasse,      // showing the pupil's password to the teacher
    MotPasseCache, // the password hidden again, until the slot is chosen
};

struct CouleursCase {
    int fond;  // palette index
    int texte; // palette index
};

CouleursCase couleurs_case(EtatCase etat);

// The caption the hint line shows over the slot; 0 keeps the hint there is.
int legende_case(EtatCase etat);

} // namespace velm
