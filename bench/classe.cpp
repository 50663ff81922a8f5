// The class overview: opening it on 44 pupils of 500 result lines each, with
// 200 exercises in the list, up to its first paint, against reading the same
// 44 files with the result reader alone; and the core value alone, built
// from the same files, reported against the same reader; and, as the floor
// of any such window, an empty grid of the same size shown and painted.
#include "commun/appli.h"
#include "commun/classe.h"
#include "exercise/resultats.h"
#include "peinture.h"
#include "ratio.h"
#include "results/resultats_classe.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

namespace {

struct Groupe {
    AppliTemporaire appli;
    Groupe()
    {
        ecrire_grande_classe(appli.etat, 44, 500, 200);
        appli.etat.num_groupe = 0;
        appli.etat.nom_groupe = QStringLiteral("CM1");
    }
};

Groupe &groupe()
{
    static Groupe g;
    return g;
}

void FenetreClasse(benchmark::State &state)
{
    Groupe &g = groupe();
    for (auto _ : state) {
        velm::resultats_classe w(g.appli.etat);
        w.resize(1280, 800);
        velm_bench::montrer_et_attendre(w);
    }
}

void VueClasse(benchmark::State &state)
{
    Groupe &g = groupe();
    for (auto _ : state)
        benchmark::DoNotOptimize(velm::lire_vue_classe(g.appli.etat, 0));
}

// 44 pupils and the class's row by 200 exercises and the others', all empty.
class ModeleVide final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &) const override { return 45; }
    int columnCount(const QModelIndex &) const override { return 201; }
    QVariant data(const QModelIndex &, int) const override { return {}; }
};

void GrilleVide(benchmark::State &state)
{
    ModeleVide modele;
    for (auto _ : state) {
        QTableView w;
        w.setModel(&modele);
        w.resize(1280, 800);
        velm_bench::montrer_et_attendre(w);
    }
}

void LecteurResultats(benchmark::State &state)
{
    Groupe &g = groupe();
    for (auto _ : state) {
        for (int k = 0; k < 44; ++k)
            benchmark::DoNotOptimize(
                velm::lire_resultats(g.appli.etat.chemin_bilan + velm::fichier_resultats_eleve(g.appli.etat, 0, k)));
    }
}

BENCHMARK(FenetreClasse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(VueClasse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(GrilleVide)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LecteurResultats)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv, {{"FenetreClasse", "LecteurResultats", "<= 1.5x", 1.5},
                            {"VueClasse", "LecteurResultats", "report only", 0},
                            {"GrilleVide", "LecteurResultats", "report only", 0}});
}
