// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mots.h"

#include <algorithm>

namespace velm {
namespace {

bool dans_mot(QChar c)
{
    // Letters, digits and combining marks count as word characters, so a letter written with a
    // separate accent mark stays inside its word.
    return c.isLetterOrNumber() || c.isMark();
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool fin_de_phrase(QChar c)
{
    // Line ends and the paragraph separator count as sentence ends, so the first word of each line
    // gets debut_phrase.
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u'\n' || c == u'\r' || c == u'\u2029';
}

// What French writes with an apostrophe before the next word.
bool elision(QStringView avant)
{
    // The part before the apostrophe must equal one entry as a whole, case aside: "l'" and "L'"
    // elide, but "aujourd" matches none, so "aujourd'hui" stays one word.
    static const char16_t *const kElisions[] = {u"l",  u"d",     u"j",      u"m",      u"n",     u"s", u"t",
                                                u"c",  u"\u00e7", u"qu",    u"jusqu", u"lorsqu", u"puisqu",
                                                u"quoiqu"};
    for (const char16_t *e : kElisions)
        if (avant.compare(QStringView(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString forme(QStringView mot)
{
    QString s = mot.toString();
    // The typographic apostrophe becomes the ASCII one, so "l’école" and "l'école" give the same
    // form to look up.
    s.replace(u'\u2019', u'\'');
    return s;
}

Decoupage decouper(QStringView t, bool reponses)
{
    Decoupage d;
    // True at the start, so the text's first word starts a sentence.
    bool phrase = true;
    const qsizetype n = t.size();
    qsizetype i = 0;
    qsizetype fin_reponse = -1; // the ">" of the answer under way
    while (i < n) {
        const QChar c = t[i];
        if (c == u'<') {
            ++d.trous_existants;
            const qsizetype q = t.indexOf(u'>', i + 1);
            // A "<" never closed runs to the end of the text.
            fin_reponse = q < 0 ? n : q;
            // With answers wanted, scanning resumes just after the "<", and the ">" is later
            // skipped as a non-word character; otherwise the whole gap is jumped over.
            i = reponses ? i + 1 : fin_reponse + 1;
            phrase = false;
            continue;
        }
        if (!dans_mot(c)) {
            if (fin_de_phrase(c))
                phrase = true;
            ++i;
            continue;
        }
        // One token: word characters joined by hyphens, apostrophes, and
        // the comma or point of a number ("3,5").
        qsizetype debut = i, j = i + 1;
        while (j < n) {
            if (dans_mot(t[j])) {
                ++j;
            } else if (j + 1 < n && dans_mot(t[j + 1])
                       && (t[j] == u'-' || apostrophe(t[j])
                           || ((t[j] == u',' || t[j] == u'.') && t[j - 1].isDigit() && t[j + 1].isDigit()))) {
                // After an elision the word restarts past the apostrophe: in "qu'il" it becomes
                // "il", in "jusqu'à" it becomes "à".
                if (apostrophe(t[j]) && elision(t.sliced(debut, j - debut)))
                    debut = j + 1;
                // Skips the joining character and the word character after it, which the condition
                // has already checked.
                j += 2;
            } else {
                break;
            }
        }
        Mot m;
        m.debut = debut;
        m.longueur = j - debut;
        m.debut_phrase = phrase;
        // fin_reponse is the index of the last gap's ">". In "<le chat> dort" that is 8, so "le"
        // (start 1) is an answer and "dort" (start 10) is not.
        m.reponse = debut < fin_reponse;
        for (QChar x : t.sliced(debut, j - debut)) {
            // Letters and digits are counted; hyphens, apostrophes and marks are not.
            if (x.isLetterOrNumber())
                ++m.lettres;
            if (x.isDigit())
                m.nombre = true;
        }
        d.mots.append(m);
        phrase = false;
        i = j;
    }
    return d;
}

std::optional<qsizetype> mot_a(const QList<Mot> &mots, qsizetype pos)
{
    // Needs `mots` sorted by debut, as decouper returns them; this finds the first word starting
    // after `pos`.
    const auto apres = std::upper_bound(mots.cbegin(), mots.cend(), pos,
                                        [](qsizetype p, const Mot &m) { return p < m.debut; });
    if (apres == mots.cbegin())
        return std::nullopt;
    const Mot &m = *(apres - 1);
    // `pos` equal to the word's end still matches, so a cursor just after a word finds that word.
    if (pos > m.debut + m.longueur)
        return std::nullopt;
    return qsizetype(apres - mots.cbegin()) - 1;
}

} // namespace velm
