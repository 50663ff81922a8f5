// SPDX-License-Identifier: GPL-3.0-or-later
// The heap sort of result lines, the journal section and the closed copy.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "exercise/resultats.h"
#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "platform/codepage.h"
#include "results/tri.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velm;

namespace {

// A result line: date, title, then gaps, right, helps, wrong, seconds.
QString ligne(const char *date, const QString &titre, int t, int b, int a, int f, int s)
{
    QString l = cadrer_gauche(QString::fromLatin1(date), 8) + u'|' + cadrer_gauche(titre, 45) + u'|';
    for (int n : {t, b, a, f, s})
        l += cadrer_droite(QString::number(n), 4) + u'|';
    return l;
}

} // namespace

class TestTri : public QObject {
    Q_OBJECT
private slots:
    void heapSort_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QStringList>("ordre"); // expected, by the lines' first 12 characters
        const QStringList base = {
            ligne("26-01-05", u"Les animaux"_qs, 10, 9, 0, 1, 999),
            ligne("26-03-01", u"Conjugaison"_qs, 9, 9, 2, 0, 1000),
            ligne("25-12-24", u"Été"_qs, 12, 10, 1, 3, 95),
            ligne("26-02-11", u"Œuvres"_qs, 4, 4, 0, 0, 30),
        };
        QTest::newRow("date, newest first") << base << 1 << QStringList{"26-03-01", "26-02-11", "26-01-05", "25-12-24"};
        // Windows-1252 codes: É (0xC9) and Œ (0x8C) above the letters, Œ below É.
        QTest::newRow("title") << base << 10 << QStringList{"25-12-24", "26-02-11", "26-01-05", "26-03-01"};
        QTest::newRow("gaps: 12 and 10 above 9") << base << 56 << QStringList{"25-12-24", "26-01-05", "26-03-01", "26-02-11"};
        QTest::newRow("right: ties broken by the rest")
            << base << 61 << QStringList{"25-12-24", "26-03-01", "26-01-05", "26-02-11"};
        QTest::newRow("helps") << base << 66 << QStringList{"26-03-01", "25-12-24", "26-01-05", "26-02-11"};
        QTest::newRow("wrong") << base << 71 << QStringList{"25-12-24", "26-01-05", "26-03-01", "26-02-11"};
        QTest::newRow("seconds: 1000 above 999") << base << 76 << QStringList{"26-03-01", "26-01-05", "25-12-24", "26-02-11"};
        // Equal titles: ordered by the numbers that follow, dates ignored.
        QTest::newRow("equal titles")
            << QStringList{ligne("26-01-01", u"Même"_qs, 5, 1, 0, 0, 10), ligne("26-09-09", u"Même"_qs, 5, 3, 0, 0, 10),
                           ligne("26-05-05", u"Même"_qs, 5, 2, 0, 0, 10)}
            << 10 << QStringList{"26-09-09", "26-05-05", "26-01-01"};
        // Too short to reach the column: the empty key, last (both short
        // lines have it, and end in the order the heap steps give).
        QTest::newRow("short lines last") << QStringList{"court", ligne("26-01-01", u"A"_qs, 1, 1, 1, 1, 1), ""} << 56
                                          << QStringList{"26-01-01", "", "court"};
        // Equal keys end in the order the heap steps give: A B C -> B C A,
        // A B C D -> B C D A.
        QTest::newRow("three equal keys") << QStringList{"A   x", "B   x", "C   x"} << 5 << QStringList{"B", "C", "A"};
        QTest::newRow("four equal keys") << QStringList{"A   x", "B   x", "C   x", "D   x"} << 5
                                         << QStringList{"B", "C", "D", "A"};
        QTest::newRow("one line") << QStringList{"seul"} << 1 << QStringList{"seul"};
        QTest::newRow("no line") << QStringList{} << 1 << QStringList{};
    }

    void heapSort()
    {
        QFETCH(QStringList, lignes);
        QFETCH(int, colonne);
        QFETCH(QStringList, ordre);
        tri_tas(lignes, colonne);
        QCOMPARE(lignes.size(), ordre.size());
        for (qsizetype i = 0; i < ordre.size(); ++i)
            QVERIFY2(lignes[i].startsWith(ordre[i]), qPrintable(lignes.join(u" / ")));
    }

    // Many lines with many equal keys: the result is in descending order and
    // a permutation of the input.
    void heapSortLarge()
    {
        QStringList lignes;
        for (int i = 0; i < 5000; ++i)
            lignes << ligne("26-01-01", QStringLiteral("T%1").arg(i % 37), i % 13, i % 7, 0, 0, i);
        QStringList triees = lignes;
        tri_tas(triees, 56);
        for (qsizetype i = 1; i < triees.size(); ++i)
            QVERIFY(toCp1252(triees[i - 1].mid(55)) >= toCp1252(triees[i].mid(55)));
        std::sort(lignes.begin(), lignes.end());
        std::sort(triees.begin(), triees.end());
        QCOMPARE(triees, lignes);
    }

    void resultBytes()
    {
        QCOMPARE(octets_resultats({u"Été"_qs, u"b\nc"_qs, QString()}), QByteArray("\xc9t\xe9\r\nb\nc\r\n\r\n"));
        QCOMPARE(octets_resultats({}), QByteArray());
        QTemporaryDir dir;
        const QStringList lignes{u"Été"_qs, QString(), u"z"_qs};
        QVERIFY(ecrire_resultats(dir.filePath("EXO_0001.DAT"), lignes));
        QCOMPARE(lire_resultats(dir.filePath("exo_0001.dat")).value_or(QStringList{}), lignes);
        QVERIFY(!lire_resultats(dir.filePath("missing")));
    }

    void journalSection()
    {
        AppliTemporaire a;
        a.etat.nom_groupe = QStringLiteral("CM1 {B}");
        const QString l = ligne("26-01-05", u"Les \\animaux"_qs, 10, 9, 0, 1, 999);
        const QString s = section_journal(a.etat, QStringLiteral("Zoé"), {l, l});
        const QString entete = a.etat.libelle(830);
        QCOMPARE(s, QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : VELM - CM1 (B) - \b Zoé\b0\par)") + "\r\n"
                        + R"(\pard\par\f1\fs18)" + entete + R"(\par)" + "\r\n" + QString(entete.size(), u'-')
                        + R"(\par)" + "\r\n" + proteger_rtf(l) + R"(\par)" + "\r\n" + proteger_rtf(l) + R"(\par)"
                        + "\r\n" + QString(entete.size(), QChar(0x2014)) + R"(\par)" + "\r\n");
        QVERIFY(proteger_rtf(l).contains(u"Les |animaux"));

        // Appended after the prologue when the journal is new, then after
        // what is there.
        QVERIFY(ajouter_au_journal(a.etat, s));
        QVERIFY(ajouter_au_journal(a.etat, s));
        QFile j(a.etat.chemin_bilan + "BILAN.RTF");
        QVERIFY(j.open(QIODevice::ReadOnly));
        QCOMPARE(j.readAll(), toCp1252(prologue_rtf() + "\r\n" + s + s));
    }

    void closedCopy()
    {
        AppliTemporaire a;
        QVERIFY(!copier_journal(a.etat));
        ecrire(a.etat.chemin_bilan + "bilan.rtf", "{\\rtf1 x\r\n");
        const std::optional<QString> copie = copier_journal(a.etat);
        QVERIFY(copie);
        // Whatever case an older copy gave the name.
        QCOMPARE(copie->toCaseFolded(), (dossier_temp() + "VELM_Sortie.rtf").toCaseFolded());
        QFile f(*copie);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\\rtf1 x\r\n}\r\n"));
        QFile j(a.etat.chemin_bilan + "bilan.rtf");
        QVERIFY(j.open(QIODevice::ReadOnly));
        QCOMPARE(j.readAll(), QByteArray("{\\rtf1 x\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTri)
#include "tst_tri.moc"
