// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "foundation/accessible.h"
#include "foundation/label_bouton.h"
#include "signin/grille.h"

#include <QLabel>

namespace velm {

struct Fiche;

// One slot of the name grid: it shows a pupil's name, or their password
// while the teacher looks at it, in the colours of the slot's state. The
// pupils themselves are held by the main window. Tab reaches it (a click
// never takes the focus); Return and Space act as a left click, the menu key
// and Shift+F10 as a right click.
class CaseNom final : public LabelFocus, public BoutonPeint {
    Q_OBJECT
public:
    // `vide`: what a screen reader reads of an empty slot.
    CaseNom(QWidget *parent, const QString &vide);

    // The state the window gives the slot, painted in its colours.
    void regler(EtatCase etat);
    EtatCase etat() const { return etat_; }
    // The palette indexes it is painted in.
    int fond() const { return couleurs_case(etat_).fond; }
    int texte() const { return couleurs_case(etat_).texte; }

    // Shows a pupil (or none, with an empty name) at rest.
    void poser(const Fiche &fiche);

    void presser() override { emit appui(Qt::LeftButton); }
    QString nom_lu() const override { return text().isEmpty() ? vide_ : text(); }
    bool selectionnable() const override { return true; }
    bool selectionne() const override { return etat_ == EtatCase::Choisie; }

signals:
    void appui(Qt::MouseButton bouton);
    // Qt hands the second press of a double click over as this alone.
    void double_clic();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString vide_;
    EtatCase etat_ = EtatCase::Libre;
};

} // namespace velm
