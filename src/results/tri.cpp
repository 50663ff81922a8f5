// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/tri.h"

#include "platform/codepage.h"

#include <utility>
#include <vector>

namespace velm {

// This heap sort orders the lines by the part of each from the 1-based column (values below 1
// count as 1), comparing code-page bytes. The heap keeps the smallest key on top and moves it to
// the end, so the result runs from largest key to smallest. Equal keys may lose their input order.
void tri_tas(QStringList &lignes, int colonne)
{
    const qsizetype n = lignes.size();
    if (n < 2)
        return;
    // Slots 1 to n hold line indexes; keys are made once, in the code page.
    std::vector<QByteArray> cles;
    cles.reserve(size_t(n));
    for (const QString &l : std::as_const(lignes))
        cles.push_back(toCp1252(QStringView(l).mid(qMax(colonne, 1) - 1)));
    std::vector<qsizetype> slot(size_t(n) + 1);
    for (qsizetype s = 1; s <= n; ++s)
        slot[size_t(s)] = s - 1;
    const auto cle = [&](qsizetype s) -> const QByteArray & { return cles[size_t(slot[size_t(s)])]; };
    const auto echanger = [&](qsizetype x, qsizetype y) { std::swap(slot[size_t(x)], slot[size_t(y)]); };

    // k counts down through the heap-building sifts. At k == 1 each round swaps the root into slot
    // i and shrinks the heap.
    qsizetype i = n, k = n / 2, a = k;
    while (i > 1) {
        qsizetype j = 2 * a;
        while (j <= i) {
            if (j < i && cle(j) > cle(j + 1))
                ++j; // the smaller child
            if (cle(a) <= cle(j))
                break;
            echanger(a, j);
            a = j;
            j = 2 * j;
        }
        if (k == 1) {
            echanger(1, i);
            --i;
            a = 1;
        } else {
            --k;
            a = k;
        }
    }

    // Lines are moved, not copied, into their sorted order.
    QStringList triees;
    triees.reserve(n);
    for (qsizetype s = 1; s <= n; ++s)
        triees.append(std::move(lignes[slot[size_t(s)]]));
    lignes = std::move(triees);
}

} // namespace velm
