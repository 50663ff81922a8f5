// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/formes.h"

#include "platform/twips.h"

#include <QPainter>

namespace velm {

int epaisseur()
{
    // The scale is truncated: 1.5 gives 1 and 2.5 gives 2, and anything below 1 still gives 1.
    return qMax(1, int(displayScale()));
}

Forme::Forme(QWidget *parent, const QString &nom, int x, int y, int largeur, int hauteur, const QColor &couleur)
    : QWidget(parent), couleur_(couleur)
{
    setObjectName(nom);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(twipsRect(x, y, largeur, hauteur));
}

void Forme::paintEvent(QPaintEvent *)
{
    // Four filled edges: far cheaper than stroking a rectangle.
    QPainter p(this);
    // The four edges lie inside the widget, e pixels thick, and the corners are filled twice.
    const int w = width(), h = height(), e = epaisseur();
    p.fillRect(0, 0, w, e, couleur_);
    p.fillRect(0, h - e, w, e, couleur_);
    p.fillRect(0, 0, e, h, couleur_);
    p.fillRect(w - e, 0, e, h, couleur_);
}

Ligne::Ligne(QWidget *parent, const QString &nom, int x1, int y1, int x2, int y2, const QColor &couleur)
    : QWidget(parent), couleur_(couleur)
{
    setObjectName(nom);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint a = twipsPoint(x1, y1), b = twipsPoint(x2, y2);
    // The zone is normalised so either end may come first, then widened by one pixel to the right
    // and down.
    const QRect zone = QRect(a, b).normalized().adjusted(0, 0, 1, 1);
    setGeometry(zone);
    // The ends are kept relative to the zone, so the line keeps its direction; a rising diagonal
    // still rises.
    de_ = a - zone.topLeft();
    a_ = b - zone.topLeft();
}

void Ligne::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Antialiasing smooths diagonals, and the pen width follows epaisseur like the frames.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur_, epaisseur()));
    p.drawLine(de_, a_);
}

} // namespace velm
