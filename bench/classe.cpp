// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview: opening it on 44 pupils of 500 result lines each, with
// 200 exercises in the list, up to its first paint, against bare Qt doing the
// same visible work: the same 44 files read with the result reader, then a
// table over a standard model holding the same texts, shown and painted at
// the same size. Reported beside it, the ratios of the turn before: against
// the reader alone, the core value alone, and an empty grid of that size.
#include "commun/appli.h"
#include "commun/classe.h"
#include "exercise/resultats.h"
#include "peinture.h"
#include "ratio.h"
#include "results/resultats_classe.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QStandardItemModel>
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

void lire_les_fichiers(const velm::EtatPartage &etat)
{
    for (int k = 0; k < 44; ++k)
        benchmark::DoNotOptimize(velm::lire_resultats(etat.chemin_bilan + velm::fichier_resultats_eleve(etat, 0, k)));
}

void LecteurResultats(benchmark::State &state)
{
    Groupe &g = groupe();
    for (auto _ : state)
        lire_les_fichiers(g.appli.etat);
}

// What the window shows, made once from its own value: the baseline holds
// the texts, it does not work them out.
struct Textes {
    QStringList lignes, colonnes;
    QList<QStringList> cellules; // by row, the class's row last
};

const Textes &textes()
{
    static const Textes t = [] {
        const velm::EtatPartage &etat = groupe().appli.etat;
        const velm::VueClasse vue = velm::lire_vue_classe(etat, 0);
        Textes x;
        for (int c = 0; c < vue.colonnes.size(); ++c)
            x.colonnes << velm::texte_entete(etat, vue, c);
        for (int e = 0; e < vue.eleves.size(); ++e) {
            x.lignes << vue.eleves[e].nom;
            QStringList rangee;
            for (int c = 0; c < vue.colonnes.size(); ++c)
                rangee << velm::texte_cellule(etat, vue, e, c);
            x.cellules << rangee;
        }
        x.lignes << etat.libelle(934);
        QStringList bilans;
        for (const velm::ColonneClasse &c : vue.colonnes)
            bilans << velm::texte_bilan_colonne(etat, c);
        x.cellules << bilans;
        return x;
    }();
    return t;
}

void TableauNu(benchmark::State &state)
{
    Groupe &g = groupe();
    const Textes &t = textes();
    for (auto _ : state) {
        lire_les_fichiers(g.appli.etat);
        QStandardItemModel modele(int(t.lignes.size()), int(t.colonnes.size()));
        modele.setHorizontalHeaderLabels(t.colonnes);
        modele.setVerticalHeaderLabels(t.lignes);
        for (int r = 0; r < t.cellules.size(); ++r) {
            for (int c = 0; c < t.cellules[r].size(); ++c) {
                if (!t.cellules[r][c].isEmpty())
                    modele.setItem(r, c, new QStandardItem(t.cellules[r][c]));
            }
        }
        QTableView w;
        w.setModel(&modele);
        w.resize(1280, 800);
        velm_bench::montrer_et_attendre(w);
    }
}

BENCHMARK(FenetreClasse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(TableauNu)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(VueClasse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(GrilleVide)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LecteurResultats)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv, {{"FenetreClasse", "TableauNu", "<= 1.3x", 1.3},
                            {"FenetreClasse", "LecteurResultats", "report only (was <= 1.5x)", 0},
                            {"TableauNu", "LecteurResultats", "report only", 0},
                            {"VueClasse", "LecteurResultats", "report only", 0},
                            {"GrilleVide", "LecteurResultats", "report only", 0}});
}
