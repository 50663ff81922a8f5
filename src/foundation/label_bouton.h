// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "foundation/accessible.h"

#include <QLabel>

#include <functional>

namespace velm {

// A label that works as a button: a left click runs its command, with the
// text in colour 13 while the command runs and in its resting colour (1
// unless a command marks it otherwise) afterwards. Tab
// reaches it (a click never takes the focus), Space and Return press it, and
// screen readers see a push button.
class LabelBouton final : public LabelFocus, public BoutonPeint {
    Q_OBJECT
public:
    // Placed in its parent (place in pixels), with its object name, font and
    // the pointing hand; its accessible name is its text until told otherwise.
    LabelBouton(QWidget *parent, const QString &nom, const QString &texte, const QFont &police, QRect place,
                Qt::Alignment alignement = Qt::AlignCenter);

    // While `pret` answers false, a click does nothing at all, colour
    // included.
    void poser_condition(std::function<bool()> pret) { pret_ = std::move(pret); }

    // The colour (palette index) the text rests in, shown at once.
    void marquer(int couleur);

    // What a click does, for the keys and the press action.
    void presser() override;
    QString nom_lu() const override { return accessibleName().isEmpty() ? text() : accessibleName(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool appuye_ = false;
    int repos_ = 1;
    std::function<bool()> pret_;
};

class Forme;

// One key of a character palette, as the exercise window and the editor
// show them under their text: the frame given in twips and, at `touche`,
// the label button named btn_car(i) in Courier New (the first key, ß, larger)
// that calls `taper` with its character.
struct ToucheCar {
    Forme *cadre;
    LabelBouton *bouton;
};
ToucheCar poser_touche_car(QWidget *parent, int i, QChar c, QRect cadre, QPoint touche,
                           const std::function<void(QChar)> &taper);

// Whether a key presses a focused label button or name slot.
bool touche_de_pression(int touche);

} // namespace velm
