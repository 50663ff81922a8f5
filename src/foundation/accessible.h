// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers read of the widgets we paint ourselves: a label that
// works as a button is a push button with a press action, a label that opens
// a web address is a link, a hint line is a status bar, a named combo box
// keeps its name, and a decoration that repeats a text (a shadow) is left
// out of the tree.
#include <QLabel>
#include <QString>

#include <functional>

class QWidget;

namespace velm {

// A widget that works as a button without being a QAbstractButton.
class BoutonPeint {
public:
    virtual ~BoutonPeint() = default;
    // What a left click does.
    virtual void presser() = 0;
    // Its name as read; the accessible name when set, else its text.
    virtual QString nom_lu() const = 0;
    // Slots of a grid can be chosen.
    virtual bool selectionnable() const { return false; }
    virtual bool selectionne() const { return false; }
};

// Installs the interfaces once for the application.
void installer_accessibilite();

// A label of plain text that takes the focus. QLabel gives any label that
// takes the focus a rich-text document (for links), laid out at each change
// and painted through: it cost the main window's 44 slots more than all the
// rest of their painting. These labels hold no links.
class LabelFocus : public QLabel {
public:
    using QLabel::QLabel;
    void setText(const QString &texte);

protected:
    bool event(QEvent *event) override;
};

// A label that opens a web address when clicked: read as a link, which its
// press action (and Space or Return, once Tab reaches it) opens as the
// click does. The click itself stays with the window.
class EtiquetteLien final : public LabelFocus {
    Q_OBJECT
public:
    EtiquetteLien(const QString &texte, QWidget *parent, std::function<void()> ouvrir);
    const std::function<void()> ouvrir;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Leaves `w` out of what screen readers walk: its parent does not list it.
void masquer_accessibilite(QWidget *w);

// Reads `l` as its window's status bar, named by the text it shows: an empty
// line is then no nameless label.
void lire_en_ligne_d_etat(QLabel *l);

} // namespace velm
