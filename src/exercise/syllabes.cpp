// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/syllabes.h"

#include <QVarLengthArray>

namespace velm {
namespace {

bool lettre_ascii(char16_t c)
{
    return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

} // namespace

QList<qsizetype> debuts_syllabes(QStringView texte, const Coupeur &coupeur)
{
    QList<qsizetype> debuts;
    if (texte.isEmpty())
        return debuts;
    debuts.reserve(texte.size() / 3);
    debuts.append(0);
    bool lettres_vues = false;
    QVarLengthArray<char16_t, 64> mot;
    for (qsizetype k = 0; k < texte.size();) {
        if (!(texte[k].unicode() < 0x80 ? lettre_ascii(texte[k].unicode()) : texte[k].isLetter())) {
            ++k;
            continue;
        }
        // A word: letters, and an apostrophe with a letter on each side.
        const qsizetype debut = k;
        mot.clear();
        while (k < texte.size()) {
            const QChar c = texte[k];
            if (c.unicode() < 0x80 ? lettre_ascii(c.unicode()) : c.isLetter()) {
                // The patterns are in lower case; a letter whose lower case
                // is not one character keeps its place as it is.
                if (c.unicode() < 0x80) {
                    mot.append(c.unicode() | 0x20);
                } else {
                    const QChar b = c.toLower();
                    mot.append(b.isLetter() ? b.unicode() : c.unicode());
                }
            } else if (apostrophe(c) && k + 1 < texte.size() && texte[k + 1].isLetter() && k > debut) {
                mot.append(u'\'');
            } else {
                break;
            }
            ++k;
        }
        // A word starts a syllable; what comes before the first one goes
        // with it.
        if (lettres_vues)
            debuts.append(debut);
        lettres_vues = true;
        coupeur.couper(QStringView(mot.data(), mot.size()), debuts, debut);
    }
    return debuts;
}

} // namespace velm
