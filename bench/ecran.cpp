// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's first paint on a 3840×2160 screen at the scale chosen
// for it, against the same on 1280×1024, offscreen: a larger screen costs
// more pixels, but not more than half as much time again.
#include "commun/appli.h"
#include "peinture.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "ratio.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"

#include <QApplication>

namespace {

velm::EtatPartage *etat()
{
    // With its first group made, as after the program's first start.
    static AppliTemporaire appli;
    static const bool groupe = velm::creer_groupe(appli.etat, 0);
    Q_UNUSED(groupe);
    return &appli.etat;
}

// The window laid out at the scale of a screen of that size, and shown at
// that size (the offscreen platform paints any size).
void premiere_peinture(benchmark::State &state, QSize ecran)
{
    velm::EtatPartage *e = etat();
    velm::setDisplayScale(velm::chooseDisplayScale(ecran));
    for (auto _ : state) {
        velm::Choix_elv f(*e);
        f.setGeometry(QRect(QPoint(0, 0), ecran));
        velm_bench::montrer_et_attendre(f);
    }
    velm::setDisplayScale(1);
}

void Ecran3840(benchmark::State &state)
{
    premiere_peinture(state, QSize(3840, 2160));
}

void Ecran1280(benchmark::State &state)
{
    premiere_peinture(state, QSize(1280, 1024));
}

// What any window of that size costs: a bare one with the same background,
// shown and painted. At 3840×2160 its one fill of 33 MB is most of it.
void fond(benchmark::State &state, QSize ecran)
{
    for (auto _ : state) {
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(QRect(QPoint(0, 0), ecran));
        velm::setBackgroundColor(&w, velm::qbColor(8));
        velm_bench::montrer_et_attendre(w);
    }
}

void Fond3840(benchmark::State &state)
{
    fond(state, QSize(3840, 2160));
}

void Fond1280(benchmark::State &state)
{
    fond(state, QSize(1280, 1024));
}

BENCHMARK(Ecran3840)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ecran1280)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Fond3840)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Fond1280)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"Ecran3840", "Ecran1280", "<= 1.5x", 1.5},
                            {"Fond3840", "Fond1280", "report", 0},
                            {"Ecran3840", "Fond3840", "report", 0}});
}
