// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/lecture.h"

#include <algorithm>
#include <functional>

namespace velm {
namespace {

bool finale(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

// What may follow the final mark and still belong to the sentence: more
// marks, closing quotes and brackets, and the narrow spaces French puts
// before "»".
bool fermante(QChar c)
{
    return finale(c) || c == u'\u00BB' || c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D'
        || c == u'\u2019' || c == u'\u00A0' || c == u'\u202F';
}

// Cuts `texte`; `trou` gives what gap k reads as, or is empty where "<"
// starts no gap.
QList<PhraseLue> decouper(QStringView texte, const std::function<QString(int)> &trou)
{
    QList<PhraseLue> phrases;
    PhraseLue p{{}, -1, -1, {}};
    bool espace = false; // a space is owed before the next word
    const auto ajouter = [&](qsizetype debut, qsizetype fin, QStringView mots) {
        if (p.debut < 0)
            p.debut = debut;
        if (espace && !p.texte.isEmpty())
            p.texte += u' ';
        espace = false;
        p.texte += mots;
        p.fin = fin;
    };
    const auto clore = [&] {
        if (!p.texte.isEmpty())
            phrases.append(std::move(p));
        p = PhraseLue{{}, -1, -1, {}};
        espace = false;
    };
    int numero = 0;
    const qsizetype n = texte.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = texte[k];
        if (c == u'\r' || c == u'\n') {
            clore();
        } else if (c == u'<' && trou) {
            const qsizetype f = texte.indexOf(u'>', k);
            const qsizetype fin = f < 0 ? n : f + 1;
            p.trous.append(numero);
            ajouter(k, fin, trou(numero++));
            k = fin - 1;
        } else if (c.isSpace()) {
            espace = true;
        } else if (finale(c)) {
            qsizetype j = k + 1;
            while (j < n && fermante(texte[j]))
                ++j;
            // Trailing narrow spaces are spaces, not part of the mark.
            qsizetype fin = j;
            while (fin > k + 1 && (texte[fin - 1] == u'\u00A0' || texte[fin - 1] == u'\u202F'))
                --fin;
            ajouter(k, fin, texte.sliced(k, fin - k));
            k = j - 1;
            if (j == n || texte[j].isSpace())
                clore();
        } else {
            ajouter(k, k + 1, texte.sliced(k, 1));
        }
    }
    clore();
    return phrases;
}

} // namespace

QList<PhraseLue> phrases_a_lire(QStringView texte, const QStringList &tapees, const QString &blanc)
{
    return decouper(texte, [&](int k) {
        const QString t = tapees.value(k).trimmed();
        return t.isEmpty() ? blanc : t;
    });
}

qsizetype phrase_de_depart(const QList<PhraseLue> &phrases, const QStringList &tapees, int trou)
{
    const bool commence = std::any_of(tapees.begin(), tapees.end(), [](const QString &t) {
        return !t.trimmed().isEmpty();
    });
    if (!commence)
        return 0;
    for (qsizetype i = 0; i < phrases.size(); ++i)
        if (phrases[i].trous.contains(trou))
            return i;
    return 0;
}

QList<PhraseLue> phrases_de_l_aide(QStringView aide)
{
    return decouper(aide, {});
}

} // namespace velm
