// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/progres.h"

#include "foundation/etat_partage.h"
#include "results/vue_classe.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace velm {
namespace {

QScatterSeries *marques(const QString &nom, QScatterSeries::MarkerShape forme, const QColor &fond)
{
    auto *s = new QScatterSeries;
    s->setName(nom);
    s->setMarkerShape(forme);
    s->setMarkerSize(11);
    s->setColor(fond);
    s->setBorderColor(Qt::black);
    s->setPen(QPen(Qt::black, 1.5));
    return s;
}

} // namespace

progres_eleve::progres_eleve(const EtatPartage &etat, const EleveClasse &eleve, QWidget *parent)
    : QDialog(parent), graphique(nullptr)
{
    setObjectName(QStringLiteral("progres_eleve"));
    setWindowTitle(etat.libelle(952).arg(eleve.nom));
    auto *page = new QVBoxLayout(this);
    const Progres p = progres_eleve_points(eleve);
    if (p.essais.isEmpty()) {
        auto *rien = new QLabel(etat.libelle(959), this);
        rien->setObjectName(QStringLiteral("Etiqu_vide"));
        page->addWidget(rien);
    } else {
        auto *chart = new QChart;
        chart->setTitle(windowTitle());
        // Black, white and grey only; shapes and dashes carry the meaning.
        QScatterSeries *series[3] = {marques(etat.libelle(953), QScatterSeries::MarkerShapeCircle, Qt::black),
                                     marques(etat.libelle(954), QScatterSeries::MarkerShapeRectangle, Qt::white),
                                     marques(etat.libelle(955), QScatterSeries::MarkerShapeTriangle, Qt::lightGray)};
        for (const PointProgres &pt : p.essais)
            series[pt.abandon ? 2 : pt.aide ? 1 : 0]->append(double(pt.quand.toMSecsSinceEpoch()), pt.score);
        auto *ligne = new QLineSeries;
        ligne->setName(etat.libelle(956));
        ligne->setPen(QPen(Qt::black, 2, Qt::DashLine));
        for (const PointProgres &pt : p.meilleurs)
            ligne->append(double(pt.quand.toMSecsSinceEpoch()), pt.score);

        auto *x = new QDateTimeAxis;
        x->setFormat(QStringLiteral("dd/MM/yy"));
        QDateTime debut = p.essais.constFirst().quand, fin = debut;
        for (const PointProgres &pt : p.essais) {
            debut = qMin(debut, pt.quand);
            fin = qMax(fin, pt.quand);
        }
        x->setRange(debut.addDays(-1), fin.addDays(1));
        x->setTickCount(qBound(2, int(debut.daysTo(fin)) + 3, 8));
        auto *y = new QValueAxis;
        // A little room above and below, so marks at 0 and 100 show whole.
        y->setRange(-5, 105);
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(25);
        y->setTitleText(etat.libelle(957));
        y->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        chart->addSeries(ligne);
        for (QScatterSeries *s : series)
            chart->addSeries(s);
        for (QAbstractSeries *s : chart->series()) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries); // shapes and the dashes, as drawn
        graphique = new QChartView(chart, this);
        graphique->setObjectName(QStringLiteral("graphique"));
        graphique->setAccessibleName(windowTitle());
        graphique->setRenderHint(QPainter::Antialiasing);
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
