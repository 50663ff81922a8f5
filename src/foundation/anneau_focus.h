// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The focus ring: once a key has been pressed, the control that has the
// focus is framed by a ring two pixels wide, black or white, whichever stands
// out more from the ground around it (at least 4.5:1 against any ground). A
// mouse press hides it again, so windows used with the mouse look as before.
#include <QColor>

class QWidget;

namespace velm {

// Installs the ring for the application; once is enough.
void installer_anneau_focus();

// The colour of the ring on that ground.
QColor couleur_anneau(const QColor &fond);

// The ring around `w` when it shows, else nullptr.
QWidget *anneau_focus_de(const QWidget *w);

} // namespace velm
