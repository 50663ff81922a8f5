// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hint line of a window: moving the mouse over a control shows that
// control's caption in the window's Etiqu_conseil; over a background listed
// with caption 0 it clears the line; other controls leave it as it is. A
// control reached with Tab shows its hint too.
#include <QColor>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QRect>

class QFont;
class QLabel;
class QWidget;

namespace velm {

struct EtatPartage;

struct Conseil {
    QWidget *controle;
    int legende; // 0: clears the hint line
    // A key that presses the control (a label button) from anywhere in its
    // window, shown after the hint.
    QKeySequence raccourci = {};
};

class Conseils final : public QObject {
public:
    Conseils(QLabel *ligne, const EtatPartage &etat, std::initializer_list<Conseil> table);

    // The window's Etiqu_conseil: centred text in `couleur`, at the place
    // given in twips.
    static QLabel *ligne(QWidget *parent, const QRect &place, const QFont &police, const QColor &couleur);

    void ajouter(const Conseil &conseil);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *ligne_;
    const EtatPartage &etat_;
    QHash<QObject *, QString> legendes_; // empty: clears the line
};

} // namespace velm
