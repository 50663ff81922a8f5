#include "foundation/label_bouton.h"

#include "foundation/accessible.h"
#include "platform/palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace velm {

LabelBouton::LabelBouton(QWidget *parent, const QString &nom, const QString &texte, const QFont &police, QRect place,
                         Qt::Alignment alignement)
    : QLabel(texte, parent)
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
    appuye_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LabelBouton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clic = appuye_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    appuye_ = false;
    event->accept();
    if (clic)
        presser();
}

void LabelBouton::keyPressEvent(QKeyEvent *event)
{
    if (!touche_de_pression(event->key()) || event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    presser();
}

void LabelBouton::presser()
{
    if (!isEnabled() || (pret_ && !pret_()))
        return;
    QPointer<LabelBouton> garde(this);
    setTextColor(this, qbColor(13));
    repaint();
    emit clicked();
    // The command may have closed the window, or set a colour of its own.
    if (garde && palette().color(QPalette::WindowText) == qbColor(13))
        setTextColor(this, qbColor(1));
}

bool touche_de_pression(int touche)
{
    return touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace velm
