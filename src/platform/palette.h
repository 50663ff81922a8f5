// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours and fonts as the windows name them: the 16 colours of the standard
// palette by index, &H00BBGGRR& values, Windows font names, Wingdings glyphs.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace velm {

// 0 black, 1 navy, 4 dark red, 7 light grey, 8 grey, 9 blue, 11 cyan,
// 13 magenta, 14 yellow, 15 white, and the rest of that palette.
QColor qbColor(int index);
// The ground of the full-screen windows: grey 8 a little darker, so that the
// white title reads at 4.5:1.
QColor windowGround();
// The outline of an empty box (a gap, a free name slot): 3:1 and more
// against the light grey panels.
QColor boxOutline();
// A colour written &H00BBGGRR&.
QColor bgrColor(quint32 bgr);

// The contrast ratio of two colours as WCAG 2.1 reckons it, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// A font by its Windows name, at the display scale; names with no font here fall back to a
// metric twin (Arial to Liberation Sans, MS Sans Serif to Arial).
QFont windowsFont(const QString &family, double points, bool bold = false, bool italic = false);

// The character of a Wingdings code, drawn with a font that has it.
QString wingdingsGlyph(unsigned char code);

// The ground of a window or panel, or of a text box or list itself.
void setBackgroundColor(QWidget *w, const QColor &c);
// The text colour of an enabled widget; disabled, it shows grey text.
void setTextColor(QWidget *w, const QColor &c);

} // namespace velm
