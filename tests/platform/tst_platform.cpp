// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"
#include "platform/memory.h"
#include "platform/numbers.h"
#include "platform/tempdir.h"
#include "platform/twips.h"
#include "platform/wave.h"

#include "commun/fichiers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/stat.h>
#endif

using namespace velm;

namespace {

// What glibc makes of one byte, as UTF-16, or -1 when it refuses it.
int iconvByte(const char *from, unsigned char byte)
{
    // The byte is converted to UTF-16LE. Refusal, or any output other than exactly one 2-byte
    // unit, gives -1.
    iconv_t cd = iconv_open("UTF-16LE", from);
    if (cd == iconv_t(-1))
        qFatal("iconv cannot convert from %s", from);
    char in[1] = {char(byte)};
    char out[8] = {};
    char *pin = in, *pout = out;
    size_t nin = 1, nout = sizeof out;
    const size_t r = iconv(cd, &pin, &nin, &pout, &nout);
    iconv_close(cd);
    if (r == size_t(-1) || sizeof out - nout != 2)
        return -1;
    // The two output bytes are joined little-endian: for example, the euro sign comes out as bytes
    // AC 20, giving 0x20AC.
    return (unsigned char)out[0] | ((unsigned char)out[1] << 8);
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void cp1252AgreesWithIconv()
    {
        QByteArray every(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) {
            every[b] = char(b);
            const int glibc = iconvByte("WINDOWS-1252", uchar(b));
            // Bytes glibc leaves undefined keep their value, so files round-trip.
            const int expected = glibc < 0 ? b : glibc;
            QCOMPARE(int(cp1252ToUnicode(uchar(b))), expected);
            QCOMPARE(unicodeToCp1252(cp1252ToUnicode(uchar(b))), b);
        }
        // All 256 bytes survive a round trip through Unicode.
        QCOMPARE(toCp1252(fromCp1252(every)), every);
        QCOMPARE(fromCp1252("\x80\x84\x96\x9c"), QStringLiteral("€„–œ"));
        QCOMPARE(toCp1252(u"€ œuvre à Noël"), QByteArray("\x80 \x9cuvre \xe0 No\xebl"));
        // A character with no Windows-1252 code becomes '?', one per character.
        QCOMPARE(toCp1252(u"日本"), QByteArray("??"));
        QVERIFY(!representableInCp1252(u"ŝ"));
        QVERIFY(representableInCp1252(u"Ÿœ€"));
    }

    void cp850AgreesWithIconv()
    {
        for (int b = 0; b < 256; ++b) {
            QCOMPARE(int(cp850ToUnicode(uchar(b))), iconvByte("IBM850", uchar(b)));
            // oemtoansi keeps what Windows-1252 can hold and marks the rest.
            const int code = unicodeToCp1252(cp850ToUnicode(uchar(b)));
            // Each DOS byte is mapped through its Unicode character to Windows-1252, or to '?'
            // when that character has no Windows-1252 code.
            QCOMPARE(uchar(oemtoansi(QByteArray(1, char(b)))[0]), uchar(code < 0 ? '?' : code));
        }
        QCOMPARE(oemtoansi("\x82t\x82"), QByteArray("\xe9t\xe9")); // été
        // é à ç ê è £, as DOS wrote them
        QCOMPARE(oemtoansi("\x82\x85\x87\x88\x8a\x9c"), QByteArray("\xe9\xe0\xe7\xea\xe8\xa3"));
    }

    // A line ends at CR or CRLF. A lone LF stays inside the line, and "a\r\r\nb" gives "a", an
    // empty line, then "b".
    void lineReader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("no end") << QByteArray("a") << L{"a"};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb") << L{"a", "b"};
        QTest::newRow("lone lf stays") << QByteArray("a\nb\r\n") << L{"a\nb"};
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << L{"", ""};
        QTest::newRow("cr then crlf") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
        QTest::newRow("nul inside") << QByteArray("a\0b\r\n", 5) << L{QByteArray("a\0b", 3)};
        QTest::newRow("long first line") << QByteArray(10000, 'x') + "\r\nb" << L{QByteArray(10000, 'x'), "b"};
        QTest::newRow("empty") << QByteArray() << L{};
    }
    void lineReader()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<QByteArray>, lines);
        QList<QByteArray> got;
        LineReader reader(data);
        QByteArrayView line;
        while (reader.next(line))
            got.append(line.toByteArray());
        QCOMPARE(got, lines);

        // The first line alone, read from a file, is the same line, up to
        // the bound of a title.
        QTemporaryDir dir;
        ecrire(dir.filePath("f"), data);
        // The file is written as "f" but read as "F", so readFirstLine finds names without regard
        // to case. For data with no lines, value(0) is an empty array, so the expected result is
        // an empty first line, not nullopt.
        QCOMPARE(readFirstLine(dir.filePath("F")), std::optional(lines.value(0).left(kFirstLineLimit)));
        QCOMPARE(readFirstLine(dir.filePath("none")), std::nullopt);
    }

    // '*' stands for any run of characters and '?' for exactly one. Comparison ignores case,
    // accented letters included.
    void wildcard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("star ext") << "abcd.tro" << "*.TRO" << true;
        QTest::newRow("other ext") << "abcd.txt" << "*.TRO" << false;
        QTest::newRow("longer ext") << "abcd.trox" << "*.TRO" << false;
        QTest::newRow("question marks") << "EXO_0305.DAT" << "????0305.DAT" << true;
        QTest::newRow("question too few") << "EX0305.DAT" << "????0305.DAT" << false;
        QTest::newRow("star alone") << "x" << "*" << true;
        QTest::newRow("accents fold") << "été.tro" << "ÉTÉ.*" << true;
        QTest::newRow("two stars") << "a.b.c" << "*.*" << true;
    }
    void wildcard()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(wildcardMatch(name, pattern), match);
    }

    void namesWithoutRegardToCase()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + u'/';
        for (const char *name : {"abcd.tro", "Zeta.TRO", "b.txt", "MOPA.tro"})
            ecrire(d + QLatin1StringView(name), "x");
        QVERIFY(QDir().mkdir(d + "sub.tro"));
        // The result is sorted without regard to case. The folder sub.tro and b.txt are left out.
        QCOMPARE(listMatching(d, u"*.TRO"), (QStringList{"abcd.tro", "MOPA.tro", "Zeta.TRO"}));
        // Links count as what they point to; accented names come back whole.
        QVERIFY(QFile::link(d + "abcd.tro", d + "lien.tro"));
        QVERIFY(QFile::link(d + "sub.tro", d + "vers_dossier.tro"));
        QVERIFY(QFile::link(d + "gone", d + "casse.tro"));
        ecrire(d + "été.tro", "x");
        // The link to a file is listed. The link to a folder and the broken link are not.
        // "été.tro" sorts after "Zeta.TRO".
        QCOMPARE(listMatching(d, u"*.tro"), (QStringList{"abcd.tro", "lien.tro", "MOPA.tro", "Zeta.TRO", "été.tro"}));
        // Without a probe per name, links stay whatever they point to, and
        // so does a pipe; the reader of first lines leaves them out.
        QVERIFY(::mkfifo(QFile::encodeName(d + "tube.tro").constData(), 0600) == 0);
        QCOMPARE(listMatching(d, u"*.tro", Entries::NotFolders),
                 (QStringList{"abcd.tro", "casse.tro", "lien.tro", "MOPA.tro", "tube.tro", "vers_dossier.tro", "Zeta.TRO",
                              "été.tro"}));
        // The folder link, the broken link, the pipe and the absent file all give no line. The
        // link to a file gives its "x".
        QCOMPARE(readFirstLines(d, {"vers_dossier.tro", "casse.tro", "tube.tro", "lien.tro", "vide.tro"}),
                 (QList<std::optional<QByteArray>>{std::nullopt, std::nullopt, std::nullopt, QByteArray("x"),
                                                   std::nullopt}));
        ecrire(d + "vide.tro", "");
        QCOMPARE(readFirstLine(d + "vide.tro"), std::optional(QByteArray()));
        QVERIFY(QFile::remove(d + "tube.tro") && QFile::remove(d + "vide.tro"));
        QCOMPARE(readFirstLine(d + "sub.tro"), std::nullopt);
        // "ÉTÉ.TRO" finds "été.tro", the case of accented letters included.
        QCOMPARE(readFirstLine(d + "ÉTÉ.TRO"), std::optional(QByteArray("x")));
        for (const char *name : {"lien.tro", "vers_dossier.tro", "casse.tro", "été.tro"})
            QVERIFY(QFile::remove(d + QString::fromUtf8(name)));
        QCOMPARE(listMatching(d, u"????.tro"), (QStringList{"abcd.tro", "MOPA.tro", "Zeta.TRO"}));
        QCOMPARE(listMatching(d + "missing", u"*"), QStringList{});
        // resolveCase returns the name as the folder holds it, or the path unchanged when nothing
        // matches.
        QCOMPARE(resolveCase(d + "ABCD.TRO"), d + "abcd.tro");
        QCOMPARE(resolveCase(d + "zeta.tro"), d + "Zeta.TRO");
        QCOMPARE(resolveCase(d + "none.tro"), d + "none.tro");
        QVERIFY(readWholeFile(d + "B.TXT", 100).has_value());
        QVERIFY(!readWholeFile(d + "nothing", 100).has_value());
    }

    // readNumber skips blanks, tabs and LF anywhere and stops at the first character that cannot
    // continue a number. No digits at all, or a value out of range such as 9e999, gives 0.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("leading blanks") << "  7" << 7.0;
        QTest::newRow("trailing blanks") << "7  " << 7.0;
        QTest::newRow("blank inside") << "1 2" << 12.0;
        QTest::newRow("stops at letter") << "5 w" << 5.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("decimal") << "1.5x" << 1.5;
        QTest::newRow("exponent") << "1e2" << 100.0;
        QTest::newRow("dangling exponent") << "5E" << 5.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("tab and lf ignored") << "\t1\n2" << 12.0;
        QTest::newRow("huge") << "9e999" << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(readNumber(text), value);
    }

    void privateTemporaryFolder()
    {
        // privateTempDir gives the same path on each call, ending with '/'. The folder is writable
        // by its owner and not readable or writable by group or others.
        const QString d = privateTempDir();
        QVERIFY(!d.isEmpty());
        QVERIFY(d.endsWith(u'/'));
        QCOMPARE(privateTempDir(), d);
        const QFile::Permissions p = QFileInfo(d.chopped(1)).permissions();
        QVERIFY(p & QFile::WriteOwner);
        QVERIFY(!(p & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
    }

    void twipsToPixels()
    {
        // A pixel is 15 twips, so 1440 twips make 96 pixels and 1605 make 107.
        QCOMPARE(twips(15), 1);
        QCOMPARE(twips(1440), 96);
        QCOMPARE(twipsRect(120, 60, 3000, 1605), QRect(8, 4, 200, 107));
    }

    void waveReader()
    {
        const auto bravo = readWholeFile(QStringLiteral(VELM_DATA_DIR "/ressourc/BRAVO.WAV"), 1 << 20);
        QVERIFY(bravo);
        const auto wave = readWave(*bravo);
        QVERIFY(wave);
        QCOMPARE(wave->channels, 1);
        QCOMPARE(wave->bitsPerSample, 16);
        QVERIFY(wave->durationMs() > 100 && wave->durationMs() < 1000);
        // The sound is refused when cut to 30 bytes, when the header claims an impossible size, or
        // when there is no RIFF header at all.
        QVERIFY(!readWave(bravo->left(30)));
        QVERIFY(!readWave("RIFF\xff\xff\xff\xffWAVEfmt "));
        QVERIFY(!readWave(QByteArray(100, 'x')));
    }

    // A large text comes from the heap and its memory stays once freed.
    void freedMemoryKept()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("the C library's own allocator only");
#else
        // The allocator is set up first. An 8 MiB block (8 << 20 = 8388608 bytes) must then come
        // from the heap arena and not from a mapping of its own.
        keepFreedMemory();
        const struct mallinfo2 avant = mallinfo2();
        void *bloc = std::malloc(8 << 20);
        QVERIFY(bloc);
        // Writing every byte makes the block's pages really used before it is freed.
        std::memset(bloc, 1, 8 << 20);
        QCOMPARE(mallinfo2().hblkhd, avant.hblkhd); // no mapping of its own
        std::free(bloc);
        QVERIFY(mallinfo2().arena >= avant.arena + (8 << 20)); // not handed back
#endif
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
