// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a window and returns once it has been painted: the end of a window
// benchmark's iteration.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace velm_bench {

class AttentePeinture : public QObject {
public:
    bool peint = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            peint = true;
        return false;
    }
};

inline void montrer_et_attendre(QWidget &w)
{
    AttentePeinture a;
    w.installEventFilter(&a);
    w.show();
    while (!a.peint)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w.removeEventFilter(&a);
}

} // namespace velm_bench
