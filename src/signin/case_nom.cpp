#include "signin/case_nom.h"

#include "signin/liste_eleves.h"
#include "platform/palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace velm {

CaseNom::CaseNom(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaseNom::colorer(int fond, int texte)
{
    // Loading a group recolours all 44 slots: skip those that keep theirs.
    if (fond == fond_ && texte == texte_)
        return;
    fond_ = fond;
    texte_ = texte;
    update();
}

// Painted from the two colour indexes rather than through a palette: 44 slots
// are made at start and recoloured at every change of group, and a palette
// change is far dearer than a repaint.
void CaseNom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), qbColor(fond_));
    p.setPen(qbColor(texte_));
    p.drawText(contentsRect(), int(alignment()), text());
}

void CaseNom::colorer_fond(int fond)
{
    colorer(fond, texte_);
}

void CaseNom::colorer_texte(int texte)
{
    colorer(fond_, texte);
}

void CaseNom::poser(const Fiche &fiche)
{
    setText(fiche.nom);
    colorer(fiche.vide() ? 8 : 1, 15);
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
