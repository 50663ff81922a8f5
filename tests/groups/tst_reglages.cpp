// SPDX-License-Identifier: GPL-3.0-or-later
// The group settings file and the exercise list file, byte for byte, and
// what the readers make of them.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/lines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace velm;

// Every test builds an AppliTemporaire and works in the folders named by its etat, so rows never
// see each other's files.
class TestReglages : public QObject {
    Q_OBJECT
private slots:
    // Each row gives what ecrire_parametres_groupe receives for group 3, the exact bytes expected
    // on disk, an optional file already there and a size limit. The rows show the rules: the name
    // is trimmed ("  CM1 " becomes "CM1"), a blank name becomes "Groupe 04", an unprotected group
    // writes "-" as its password, and the third line is " 1 " only when the group is protected and
    // pupils have passwords.
    void writingSettings_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("protege");
        QTest::addColumn<QString>("mot_passe");
        QTest::addColumn<bool>("eleves");
        QTest::addColumn<QByteArray>("octets");
        // A file already there under a name in lower case, and a limit on
        // file sizes that makes the write fail.
        QTest::addColumn<QByteArray>("avant");
        QTest::addColumn<int>("limite");
        // The expected second line goes through brouiller with key 1 and then Windows-1252, as the
        // stored password does, rather than being spelled out as bytes.
        const QByteArray secret = toCp1252(brouiller(u"Mot €1", 1));
        QTest::newRow("no password") << "  CM1 " << false << "ignored" << true << QByteArray("CM1\r\n-\r\n 0 \r\n")
                                     << QByteArray() << 0;
        QTest::newRow("teacher password") << "CE2" << true << "Mot €1" << false
                                          << "CE2\r\n" + secret + "\r\n 0 \r\n" << QByteArray() << 0;
        QTest::newRow("pupil passwords") << "CE2" << true << "Mot €1" << true << "CE2\r\n" + secret + "\r\n 1 \r\n"
                                         << QByteArray() << 0;
        QTest::newRow("blank name") << "   " << false << "" << false << QByteArray("Groupe 04\r\n-\r\n 0 \r\n")
                                    << QByteArray() << 0;
        // A protected group with an empty password writes an empty second line, not the "-" of an
        // unprotected one.
        QTest::newRow("empty password") << "A" << true << "" << true << QByteArray("A\r\n\r\n 1 \r\n")
                                        << QByteArray() << 0;
        QTest::newRow("existing name in another case")
            << "CM1" << false << "" << false << QByteArray("CM1\r\n-\r\n 0 \r\n") << QByteArray("Old\r\n-\r\n 1 \r\n")
            << 0;
        // The new content "A longer name\r\n-\r\n 0 \r\n" is 23 bytes, over the 16-byte limit, so
        // the write fails. The 13-byte old file must stay exactly as it was.
        QTest::newRow("failed replace keeps the old file")
            << "A longer name" << false << "" << false << QByteArray("Old\r\n-\r\n 1 \r\n")
            << QByteArray("Old\r\n-\r\n 1 \r\n") << 16;
    }

    // Written, then read back as the main window reads it.
    void writingSettings()
    {
        QFETCH(QString, nom);
        QFETCH(bool, protege);
        QFETCH(QString, mot_passe);
        QFETCH(bool, eleves);
        QFETCH(QByteArray, octets);
        QFETCH(QByteArray, avant);
        QFETCH(int, limite);
        AppliTemporaire a;
        // With no file beforehand the writer is expected to create the upper-case name. When a
        // lower-case one exists, that name is kept.
        const QString fichier = a.etat.chemin_groupes + (avant.isEmpty() ? "GROUPE03.PAR" : "groupe03.par");
        if (!avant.isEmpty())
            ecrire(fichier, avant);
        {
            // The limit is set only for a positive value. The braces end its life before the file
            // is read back and listed.
            std::optional<LimiteTaille> l;
            if (limite > 0)
                l.emplace(rlim_t(limite));
            // The write reports success exactly when no limit was set.
            QCOMPARE(ecrire_parametres_groupe(a.etat, 3, {nom, protege, mot_passe, eleves}), limite == 0);
        }
        QCOMPARE(lire(fichier), octets);
        // The "*.PAR" filter matches without regard to case here, since "groupe03.par" must show
        // up. Exactly one entry means the writer replaced the existing file in place instead of
        // adding a second one beside it.
        QCOMPARE(QDir(a.etat.chemin_groupes).entryList({"*.PAR"}, QDir::Files), QStringList{nom_de_fichier(fichier)});
        // After a refused write the old file does not hold this row's settings, so reading it back
        // would prove nothing.
        if (limite > 0)
            return;

        a.etat.num_groupe = 3;
        charger_parametres(a.etat);
        // The reader keeps what the writer trimmed. A blank name reads back as the default for
        // group 3, "Groupe 04".
        QCOMPARE(a.etat.nom_groupe, sans_espaces(nom).isEmpty() ? QStringLiteral("Groupe 04") : sans_espaces(nom).toString());
        // Levels: 0 for no password, 1 for the teacher's only, 2 when pupils have passwords too.
        QCOMPARE(a.etat.niveau_mot_passe, protege ? (eleves ? 2 : 1) : 0);
        QCOMPARE(a.etat.mot_passe_groupe, protege ? mot_passe : QString());
    }

    void readingSettings_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("niveau");
        QTest::addColumn<QString>("mot_passe");
        const QByteArray abc = toCp1252(brouiller(u"abc", 1));
        QTest::newRow("missing") << QByteArray("<none>") << "Groupe 01" << 0 << "";
        // Leading spaces survive reading, even though the writer trims them.
        QTest::newRow("leading spaces kept") << QByteArray("  CM1\r\n-\r\n 0 \r\n") << "  CM1" << 0 << "";
        QTest::newRow("blank name") << QByteArray(" \r\n-\r\n 0 \r\n") << "Groupe 01" << 0 << "";
        QTest::newRow("pupils without spaces") << "G\r\n" + abc + "\r\n1\r\n" << "G" << 2 << "abc";
        QTest::newRow("third line missing") << "G\r\n" + abc + "\r\n" << "G" << 1 << "abc";
        QTest::newRow("garbage third line") << "G\r\n" + abc + "\r\nxyz\r\n" << "G" << 1 << "abc";
        QTest::newRow("huge third line") << "G\r\n" + abc + "\r\n1e300\r\n" << "G" << 1 << "abc";
        QTest::newRow("name only") << QByteArray("G") << "G" << 0 << "";
        QTest::newRow("empty file") << QByteArray() << "Groupe 01" << 0 << "";
    }

    void readingSettings()
    {
        QFETCH(QByteArray, contenu);
        AppliTemporaire a;
        if (contenu != "<none>")
            ecrire(a.etat.chemin_groupes + "groupe00.par", contenu);
        // Level 5 and "old" are set first, so every row shows that charger_parametres overwrites
        // both fields, even for a missing or empty file.
        a.etat.niveau_mot_passe = 5;
        a.etat.mot_passe_groupe = QStringLiteral("old");
        charger_parametres(a.etat);
        QTEST(a.etat.nom_groupe, "nom");
        QTEST(a.etat.niveau_mot_passe, "niveau");
        QTEST(a.etat.mot_passe_groupe, "mot_passe");
    }

    // The first line holds two option digits, sound then journal ("10" gives sound 1, journal 0).
    // Each later line is a 45-column title followed by a file name. An entry is kept only when its
    // name is a plain file in the exercises folder, matched without regard to case, so "A.TRO"
    // finds "a.tro".
    void exerciseListFile_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("son");
        QTest::addColumn<int>("journal");
        QTest::addColumn<QStringList>("entrees");
        // These are built exactly as the list file lays them out: title padded with spaces to 45
        // bytes, then the name.
        const QByteArray a = QByteArray("Les animaux").leftJustified(45) + "A.TRO";
        const QByteArray b = QByteArray("Le temps").leftJustified(45) + "B.TRO";
        QTest::newRow("sound on, journal off") << "10\r\n" + a + "\r\n" + b + "\r\n" << 1 << 0
                                               << QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
        // A single "1" gives sound 1 and journal 1. With "x1" the sound option is 0 and the
        // journal 1.
        QTest::newRow("one character") << QByteArray("1\r\n") << 1 << 1 << QStringList{};
        QTest::newRow("empty options") << "\r\n" + a << 0 << 0 << QStringList{QString::fromLatin1(a)};
        QTest::newRow("not digits") << QByteArray("x1\r\n") << 0 << 1 << QStringList{};
        QTest::newRow("missing exercise dropped")
            << "11\r\n" + QByteArray("Parti").leftJustified(45) + "GONE.TRO\r\n" + b << 1 << 1
            << QStringList{QString::fromLatin1(b)};
        QTest::newRow("folder dropped") << "11\r\n" + QByteArray("Dossier").leftJustified(45) + "SUB\r\n" + b << 1
                                        << 1 << QStringList{QString::fromLatin1(b)};
        // Names that are not bare never open anything outside the folder.
        QTest::newRow("names not bare")
            << "11\r\n" + QByteArray("x").leftJustified(45) + "../ressourc/VELM.TXT\r\n"
                   + QByteArray("x").leftJustified(45) + "sub/A.TRO\r\n" + QByteArray("x").leftJustified(45)
                   + "C:A.TRO\r\n" + QByteArray("x").leftJustified(45) + "..\r\nshort\r\n"
            << 1 << 1 << QStringList{};
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << QStringList{};
        // Edited on another system: a lone LF ends a line too.
        QTest::newRow("LF line ends") << "10\n" + a + "\n" + b + "\n" << 1 << 0
                                      << QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
        QTest::newRow("mixed line ends") << "01\r\n" + a + "\n" + b << 0 << 1
                                         << QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
    }

    void exerciseListFile()
    {
        QFETCH(QByteArray, contenu);
        AppliTemporaire a;
        // The folder holds "a.tro" in lower case and a subfolder with its own A.TRO. A path such
        // as "sub/A.TRO" would therefore find a real file if it were not refused.
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(dossier + "sub"));
        ecrire(dossier + "a.tro", "Les animaux\r\n");
        ecrire(dossier + "B.TRO", "Le temps\r\n");
        ecrire(dossier + "sub/A.TRO", "x\r\n");
        ecrire(a.etat.chemin_bilan + "EXO_02.LST", contenu);
        // Group 2's list file is EXO_02.LST in chemin_bilan, written just above.
        const std::optional<ListeExercices> l = lire_liste_exercices(a.etat, fichier_liste_exercices(a.etat, 2));
        QVERIFY(l);
        QTEST(l->options.son, "son");
        QTEST(l->options.journal, "journal");
        QTEST(l->entrees, "entrees");
        // Group 3 has no list file, so reading it gives no list at all rather than an empty one.
        QVERIFY(!lire_liste_exercices(a.etat, fichier_liste_exercices(a.etat, 3)));
    }

    // A title is read from a bounded prefix: a 4 GB file without a line end
    // (sparse) lists like any other, at the cost of a short one.
    void hugeExerciseFile()
    {
        AppliTemporaire a;
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(dossier));
        QFile f(dossier + "GEANT.TRO");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The 'T's fill three times the title bound. The resize then takes the file to 4 GiB (4 <<
        // 30 = 4294967296 bytes) without writing the rest.
        QVERIFY(f.write(QByteArray(3 * kFirstLineLimit, 'T')) == 3 * kFirstLineLimit);
        QVERIFY(f.resize(qint64(4) << 30));
        f.close();
        ecrire(dossier + "A.TRO", "Court\r\n");
        const std::optional<QByteArray> titre = readFirstLine(dossier + "GEANT.TRO");
        QVERIFY(titre);
        // The first line is cut at exactly kFirstLineLimit bytes. The entry then keeps only the 45
        // title columns.
        QCOMPARE(titre->size(), kFirstLineLimit);
        QStringList entrees = lignes(lister_entrees(a.etat));
        trier_entrees(entrees);
        // Sorted by the whole line, "Court" comes before the run of 'T's.
        QCOMPARE(entrees, (QStringList{entree_exercice(u"Court", u"A.TRO"),
                                       entree_exercice(QString(45, u'T'), u"GEANT.TRO")}));
    }

    void writingExerciseList()
    {
        AppliTemporaire a;
        // nom_de_l_entree gives the name upper-cased ("ETE.TRO") and an empty string for a line
        // too short to hold a name.
        const QStringList entrees = {entree_exercice(u"Été \"chaud\"", u"ete.tro"), entree_exercice(u"B", u"b.tro")};
        QCOMPARE(nom_de_l_entree(entrees[0]), QStringLiteral("ETE.TRO"));
        QCOMPARE(nom_de_l_entree(u"short"), QString());
        // With options {0, 1} the first line is "01". The title goes to Windows-1252 with its
        // double quotes dropped, and the name is upper-cased.
        QVERIFY(ecrire_liste_exercices(a.etat, 7, {0, 1}, entrees));
        QFile f(a.etat.chemin_bilan + "EXO_07.LST");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "01\r\n" + QByteArray("\xc9t\xe9 chaud").leftJustified(45) + "ETE.TRO\r\n"
                                  + QByteArray("B").leftJustified(45) + "B.TRO\r\n");
        f.close();
        // A second write replaces the file: with no entries, only the options line "11" remains.
        QVERIFY(ecrire_liste_exercices(a.etat, 7, {1, 1}, {}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("11\r\n"));
    }

    // The folder's entries, and the source list without the chosen ones.
    void listingTheFolder()
    {
        AppliTemporaire a;
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(dossier));
        // 0xEA is ê in Windows-1252, so both files carry the title "Même titre".
        ecrire(dossier + "zz.tro", "M\xeame titre\r\ntexte");
        ecrire(dossier + "AA.TRO", "M\xeame titre\r\n");
        ecrire(dossier + "long.Tro", QByteArray(60, 'L') + "\r\n");
        ecrire(dossier + "vide.tro", "");
        ecrire(dossier + "notes.txt", "Pas un exercice\r\n");
        QVERIFY(QDir().mkpath(dossier + "dossier.tro"));
        // Neither what a link to a folder nor a pipe is: no title to read.
        QVERIFY(QFile::link(dossier + "dossier.tro", dossier + "lien.tro"));
        QVERIFY(::mkfifo(QFile::encodeName(dossier + "tube.tro").constData(), 0600) == 0);
        QList<Entree> reelles = lister_entrees(a.etat);
        trier_entrees(reelles);
        // The order follows the whole line. The empty title of vide.tro comes first, then the 60
        // 'L's cut to 45, then the two equal titles ordered by their names.
        const QStringList attendues = {cadrer_gauche(u"", 45) + "VIDE.TRO", QString(45, u'L') + "LONG.TRO",
                                       cadrer_gauche(u"Même titre", 45) + "AA.TRO",
                                       cadrer_gauche(u"Même titre", 45) + "ZZ.TRO"};
        QCOMPARE(lignes(reelles), attendues);
        // Each entry keeps the name the folder holds, case and all.
        QCOMPARE(reelles[1].fichier, QStringLiteral("long.Tro"));
        QCOMPARE(fichier_de_l_entree(a.etat, reelles[3]), std::optional(dossier + "zz.tro"));
        // The chosen entry is given in lower case. remplir_source still drops it from the four
        // listed files, leaving 3, so it matches without regard to case.
        QStringList retenus = {attendues[2].toLower()};
        QCOMPARE(remplir_source(a.etat, retenus).size(), 3);
        QVERIFY(!lignes(remplir_source(a.etat, retenus)).contains(attendues[2]));
    }

    // The titles read on a thread. A reading asked for while one runs is
    // refused, so one reading at a time hands its titles over, kept once; the
    // next one takes what changed, and only new files are read when titles
    // are known. scripts/test runs this under ThreadSanitizer.
    void readingTitles()
    {
        // There are 300 files, E000.TRO to E299.TRO, each titled "Titre n".
        AppliTemporaire a;
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(dossier));
        TitresLus attendus;
        for (int i = 0; i < 300; ++i) {
            const QString nom = QStringLiteral("E%1.TRO").arg(i, 3, 10, QLatin1Char('0'));
            const QByteArray titre = "Titre " + QByteArray::number(i);
            ecrire(dossier + nom, titre + "\r\ntexte\r\n");
            attendus.noms << nom;
            attendus.titres << titre;
        }
        LectureTitres lecture;
        QSignalSpy lues(&lecture, &LectureTitres::lues);
        const ListageExercices listage = listage_exercices(a.etat);
        QVERIFY(lecture.lancer(listage));
        QVERIFY(lecture.en_cours());
        // Both calls are refused while the first reading runs, so only one lues signal arrives.
        QVERIFY(!lecture.lancer(listage));
        QVERIFY(!lecture.lancer(listage));
        QVERIFY(lues.wait(30000));
        QCOMPARE(lues.count(), 1);
        QVERIFY(!lecture.en_cours());
        QCOMPARE(lecture.titres(), attendus);

        // E007.TRO is rewritten after the first reading. The second reading must pick up its new
        // title.
        ecrire(dossier + "E007.TRO", "Nouveau\r\n");
        attendus.titres[7] = QByteArray("Nouveau");
        QVERIFY(lecture.lancer(listage));
        // Here the test waits and then collects the titles itself through attendre and recevoir,
        // instead of waiting on the signal. The signal still counts once more.
        lecture.attendre(std::chrono::seconds(30));
        lecture.recevoir();
        QCOMPARE(lues.count(), 2);
        QCOMPARE(lecture.titres(), attendus);

        // Known titles stay; only a file new since is read.
        ecrire(dossier + "E008.TRO", "Change\r\n");
        ecrire(dossier + "Z.TRO", "Dernier\r\n");
        bool de_memoire = false;
        // Given known titles, lire_titres flags that it worked from memory. The rewritten E008.TRO
        // keeps "Titre 8", and only the new Z.TRO is read.
        const TitresLus lus = lire_titres(listage, attendus, &de_memoire);
        QVERIFY(de_memoire);
        attendus.noms << QStringLiteral("Z.TRO");
        attendus.titres << QByteArray("Dernier");
        QCOMPARE(lus, attendus);
    }

    // Behind the list window a known title is read again only when its
    // file's time or size moved, or when it was written too lately for its
    // time to tell (a second write within the same tick would look alike).
    void titlesReadAgainWhenTheirFileChanged()
    {
        AppliTemporaire a;
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(dossier));
        // "Before" is one hour back, far enough that the file times can tell a change apart.
        const QDateTime avant = QDateTime::currentDateTime().addSecs(-3600);
        // poser writes the title and then sets the file's modification time, unless quand is
        // invalid. In that case the time stays at the moment of writing.
        const auto poser = [&](const char *nom, const QByteArray &titre, const QDateTime &quand) {
            ecrire(dossier + nom, titre + "\r\n");
            QFile f(dossier + nom);
            QVERIFY(!quand.isValid()
                    || (f.open(QIODevice::ReadWrite) && f.setFileTime(quand, QFileDevice::FileModificationTime)));
        };
        poser("A.TRO", "Ancien A", avant);
        poser("B.TRO", "Ancien B", avant);
        poser("C.TRO", "Ancien C", avant);
        poser("D.TRO", "Ancien D", {});
        const ListageExercices listage = listage_exercices(a.etat);
        LectureTitres lecture;
        QVERIFY(lecture.lancer(listage));
        lecture.attendre(std::chrono::seconds(30));
        lecture.recevoir();
        QCOMPARE(lecture.titres().titres,
                 (QList<std::optional<QByteArray>>{"Ancien A", "Ancien B", "Ancien C", "Ancien D"}));
        // A's stamp is known and equals fileStamp of its file. D was just written, so its stamp
        // stays unknown.
        QVERIFY(lecture.titres().empreintes[0].known());
        QCOMPARE(lecture.titres().empreintes[0], fileStamp(dossier + "A.TRO"));
        QVERIFY(!lecture.titres().empreintes[3].known());

        // "Modif. A" and "Ancien A" are both 8 bytes, so only the time tells them apart.
        poser("A.TRO", "Modif. A", avant.addSecs(60)); // same size, another time
        poser("B.TRO", "Modif. B", avant);              // same size and time: taken as unchanged
        poser("C.TRO", "Modif. C", {});                 // written now
        poser("D.TRO", "Modif. D", {});                 // was written lately when read
        QVERIFY(lecture.lancer(listage));
        lecture.attendre(std::chrono::seconds(30));
        lecture.recevoir();
        QCOMPARE(lecture.titres().titres,
                 (QList<std::optional<QByteArray>>{"Modif. A", "Ancien B", "Modif. C", "Modif. D"}));
        // At the sign-in itself every known title is taken as it is.
        poser("A.TRO", "Autre A", {});
        // lire_titres without the memory flag keeps every known title, even A's, which was just
        // rewritten.
        QCOMPARE(lire_titres(listage, lecture.titres()).titres, lecture.titres().titres);
    }

    // Moves between the two sorted lists: every selected row once, in
    // sorted place after its equals (without regard to case).
    void movingEntries_data()
    {
        // deplacer_entrees takes the listed rows out of de and inserts each into vers in order
        // without regard to case. An entry equal to an existing one goes after it, as "Chat" after
        // "CHAT".
        QTest::addColumn<QStringList>("de");
        QTest::addColumn<QList<qsizetype>>("rangs");
        QTest::addColumn<QStringList>("vers");
        QTest::addColumn<QStringList>("reste");
        QTest::addColumn<QStringList>("apres");
        const QStringList cinq = {"a", "b", "c", "d", "e"};
        QTest::newRow("non-adjacent into empty") << cinq << QList<qsizetype>{0, 2, 4} << QStringList()
                                                 << QStringList{"b", "d"} << QStringList{"a", "c", "e"};
        QTest::newRow("between existing") << cinq << QList<qsizetype>{1, 3} << QStringList{"a", "c", "z"}
                                          << QStringList{"a", "c", "e"} << QStringList{"a", "b", "c", "d", "z"};
        QTest::newRow("all") << QStringList{"x", "y"} << QList<qsizetype>{0, 1} << QStringList{"a"}
                             << QStringList() << QStringList{"a", "x", "y"};
        QTest::newRow("none") << cinq << QList<qsizetype>{} << QStringList{"q"} << cinq << QStringList{"q"};
        QTest::newRow("equal without case goes after") << QStringList{"Chat"} << QList<qsizetype>{0}
                                                       << QStringList{"CHAT", "chien"} << QStringList()
                                                       << QStringList{"CHAT", "Chat", "chien"};
        QTest::newRow("case-insensitive order") << QStringList{"b", "D"} << QList<qsizetype>{0, 1}
                                                << QStringList{"A", "c"} << QStringList()
                                                << QStringList{"A", "b", "c", "D"};
    }
    void movingEntries()
    {
        QFETCH(QStringList, de);
        QFETCH(QList<qsizetype>, rangs);
        QFETCH(QStringList, vers);
        deplacer_entrees(de, rangs, vers);
        QTEST(de, "reste");
        QTEST(vers, "apres");
    }
};

QTEST_GUILESS_MAIN(TestReglages)
#include "tst_reglages.moc"
