// The main window from construction to its first paint, against a bare
// frameless window with one label over the whole screen, offscreen.
#include "commun/appli.h"
#include "platform/screen.h"
#include "peinture.h"
#include "ratio.h"
#include "signin/choix_elv.h"

#include <QApplication>
#include <QLabel>

namespace {

using velm_bench::montrer_et_attendre;

velm::EtatPartage *etat()
{
    static AppliTemporaire appli;
    return &appli.etat;
}

void ChoixElv(benchmark::State &state)
{
    velm::EtatPartage *e = etat();
    for (auto _ : state) {
        velm::Choix_elv f(*e);
        f.setWindowState(Qt::WindowMaximized);
        montrer_et_attendre(f);
    }
}

void BareWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(velm::screenArea());
        QLabel l(QStringLiteral("VELM"), &w);
        l.setGeometry(w.rect());
        w.setWindowState(Qt::WindowMaximized);
        montrer_et_attendre(w);
    }
}

BENCHMARK(ChoixElv)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv, {{"ChoixElv", "BareWindow", "<= 1.5x", 1.5}});
}
