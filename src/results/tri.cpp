#include "results/tri.h"

#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "platform/lines.h"

#include <QHash>

#include <utility>
#include <vector>

namespace velm {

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

    QStringList triees;
    triees.reserve(n);
    for (qsizetype s = 1; s <= n; ++s)
        triees.append(std::move(lignes[slot[size_t(s)]]));
    lignes = std::move(triees);
}

QStringList lire_resultats_depuis(QByteArrayView contenu)
{
    return decodeLines(contenu);
}

std::optional<QStringList> lire_resultats(const QString &chemin)
{
    const std::optional<QByteArray> contenu = readWholeFile(chemin);
    if (!contenu)
        return std::nullopt;
    return lire_resultats_depuis(*contenu);
}

bool ecrire_resultats(const QString &chemin, const QStringList &lignes)
{
    return remplacer_fichier(chemin, octets_resultats(lignes));
}

std::optional<QStringList> effacer_resultats(const QString &chemin, const QStringList &affichees,
                                             const QStringList &a_oter)
{
    QStringList restantes;
    const auto changer = [&](const std::optional<QByteArray> &contenu) -> std::optional<QByteArray> {
        if (!contenu)
            return std::nullopt;
        const QStringList fichier = lire_resultats_depuis(*contenu);
        QHash<QString, int> non_vues, oter; // lines counted as many times as they occur
        for (const QString &l : fichier)
            ++non_vues[l];
        for (const QString &l : a_oter)
            ++oter[l];
        for (const QString &l : affichees) {
            if (non_vues.value(l) == 0)
                continue; // erased meanwhile by another computer
            --non_vues[l];
            if (oter.value(l) > 0)
                --oter[l];
            else
                restantes.append(l);
        }
        for (const QString &l : fichier) {
            if (non_vues.value(l) > 0) {
                --non_vues[l];
                restantes.append(l);
            }
        }
        return octets_resultats(restantes);
    };
    const bool fait = modifier_fichier(chemin, changer);
    if (!fait)
        return std::nullopt;
    return restantes;
}

QByteArray octets_resultats(const QStringList &lignes)
{
    QByteArray octets;
    for (const QString &l : lignes)
        octets += toCp1252(l) + "\r\n";
    return octets;
}

} // namespace velm
