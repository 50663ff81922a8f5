// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawn decorations: framed rectangles and straight lines, placed in twips in
// their parent's coordinates. They never take the mouse.
#include <QColor>
#include <QWidget>

namespace velm {

// The width of a drawn line: one pixel, more at a display scale of 2 and up.
int epaisseur();

class Forme final : public QWidget {
public:
    // A frame of one pixel around the rectangle given in twips, with its
    // object name.
    Forme(QWidget *parent, const QString &nom, int x, int y, int largeur, int hauteur,
          const QColor &couleur = Qt::black);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor couleur_;
};

class Ligne final : public QWidget {
public:
    // A line from (x1, y1) to (x2, y2), in twips, with its object name.
    Ligne(QWidget *parent, const QString &nom, int x1, int y1, int x2, int y2, const QColor &couleur = Qt::black);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPoint de_, a_; // ends, relative to the widget
    QColor couleur_;
};

} // namespace velm
