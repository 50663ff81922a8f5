// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue reader on any bytes: never crashes, keeps its entries sorted
// and finds what it holds.
#include "foundation/scaption1.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velm::Catalogue c;
    c.ajouter_contenu(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList &e = c.entrees();
    for (qsizetype i = 1; i < e.size(); ++i) {
        if (velm::comparer_sans_casse(e[i - 1], e[i]) > 0)
            std::abort();
    }
    for (const QString &entree : e) {
        if (velm::chercher_cle(e, QStringView(entree).left(3), 3) < 0)
            std::abort();
    }
    for (int n = -1; n <= 1000; n += 7)
        (void)c.libelle(n);
    return 0;
}
