// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRect>

namespace velm {

// The whole area of the primary screen, in pixels, taskbar included: the
// full-screen windows cover all of it.
QRect screenArea();

} // namespace velm
