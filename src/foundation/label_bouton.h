#pragma once
#include "foundation/accessible.h"

#include <QLabel>

#include <functional>

namespace velm {

// A label that works as a button: a left click runs its command, with the
// text in colour 13 while the command runs and colour 1 afterwards. Tab
// reaches it (a click never takes the focus), Space and Return press it, and
// screen readers see a push button.
class LabelBouton final : public QLabel, public BoutonPeint {
    Q_OBJECT
public:
    // Placed in its parent (place in pixels), with its object name, font and
    // the pointing hand; its accessible name is its text until told otherwise.
    LabelBouton(QWidget *parent, const QString &nom, const QString &texte, const QFont &police, QRect place,
                Qt::Alignment alignement = Qt::AlignCenter);

    // While `pret` answers false, a click does nothing at all, colour
    // included.
    void poser_condition(std::function<bool()> pret) { pret_ = std::move(pret); }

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
    std::function<bool()> pret_;
};

// Whether a key presses a focused label button or name slot.
bool touche_de_pression(int touche);

} // namespace velm
