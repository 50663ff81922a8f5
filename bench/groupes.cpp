// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in and change of group in the main window, offscreen:
// - the second click on a name of a group without an exercise list, on a
//   folder of 2,000 exercises, up to the list window shown, against reading
//   the same files with the line reader alone, and against the first-line
//   reads alone that the sign-in makes (its floor);
// - a change of group (roster, settings, the grid repainted) against reading
//   the same two files alone.
#include "commun/appli.h"
#include "connexion.h"
#include "exercices.h"
#include "groups/reglages.h"
#include "platform/lines.h"
#include "ratio.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr int kExercices = 2000;

struct Donnees {
    AppliTemporaire appli;
    QStringList fichiers;
    Donnees()
    {
        fichiers = velm_bench::ecrire_exercices(appli.etat, kExercices, [](int i) {
            return QByteArrayLiteral("Exercice num\xe9ro ") + QByteArray::number(i);
        });
        velm::ecrire_parametres_groupe(appli.etat, 1, {QStringLiteral("CM2"), true, QStringLiteral("x"), false});
        velm::creer_groupe(appli.etat, 0);
        velm::creer_groupe(appli.etat, 1);
        velm::ecrire_fiche(velm::fichier_liste_eleves(appli.etat, 1), 1, u"Hugo", u"");
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}


void Connexion(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, donnees().appli.etat);
}

void PremieresLignes(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &f : std::as_const(d.fichiers)) {
            const std::optional<QByteArray> contenu = velm::readWholeFile(f, 1 << 30);
            velm::LineReader r(*contenu);
            QByteArrayView ligne;
            if (r.next(ligne))
                total += ligne.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// The floor of the sign-in's own reading: the platform's first-line read of
// each file, nothing else; what the sign-in adds over it is the listing, the
// sort and the window.
void LecturesSeules(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &f : std::as_const(d.fichiers))
            total += velm::readFirstLine(f)->size();
        benchmark::DoNotOptimize(total);
    }
}

void ChangementGroupe(benchmark::State &state)
{
    Donnees &d = donnees();
    velm::Choix_elv f(d.appli.etat);
    f.show();
    int position = 0;
    for (auto _ : state) {
        position = 1 - position;
        f.choisir_groupe(position);
        f.support_noms->repaint();
    }
}

void DeuxFichiers(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        for (int n : {0, 1}) {
            benchmark::DoNotOptimize(velm::readWholeFile(velm::fichier_liste_eleves(d.appli.etat, n), 1 << 30));
            benchmark::DoNotOptimize(velm::readWholeFile(velm::fichier_parametres(d.appli.etat, n), 1 << 30));
        }
    }
}

BENCHMARK(Connexion)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(PremieresLignes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LecturesSeules)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ChangementGroupe)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(DeuxFichiers)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"Connexion", "PremieresLignes", "<= 1.5x", 1.5},
                            {"Connexion", "LecturesSeules", "report", 0},
                            {"ChangementGroupe", "DeuxFichiers", "report", 0}});
}
