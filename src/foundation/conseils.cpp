#include "foundation/conseils.h"

#include "foundation/etat_partage.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>

namespace velm {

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
    return l;
}

void Conseils::ajouter(const Conseil &c)
{
    legendes_.insert(c.controle, c.legende);
    c.controle->setMouseTracking(true);
    c.controle->installEventFilter(this);
    if (c.legende != 0 && c.controle->accessibleDescription().isEmpty())
        c.controle->setAccessibleDescription(etat_.libelle(c.legende));
}

bool Conseils::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
        return false;
    const int legende = legendes_.value(watched);
    if (legende != 0) {
        ligne_->setText(etat_.libelle(legende));
        return false;
    }
    // A background clears the line only where no control stands: moves over
    // an unlisted control reach the background too.
    auto *fond = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (fond->childAt(pos))
            return false;
    }
    ligne_->clear();
    return false;
}

} // namespace velm
