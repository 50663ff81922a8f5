// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cesure.h"

#include "platform/lines.h"

#include <QList>

#include <hyphen.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace velm {
namespace {

// Cuts French words into syllables. motifs_syllabes rewrites hyphen-fr's typographic patterns so
// that every syllable gets a cut, and que_des_interdits picks out the patterns whose digits are
// all even, which only forbid cuts. ouvrir_coupeur passes the rewritten text to libhyphen through
// an in-memory stream, and CoupeurHyphen owns the loaded dictionary and frees it when destroyed.
// couper encodes the word into UTF-8, keeping which character each byte came from, and turns
// libhyphen's odd marks back into character positions. coupeur_francais builds one cutter from the
// installed patterns on its first call.
bool que_des_interdits(QByteArrayView motif)
{
    bool chiffre = false;
    for (char c : motif) {
        if (c >= '0' && c <= '9') {
            if ((c - '0') % 2)
                return false;
            chiffre = true;
        }
    }
    return chiffre;
}

class CoupeurHyphen final : public Coupeur {
public:
    explicit CoupeurHyphen(HyphenDict *d) : dict_(d) {}
    ~CoupeurHyphen() override { hnj_hyphen_free(dict_); }
    CoupeurHyphen(const CoupeurHyphen &) = delete;
    CoupeurHyphen &operator=(const CoupeurHyphen &) = delete;

    void couper(QStringView mot, QList<qsizetype> &debuts, qsizetype decalage) const override
    {
        // UTF-8 by hand, keeping for each byte the character it belongs to.
        char octets[kMax];
        // car[k] is the index in mot of the character that byte k encodes, so a mark on a byte
        // maps back to its character.
        qsizetype car[kMax];
        int n = 0;
        for (qsizetype i = 0; i < mot.size(); ++i) {
            const char32_t u = mot[i].unicode();
            char b[3];
            int l;
            if (u < 0x80) {
                b[0] = char(u);
                l = 1;
            } else if (u < 0x800) {
                b[0] = char(0xC0 | (u >> 6));
                b[1] = char(0x80 | (u & 0x3F));
                l = 2;
            } else {
                b[0] = char(0xE0 | (u >> 12));
                b[1] = char(0x80 | ((u >> 6) & 0x3F));
                b[2] = char(0x80 | (u & 0x3F));
                l = 3;
            }
            // Keeps one byte free for the terminating zero written after the loop.
            if (n + l >= kMax - 1)
                return; // longer than any word the patterns know: left whole
            for (int j = 0; j < l; ++j) {
                octets[n] = b[j];
                car[n++] = i;
            }
        }
        octets[n] = 0;
        // libhyphen needs a marks buffer at least five bytes longer than the word.
        char marques[kMax + 5];
        char **rep = nullptr;
        int *pos = nullptr, *cut = nullptr;
        // The four 1s are the left and right minimums, plain and compound, so a cut may fall after
        // the first letter or before the last. When the call fails, the word gets no cuts.
        if (hnj_hyphen_hyphenate3(dict_, octets, n, marques, nullptr, &rep, &pos, &cut, 1, 1, 1, 1) != 0)
            return;
        if (rep) { // French patterns have no replacements; free them if some do
            for (int i = 0; i < n; ++i)
                std::free(rep[i]);
            std::free(rep);
            std::free(pos);
            std::free(cut);
        }
        // An odd mark after byte i cuts after its character.
        for (int i = 0; i + 1 < n; ++i) {
            if (marques[i] & 1)
                debuts.append(decalage + car[i] + 1);
        }
    }

private:
    static constexpr int kMax = 100; // libhyphen's longest word, in bytes
    HyphenDict *dict_;
};

} // namespace

QByteArray motifs_syllabes(QByteArrayView motifs)
{
    QByteArray sortie;
    sortie.reserve(motifs.size());
    LineReader lecteur(motifs, LineReader::LoneLf::EndsLine);
    QByteArrayView ligne;
    while (lecteur.next(ligne)) {
        QByteArray l = ligne.toByteArray();
        // "LEFTHYPHENMIN 2" becomes "LEFTHYPHENMIN 1": the text up to the space is kept and the
        // value is replaced.
        if (l.startsWith("LEFTHYPHENMIN") || l.startsWith("RIGHTHYPHENMIN"))
            l = l.first(l.indexOf(' ') + 1) + '1';
        else if (l == "il2l")
            l = "i1l2l";
        else if (l != "2'2" && (l.contains('.') || l.contains('\'') || l.contains('-')) && que_des_interdits(l))
            continue;
        sortie += l + '\n';
    }
    return sortie;
}

std::unique_ptr<Coupeur> ouvrir_coupeur(const QString &chemin)
{
    const std::optional<QByteArray> lu = readWholeFile(chemin, 4 << 20);
    if (!lu)
        return nullptr;
    QByteArray motifs = motifs_syllabes(*lu);
    // libhyphen loads only from a FILE, so the rewritten text is read through a stream over the
    // buffer, which lives until the load is done.
    FILE *flux = fmemopen(motifs.data(), size_t(motifs.size()), "r");
    if (!flux)
        return nullptr;
    HyphenDict *d = hnj_hyphen_load_file(flux);
    std::fclose(flux);
    if (!d)
        return nullptr;
    return std::make_unique<CoupeurHyphen>(d);
}

const Coupeur *coupeur_francais()
{
    // A static local, built once even when loading fails, so missing patterns are not looked for
    // again.
    static const std::unique_ptr<Coupeur> c = ouvrir_coupeur(QString::fromLatin1(kMotifsFrancais));
    return c.get();
}

} // namespace velm
