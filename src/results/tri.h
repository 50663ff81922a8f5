// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result lines of a pupil as the results window sorts them.
#include "exercise/resultats.h"

#include <QStringList>

namespace velm {

// Start column (from 1) of each sort button: the result line's fields.
inline constexpr int colonne_tri(int k)
{
    return kChampsResultat[size_t(k)].debut + 1;
}

// Heap sort into descending order of the text from the start column (from
// 1) to the end of each line, compared on Windows-1252 codes; a line too
// short has the empty key. Not stable: equal keys end in the order these
// exact steps give.
void tri_tas(QStringList &lignes, int colonne);

} // namespace velm
