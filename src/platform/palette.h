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
QColor couleur_qb(int index);
// A colour written &H00BBGGRR&.
QColor couleur_bgr(quint32 bgr);

// A font by its Windows name; names with no font here fall back to a
// metric twin (Arial to Liberation Sans, MS Sans Serif to Arial).
QFont police(const QString &famille, double points, bool gras = false, bool italique = false);

// The character of a Wingdings code, drawn with a font that has it.
QString wingdings(unsigned char code);

void couleur_fond(QWidget *w, const QColor &c);
void couleur_texte(QWidget *w, const QColor &c);

} // namespace velm
