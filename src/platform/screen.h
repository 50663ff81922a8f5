#pragma once
#include <QRect>

namespace velm {

// The available area of the primary screen, in pixels.
QRect ecran();

} // namespace velm
