// SPDX-License-Identifier: GPL-3.0-or-later
// The written syllables of a 5,000-word French text, against libhyphen
// cutting the same words, already in lower case and UTF-8, with the same
// patterns.
#include "commun/exercice_long.h"
#include "exercise/syllabes.h"
#include "platform/cesure.h"
#include "platform/codepage.h"
#include "ratio.h"

#include <QFile>
#include <QRegularExpression>

#include <hyphen.h>

#include <cstdio>
#include <vector>

namespace {

// Setup shared by both benchmarks, built once: the running text for the library's syllable cutter,
// the same words lower-cased as UTF-8 bytes for libhyphen, and both cutters loaded from the same
// French patterns file.
struct Donnees {
    QString texte;
    std::vector<QByteArray> mots;
    std::unique_ptr<velm::Coupeur> coupeur;
    HyphenDict *dict = nullptr;
    QByteArray motifs;
    Donnees()
    {
        const QString prose = velm::fromCp1252(exercice_long()).remove(u'<').remove(u'>');
        // Splits on runs of characters that are neither word characters nor apostrophes, so
        // "l'odeur" stays one word. SkipEmptyParts drops the empty pieces at either end.
        const QStringList tous = prose.split(QRegularExpression(QStringLiteral("[^\\w']+")), Qt::SkipEmptyParts);
        QStringList pris;
        // Cycles through the words with i modulo their count until 5000 are taken. For example, a
        // text of 1,200 words is read four times whole, then 200 more are taken.
        for (qsizetype i = 0; pris.size() < 5000; ++i)
            pris.append(tous[i % tous.size()]);
        texte = pris.join(u' ');
        for (const QString &m : std::as_const(pris))
            mots.push_back(m.toLower().toUtf8());
        coupeur = velm::ouvrir_coupeur(QString::fromLatin1(velm::kMotifsFrancais));
        QFile f(QString::fromLatin1(velm::kMotifsFrancais));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("no French patterns");
        motifs = velm::motifs_syllabes(f.readAll());
        // hnj_hyphen_load_file reads from a FILE*, so fmemopen opens the converted patterns in
        // memory as a stream.
        FILE *flux = fmemopen(motifs.data(), size_t(motifs.size()), "r");
        dict = hnj_hyphen_load_file(flux);
        std::fclose(flux);
        if (!dict || !coupeur)
            qFatal("no French patterns");
        // Both sides cut the same words in the same places.
        if (debuts_syllabes(texte, *coupeur).size() != qsizetype(mots.size()) + coupures())
            qFatal("the two sides do not cut alike");
    }
    // Counts libhyphen's cuts over all words. The constructor's check relies on it: each word has
    // one syllable start plus one per cut, so 3 words with 2 cuts give 5 starts.
    qsizetype coupures() const
    {
        qsizetype n = 0;
        char marques[128];
        for (const QByteArray &m : mots) {
            char **rep = nullptr;
            int *pos = nullptr, *cut = nullptr;
            // The four trailing 1s are the left, right and compound minima. With them, a cut may
            // fall after a word's first letter or before its last.
            hnj_hyphen_hyphenate3(dict, m.constData(), int(m.size()), marques, nullptr, &rep, &pos, &cut, 1, 1, 1, 1);
            // Only odd marks are cuts. The last byte's mark is never counted, since no cut can
            // follow the end of the word.
            for (qsizetype i = 0; i + 1 < m.size(); ++i)
                n += marques[i] & 1;
        }
        return n;
    }
};

// The function-local static builds the data on first use, so setup stays outside the timed loops.
Donnees &donnees()
{
    static Donnees d;
    return d;
}

void Syllabes(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state)
        benchmark::DoNotOptimize(velm::debuts_syllabes(d.texte, *d.coupeur));
}

void LibhyphenSeul(benchmark::State &state)
{
    Donnees &d = donnees();
    char marques[128];
    for (auto _ : state) {
        for (const QByteArray &m : d.mots) {
            char **rep = nullptr;
            int *pos = nullptr, *cut = nullptr;
            hnj_hyphen_hyphenate3(d.dict, m.constData(), int(m.size()), marques, nullptr, &rep, &pos, &cut, 1, 1, 1, 1);
            // Keeps the marks from being optimized away.
            benchmark::DoNotOptimize(marques);
        }
    }
}

BENCHMARK(Syllabes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LibhyphenSeul)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    return velm_bench::run(argc, argv, {{"Syllabes", "LibhyphenSeul", "<= 1.3x", 1.3}});
}
