// SPDX-License-Identifier: GPL-3.0-or-later
// The result file reader and the heap sort on any bytes: every column sorts
// into descending order without losing or adding a line, and the lines
// written back read the same.
#include "platform/codepage.h"
#include "platform/lines.h"
#include "exercise/resultats.h"
#include "results/tri.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lignes = velm::decodeLines(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (velm::decodeLines(velm::octets_resultats(lignes)) != lignes)
        std::abort();
    QStringList avant = lignes;
    std::sort(avant.begin(), avant.end());
    for (int k = 0; k < int(velm::kChampsResultat.size()); ++k) {
        const int colonne = velm::colonne_tri(k);
        QStringList triees = lignes;
        velm::tri_tas(triees, colonne);
        for (qsizetype i = 1; i < triees.size(); ++i) {
            if (velm::toCp1252(QStringView(triees[i - 1]).mid(colonne - 1))
                < velm::toCp1252(QStringView(triees[i]).mid(colonne - 1)))
                std::abort();
        }
        std::sort(triees.begin(), triees.end());
        if (triees != avant)
            std::abort();
    }
    return 0;
}
