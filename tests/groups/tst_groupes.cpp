// SPDX-License-Identifier: GPL-3.0-or-later
// The roster file and the group list, on real files in a temporary folder.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "groups/reglages.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"

#include <QTest>

using namespace velm;

// Each slot builds its own files in a fresh QTemporaryDir or AppliTemporaire, so no test depends
// on what another left on disk.
class TestGroupes : public QObject {
    Q_OBJECT
private slots:
    // Each row gives raw file bytes and the named slots expected back. A record is 18 bytes and
    // slot k starts at k * 18, so slot 7 starts at 126 and slot 43 at 774.
    void readingRosters_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("noms");     // slot:name:password for each named slot
        QByteArray complet(kTailleListe, ' ');
        // The spaces around the name are trimmed on reading, and byte 0xE9 comes back as é, so the
        // expected entry is "0:Zoé:ab".
        complet.replace(0, 18, enregistrement("  Zo\xe9 ", "ab"));
        complet.replace(7 * 18, 18, enregistrement("Jean-Baptiste D", "xyz"));
        complet.replace(43 * 18, 18, enregistrement("Dernier", ""));
        // A slot with a password but no name is not listed, and the loop below also requires that
        // its password reads back empty.
        complet.replace(5 * 18, 18, enregistrement("", "pwd")); // no name: an empty slot
        QTest::newRow("full file") << complet
                                   << QStringList{"0:Zoé:ab", "7:Jean-Baptiste D:xyz", "43:Dernier:"};
        QTest::newRow("new file") << QByteArray(kTailleListe, ' ') << QStringList{};
        // One whole record followed by three loose bytes: the partial second record still gives
        // slot 1 the name Tom with an empty password.
        QTest::newRow("short file")
            << enregistrement("Anna", "a") + "Tom" << QStringList{"0:Anna:a", "1:Tom:"};
        // An empty file still reads as a success, with every slot blank.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // Bytes past the end of the list are ignored.
        QTest::newRow("longer file") << complet + "garbage" << QStringList{"0:Zoé:ab", "7:Jean-Baptiste D:xyz", "43:Dernier:"};
    }

    void readingRosters()
    {
        QFETCH(QByteArray, contenu);
        QTemporaryDir d;
        // The file is written as GROUPE00.DAT and opened as groupe00.dat, so the reader has to
        // find the file whatever the case of its name.
        ecrire(d.filePath("GROUPE00.DAT"), contenu);
        const std::optional<Fiches> f = lire_liste_eleves(d.filePath("groupe00.dat"));
        QVERIFY(f);
        QStringList noms;
        // Every slot is checked, not only the named ones.
        for (int k = 0; k < kCases; ++k) {
            if (!(*f)[k].nom.isEmpty())
                noms << QStringLiteral("%1:%2:%3").arg(k).arg((*f)[k].nom, (*f)[k].mot_passe);
            else
                QVERIFY((*f)[k].mot_passe.isEmpty());
        }
        QTEST(noms, "noms");
        // A missing file gives an empty optional, unlike the empty file above, which reads as a
        // blank list.
        QVERIFY(!lire_liste_eleves(d.filePath("none.dat")));
    }

    // Records are written in place; a short file is first made whole.
    void writingRecords()
    {
        QTemporaryDir d;
        const QString chemin = d.filePath("GROUPE01.DAT");
        // A new list is the full size, filled with spaces.
        QVERIFY(creer_liste_eleves(chemin));
        QCOMPARE(lire(chemin), QByteArray(kTailleListe, ' '));

        // A 14-letter name with no password is padded with spaces to fill the whole 18-byte
        // record.
        QVERIFY(ecrire_fiche(chemin, 7, u"Quatorze lettr", u""));
        // The name is cut to 15 characters ("Un nom bien tro") and the password to 3 ("abc"),
        // which together fill the 18 bytes.
        QVERIFY(ecrire_fiche(chemin, 43, u"Un nom bien trop long", u"abcd"));
        // Text is written as single bytes: é becomes 0xE9 and € becomes 0x80.
        QVERIFY(ecrire_fiche(chemin, 0, u"Zoé", u"€1"));
        QByteArray attendu(kTailleListe, ' ');
        attendu.replace(7 * 18, 18, "Quatorze lettr    ");
        attendu.replace(43 * 18, 18, "Un nom bien troabc");
        attendu.replace(0, 18, enregistrement("Zo\xe9", "\x80" "1"));
        QCOMPARE(lire(chemin), attendu);
        // Slot 44 lies past the last slot and is refused.
        QVERIFY(!ecrire_fiche(chemin, 44, u"x", u""));

        const QString court = d.filePath("GROUPE02.DAT");
        // The file holds only slot 0. Writing slot 2 first pads the file to full size, puts Tom at
        // offset 2 * 18 = 36 and leaves slot 1 blank.
        ecrire(court, enregistrement("Anna", "a"));
        QVERIFY(ecrire_fiche(court, 2, u"Tom", u""));
        QByteArray long_(kTailleListe, ' ');
        long_.replace(0, 18, enregistrement("Anna", "a"));
        long_.replace(36, 18, enregistrement("Tom", ""));
        QCOMPARE(lire(court), long_);
    }

    void groupList()
    {
        AppliTemporaire a;
        // Only names of the form GROUPEnn.DAT with exactly two digits count, in any case.
        // One-digit, letter, three-digit and .PAR names are all skipped.
        for (const char *nom : {"GROUPE03.DAT", "groupe00.dat", "GROUPE01.DAT", "GROUPE7.DAT", "GROUPEAB.DAT",
                                "GROUPE100.DAT", "GROUPE05.PAR"})
            ecrire(a.etat.chemin_groupes + QLatin1StringView(nom), "");
        // The groups come back sorted by number, each keeping its file name as found on disk.
        const QList<Groupe> g = lister_groupes(a.etat);
        QStringList vus;
        for (const Groupe &x : g)
            vus << QStringLiteral("%1=%2").arg(x.fichier).arg(x.numero);
        QCOMPARE(vus, (QStringList{"groupe00.dat=0", "GROUPE01.DAT=1", "GROUPE03.DAT=3"}));
        // 0, 1 and 3 are taken, so the lowest free number is 2.
        QCOMPARE(premier_numero_libre(g), 2);

        // Names: line 1 of the settings when not blank, else caption 110 and
        // the number + 1 without leading zeros.
        ecrire(a.etat.chemin_groupes + "GROUPE01.PAR", "  CM2 B\r\n-\r\n 0 \r\n");
        // A blank first line falls back to the default name: group 3 becomes "Groupe 4". Group 0
        // has no settings file and becomes "Groupe 1".
        ecrire(a.etat.chemin_groupes + "GROUPE03.PAR", "   \r\n-\r\n 0 \r\n");
        QCOMPARE(lire_liste_groupes(a.etat).noms(a.etat), (QStringList{"Groupe 1", "  CM2 B", "Groupe 4"}));
    }

    // The result is the lowest number from 0 to 99 that no group uses, or -1 when all hundred are
    // taken.
    void firstFreeNumber_data()
    {
        QTest::addColumn<QList<int>>("numeros");
        QTest::addColumn<int>("libre");
        QList<int> tous;
        for (int i = 0; i < 100; ++i)
            tous << i;
        QTest::newRow("none") << QList<int>{} << 0;
        QTest::newRow("gap") << QList<int>{0, 1, 3} << 2;
        QTest::newRow("gap at start") << QList<int>{1, 2} << 0;
        QTest::newRow("no gap") << QList<int>{0, 1, 2} << 3;
        QTest::newRow("all hundred") << tous << -1;
        // Group 99 does not end the search: the gap at 1 comes first.
        QTest::newRow("up to 99 with a gap") << QList<int>{0, 99} << 1;
    }

    void firstFreeNumber()
    {
        QFETCH(QList<int>, numeros);
        QList<Groupe> g;
        // Only the number matters here, so the file name is left empty.
        for (int n : numeros)
            g.append({QString(), n});
        QTEST(premier_numero_libre(g), "libre");
    }

    void creatingGroups()
    {
        AppliTemporaire a;
        // Group 0 is created with five sample names in slots 0 to 4. Any other group gets a blank
        // list.
        QVERIFY(creer_groupe(a.etat, 0));
        QByteArray exemple(kTailleListe, ' ');
        const QByteArray noms[] = {"L\xe9""a", "Hugo", "Chlo\xe9", "Lucas", "Manon"};
        for (int i = 0; i < 5; ++i)
            exemple.replace(i * 18, 18, enregistrement(noms[i], ""));
        QCOMPARE(lire(a.etat.chemin_groupes + "GROUPE00.DAT"), exemple);
        QVERIFY(creer_groupe(a.etat, 2));
        QCOMPARE(lire(a.etat.chemin_groupes + "GROUPE02.DAT"), QByteArray(kTailleListe, ' '));

        // Group 00 that cannot be written leaves no blank class behind.
        QVERIFY(QFile::remove(a.etat.chemin_groupes + "GROUPE00.DAT"));
        const QString groupes = a.etat.chemin_groupes;
        // The folder below does not exist, so creating group 0 has to fail.
        a.etat.chemin_groupes = groupes + "absent/";
        QVERIFY(!creer_groupe(a.etat, 0));
        QVERIFY(!QFile::exists(a.etat.chemin_groupes + "GROUPE00.DAT"));
        a.etat.chemin_groupes = groupes;
        // After the path is restored, only group 2 is listed: the failed creation left no group 0
        // behind.
        QVERIFY(lister_groupes(a.etat).size() == 1);
    }
};

QTEST_GUILESS_MAIN(TestGroupes)
#include "tst_groupes.moc"
