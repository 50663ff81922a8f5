#pragma once
#include "foundation/accessible.h"

#include <QLabel>

namespace velm {

struct Fiche;

// One slot of the name grid: it shows a pupil's name, or their password
// while the teacher looks at it, in the colours of the slot's state. The
// pupils themselves are held by the main window. Tab reaches it (a click
// never takes the focus); Return and Space act as a left click, the menu key
// and Shift+F10 as a right click.
class CaseNom final : public QLabel, public BoutonPeint {
    Q_OBJECT
public:
    // `vide`: what a screen reader reads of an empty slot.
    CaseNom(QWidget *parent, const QString &vide);

    // Background and text colours by palette index.
    void colorer(int fond, int texte);
    void colorer_fond(int fond);
    void colorer_texte(int texte);
    int fond() const { return fond_; }
    int texte() const { return texte_; }

    // Shows a pupil (or none, with an empty name) at rest: name shown, blue
    // or grey, white text.
    void poser(const Fiche &fiche);

    void presser() override { emit appui(Qt::LeftButton); }
    QString nom_lu() const override { return text().isEmpty() ? vide_ : text(); }
    bool selectionnable() const override { return true; }
    bool selectionne() const override { return fond_ == 11; }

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
    int fond_ = 8;
    int texte_ = 15;
};

} // namespace velm
