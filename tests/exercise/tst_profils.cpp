// SPDX-License-Identifier: GPL-3.0-or-later
// The reading profiles file: lines read into profiles, damaged lines left
// out, bytes written back, and the changes made under its lock.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "groups/liste_eleves.h"
#include "exercise/profils.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace velm;

// Registered so that an optional profile can be a QTest data column, with an empty optional
// marking a line that must not read.
Q_DECLARE_METATYPE(std::optional<velm::ProfilLecture>)

namespace {

// Every setting away from its default, matching kLigneLourde key for key.
ProfilLecture lourd()
{
    ProfilLecture p;
    p.police = PoliceProfil::Andika;
    p.taille = 24;
    p.lettres = 35;
    p.interligne = 200;
    p.couleurs = CouleursProfil::Syllabes;
    p.fond = FondProfil::Creme;
    p.voix = false;
    p.debit = DebitLecture::Lent;
    return p;
}

// Keys in the order the writer puts them, as octets_profils and ecrire_profils output shows; the
// rows add the CRLF themselves.
const QByteArray kLigneLourde =
    "07 police=andika taille=24 lettres=35 interligne=200 couleurs=syllabes fond=creme voix=non debit=lent";

} // namespace

class TestProfils : public QObject {
    Q_OBJECT
private slots:
    void ligne_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("eleve"); // -1: the line does not read
        QTest::addColumn<std::optional<ProfilLecture>>("profil");
        ProfilLecture taille16;
        taille16.taille = 16;
        ProfilLecture ecolier;
        ecolier.police = PoliceProfil::Ecolier;
        ecolier.couleurs = CouleursProfil::Lignes;
        ecolier.interligne = 150;
        ecolier.lettres = 12;
        QTest::newRow("every key") << QString::fromLatin1(kLigneLourde) << 7 << std::optional(lourd());
        QTest::newRow("keys in any order, some left out")
            << "43 interligne=150 police=ecolier couleurs=lignes lettres=12" << 43 << std::optional(ecolier);
        QTest::newRow("one key") << "00 taille=16" << 0 << std::optional(taille16);
        // "exercice" is the default size, so the line reads for slot 5 but yields a profile equal
        // to a default one.
        QTest::newRow("own size") << "05 taille=exercice" << 5 << std::optional(ProfilLecture{});
        // Slot 43 reads in the row above; 44 is refused.
        QTest::newRow("slot 44") << "44 taille=16" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("one digit") << "7 taille=16" << -1 << std::optional<ProfilLecture>();
        // Only offered sizes read: 14, 16, 20 and 24 do elsewhere in these tests, 18 does not.
        QTest::newRow("size not offered") << "07 taille=18" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("leading zero") << "07 taille=016" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("unknown font") << "07 police=comic" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("unknown key") << "07 taille=16 gras=oui" << -1 << std::optional<ProfilLecture>();
        // One bad word, repeated key or extra space makes the whole line unreadable, not just that
        // setting.
        QTest::newRow("key twice") << "07 taille=16 taille=20" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("word without =") << "07 taille=16 andika" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("two spaces") << "07  taille=16" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("cut short") << "07 police=and" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("no settings") << "07" << -1 << std::optional<ProfilLecture>();
        // The group line is never a pupil's profile, and it accepts only the voice key, not a
        // rate.
        QTest::newRow("group line is no pupil") << "groupe voix=non" << -1 << std::optional<ProfilLecture>();
        QTest::newRow("a rate for the group") << "groupe debit=lent" << -1 << std::optional<ProfilLecture>();
    }
    void ligne()
    {
        QFETCH(QString, ligne);
        QFETCH(int, eleve);
        QFETCH(std::optional<ProfilLecture>, profil);
        // On success the pair holds the slot number and the profile read.
        const auto lu = lire_ligne_profil(ligne);
        QCOMPARE(lu.has_value(), eleve >= 0);
        if (!lu)
            return;
        QCOMPARE(lu->first, eleve);
        QVERIFY(lu->second == *profil);
        // What a line reads as is written back as a line that reads the same.
        QVERIFY(lire_ligne_profil(ligne_profil(eleve, lu->second))->second == *profil);
    }

    // Whole files: what is kept, and the bytes written back from it.
    void fichier_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("voix_groupe");
        QTest::addColumn<QList<int>>("eleves");
        QTest::addColumn<QByteArray>("reecrit");
        const QByteArray lourde = kLigneLourde + "\r\n";
        const QByteArray l12 =
            "12 police=exercice taille=20 lettres=0 interligne=100 couleurs=aucune fond=gris voix=oui debit=normal\r\n";
        // A file already in the written form comes back byte for byte: group line first, then
        // pupils by slot.
        QTest::newRow("as written") << "groupe voix=non\r\n" + lourde + l12 << false << QList<int>{7, 12}
                                    << "groupe voix=non\r\n" + lourde + l12;
        // An empty file still rewrites with the group line, voice on by default.
        QTest::newRow("empty") << QByteArray() << true << QList<int>{} << QByteArray("groupe voix=oui\r\n");
        // The bad group value falls back to voice on, the undecodable and "xx" lines drop out, and
        // the second line for slot 7 is ignored, keeping the first; slot 12 is written out with
        // every key.
        QTest::newRow("damaged lines among good ones")
            << "groupe voix=peut-etre\r\n12 taille=20\r\n\x80\x9c\xe9 n'importe quoi\r\n" + lourde
                   + "07 taille=16\r\nxx\r\n"
            << true << QList<int>{7, 12} << "groupe voix=oui\r\n" + lourde + l12;
        // Slots are sorted on output, and a last line without an end still reads.
        QTest::newRow("slots out of order, last line without end")
            << "12 taille=20\r\n" + kLigneLourde << true << QList<int>{7, 12} << "groupe voix=oui\r\n" + lourde + l12;
        // A profile equal to the default is not kept, and the group line may come after pupil
        // lines.
        QTest::newRow("a default profile is no profile")
            << QByteArray("03 voix=oui\r\ngroupe voix=non\r\n") << false << QList<int>{}
            << QByteArray("groupe voix=non\r\n");
        QTest::newRow("lone LF ends a line") << "12 taille=20\n" + lourde << true << QList<int>{7, 12}
                                             << "groupe voix=oui\r\n" + lourde + l12;
    }
    void fichier()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, voix_groupe);
        QFETCH(QList<int>, eleves);
        QFETCH(QByteArray, reecrit);
        // Gather the slots holding a profile, then check the rewritten bytes and that they read
        // back to the same group.
        const ProfilsGroupe g = lire_profils_depuis(contenu);
        QCOMPARE(g.voix_groupe, voix_groupe);
        QList<int> avec;
        for (int k = 0; k < kElevesProfils; ++k) {
            if (g.eleves[size_t(k)])
                avec.append(k);
        }
        QCOMPARE(avec, eleves);
        QCOMPARE(octets_profils(g), reecrit);
        QVERIFY(lire_profils_depuis(reecrit) == g);
    }

    void lecture_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("eleve");
        QTest::addColumn<int>("debit"); // -1: not read aloud
        QTest::newRow("no file") << QByteArray() << 3 << int(DebitLecture::Normal);
        QTest::newRow("slower") << QByteArray("03 debit=lent\r\n") << 3 << int(DebitLecture::Lent);
        QTest::newRow("another pupil slower") << QByteArray("04 debit=lent\r\n") << 3 << int(DebitLecture::Normal);
        QTest::newRow("off for the pupil") << QByteArray("03 voix=non debit=lent\r\n") << 3 << -1;
        QTest::newRow("off for the group") << QByteArray("groupe voix=non\r\n03 debit=lent\r\n") << 3 << -1;
        // A damaged group line is ignored, so the voice stays allowed at the normal rate.
        QTest::newRow("group line damaged") << QByteArray("groupe voix=non x\r\n") << 3 << int(DebitLecture::Normal);
    }
    void lecture()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, eleve);
        QFETCH(int, debit);
        // Empty when reading aloud is off for the group or the pupil, else the pupil's rate.
        const std::optional<DebitLecture> d = lecture_permise(lire_profils_depuis(contenu), eleve);
        QCOMPARE(d ? int(*d) : -1, debit);
    }

    // On disk, beside a roster: written with the roster's modes, changes
    // merged with what another computer wrote meanwhile, deletion of a
    // pupil's line, no file made for nothing.
    void sur_disque()
    {
        AppliTemporaire a;
        // The profiles file sits beside the roster under the same name with the .LEC extension.
        const QString roster = a.etat.chemin_groupes + QStringLiteral("GROUPE03.DAT");
        QVERIFY(creer_liste_eleves(roster));
        const QString chemin = fichier_profils(a.etat, 3);
        QCOMPARE(chemin, a.etat.chemin_groupes + QStringLiteral("GROUPE03.LEC"));

        ChangementsProfils rien;
        rien.changes[5] = true; // set back to the default: nothing to keep
        // Only a reset slot is changed, so the write succeeds without creating the file; removing
        // a line from a missing file also succeeds and creates nothing.
        QVERIFY(ecrire_profils(chemin, rien));
        QVERIFY(!QFile::exists(chemin));
        QVERIFY(retirer_profil(chemin, 5));
        QVERIFY(!QFile::exists(chemin));

        ChangementsProfils c;
        c.changes[7] = true;
        // A change is a flag per slot plus the new value in valeurs; unflagged slots are not
        // touched.
        c.valeurs.eleves[7] = lourd();
        QVERIFY(ecrire_profils(chemin, c));
        QCOMPARE(lire(chemin), "groupe voix=oui\r\n" + kLigneLourde + "\r\n");
        struct stat s1 {}, s2 {};
        QCOMPARE(::stat(QFile::encodeName(roster).constData(), &s1), 0);
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &s2), 0);
        // The new file takes the roster's permission bits.
        QCOMPARE(s2.st_mode, s1.st_mode);

        // Another computer added pupil 2 since this window read the file.
        ecrire(chemin, lire(chemin) + "02 taille=14\r\n");
        // Only the group voice and slot 7 are flagged, so slot 2, added outside this change set,
        // survives the write, expanded to every key.
        ChangementsProfils d;
        d.voix_groupe_change = true;
        d.valeurs.voix_groupe = false;
        d.changes[7] = true; // back to the default
        QVERIFY(ecrire_profils(chemin, d));
        QCOMPARE(lire(chemin), QByteArray("groupe voix=non\r\n02 police=exercice taille=14 lettres=0 interligne=100 "
                                          "couleurs=aucune fond=gris voix=oui debit=normal\r\n"));
        QVERIFY(retirer_profil(chemin, 2));
        QCOMPARE(lire(chemin), QByteArray("groupe voix=non\r\n"));
        // Removing a slot that has no line succeeds and leaves the file as it was.
        QVERIFY(retirer_profil(chemin, 2));
        QCOMPARE(lire(chemin), QByteArray("groupe voix=non\r\n"));
    }

    // What is no plain file in the groups folder, or too large, reads as
    // no profiles and is never written through.
    void refuses_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link out of the folder") << "lien";
        QTest::newRow("huge") << "enorme";
    }
    void refuses()
    {
        QFETCH(QString, genre);
        AppliTemporaire a;
        const QString chemin = fichier_profils(a.etat, 0);
        const QString dehors = a.racine.filePath(QStringLiteral("dehors.txt"));
        const QByteArray bon = "07 taille=24\r\n";
        if (genre == u"fifo") {
            // A named pipe in place of the file: reading must not block on it.
            QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
        } else if (genre == u"lien") {
            ecrire(dehors, bon);
            // A symbolic link to a file outside the groups folder, whose content would otherwise
            // read.
            QVERIFY(QFile::link(dehors, chemin));
        } else {
            // A valid line followed by kBorneProfils spaces, so the file exceeds that bound by the
            // length of the line.
            ecrire(chemin, bon + QByteArray(kBorneProfils, ' '));
        }
        // Each kind reads as a group with no profiles and default settings.
        QVERIFY(lire_profils(chemin) == ProfilsGroupe{});
        if (genre == u"lien") {
            ChangementsProfils c;
            c.changes[1] = true;
            c.valeurs.eleves[1] = lourd();
            QVERIFY(!ecrire_profils(chemin, c));
            // The write through the link fails and the file it points to keeps its bytes.
            QCOMPARE(lire(dehors), bon);
        }
    }
};

// Only file and text functions are tested, so no GUI application is created.
QTEST_GUILESS_MAIN(TestProfils)
#include "tst_profils.moc"
