// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/c_fic.h"
#include "foundation/demarrage.h"
#include "foundation/global.h"
#include "foundation/mot_passe_maitre.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"
#include "platform/sharing.h"

#include <QDirIterator>
#include "commun/appli.h"
#include "commun/fichiers.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velm;

namespace {

// Writes contenu to cat.txt in dir, then loads that file into a fresh Catalogue.
Catalogue catalogueDe(const QTemporaryDir &dir, const QByteArray &contenu)
{
    const QString chemin = dir.filePath(QStringLiteral("cat.txt"));
    ecrire(chemin, contenu);
    Catalogue c;
    c.charger_libelles(chemin);
    return c;
}

// Records the entries the search looks at, to check its probe sequence.
QList<qsizetype> sondes(const QStringList &liste, QStringView cle, int longueur, int *trouve)
{
    // The chercher_cle form that takes a size and an accessor is used, so each index the search
    // reads is logged in order.
    QList<qsizetype> vues;
    *trouve = chercher_cle(
        liste.size(), [&](qsizetype i) { vues.append(i); return QStringView(liste[i]); }, cle, longueur);
    return vues;
}

} // namespace

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void catalogueLines()
    {
        QTemporaryDir dir;
        // Ten lines give five entries. The text starts at the fourth character, with its leading
        // spaces dropped and a slash turned into CR LF.
        const Catalogue c = catalogueDe(dir, "001 Bonjour\r\n; comment\r\n\r\n800 un/deux\r\n"
                                             "  7 sept\r\n5 mot\r\n000 zero\r\n-12 neg\r\nabc\r\n12");
        QCOMPARE(c.libelle(1), QStringLiteral("Bonjour"));
        // "un/deux" becomes two lines joined by CR LF.
        QCOMPARE(c.libelle(800), QStringLiteral("un\r\ndeux"));
        // "  7 sept" from the fourth character is " sept", and dropping the leading space gives
        // "sept".
        QCOMPARE(c.libelle(7), QStringLiteral("sept"));
        // "5 mot" from the fourth character is "ot".
        QCOMPARE(c.libelle(5), QStringLiteral("ot")); // the number takes three characters
        QCOMPARE(c.libelle(12), QString());           // "12" alone has no text: empty but defined
        QCOMPARE(c.entrees().size(), 5);
        // 0, a negative number, numbers above 999 and unused numbers all give an empty string.
        for (int n : {0, -1, 1000, 999, 2})
            QCOMPARE(c.libelle(n), QString());
    }

    void catalogueKeepsTrailingSpacesAndBytes()
    {
        QTemporaryDir dir;
        // Leading spaces after the number are dropped, trailing ones kept, and bytes are read
        // through the Windows-1252 code page, as the expected € and œ show.
        const Catalogue c = catalogueDe(dir, "007    \xe9l\xe8ve  \r\n012 \x80 \x9c\r\n");
        QCOMPARE(c.libelle(7), QStringLiteral("élève  "));
        QCOMPARE(c.libelle(12), QStringLiteral("€ œ"));
    }

    void catalogueMissingFileAddsNothing()
    {
        Catalogue c;
        // A missing file adds no entry and raises no error; captions simply read as empty.
        c.charger_libelles(QStringLiteral("/nonexistent/VELM.TXT"));
        QVERIFY(c.entrees().isEmpty());
        QCOMPARE(c.libelle(800), QString());
    }

    void catalogueDuplicatesFollowProbeSequence()
    {
        // Both files define 10; entries sort by text, and the search meets
        // the first probe that matches.
        QTemporaryDir dir;
        ecrire(dir.filePath("VELM.TXT"), "010 Bravo\r\n020 x\r\n030 y\r\n");
        ecrire(dir.filePath("MIV.TXT"), "010 Alpha\r\n");
        Catalogue c;
        c.charger_libelles(dir.filePath("VELM.TXT"));
        c.charger_libelles(dir.filePath("MIV.TXT"));
        // The entries are kept sorted as whole lines, so "010 Alpha" sorts before "010 Bravo"
        // whichever file was loaded first.
        QCOMPARE(c.entrees(), (QStringList{"010 Alpha", "010 Bravo", "020 x", "030 y"}));
        // Four entries: the first probe is entry 1, which matches.
        QCOMPARE(c.libelle(10), QStringLiteral("Bravo"));
    }

    void probeSequence_data()
    {
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<int>("trouve");
        QTest::addColumn<QList<qsizetype>>("vues");
        using V = QList<qsizetype>;
        const QStringList un{"005 a"};
        const QStringList deux{"005 a", "009 b"};
        const QStringList dups{"003 x", "003 y", "003 z", "004 w", "005 v"};
        // Across these rows, the first probe is entry 0, 0, 2 for one, two and five entries, and
        // entry 1 for the four entries of the test above.
        QTest::newRow("one entry found") << un << "005" << 3 << 0 << V{0};
        QTest::newRow("one entry missing") << un << "006" << 3 << -1 << V{0};
        QTest::newRow("two entries first probe") << deux << "009" << 3 << 1 << V{0, 1};
        // "001" sorts below "005" and there is nothing below entry 0, so the search ends after one
        // probe.
        QTest::newRow("two entries below") << deux << "001" << 3 << -1 << V{0};
        // The first probe, entry 2 ("003 z"), already matches on three characters, so it is
        // returned, not the first "003".
        QTest::newRow("duplicates: first probe wins") << dups << "003" << 3 << 2 << V{2};
        QTest::newRow("case insensitive") << QStringList{"abc", "DEF"} << "def" << 0 << 1 << V{0, 1};
        // A length of -1 is treated as 99, so "ab" is compared with all of "abc" and misses.
        QTest::newRow("length -1 is 99") << QStringList{"abc"} << "ab" << -1 << -1 << V{0};
        // An empty list reads no entry and gives -1.
        QTest::newRow("empty list") << QStringList{} << "x" << 3 << -1 << V{};
    }
    void probeSequence()
    {
        QFETCH(QStringList, liste);
        QFETCH(QString, cle);
        QFETCH(int, longueur);
        QFETCH(int, trouve);
        QFETCH(QList<qsizetype>, vues);
        // Starts at -2, a value the search never gives, so a call that left trouve unset would
        // show.
        int resultat = -2;
        QCOMPARE(sondes(liste, cle, longueur, &resultat), vues);
        QCOMPARE(resultat, trouve);
        // The overload that takes the list itself must agree with the accessor form.
        QCOMPARE(chercher_cle(liste, cle, longueur), trouve);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("cherche");
        QTest::addColumn<QString>("remplace");
        QTest::addColumn<QString>("resultat");
        QTest::newRow("slashes") << "a/b/c" << "/" << "\r\n" << "a\r\nb\r\nc";
        QTest::newRow("none") << "abc" << "x" << "y" << "abc";
        QTest::newRow("case sensitive") << "aA" << "a" << "b" << "bA";
        // A restart from the beginning finds the occurrence that a removal forms.
        QTest::newRow("formed by removal") << "aabb" << "ab" << "" << "";
        // An empty search string leaves the text unchanged.
        QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
    }
    void replaceAll()
    {
        QFETCH(QString, texte);
        QFETCH(QString, cherche);
        QFETCH(QString, remplace);
        QFETCH(QString, resultat);
        QCOMPARE(remplacer_tout(texte, cherche, remplace), resultat);
    }

    void textHelpers()
    {
        QCOMPARE(cadrer_gauche(u"livre", 8), QStringLiteral("livre   "));
        // cadrer_gauche pads with spaces on the right or cuts on the right to the width.
        QCOMPARE(cadrer_gauche(u"livre", 3), QStringLiteral("liv"));
        QCOMPARE(cadrer_gauche(u"x", 0), QString());
        QCOMPARE(cadrer_droite(u"42", 4), QStringLiteral("  42"));
        // cadrer_droite pads on the left or keeps the rightmost characters: "12345" at width 4
        // gives "2345"; a width of 0 or less gives an empty string.
        QCOMPARE(cadrer_droite(u"12345", 4), QStringLiteral("2345"));
        QCOMPARE(cadrer_droite(u"x", -3), QString());
        // Removal is case-sensitive: only the lower-case 'c' goes.
        QCOMPARE(oter_caractere(u"a-b-C-c", u'c'), QStringLiteral("a-b-C-"));
        // proteger_rtf turns braces into parentheses and a backslash into a vertical bar.
        QCOMPARE(proteger_rtf(QStringLiteral("{a}\\b")), QStringLiteral("(a)|b"));
    }

    void scramblingKeepsEveryPasswordCharacterSafe()
    {
        for (int code = 0x20; code <= 0xFF; ++code) {
            if (code == 0x7F)
                continue;
            // Each Windows-1252 byte from 0x20 to 0xFF except 0x7F is turned into its character,
            // then scrambled. Its stored byte must lie between 1 and 255 and be neither CR nor LF,
            // and unscrambling with mode 0 must give it back.
            const QString c = QString(QChar(cp1252ToUnicode(uchar(code))));
            const QString brouille = brouiller(c, 1);
            const int stocke = unicodeToCp1252(brouille[0].unicode());
            QVERIFY2(stocke > 0 && stocke < 256 && stocke != '\r' && stocke != '\n',
                     qPrintable(QString::number(code)));
            QCOMPARE(brouiller(brouille, 0), c);
        }
        // Scrambling keeps the length: eight characters in, eight out.
        QCOMPARE(brouiller(u"Secret €", 1).size(), 8);
        QVERIFY(brouiller(u"Secret", 1) != QStringLiteral("Secret"));
        QCOMPARE(brouiller(brouiller(u"Mot de passe àé€", 1), 0), QStringLiteral("Mot de passe àé€"));
    }

    void passwordsCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("memes");
        // Comparison ignores letter case, accented letters included.
        QTest::newRow("case") << "Lune" << "lUNE" << true;
        QTest::newRow("accents any case") << "été" << "ÉTÉ" << true;
        // Case folding here does not turn ß into SS, so the two spellings differ.
        QTest::newRow("sharp s is not SS") << "straße" << "STRASSE" << false;
        QTest::newRow("accent differs") << "ete" << "été" << false;
        QTest::newRow("both empty") << "" << "" << true;
        QTest::newRow("prefix") << "Lun" << "Lune" << false;
    }
    void passwordsCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(memes_mots_de_passe(a, b), "memes");
        // Each row is checked both ways round, so the comparison must not depend on argument
        // order.
        QTEST(memes_mots_de_passe(b, a), "memes");
    }

    void fileProbes()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("E.TXT");
        ecrire(f, "x");
        QVERIFY(fichier_existe(f));
        // File lookup ignores letter case: "e.txt" finds "E.TXT".
        QVERIFY(fichier_existe(dir.filePath("e.txt")));
        // A folder is not a file, and an empty path names no file.
        QVERIFY(!fichier_existe(dir.path()));
        QVERIFY(!fichier_existe(dir.filePath("missing")));
        QVERIFY(!fichier_existe(QString()));

        // etat_fichier gives 2 for a missing file, 0 for one that can be written and -1 once it is
        // read-only.
        QCOMPARE(etat_fichier(dir.filePath("missing")), 2);
        QCOMPARE(etat_fichier(f), 0);
        QVERIFY(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadUser));
        QCOMPARE(etat_fichier(f), -1);
        // A read-only file is kept by every write, whoever runs the program.
        QVERIFY(!remplacer_fichier(f, "y"));
        QVERIFY(!modifier_fichier(f, [](const std::optional<QByteArray> &) { return QByteArray("z"); }));
        QCOMPARE(lire(f), QByteArray("x"));

        QVERIFY(dossier_accessible(dir.path()));
        QVERIFY(dossier_accessible(dir.path() + u'/'));
        // Testing the folder leaves no file of its own behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"E.TXT"});
        QVERIFY(!dossier_accessible(dir.filePath("missing")));
        // Testing a missing folder does not create it.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
        ecrire(dir.filePath("~essai.tmp"), "keep me");
        QVERIFY(dossier_accessible(dir.path()));
        QCOMPARE(QFile(dir.filePath("~essai.tmp")).size(), 7); // a user's file is never touched
    }

    void pathHelpers_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("nom");
        // Both separators are handled; the parent keeps its trailing separator, and a path ending
        // in a separator has an empty file name.
        QTest::newRow("drive folder") << R"(D:\a\b\)" << R"(D:\a\)" << "";
        QTest::newRow("drive no slash") << R"(D:\a\b)" << R"(D:\a\)" << "b";
        QTest::newRow("drive root") << R"(D:\)" << "D:" << "";
        QTest::newRow("file") << R"(C:\x\E.TXT)" << R"(C:\x\)" << "E.TXT";
        QTest::newRow("drive relative") << "A:E.TXT" << "A:E" << "E.TXT"; // stops at three characters
        QTest::newRow("bare") << "E.TXT" << "E" << "E.TXT";
        QTest::newRow("unix") << "/srv/velm/" << "/srv/" << "";
        QTest::newRow("unix file") << "/srv/velm/E.TXT" << "/srv/velm/" << "E.TXT";
        QTest::newRow("unix root") << "/" << "" << "";
    }
    void pathHelpers()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, parent);
        QFETCH(QString, nom);
        QCOMPARE(dossier_parent(chemin), parent);
        QCOMPARE(nom_de_fichier(chemin), nom);
    }

    void startUpMakesFolders()
    {
        QTemporaryDir racine;
        const QString appli = racine.filePath("velm");
        QVERIFY(QDir().mkpath(appli + "/ressourc"));
        ecrire(appli + "/ressourc/VELM.TXT", "800 VELM\r\n");
        ecrire(appli + "/ressourc/velm.ini", "[velm]\r\nmaster_password = Cle\r\n");
        EtatPartage etat;
        // The application path is passed with a trailing slash, and chemin_appli keeps exactly
        // one.
        QCOMPARE(preparer_demarrage(etat, appli + u'/'), EchecDemarrage::Aucun);
        QCOMPARE(etat.chemin_appli, appli + u'/');
        QCOMPARE(etat.chemin_ressources, appli + "/ressourc/");
        // The groups folder is made beside the application folder, in its parent; the results
        // folder goes inside it.
        QCOMPARE(etat.chemin_groupes, racine.path() + "/_groupes/");
        QCOMPARE(etat.chemin_bilan, appli + "/_bilan/");
        QVERIFY(QFileInfo(etat.chemin_groupes).isDir());
        QVERIFY(QFileInfo(etat.chemin_bilan).isDir());
        QCOMPARE(etat.libelle(800), QStringLiteral("VELM"));
        // The clear value "Cle" in velm.ini is accepted whatever the case.
        QVERIFY(etat.mot_passe_maitre.accepte(u"cLE"));
        // Nothing else is written.
        QCOMPARE(QDir(racine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"_groupes", "velm"}));
        QVERIFY(QDir(etat.chemin_groupes).isEmpty());
    }

    void masterPassword_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("bon");
        // Only the shipped file holds the documented default, as a hash.
        QTest::newRow("shipped hash") << lire(QStringLiteral(VELM_DATA_DIR "/ressourc/velm.ini")) << "Pludex";
        QTest::newRow("clear, older installation")
            << QByteArray("; r\xe9glages\r\n[velm]\r\nmaster_password=Cl\xe9\r\nlanguage=fr\r\n") << "cL\u00c9";
        QTest::newRow("clear, LF line ends") << QByteArray("[velm]\nmaster_password=Cle\n") << "cle";
    }
    void masterPassword()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, bon);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("velm.ini");
        ecrire(chemin, ini);
        const MotPasseMaitre lu = lire_mot_passe_maitre(chemin);
        QVERIFY(lu.accepte(bon));
        // A password one character short, and an empty one, are both refused.
        QVERIFY(!lu.accepte(bon.chopped(1)));
        QVERIFY(!lu.accepte(u""));

        // Setting a new one leaves only its salted hash, and every other line
        // as it was.
        QVERIFY(definir_mot_passe_maitre(chemin, u"Soleil"));
        const QByteArray apres = lire(chemin);
        QVERIFY2(!apres.contains("master_password=") && !apres.contains("Soleil"), apres.constData());
        // The new value is stored in the Argon2id encoded form, on a line of its own after a CR
        // LF.
        QVERIFY(apres.contains("\r\nmaster_password_hash=$argon2id$"));
        // Every line of the original file except the master_password ones is still present after
        // the rewrite.
        for (const QString &ligne : lignes_reglages(ini)) {
            if (!ligne.startsWith(QStringLiteral("master_password")))
                QVERIFY2(lignes_reglages(apres).contains(ligne), qPrintable(ligne));
        }
        const MotPasseMaitre nouveau = lire_mot_passe_maitre(chemin);
        // Once only a hash is stored, no clear password is read back.
        QVERIFY(nouveau.clair.isEmpty());
        QVERIFY(nouveau.accepte(u"SOLEIL"));
        QVERIFY(!nouveau.accepte(bon));
        // Salted: the same password never gives the same line twice.
        QVERIFY(definir_mot_passe_maitre(chemin, u"Soleil"));
        QVERIFY(lire(chemin) != apres);
        // Writing a new value replaces the master_password line rather than adding a second one.
        QCOMPARE(lire(chemin).count("master_password"), 1);
    }

    void masterPasswordFileMissingOrUnwritable()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("velm.ini");
        // Without a file there is no master password.
        QVERIFY(!lire_mot_passe_maitre(chemin).existe());
        QVERIFY(definir_mot_passe_maitre(chemin, u"Lune"));
        // A missing file is created with the [velm] section header followed by the hash line.
        QVERIFY(lire(chemin).startsWith("[velm]\r\nmaster_password_hash=$argon2id$"));
        // Failure is reported when the containing folder does not exist.
        QVERIFY(!definir_mot_passe_maitre(dossier.filePath("absent/velm.ini"), u"Lune"));
    }

    // The administrator's command takes what a password box could take:
    // no control character, NUL included. A refusal says so on standard
    // error, ends with a failure and leaves the file as it was.
    void masterPasswordCommand_data()
    {
        QTest::addColumn<QByteArray>("entree"); // standard input: the password twice
        QTest::addColumn<bool>("accepte");
        const auto deux_fois = [](const QByteArray &mot) { return mot + '\n' + mot + '\n'; };
        QTest::newRow("letters") << deux_fois("Soleil") << true;
        // A CR before the LF is not part of the password; the check below strips it the same way.
        QTest::newRow("accents, CR LF") << deux_fois("\xC3\x89t\xC3\xA9 !\r") << true;
        QTest::newRow("NUL inside") << deux_fois(QByteArray("So\0leil", 7)) << false;
        QTest::newRow("NUL alone") << deux_fois(QByteArray(1, '\0')) << false;
        QTest::newRow("tab") << deux_fois("So\tleil") << false;
        QTest::newRow("escape") << deux_fois("\x1b[A") << false;
        QTest::newRow("CR inside") << deux_fois("So\rleil") << false;
        QTest::newRow("DEL") << deux_fois("Soleil\x7f") << false;
        QTest::newRow("C1 control") << deux_fois("So\xC2\x81leil") << false;
        // 21 characters are refused as too long.
        QTest::newRow("too long") << deux_fois(QByteArray(21, 'a')) << false;
    }
    void masterPasswordCommand()
    {
        QFETCH(QByteArray, entree);
        QFETCH(bool, accepte);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("velm.ini");
        const QByteArray avant = "[velm]\r\nlanguage=fr\r\n";
        ecrire(chemin, avant);
        ecrire(dossier.filePath("entree"), entree);
        // Standard input is pointed at the file holding the password twice, as the command reads
        // it.
        QVERIFY(std::freopen(QFile::encodeName(dossier.filePath("entree")).constData(), "r", stdin));
        const int erreurs = ::open(QFile::encodeName(dossier.filePath("erreurs")).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int stderr_avant = ::dup(STDERR_FILENO);
        // Standard error is redirected to a file so its message can be checked; the original
        // descriptor is kept with dup and put back right after the call.
        QVERIFY(erreurs >= 0 && stderr_avant >= 0 && ::dup2(erreurs, STDERR_FILENO) >= 0);
        const int code = commande_mot_passe_maitre(chemin);
        ::dup2(stderr_avant, STDERR_FILENO);
        ::close(stderr_avant);
        ::close(erreurs);
        const QByteArray dit = lire(dossier.filePath("erreurs"));
        if (accepte) {
            QCOMPARE(code, 0);
            // The expected password is the first line with its CR removed.
            const QByteArray mot = entree.left(entree.indexOf('\n')).replace('\r', "");
            QVERIFY(lire_mot_passe_maitre(chemin).accepte(QString::fromUtf8(mot)));
        } else {
            QVERIFY(code != 0);
            QVERIFY2(dit.contains("nothing was changed"), dit.constData());
            // On refusal, the file is left byte for byte as it was.
            QCOMPARE(lire(chemin), avant);
        }
    }

    // Setting the password keeps velm.ini's mode and group (root's file,
    // readable by the group velm), also through the link the program reads.
    void masterPasswordKeepsModeAndGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("lien");
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0640 through a link") << 0640 << true;
        QTest::newRow("0600") << 0600 << false;
        QTest::newRow("0660") << 0660 << false;
    }
    void masterPasswordKeepsModeAndGroup()
    {
        QFETCH(int, mode);
        QFETCH(bool, lien);
        // A group other than the one new files get: any for root, else one
        // of the account's own.
        gid_t groupe = 65534;
        if (::geteuid() != 0) {
            // The first getgroups call returns the count, the second fills the list.
            QList<gid_t> miens(::getgroups(0, nullptr));
            miens.resize(::getgroups(int(miens.size()), miens.data()));
            miens.removeAll(::getegid());
            if (miens.isEmpty())
                QSKIP("this account has no second group to give the file");
            groupe = miens.first();
        }
        QTemporaryDir dossier;
        const QString ini = dossier.filePath("velm.ini");
        ecrire(ini, "[velm]\r\nlanguage=fr\r\n");
        const QByteArray octets = QFile::encodeName(ini);
        // An owner of -1 leaves the owner unchanged; only the group is set.
        QVERIFY(::chown(octets.constData(), uid_t(-1), groupe) == 0);
        QVERIFY(::chmod(octets.constData(), mode_t(mode)) == 0);
        const QString lu = lien ? dossier.filePath("lien.ini") : ini;
        if (lien)
            QVERIFY(QFile::link(ini, lu));
        QVERIFY(definir_mot_passe_maitre(lu, u"Soleil"));
        QVERIFY(lire_mot_passe_maitre(lu).accepte(u"soleil"));
        // Writing through the link leaves it a link and changes the file it points to.
        QCOMPARE(QFileInfo(lu).isSymLink(), lien);
        struct stat apres {};
        // stat follows the link, so the mode, group and owner checked here are those of velm.ini
        // itself.
        QVERIFY(::stat(octets.constData(), &apres) == 0);
        QCOMPARE(int(apres.st_mode & 07777), mode);
        QCOMPARE(apres.st_gid, groupe);
        QCOMPARE(apres.st_uid, ::geteuid());
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("reglage");
        QTest::addColumn<QStringList>("locales"); // LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QString>("langue");
        // Only "en" and "nl" are offered as catalogues; any other choice falls back to French.
        QTest::newRow("English locale") << "" << QStringList{"", "", "en_GB.UTF-8"} << "en";
        QTest::newRow("German locale, no catalogue: French") << "" << QStringList{"", "", "de_DE.UTF-8"} << "fr";
        QTest::newRow("setting forces French under English") << "fr" << QStringList{"", "", "en_GB.UTF-8"} << "fr";
        // The setting is trimmed and its case ignored, so " EN " picks English, and it wins over
        // the locale.
        QTest::newRow("setting forces English under French") << " EN " << QStringList{"fr_FR.UTF-8", "", ""} << "en";
        QTest::newRow("setting without catalogue: French") << "de" << QStringList{"en_US", "", ""} << "fr";
        // LC_ALL comes before LC_MESSAGES, which comes before LANG; an empty variable is skipped.
        QTest::newRow("LC_ALL before LANG") << "" << QStringList{"fr_CH.UTF-8", "", "en_GB.UTF-8"} << "fr";
        QTest::newRow("LC_MESSAGES before LANG") << "" << QStringList{"", "en_IE@euro", "fr_BE"} << "en";
        // The C locale in LC_ALL gives French even though LANG is English.
        QTest::newRow("C locale: French") << "" << QStringList{"C.UTF-8", "", "en_GB.UTF-8"} << "fr";
        QTest::newRow("bare code") << "" << QStringList{"", "", "en"} << "en";
        QTest::newRow("nothing set: French") << "" << QStringList{"", "", ""} << "fr";
        // Only the whole code "en" counts, so "eng" is not English.
        QTest::newRow("English-speaking code prefix is not English") << "" << QStringList{"", "", "eng"} << "fr";
    }
    void languageChoice()
    {
        QFETCH(QString, reglage);
        QFETCH(QStringList, locales);
        QFETCH(QString, langue);
        QCOMPARE(choisir_langue(reglage, locales, {"en", "nl"}), langue);
    }

    // The start reads the setting and the locale, loads the chosen pair for
    // the windows and the French pair for the files.
    void startUpLoadsTheChosenCatalogue_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("verifier");
        QTest::newRow("English locale") << QByteArray() << QByteArray("en_GB.UTF-8") << "Check";
        QTest::newRow("German locale") << QByteArray() << QByteArray("de_DE.UTF-8") << "Vérifier";
        QTest::newRow("velm.ini forces French")
            << QByteArray("[velm]\r\nlanguage = fr\r\n") << QByteArray("en_GB.UTF-8") << "Vérifier";
    }
    void startUpLoadsTheChosenCatalogue()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, lang);
        QFETCH(QString, verifier);
        QTemporaryDir racine;
        const QString appli = racine.filePath("velm");
        QVERIFY(QDir().mkpath(appli + "/ressourc/en") && QDir().mkpath(appli + "/ressourc/de"));
        ecrire(appli + "/ressourc/VELM.TXT", "021 V\xe9rifier\r\n");
        ecrire(appli + "/ressourc/MIV.TXT", "800 VELM\r\n");
        ecrire(appli + "/ressourc/en/VELM.TXT", "021 Check\r\n");
        ecrire(appli + "/ressourc/en/MIV.TXT", "800 VELM\r\n");
        ecrire(appli + "/ressourc/de/LISEZMOI.TXT", "a folder without a catalogue\r\n");
        ecrire(appli + "/ressourc/velm.ini", ini);
        const QByteArray avant[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
        // The three locale variables are set for the start, then restored from the values saved in
        // avant before any check runs.
        qunsetenv("LC_ALL");
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", lang);
        EtatPartage etat;
        const EchecDemarrage echec = preparer_demarrage(etat, appli);
        qputenv("LC_ALL", avant[0]);
        qputenv("LC_MESSAGES", avant[1]);
        qputenv("LANG", avant[2]);
        QCOMPARE(echec, EchecDemarrage::Aucun);
        // The de folder has no catalogue, so only en is listed as available.
        QCOMPARE(langues_disponibles(etat.chemin_ressources), QStringList{"en"});
        QCOMPARE(etat.libelle(21), verifier);
        QCOMPARE(etat.libelle(800), QStringLiteral("VELM"));
        // Files are always written with the French captions, whatever language the windows use.
        QCOMPARE(etat.libelle_fichier(21), QStringLiteral("Vérifier"));
    }

    // A damaged translation leaves no control blank: each caption it lacks,
    // or leaves without text, is the French one; the others stay translated.
    void translationGapsShowInFrench_data()
    {
        QTest::addColumn<QString>("fichier"); // of ressourc/en/
        QTest::addColumn<QString>("dommage");
        QTest::newRow("VELM.TXT cut in half") << "VELM.TXT" << "half";
        QTest::newRow("MIV.TXT cut in half") << "MIV.TXT" << "half";
        QTest::newRow("VELM.TXT cut after a number") << "VELM.TXT" << "number";
        QTest::newRow("every other line of VELM.TXT lost") << "VELM.TXT" << "every other";
        QTest::newRow("MIV.TXT empty") << "MIV.TXT" << "empty";
        QTest::newRow("MIV.TXT missing") << "MIV.TXT" << "missing";
    }
    void translationGapsShowInFrench()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, dommage);
        AppliTemporaire a;
        const QString ressources = a.etat.chemin_ressources;
        const QString chemin = ressources + "en/" + fichier;
        const QByteArray entier = lire(chemin);
        QByteArray abime;
        if (dommage == u"half") {
            // Cutting at half the size can leave the last line unfinished.
            abime = entier.left(entier.size() / 2);
        } else if (dommage == u"number") {
            // From the first CR LF past the midpoint, +2 keeps the CR LF and +4 keeps the "nnn "
            // of the next line, so that line has a number and no text.
            abime = entier.left(entier.indexOf("\r\n", entier.size() / 2) + 6); // "nnn " and no text
        } else if (dommage == u"every other") {
            // Splitting on LF leaves each CR in place, so adding back an LF restores CR LF ends;
            // even-numbered lines are kept.
            const QList<QByteArray> lignes = entier.split('\n');
            for (qsizetype i = 0; i < lignes.size(); i += 2)
                abime += lignes[i] + '\n';
        }
        if (dommage == u"missing")
            QVERIFY(QFile::remove(chemin));
        else
            ecrire(chemin, abime);
        ecrire(ressources + "velm.ini", "[velm]\r\nlanguage=en\r\n");
        EtatPartage etat;
        QCOMPARE(preparer_demarrage(etat, a.etat.chemin_appli), EchecDemarrage::Aucun);
        QCOMPARE(etat.langue, u"en"_qs);

        Catalogue francais, anglais;
        charger_catalogue(francais, ressources, u"fr"_qs);
        charger_catalogue(anglais, ressources, u"en"_qs); // as damaged
        int traduits = 0, repris = 0;
        // For each caption French has, the loaded state must show the English text when the
        // damaged English catalogue has non-blank text for it, and the French text otherwise.
        for (int n = 1; n < 1000; ++n) {
            if (francais.libelle(n).trimmed().isEmpty())
                continue;
            const bool traduit = !anglais.libelle(n).trimmed().isEmpty();
            QVERIFY2(etat.libelle(n) == (traduit ? anglais : francais).libelle(n),
                     qPrintable(QStringLiteral("caption %1: \"%2\"").arg(n).arg(etat.libelle(n))));
            ++(traduit ? traduits : repris);
        }
        // More than 50 translated shows the damage did not lose the whole catalogue; at least one
        // taken from French shows the damage removed something.
        QVERIFY(traduits > 50);
        QVERIFY(repris > 0);
    }

    // What the program makes is shared with its group and hidden from other
    // accounts, whatever the user's own mask: rosters and settings hold
    // passwords.
    void sharedModes()
    {
        // A mask of 022 would take group write away; the checks show the program's modes do not
        // depend on it.
        const mode_t avant = ::umask(022);
        shareNewFilesWithGroup();
        QTemporaryDir racine;
        const QString appli = racine.filePath("velm");
        QVERIFY(QDir().mkpath(appli));
        EtatPartage etat;
        QCOMPARE(preparer_demarrage(etat, appli), EchecDemarrage::Aucun);
        const auto mode = [](const QString &chemin) {
            struct stat s {};
            return ::stat(QFile::encodeName(chemin).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
        };
        // 02770 gives owner and group full access and others none, and the set-group-ID bit makes
        // files created inside take the folder's group.
        QCOMPARE(mode(etat.chemin_groupes), 02770);
        QCOMPARE(mode(etat.chemin_bilan), 02770);
        QVERIFY(remplacer_fichier(etat.chemin_groupes + "GROUPE00.PAR", "Nom\r\n-\r\n 0 \r\n"));
        QVERIFY(ajouter_ou_creer(etat.chemin_bilan + "EXO_0000.DAT", "", "ligne\r\n"));
        ::umask(avant);
        // The files are checked after the mask is restored; they were created under 022 yet are
        // group-writable at 0660.
        QCOMPARE(mode(etat.chemin_groupes + "GROUPE00.PAR"), 0660);
        QCOMPARE(mode(etat.chemin_bilan + "EXO_0000.DAT"), 0660);
        // A folder that was there keeps the mode its owner gave it.
        QVERIFY(QFile::setPermissions(etat.chemin_bilan, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(preparer_demarrage(etat, appli), EchecDemarrage::Aucun);
        // Starting again leaves the folder at the 0700 its owner set, rather than widening it back
        // to 02770.
        QCOMPARE(mode(etat.chemin_bilan), 0700);
    }

    void startUpFailures()
    {
        QTemporaryDir racine;
        const QString appli = racine.filePath("velm");
        QVERIFY(QDir().mkpath(appli));
        // A plain file where a folder must go cannot be replaced by a folder.
        ecrire(racine.filePath("_groupes"), "not a folder");
        EtatPartage etat;
        QCOMPARE(preparer_demarrage(etat, appli), EchecDemarrage::DossierGroupes);
        // The start stops at the first folder it cannot make, so the results folder is not
        // created.
        QVERIFY(!QFileInfo::exists(appli + "/_bilan"));

        QVERIFY(QFile::remove(racine.filePath("_groupes")));
        ecrire(appli + "/_bilan", "not a folder");
        QCOMPARE(preparer_demarrage(etat, appli), EchecDemarrage::DossierBilan);
    }

    void shippedCatalogueCoversEveryCaptionInUse()
    {
        Catalogue c;
        c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/VELM.TXT"));
        c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/MIV.TXT"));
        // Captions appear in the code as libelle(n) and as {control, n} hints.
        static const QRegularExpression usage(QStringLiteral(R"(libelle(?:_fichier)?\((\d+)\)|\{\s*[A-Za-z_]\w*\s*,\s*(\d+)\s*\})"));
        QSet<int> utilises;
        QDirIterator it(QStringLiteral(VELM_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            for (const QRegularExpressionMatch &m : usage.globalMatch(source)) {
                // Only one of the two groups matches, so the number is taken from whichever one
                // captured.
                const int n = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
                if (n > 0)
                    utilises.insert(n);
            }
        }
        // Finding more than ten numbers shows the source scan actually found the files.
        QVERIFY(utilises.size() > 10);
        for (int n : utilises)
            QVERIFY2(!c.libelle(n).isEmpty(), qPrintable(QStringLiteral("caption %1 has no text").arg(n)));
        // Captions that carry data.
        QCOMPARE(c.libelle(377), QStringLiteral("Arial"));
        QCOMPARE(c.libelle(802).size(), 3);
        QVERIFY(c.libelle(808).endsWith(u'.' + c.libelle(801), Qt::CaseInsensitive));
        for (int n = 200; n <= 204; ++n)
            QVERIFY(!c.libelle(n).isEmpty() && c.libelle(n).size() <= 15);
        // Captions 405 and 408 name sound files that must exist in the shipped resources folder.
        QVERIFY(QFileInfo::exists(QStringLiteral(VELM_DATA_DIR "/ressourc/") + c.libelle(405)));
        QVERIFY(QFileInfo::exists(QStringLiteral(VELM_DATA_DIR "/ressourc/") + c.libelle(408)));
    }
};

// The tests run under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
