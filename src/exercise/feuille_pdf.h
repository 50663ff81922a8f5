// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws worksheets as an A4 PDF with Qt's PDF writer (GUI library, fonts
// embedded): each exercise from a new page, under lines for the pupil's
// name, class and date; the answer keys after all of them, from a page of
// their own.
#include "exercise/feuille.h"

#include <QByteArray>

namespace velm {

struct EtatPartage;

// The PDF's bytes; nothing is written anywhere.
QByteArray pdf_feuilles(const EtatPartage &etat, const QList<Feuille> &feuilles);

} // namespace velm
