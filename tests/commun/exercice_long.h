// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long exercise: 201 gaps in about 20 KB of French prose, with help, every
// language of the palette and the largest bold font.
#include <QByteArray>

inline QByteArray exercice_long()
{
    QByteArray b = "La rentr\xe9""e des classes\r\n";
    const char *phrases[] = {"Le matin, les \xe9l\xe8ves arrivent dans la cour et attendent que la cloche sonne. ",
                             "Ils rangent leurs cahiers, sortent leurs crayons et \xe9""coutent la ma\xee""tresse. ",
                             "Par la fen\xea""tre on voit les arbres du parc qui perdent leurs feuilles. "};
    int trous = 0, n = 0;
    while (b.size() < 20000) {
        QByteArray ligne = phrases[n % 3];
        if (trous < 201) {
            const qsizetype mot = ligne.indexOf(' ', 8 + (n % 5) * 6) + 1;
            const qsizetype fin = ligne.indexOf(' ', mot);
            ligne.insert(fin, '>');
            ligne.insert(mot, '<');
            ++trous;
        }
        b += ligne;
        if (++n % 2 == 0)
            b += "\r\n";
    }
    return b + "\r\n@AChaque trou cache un mot de la phrase.\r\n@ARelis la phrase enti\xe8re.\r\n"
               "@P0\r\n@G1\r\n@T2\r\n@LA\r\n@LE\r\n@LF\r\n";
}
