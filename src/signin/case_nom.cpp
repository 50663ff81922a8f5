#include "signin/case_nom.h"

#include "signin/liste_eleves.h"
#include "platform/palette.h"

#include <QMouseEvent>

namespace velm {

CaseNom::CaseNom(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    appliquer();
}

void CaseNom::colorer(int fond, int texte)
{
    // Loading a group recolours all 44 slots: skip those that keep theirs.
    if (fond == fond_ && texte == texte_)
        return;
    fond_ = fond;
    texte_ = texte;
    appliquer();
}

void CaseNom::appliquer()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, qbColor(fond_));
    p.setColor(QPalette::WindowText, qbColor(texte_));
    setPalette(p);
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
