// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a 1 MB exercise against reading its lines alone.
#include "exercise/exercice.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "ratio.h"

namespace {

const QByteArray &fichier()
{
    static const QByteArray octets = [] {
        QByteArray b = "Un long exercice\r\n";
        int n = 0;
        // Lines are added until the buffer reaches at least 1 << 20 bytes (1,048,576), so the file
        // ends just past 1 MiB.
        while (b.size() < (1 << 20)) {
            b += "Le chat <dort> sur le canap\xe9 pendant que la pluie <tombe> doucement.\r\n";
            // Every 50th text line is followed by a help line.
            if (++n % 50 == 0)
                b += "@AUne ligne d'aide.\r\n";
        }
        return b + "@P1\r\n@G1\r\n@T2\r\n@LF\r\n";
    }();
    return octets;
}

void LireExercice(benchmark::State &state)
{
    velm::Catalogue c;
    // Gives the catalogue entries 377 and 378, so lookups of those two numbers find text without
    // loading a caption file.
    c.ajouter_contenu("377 Arial\r\n378 Times New Roman\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(velm::lire_exercice_depuis(fichier(), c));
}

void LignesSeules(benchmark::State &state)
{
    for (auto _ : state) {
        velm::LineReader r(fichier());
        QByteArrayView l;
        qsizetype total = 0;
        // The baseline splits the lines and decodes each from CP1252, with no parsing. Summing the
        // decoded sizes keeps the work from being optimized away.
        while (r.next(l))
            total += velm::fromCp1252(l).size();
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(LireExercice)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LignesSeules)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // The exercise reader must take at most twice the time of the bare line scan.
    return velm_bench::run(argc, argv, {{"LireExercice", "LignesSeules", "<= 2x", 2.0}});
}
