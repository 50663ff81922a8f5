// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/conseils.h"

#include "foundation/accessible.h"
#include "foundation/etat_partage.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

namespace velm {

// The label is the parent, so the hints are deleted with the line they write to; every table entry
// goes through ajouter.
Conseils::Conseils(QLabel *ligne, const EtatPartage &etat, std::initializer_list<Conseil> table)
    : QObject(ligne), ligne_(ligne), etat_(etat)
{
    for (const Conseil &c : table)
        ajouter(c);
}

QLabel *Conseils::ligne(QWidget *parent, const QRect &place, const QFont &police, const QColor &couleur)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("Etiqu_conseil"));
    l->setGeometry(twipsRect(place.x(), place.y(), place.width(), place.height()));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(police);
    setTextColor(l, couleur);
    lire_en_ligne_d_etat(l);
    return l;
}

void Conseils::ajouter(const Conseil &c)
{
    QString texte = c.legende != 0 ? etat_.libelle(c.legende) : QString();
    if (!c.raccourci.isEmpty()) {
        texte += QStringLiteral(" (%1)").arg(c.raccourci.toString(QKeySequence::NativeText));
        // The shortcut hangs on the control's window, so the control must already sit in it. With
        // the control as context, the lambda goes with the control, and only a visible BoutonPeint
        // is pressed.
        auto *r = new QShortcut(c.raccourci, c.controle->window());
        QWidget *controle = c.controle;
        connect(r, &QShortcut::activated, controle, [controle] {
            if (auto *b = dynamic_cast<BoutonPeint *>(controle); b && controle->isVisible())
                b->presser();
        });
    }
    // An empty text marks a background or a caption-0 entry, which eventFilter treats as clearing
    // the line.
    legendes_.insert(c.controle, texte);
    // Mouse tracking makes MouseMove arrive with no button held, so the hint follows the pointer.
    c.controle->setMouseTracking(true);
    c.controle->installEventFilter(this);
    // A description already set elsewhere is kept rather than overwritten.
    if (!texte.isEmpty() && c.controle->accessibleDescription().isEmpty())
        c.controle->setAccessibleDescription(texte);
}

bool Conseils::eventFilter(QObject *watched, QEvent *event)
{
    // Only Tab and Backtab show the hint; focus from a click leaves the line to the mouse events.
    // Every branch returns false, so the control still receives each event.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        const QString texte = legendes_.value(watched);
        if (!texte.isEmpty() && (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason))
            ligne_->setText(texte);
        return false;
    }
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
        return false;
    const QString texte = legendes_.value(watched);
    if (!texte.isEmpty()) {
        ligne_->setText(texte);
        return false;
    }
    // A background clears the line only where no control stands: moves over
    // an unlisted control reach the background too.
    auto *fond = static_cast<QWidget *>(watched);
    // Enter clears at once. A move clears only when no child lies under the pointer, e.g. a move
    // over an unlisted button inside the background leaves the line as it was.
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (fond->childAt(pos))
            return false;
    }
    ligne_->clear();
    return false;
}

} // namespace velm
