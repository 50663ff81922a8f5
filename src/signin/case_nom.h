#pragma once
#include <QLabel>

namespace velm {

struct Fiche;

// One slot of the name grid: it shows a pupil's name, or their password
// while the teacher looks at it, in the colours of the slot's state. The
// pupils themselves are held by the main window.
class CaseNom final : public QLabel {
    Q_OBJECT
public:
    explicit CaseNom(QWidget *parent = nullptr);

    // Background and text colours by palette index.
    void colorer(int fond, int texte);
    void colorer_fond(int fond);
    void colorer_texte(int texte);
    int fond() const { return fond_; }
    int texte() const { return texte_; }

    // Shows a pupil (or none, with an empty name) at rest: name shown, blue
    // or grey, white text.
    void poser(const Fiche &fiche);

signals:
    void appui(Qt::MouseButton bouton);
    // Qt hands the second press of a double click over as this alone.
    void double_clic();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int fond_ = 8;
    int texte_ = 15;
};

} // namespace velm
