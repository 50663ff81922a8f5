// SPDX-License-Identifier: GPL-3.0-or-later
// Caption lookups against a plain hash of the same texts.
#include "foundation/scaption1.h"
#include "ratio.h"

#include <QHash>

namespace {

velm::Catalogue charger()
{
    velm::Catalogue c;
    // Both files are loaded into one catalogue, so the lookups below cover entries from both.
    c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/VELM.TXT"));
    c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/MIV.TXT"));
    return c;
}

QList<int> numeros(const velm::Catalogue &c)
{
    QList<int> n;
    // Each entry starts with its three-digit number, as in "377 Arial", which is read back as the
    // key; an entry that does not start with digits gives 0.
    for (const QString &e : c.entrees())
        n.append(e.left(3).toInt());
    return n;
}

// Each timed iteration makes this many lookups, so a single lookup does not fall below the clock's
// resolution.
constexpr int kLookups = 100000;

void Chargement(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(charger());
}

void Libelle(benchmark::State &state)
{
    const velm::Catalogue c = charger();
    const QList<int> n = numeros(c);
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(c.libelle(n[i % n.size()]));
    }
}

void QHashLookup(benchmark::State &state)
{
    const velm::Catalogue c = charger();
    const QList<int> n = numeros(c);
    QHash<int, QString> hash;
    // The hash is filled before the timed loop, so only lookups are measured and compared with
    // libelle.
    for (int k : n)
        hash.insert(k, c.libelle(k));
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(hash.value(n[i % n.size()]));
    }
}

BENCHMARK(Chargement)->Unit(benchmark::kMicrosecond);
BENCHMARK(Libelle)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(QHashLookup)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    return velm_bench::run(argc, argv, {{"Libelle", "QHashLookup", "<= 3x", 3.0}});
}
