// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's work:
// - tri_tas on 100,000 result lines against std::sort in descending order on
//   the same keys;
// - the window opened on a result file of 10,000 lines up to its first
//   paint, against a bare QListWidget filled with the same lines.
#include "commun/appli.h"
#include "peinture.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "ratio.h"
#include "results/bilan.h"
#include "exercise/resultats.h"
#include "results/tri.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>

#include <algorithm>
#include <vector>

namespace {

// Builds n reproducible result lines from a fixed seed of 42, each 80 characters: a 9-character
// date field such as "26-03-07|", a title padded to 45 characters and its bar, then five numbers
// right-aligned to 4 characters, each followed by a bar. Titles take only 300 values, so many
// lines share a title and the sort meets many equal prefixes.
QStringList lignes(int n)
{
    QStringList l;
    QRandomGenerator hasard(42);
    for (int i = 0; i < n; ++i) {
        const QString titre = QStringLiteral("Exercice %1").arg(hasard.bounded(300));
        QString ligne = QStringLiteral("26-%1-%2|").arg(hasard.bounded(1, 13), 2, 10, QLatin1Char('0'))
                            .arg(hasard.bounded(1, 29), 2, 10, QLatin1Char('0'))
                        + titre.leftJustified(45) + u'|';
        for (int c = 0; c < 5; ++c)
            ligne += QString::number(hasard.bounded(200)).rightJustified(4) + u'|';
        l << ligne;
    }
    return l;
}

// The 100,000 lines are built once, on first call, so that building them stays outside every timed
// loop.
const QStringList &cent_mille()
{
    static const QStringList l = lignes(100000);
    return l;
}

void TriTas(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration sorts its own copy, because a sorted list would make later iterations
        // cheaper.
        QStringList l = cent_mille();
        velm::tri_tas(l, 10);
        benchmark::DoNotOptimize(l);
    }
}

void StdSort(benchmark::State &state)
{
    for (auto _ : state) {
        QStringList l = cent_mille();
        std::vector<QByteArray> cles;
        cles.reserve(size_t(l.size()));
        // The key skips the 9-character date field, so "26-03-07|Exercice 12 ..." sorts from
        // "Exercice 12". It is compared as CP1252 bytes.
        for (const QString &x : std::as_const(l))
            cles.push_back(velm::toCp1252(QStringView(x).mid(9)));
        // Sorting indices rather than the lines keeps each key beside its line without moving the
        // strings during the sort.
        std::vector<qsizetype> ordre(size_t(l.size()));
        for (size_t i = 0; i < ordre.size(); ++i)
            ordre[i] = qsizetype(i);
        // The arguments are swapped in the comparison, so a comes first when its key is greater,
        // which gives descending order.
        std::sort(ordre.begin(), ordre.end(),
                  [&](qsizetype a, qsizetype b) { return cles[size_t(b)] < cles[size_t(a)]; });
        QStringList triees;
        triees.reserve(l.size());
        for (qsizetype i : ordre)
            triees.append(std::move(l[i]));
        benchmark::DoNotOptimize(triees);
    }
}

struct Fichier {
    AppliTemporaire appli;
    // The 10,000 lines use the same generator and seed as the sort benchmarks.
    QStringList lignes = ::lignes(10000);
    Fichier()
    {
        appli.etat.fichier_resultats = QStringLiteral("EXO_0001.DAT");
        appli.etat.nom_eleve = QStringLiteral("Zoé");
        QFile f(appli.etat.chemin_bilan + appli.etat.fichier_resultats);
        // The file is written once, when first used; a failed open or write stops the run, since
        // every timing after it would read a missing file.
        if (!f.open(QIODevice::WriteOnly) || f.write(velm::octets_resultats(lignes)) < 0)
            qFatal("cannot write the benchmark's result file");
    }
};

Fichier &fichier()
{
    // Built on first call and kept, so writing the file falls before the timed loop of the first
    // benchmark that uses it.
    static Fichier f;
    return f;
}

void FenetreBilan(benchmark::State &state)
{
    Fichier &f = fichier();
    for (auto _ : state) {
        // A window is built, shown and painted in each iteration, so each iteration pays its full
        // cost up to the first paint.
        velm::bilan b(f.appli.etat);
        velm_bench::montrer_et_attendre(b);
    }
}

void ListeNue(benchmark::State &state)
{
    Fichier &f = fichier();
    for (auto _ : state) {
        QListWidget l;
        // Reads the whole file, up to 1 << 30 bytes, splits it into lines and adds them as items.
        l.addItems(velm::decodeLines(*velm::readWholeFile(f.appli.etat.chemin_bilan + f.appli.etat.fichier_resultats, 1 << 30)));
        velm_bench::montrer_et_attendre(l);
    }
}

BENCHMARK(TriTas)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(StdSort)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(FenetreBilan)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ListeNue)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, because Qt chooses its platform then;
    // offscreen lets windows paint with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"TriTas", "StdSort", "<= 3x", 3}, {"FenetreBilan", "ListeNue", "<= 1.5x", 1.5}});
}
