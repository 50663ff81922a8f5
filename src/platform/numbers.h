// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringView>

namespace velm {

// The number at the start of a text, read as the catalogue and settings files
// expect: blanks among its characters are ignored, and reading stops at the
// first character that cannot belong to a number; no number reads as 0.
// Accepts a sign, digits, one decimal point and an exponent (E or D).
double readNumber(QStringView text);

} // namespace velm
