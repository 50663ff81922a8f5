#pragma once
#include <QLabel>

namespace velm {

// One slot of the name grid: its caption is what is shown, its hidden text
// holds the pupil password while the name is shown, or the name while the
// password is shown (then `mot_passe_montre` is set).
class CaseNom final : public QLabel {
    Q_OBJECT
public:
    explicit CaseNom(QWidget *parent = nullptr);

    QString cache;
    bool mot_passe_montre = false;

    // Background and text colours by palette index.
    void colorer(int fond, int texte);
    void colorer_fond(int fond);
    void colorer_texte(int texte);
    int fond() const { return fond_; }

    // Holds a pupil (or none, with an empty name) at rest: name shown, blue
    // or grey, white text.
    void poser(const QString &nom, const QString &mot_passe);
    // Shows the password in place of the name, or the name back.
    void basculer_mot_passe();

    // True when the slot holds no pupil.
    bool vide() const;
    // The pupil's name and password, wherever the slot shows them.
    QString nom() const { return mot_passe_montre ? cache : text(); }
    QString mot_passe() const { return mot_passe_montre ? text() : cache; }

signals:
    void appui(Qt::MouseButton bouton);
    // Qt hands the second press of a double click over as this alone.
    void double_clic();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void appliquer();

    int fond_ = 8;
    int texte_ = 15;
};

} // namespace velm
