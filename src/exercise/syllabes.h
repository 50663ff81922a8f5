// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The written syllables of a text, for a reader who sees them in
// alternating colours. Where a word is cut comes from a Coupeur (hyphenation
// patterns: platform/cesure.h); the words, their case and the elisions are
// handled here.
#include "platform/cesure.h"

#include <QList>
#include <QStringView>

namespace velm {

// Where each syllable of the text starts, ascending. A word is a run of
// letters, with apostrophes between letters ("l'école", "aujourd'hui", the
// typographic one too), cut as one; anything else (spaces, punctuation,
// digits) goes with the syllable before it; the text's start starts one.
QList<qsizetype> debuts_syllabes(QStringView texte, const Coupeur &coupeur);

} // namespace velm
