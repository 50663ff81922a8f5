// SPDX-License-Identifier: GPL-3.0-or-later
// The group settings window's work, offscreen:
// - the window opened on a folder of 2,000 exercises, 1,000 of them in the
//   group's list, up to its first paint, against reading the first lines of
//   the same files with the line reader and filling two bare sorted list
//   widgets with the entries, shown up to their first paint;
// - 1,000 selected entries of 2,000 moved from one list to the other,
//   against filling a bare sorted list widget with the same 1,000 entries.
#include "commun/appli.h"
#include "exercices.h"
#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "groups/parametres.h"
#include "groups/reglages.h"
#include "peinture.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "ratio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QListView>
#include <QListWidget>

namespace {

constexpr int kExercices = 2000;

// Group 01 offers every other exercise; group 02 has no list.
struct Donnees {
    AppliTemporaire appli;
    QStringList fichiers, noms;
    Donnees()
    {
        const auto titre = [](int i) {
            return QByteArrayLiteral("Exercice num\xe9ro ") + QByteArray::number((i * 7919) % kExercices);
        };
        fichiers = velm_bench::ecrire_exercices(appli.etat, kExercices, titre);
        QStringList retenus;
        for (int i = 0; i < kExercices; ++i) {
            noms << velm::nom_de_fichier(fichiers[i]);
            if (i % 2 == 0)
                retenus << velm::entree_exercice(velm::fromCp1252(titre(i)), noms[i]);
        }
        velm::ecrire_liste_exercices(appli.etat, 1, {1, 1}, retenus);
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

void Ouverture(benchmark::State &state)
{
    Donnees &d = donnees();
    d.appli.etat.num_groupe = 1;
    for (auto _ : state) {
        velm::parametres f(d.appli.etat);
        velm_bench::montrer_et_attendre(f);
        if (f.retenus().size() != kExercices / 2 || f.Liste_source->model()->rowCount() != kExercices / 2)
            state.SkipWithError("the lists are not as expected");
    }
}

QListWidget *liste_triee(QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setSortingEnabled(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// The floor: the same first lines read with the line reader, the entries
// made, two sorted lists filled and painted.
void DeuxListes(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        QWidget w;
        w.resize(572, 442);
        QListWidget *a = liste_triee(&w), *b = liste_triee(&w);
        a->setGeometry(20, 44, 529, 114);
        b->setGeometry(20, 210, 529, 114);
        QStringList pairs, impairs;
        for (qsizetype i = 0; i < d.fichiers.size(); ++i) {
            const std::optional<QByteArray> contenu = velm::readWholeFile(d.fichiers[i], 1 << 30);
            velm::LineReader r(*contenu);
            QByteArrayView ligne;
            r.next(ligne);
            (i % 2 ? impairs : pairs) << velm::entree_exercice(velm::fromCp1252(ligne), d.noms[i]);
        }
        a->addItems(impairs);
        b->addItems(pairs);
        velm_bench::montrer_et_attendre(w);
    }
}

// Timed from the click to the end of the move; moving them back is not.
void Deplacement(benchmark::State &state)
{
    Donnees &d = donnees();
    d.appli.etat.num_groupe = 2;
    velm::parametres f(d.appli.etat);
    velm_bench::montrer_et_attendre(f);
    QElapsedTimer horloge;
    for (auto _ : state) {
        QItemSelection choix;
        for (int i = 0; i < kExercices; i += 2)
            choix.select(f.Liste_source->model()->index(i, 0), f.Liste_source->model()->index(i, 0));
        f.Liste_source->selectionModel()->select(choix, QItemSelectionModel::Select);
        horloge.start();
        emit f.btn_ajouter->clicked();
        state.SetIterationTime(double(horloge.nsecsElapsed()) / 1e9);
        if (f.Liste_retenus->model()->rowCount() != kExercices / 2)
            state.SkipWithError("the move is not as expected");
        f.Liste_retenus->selectAll();
        emit f.btn_retirer->clicked();
    }
}

void MilleTriees(benchmark::State &state)
{
    Donnees &d = donnees();
    QStringList mille;
    for (int i = 0; i < kExercices; i += 2)
        mille << velm::entree_exercice(QStringLiteral("Exercice num\u00e9ro %1").arg((i * 7919) % kExercices), d.noms[i]);
    QWidget w;
    w.resize(572, 442);
    velm_bench::montrer_et_attendre(w);
    QElapsedTimer horloge;
    for (auto _ : state) {
        QListWidget *l = liste_triee(&w);
        l->setGeometry(20, 210, 529, 114);
        l->show();
        horloge.start();
        l->addItems(mille);
        state.SetIterationTime(double(horloge.nsecsElapsed()) / 1e9);
        delete l;
    }
}

BENCHMARK(Ouverture)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(DeuxListes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Deplacement)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(MilleTriees)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"Ouverture", "DeuxListes", "<= 1.5x", 1.5}, {"Deplacement", "MilleTriees", "<= 2x", 2}});
}
