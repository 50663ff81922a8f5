// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/progres.h"

#include "foundation/etat_partage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace velm {
namespace {

// The marks in legend order: legend entry i (i ≥ 1) draws Marque(i - 1), so the legend texts after
// the dashed line must come as plain success, success with help, give-up.
enum class Marque { Rond, Carre, Triangle };

// Black, white and grey only; shapes and dashes carry the meaning.
void dessiner_marque(QPainter &p, QPointF c, qreal r, Marque m)
{
    // Every mark shares the same 1.5 black outline. Only the shape and fill differ: a black disc,
    // a white square, a grey triangle.
    p.setPen(QPen(Qt::black, 1.5));
    switch (m) {
    case Marque::Rond:
        p.setBrush(Qt::black);
        p.drawEllipse(c, r, r);
        break;
    case Marque::Carre:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case Marque::Triangle: {
        p.setBrush(Qt::lightGray);
        // The apex is r above the centre and the base 0.8 r below, so the triangle spans 1.8 r,
        // close to the square's 2 r.
        const QPointF sommets[] = {{c.x(), c.y() - r}, {c.x() + r, c.y() + r * 0.8}, {c.x() - r, c.y() + r * 0.8}};
        p.drawPolygon(sommets, 3);
        break;
    }
    }
}

Marque marque_de(const PointProgres &pt)
{
    // A give-up wins over help: an attempt with both flags set is drawn as a triangle.
    return pt.abandon ? Marque::Triangle : pt.aide ? Marque::Carre : Marque::Rond;
}

QPen pointilles(qreal largeur)
{
    return QPen(Qt::black, largeur, Qt::DashLine);
}

} // namespace

GraphiqueProgres::GraphiqueProgres(Progres progres, const QString &titre, const QStringList &legendes,
                                   const QString &axe, QWidget *parent)
    : QWidget(parent), progres_(std::move(progres)), titre_(titre), axe_(axe), legendes_(legendes)
{
    setObjectName(QStringLiteral("graphique"));
    setAccessibleName(titre);
    // The widget fills its own background with a white Window colour, so the chart stays black on
    // white under any palette.
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);
}

// This reads essais.constFirst(), so it relies on at least one attempt; progres_eleve only builds
// the chart when essais is not empty.
void GraphiqueProgres::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const qreal h = fm.height(), r = h * 0.4;

    // The time span: a day before the first attempt to a day after the last.
    QDateTime debut = progres_.essais.constFirst().quand, fin = debut;
    for (const PointProgres &pt : progres_.essais) {
        debut = qMin(debut, pt.quand);
        fin = qMax(fin, pt.quand);
    }
    debut = debut.addDays(-1);
    fin = fin.addDays(1);
    // There is one date tick per day of the padded span, held between 2 and 8. Attempts all at one
    // moment give a two-day span, hence 3 ticks; attempts 20 days apart give 23, held to 8.
    const int graduations = qBound(2, int(debut.daysTo(fin)) + 1, 8);

    // Title above, legend below, the score axis' labels and name on the left.
    p.setPen(Qt::black);
    p.drawText(QRectF(0, h * 0.5, width(), h), Qt::AlignCenter, titre_);
    // The left margin holds the rotated axis name (1.5 h), the widest score label "100" and a
    // half-line gap.
    const qreal gauche = h * 1.5 + fm.horizontalAdvance(QStringLiteral("100")) + h * 0.5;
    // This is half the last date label's width, since tick labels are centred on their tick and
    // the last tick sits on the plot's right edge.
    const qreal dernier = fm.horizontalAdvance(fin.toString(QStringLiteral("dd/MM/yy"))) / 2;
    // The plot starts 2.5 h down, below the title, and leaves 6.5 h of height in all for the
    // title, the date labels and the legend.
    const QRectF zone(gauche, h * 2.5, width() - gauche - qMax(h, dernier + h * 0.5), height() - h * 6.5);
    if (zone.width() <= 0 || zone.height() <= 0)
        return;
    // The one-millisecond floor keeps x_de from dividing by zero; the one-day padding already
    // makes the span at least two days.
    const qint64 t0 = debut.toMSecsSinceEpoch(), duree = qMax<qint64>(1, fin.toMSecsSinceEpoch() - t0);
    const auto x_de = [&](const QDateTime &t) { return zone.left() + zone.width() * (t.toMSecsSinceEpoch() - t0) / duree; };
    // A little room above and below, so marks at 0 and 100 show whole.
    const auto y_de = [&](double score) { return zone.bottom() - zone.height() * (score + 5) / 110; };

    p.save();
    // The painter turns -90° about a point left of the plot's vertical centre, so the axis name
    // reads bottom to top, centred along the plot.
    p.translate(h * 0.5, zone.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-zone.height() / 2, 0, zone.height(), h), Qt::AlignCenter, axe_);
    p.restore();
    // Grey score lines and right-aligned labels are drawn every 25. Each label box ends half a
    // line left of the plot.
    for (int s = 0; s <= 100; s += 25) {
        const qreal y = y_de(s);
        p.setPen(QColor(0xDD, 0xDD, 0xDD));
        p.drawLine(QPointF(zone.left(), y), QPointF(zone.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(gauche - h * 3, y - h / 2, h * 2.5, h), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(s));
    }
    for (int i = 0; i < graduations; ++i) {
        // Ticks split the padded span evenly rather than falling on midnights. With 3 ticks over
        // two days they sit at start, middle and end.
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(t0 + duree * i / (graduations - 1));
        const qreal x = x_de(t);
        p.setPen(QColor(0xDD, 0xDD, 0xDD));
        p.drawLine(QPointF(x, zone.top()), QPointF(x, zone.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - h * 4, zone.bottom() + h * 0.3, h * 8, h), Qt::AlignCenter,
                   t.toString(QStringLiteral("dd/MM/yy")));
    }
    p.drawLine(zone.bottomLeft(), zone.bottomRight());
    p.drawLine(zone.bottomLeft(), zone.topLeft());

    // The dashed line joins meilleurs in their stored order. It is drawn before the marks so the
    // marks cover it.
    QPolygonF ligne;
    for (const PointProgres &pt : progres_.meilleurs)
        ligne << QPointF(x_de(pt.quand), y_de(pt.score));
    p.setPen(pointilles(2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(ligne);
    for (const PointProgres &pt : progres_.essais)
        dessiner_marque(p, {x_de(pt.quand), y_de(pt.score)}, r, marque_de(pt));

    // The legend in one centred row: the dashes, then the three marks.
    const qreal pas = h * 0.6;
    // A first pass sums each entry's width (a 1.5 h swatch, its text, two gaps) so the whole row
    // can be centred.
    qreal largeur = 0;
    for (const QString &l : legendes_)
        largeur += h * 1.5 + fm.horizontalAdvance(l) + pas * 2;
    qreal x = (width() - largeur) / 2;
    const qreal y = height() - h * 1.5;
    for (int i = 0; i < legendes_.size(); ++i) {
        if (i == 0) {
            p.setPen(pointilles(2));
            p.drawLine(QPointF(x, y), QPointF(x + h, y));
        } else {
            dessiner_marque(p, {x + h / 2, y}, r, Marque(i - 1));
        }
        p.setPen(Qt::black);
        x += h * 1.5;
        p.drawText(QRectF(x, y - h / 2, fm.horizontalAdvance(legendes_[i]) + 1, h), Qt::AlignVCenter,
                   legendes_[i]);
        x += fm.horizontalAdvance(legendes_[i]) + pas * 2;
    }
}

progres_eleve::progres_eleve(const EtatPartage &etat, const EleveClasse &eleve, QWidget *parent)
    : QDialog(parent), graphique(nullptr)
{
    setObjectName(QStringLiteral("progres_eleve"));
    setWindowTitle(etat.libelle(952).arg(eleve.nom));
    auto *page = new QVBoxLayout(this);
    Progres p = progres_eleve_points(eleve);
    if (p.essais.isEmpty()) {
        auto *rien = new QLabel(etat.libelle(959), this);
        rien->setObjectName(QStringLiteral("Etiqu_vide"));
        page->addWidget(rien);
    } else {
        // The chart's title is the window title. The legend list puts the dashed-line text first
        // and then the three marks, as paintEvent expects.
        graphique = new GraphiqueProgres(std::move(p), windowTitle(),
                                         {etat.libelle(956), etat.libelle(953), etat.libelle(954), etat.libelle(955)},
                                         etat.libelle(957), this);
        // A minimum size keeps the plot area positive, since paintEvent draws only the title when
        // the zone would be empty.
        graphique->setMinimumSize(720, 440);
        page->addWidget(graphique, 1);
    }
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    boutons->setObjectName(QStringLiteral("boutons"));
    boutons->button(QDialogButtonBox::Close)->setText(etat.libelle(947));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    page->addWidget(boutons);
}

} // namespace velm
