// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace velm {
namespace {

// Name of the dynamic property set by masquer_accessibilite: PanneauAccessible leaves out any
// child carrying it, and tient_un_masque looks for it to decide whether a plain panel needs that
// interface at all.
const char kMasque[] = "velm_masque_accessible";
// Name of the property set by lire_en_ligne_d_etat; fabrique gives a QLabel carrying it the status
// bar interface instead of the usual label.
const char kLigneEtat[] = "velm_ligne_etat";

// A control read as a push button or a link, whose press action does what
// Space or a click does.
class ControleAppuyable : public QAccessibleWidget {
public:
    // `presser` is run by doAction for the press action only; every other action still goes to
    // QAccessibleWidget.
    ControleAppuyable(QWidget *w, QAccessible::Role role, std::function<void()> presser)
        : QAccessibleWidget(w, role), presser_(std::move(presser))
    {
    }

    QStringList actionNames() const override
    {
        // The press action is listed first, ahead of whatever actions the plain widget already
        // offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            presser_();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<void()> presser_;
};

class BoutonAccessible final : public ControleAppuyable {
public:
    BoutonAccessible(QWidget *w, BoutonPeint *b)
        : ControleAppuyable(w, QAccessible::Button, [b] { b->presser(); }), bouton_(b)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The name comes from nom_lu, so the button decides between its accessible name and its
        // text; every other text is the widget's usual one.
        return t == QAccessible::Name ? bouton_->nom_lu() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        // The widget's own state is kept and only the two selection flags are replaced, so a grid
        // slot that is chosen reads as selected.
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = bouton_->selectionnable();
        s.selected = bouton_->selectionne();
        return s;
    }

private:
    BoutonPeint *bouton_;
};

class LienAccessible final : public ControleAppuyable {
public:
    explicit LienAccessible(EtiquetteLien *w)
        : ControleAppuyable(w, QAccessible::Link, [w] { w->ouvrir(); }), lien_(w)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; without one the link is named by its text with line
        // breaks and runs of spaces collapsed into single spaces.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return lien_->text().simplified();
        return QAccessibleWidget::text(t);
    }

private:
    EtiquetteLien *lien_;
};

// On Linux Qt names a combo box by its current entry, so nothing says what
// it chooses: one given a name keeps it, its entry is its value.
class ListeDeroulante final : public QAccessibleWidget {
public:
    explicit ListeDeroulante(QComboBox *c) : QAccessibleWidget(c, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        // The value is always the current entry; it also serves as the name only when no
        // accessible name was set, so a named list reads as its name and then its entry.
        if (t == QAccessible::Value || (t == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return liste()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The one child is the popup's list view, so a screen reader can walk the entries.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(liste()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Anything other than that view gets -1, to match a child count of one.
        return child && child->object() == liste()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        // Only the two listed actions do anything; any other action name is ignored.
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle: an open popup is closed, a closed one opened.
        if (liste()->view()->isVisible())
            liste()->hidePopup();
        else
            liste()->showPopup();
    }

private:
    QComboBox *liste() const { return static_cast<QComboBox *>(widget()); }
};

// A window's hint line, read as its status bar: its name is the hint shown.
class LigneEtat final : public QAccessibleWidget {
public:
    explicit LigneEtat(QLabel *l) : QAccessibleWidget(l, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        // The name is read from the label at each query, so it follows the hint as it changes; an
        // empty hint gives an empty name.
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text() : QAccessibleWidget::text(t);
    }
};

// A panel that holds a masked child lists its other children only.
class PanneauAccessible final : public QAccessibleWidget {
public:
    explicit PanneauAccessible(QWidget *w) : QAccessibleWidget(w) {}

    // The children are filtered afresh at each call, so a widget added or masked later is counted
    // without anything cached going stale.
    int childCount() const override { return int(enfants().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> e = enfants();
        return index >= 0 && index < e.size() ? QAccessible::queryAccessibleInterface(e[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A masked child, a child window or a focus frame is absent from the filtered list, so it
        // gets -1.
        return child ? int(enfants().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget *> enfants() const
    {
        QList<QWidget *> e;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Child windows, focus frames (such as the keyboard focus ring) and masked widgets are
            // dropped; every other direct child widget is listed in its order among the children.
            if (w && !w->isWindow() && !qobject_cast<QFocusFrame *>(w) && !w->property(kMasque).toBool())
                e.append(w);
        }
        return e;
    }
};

// Only direct children are checked: a masked grandchild does not make this widget a masking panel.
bool tient_un_masque(const QObject *o)
{
    for (const QObject *c : o->children()) {
        if (c->property(kMasque).toBool())
            return true;
    }
    return false;
}

// Returning nullptr leaves the object to Qt's own interfaces. BoutonPeint is a plain interface,
// not a QObject, hence dynamic_cast for it where the other tests use qobject_cast; the first test
// that matches decides.
QAccessibleInterface *fabrique(const QString &classe, QObject *o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(o);
    if (auto *b = dynamic_cast<BoutonPeint *>(o))
        return new BoutonAccessible(w, b);
    if (auto *lien = qobject_cast<EtiquetteLien *>(o))
        return new LienAccessible(lien);
    if (auto *l = qobject_cast<QLabel *>(o); l && l->property(kLigneEtat).toBool())
        return new LigneEtat(l);
    if (auto *c = qobject_cast<QComboBox *>(o); c && !c->isEditable())
        return new ListeDeroulante(c);
    // `classe` is the exact class name Qt asks about, so only plain QWidget objects, not
    // subclasses, get the panel or window interface.
    if (classe == QLatin1StringView("QWidget") && tient_un_masque(o))
        return new PanneauAccessible(w);
    // Our full-screen windows are plain widgets: still windows to be read.
    if (classe == QLatin1StringView("QWidget") && w->isWindow())
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

} // namespace

void installer_accessibilite()
{
    // A static local is initialised once, so however many labels and helpers call this, the
    // factory is installed a single time.
    static const bool fait = (QAccessible::installFactory(&fabrique), true);
    Q_UNUSED(fait);
}

namespace {

// QLabel decides on its document when the text changes and when it is
// polished, from the focus policy of that moment.
template <typename F>
auto sans_focus(QWidget *w, F faire)
{
    // The real policy is restored right after, so only the wrapped call sees NoFocus.
    const Qt::FocusPolicy avant = w->focusPolicy();
    w->setFocusPolicy(Qt::NoFocus);
    // The result is passed back so event() can return what QLabel::event returned.
    auto r = faire();
    w->setFocusPolicy(avant);
    return r;
}

} // namespace

void LabelFocus::setText(const QString &texte)
{
    // The lambda returns true only because sans_focus needs a value to hand back.
    sans_focus(this, [&] {
        QLabel::setText(texte);
        return true;
    });
}

bool LabelFocus::event(QEvent *event)
{
    if (event->type() != QEvent::Polish)
        return QLabel::event(event);
    // Only polishing is wrapped; every other event sees the label's real focus policy.
    return sans_focus(this, [&] { return QLabel::event(event); });
}

EtiquetteLien::EtiquetteLien(const QString &texte, QWidget *parent, std::function<void()> action)
    : LabelFocus(texte, parent), ouvrir(std::move(action))
{
    // Each link installs the factory itself, so a window holding only a link is still read right.
    installer_accessibilite();
    // Tab reaches the link while a click does not give it the focus.
    setFocusPolicy(Qt::TabFocus);
}

void EtiquetteLien::keyPressEvent(QKeyEvent *event)
{
    const int touche = event->key();
    // Other keys behave as on any label; the three accepted keys go no further, so they do not
    // also reach the window.
    if (touche != Qt::Key_Space && touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return LabelFocus::keyPressEvent(event);
    event->accept();
    ouvrir();
}

void masquer_accessibilite(QWidget *w)
{
    installer_accessibilite();
    // The property only has effect through the factory, so it is installed first; the parent is
    // read as a masking panel only when it is a plain QWidget.
    w->setProperty(kMasque, true);
}

void lire_en_ligne_d_etat(QLabel *l)
{
    installer_accessibilite();
    // Installed first for the same reason: without the factory the property is never looked at.
    l->setProperty(kLigneEtat, true);
}

} // namespace velm
