// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of exercise files for the benchmarks that list one.
#include "exercise/exercice.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>

namespace velm_bench {

inline void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        qFatal("cannot write a benchmark file");
}

// Writes EX0000.TRO and on into the exercise folder, each titled by
// `titre`, with one line of text and an option line; their paths in order.
inline QStringList ecrire_exercices(const velm::EtatPartage &etat, int nombre,
                                    const std::function<QByteArray(int)> &titre)
{
    const QString d = velm::dossier_exercices(etat) + u'/';
    QDir().mkpath(d);
    QStringList fichiers;
    for (int i = 0; i < nombre; ++i) {
        const QString f = d + QStringLiteral("EX%1.TRO").arg(i, 4, 10, QLatin1Char('0'));
        ecrire(f, titre(i) + "\r\nLe <chat> dort sur le <tapis>.\r\n@G1\r\n");
        fichiers << f;
    }
    return fichiers;
}

} // namespace velm_bench
