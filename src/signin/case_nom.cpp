// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/case_nom.h"

#include "foundation/label_bouton.h"
#include "groups/liste_eleves.h"
#include "platform/palette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velm {

CaseNom::CaseNom(QWidget *parent, const QString &vide) : LabelFocus(parent), vide_(vide)
{
    installer_accessibilite();
    setFocusPolicy(Qt::TabFocus);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaseNom::regler(EtatCase etat)
{
    // Loading a group sets all 44 slots: skip those that keep theirs.
    if (etat == etat_)
        return;
    const bool choisie = etat_ == EtatCase::Choisie;
    etat_ = etat;
    update();
    if (choisie != (etat_ == EtatCase::Choisie)) {
        QAccessible::State s;
        s.selected = true;
        QAccessibleStateChangeEvent e(this, s);
        QAccessible::updateAccessibility(&e);
    }
}

// Painted from the two colour indexes rather than through a palette: 44 slots
// are made at start and recoloured at every change of group, and a palette
// change is far dearer than a repaint.
void CaseNom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), qbColor(fond()));
    if (etat_ == EtatCase::Libre) { // it stands out from the panel by its outline
        // Four one-pixel fills: the raster engine strokes a drawn rectangle
        // as a path, which on a large screen cost more than the rest.
        const QColor trait = boxOutline();
        const int l = width(), h = height();
        p.fillRect(0, 0, l, 1, trait);
        p.fillRect(0, h - 1, l, 1, trait);
        p.fillRect(0, 0, 1, h, trait);
        p.fillRect(l - 1, 0, 1, h, trait);
    }
    p.setPen(qbColor(texte()));
    p.drawText(contentsRect(), int(alignment()), text());
}

void CaseNom::poser(const Fiche &fiche)
{
    setText(fiche.nom);
    regler(fiche.vide() ? EtatCase::Libre : EtatCase::Eleve);
}

void CaseNom::keyPressEvent(QKeyEvent *event)
{
    const int touche = event->key();
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    if (touche_de_pression(touche) && m == Qt::NoModifier)
        emit appui(Qt::LeftButton);
    else if (touche == Qt::Key_Menu || (touche == Qt::Key_F10 && m == Qt::ShiftModifier))
        emit appui(Qt::RightButton);
    else
        return QLabel::keyPressEvent(event);
    event->accept();
}

void CaseNom::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit appui(event->button());
}

void CaseNom::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit double_clic();
}

} // namespace velm
