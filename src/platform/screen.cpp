// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace velm {

QRect screenArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // With no primary screen, the windows are laid out on a 1024 by 768 area at the origin.
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace velm
