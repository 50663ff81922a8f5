#pragma once
#include <QLabel>

namespace velm {

// A label that works as a button: a left click runs its command, with the
// text in colour 13 while the command runs and colour 1 afterwards.
class LabelBouton final : public QLabel {
    Q_OBJECT
public:
    explicit LabelBouton(const QString &texte, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool appuye_ = false;
};

} // namespace velm
