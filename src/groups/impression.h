// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two printed reports of the group settings window, as the RTF bytes
// handed to the desktop: the list of exercises, and the full text of chosen
// exercises.
#include <QByteArray>
#include <QStringList>

#include "groups/reglages.h"

namespace velm {

struct EtatPartage;

// The title of caption 800 in bold, then one line per entry in the
// fixed-pitch font.
QByteArray rtf_liste(const EtatPartage &etat, const QStringList &entrees);

// Each exercise as a bold heading (title in 70 columns, file name), its text
// lines in the fixed-pitch font, its help and "@C" lines in italics, and a
// rule of 40 em dashes; option lines are left out. An exercise file that
// cannot be read prints its heading from the entry and caption 908.
QByteArray rtf_selection(const EtatPartage &etat, const QList<Entree> &entrees);

} // namespace velm
