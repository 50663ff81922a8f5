// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/label_bouton.h"

#include "foundation/accessible.h"
#include "foundation/formes.h"
#include "foundation/global_ui.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace velm {

// Tab reaches the label but a click never gives it focus. The text starts in palette colour 1, the
// same as the default resting colour, so a button that is never marked needs no call to marquer.
LabelBouton::LabelBouton(QWidget *parent, const QString &nom, const QString &texte, const QFont &police, QRect place,
                         Qt::Alignment alignement)
    : LabelFocus(texte, parent)
{
    installer_accessibilite();
    setObjectName(nom);
    setFont(police);
    setGeometry(place);
    setAlignment(alignement);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setTextColor(this, qbColor(1));
    setAccessibleName(texte);
}

void LabelBouton::mousePressEvent(QMouseEvent *event)
{
    // A new press only records whether it was the left button, so a right press cancels a left
    // press that was never released.
    appuye_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LabelBouton::mouseReleaseEvent(QMouseEvent *event)
{
    // It counts as a click only when this label saw the left press and the left button is released
    // inside it. Pressing, dragging out and releasing runs nothing.
    const bool clic = appuye_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    appuye_ = false;
    event->accept();
    if (clic)
        presser();
}

void LabelBouton::keyPressEvent(QKeyEvent *event)
{
    // Any modifier except the keypad one leaves the key to QLabel, so Shift+Space or Ctrl+Return
    // press nothing while keypad Enter still does.
    if (!touche_de_pression(event->key()) || event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    presser();
}

void LabelBouton::presser()
{
    // These checks come before the colour change, so a refused press shows nothing at all.
    if (!isEnabled() || (pret_ && !pret_()))
        return;
    QPointer<LabelBouton> garde(this);
    // repaint() draws colour 13 before the command runs. An update() would only be painted after
    // the synchronous signal returns.
    setTextColor(this, qbColor(13));
    repaint();
    emit clicked();
    if (garde) // the command may have closed the window
        setTextColor(this, qbColor(repos_));
}

void LabelBouton::marquer(int couleur)
{
    // Kept so that presser can return to this colour after each click.
    repos_ = couleur;
    setTextColor(this, qbColor(couleur));
}

ToucheCar poser_touche_car(QWidget *parent, int i, QChar c, QRect cadre, QPoint touche,
                           const std::function<void(QChar)> &taper)
{
    auto *forme = new Forme(parent, QStringLiteral("cadre_car(%1)").arg(i), cadre.x(), cadre.y(), cadre.width(),
                            cadre.height());
    auto *bouton = new LabelBouton(parent, QStringLiteral("btn_car(%1)").arg(i), QString(c),
                                   windowsFont(QStringLiteral("Courier New"), i == 0 ? 18 : 13.5),
                                   twipsRect(touche.x(), touche.y(), 315, 315));
    // This is called after the geometry is set, because the ink is centred against the label's
    // final height.
    centrer_encre(bouton);
    // The lambda holds copies of taper and c, so it still works after the caller's function object
    // is gone. Using parent as context ends the connection when parent is destroyed.
    QObject::connect(bouton, &LabelBouton::clicked, parent, [taper, c] { taper(c); });
    return {forme, bouton};
}

bool touche_de_pression(int touche)
{
    return touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace velm
