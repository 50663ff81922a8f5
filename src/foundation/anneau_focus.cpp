// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/anneau_focus.h"

#include "platform/palette.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

namespace velm {
namespace {

// Thickness in pixels of each band; all four are painted inside the frame's own rectangle.
constexpr int kEpaisseur = 2;

// The ground a widget shows: its own or that of the first ancestor that
// paints one.
QColor fond(const QWidget *w)
{
    // Climbs to the first widget that fills its background, or stops at a window; with no widget
    // at all the ground is taken as white.
    while (w && !w->autoFillBackground() && !w->isWindow())
        w = w->parentWidget();
    return w ? w->palette().color(w->backgroundRole()) : QColor(Qt::white);
}

// A QFocusFrame follows its widget (moves, resizes, hides) and stays out of
// the accessibility tree; only its painting is ours.
class Anneau final : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!widget())
            return;
        QPainter p(this);
        // The ring lies on the parent around the control, so the parent's ground sets its colour,
        // looked up again at each paint.
        const QColor c = couleur_anneau(fond(parentWidget()));
        const QRect r = rect();
        p.fillRect(r.left(), r.top(), r.width(), kEpaisseur, c);
        // QRect::bottom() is height minus one, so for a height of 20 the band covers rows 18 and
        // 19.
        p.fillRect(r.left(), r.bottom() - kEpaisseur + 1, r.width(), kEpaisseur, c);
        p.fillRect(r.left(), r.top(), kEpaisseur, r.height(), c);
        p.fillRect(r.right() - kEpaisseur + 1, r.top(), kEpaisseur, r.height(), c);
    }
};

class Gardien final : public QObject {
public:
    // Parented to the application, so it lives as long as it and sees every event.
    Gardien() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &Gardien::suivre);
    }

    QPointer<Anneau> anneau;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        // Only a change of mode counts: the first key after mouse use, or the first mouse press
        // after keys; repeated keys do not redo the work.
        if ((t == QEvent::KeyPress && !clavier_) || (t == QEvent::MouseButtonPress && clavier_)) {
            clavier_ = t == QEvent::KeyPress;
            suivre();
        }
        // Never swallows an event.
        return false;
    }

private:
    void suivre()
    {
        QWidget *w = QApplication::focusWidget();
        // In mouse mode, with no focus, or with the focus on a window itself, the ring is detached
        // instead of moved.
        if (!clavier_ || !w || w->isWindow()) {
            if (anneau)
                anneau->setWidget(nullptr);
            return;
        }
        // QPointer goes null if the ring is destroyed, so it is then created again here.
        if (!anneau)
            anneau = new Anneau;
        anneau->setWidget(w);
        anneau->raise(); // over the siblings a control may reach under
        anneau->show();
    }

    bool clavier_ = false;
};

Gardien *gardien = nullptr;

} // namespace

void installer_anneau_focus()
{
    if (!gardien)
        gardien = new Gardien;
}

QColor couleur_anneau(const QColor &fond)
{
    // On a tie black wins.
    return contrastRatio(Qt::black, fond) >= contrastRatio(Qt::white, fond) ? QColor(Qt::black) : QColor(Qt::white);
}

QWidget *anneau_focus_de(const QWidget *w)
{
    // Only a ring that sits on that very widget and is visible counts.
    if (!gardien || !gardien->anneau || gardien->anneau->widget() != w || !gardien->anneau->isVisible())
        return nullptr;
    return gardien->anneau;
}

} // namespace velm
