// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "exercise/resultats.h"
#include "foundation/global.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velm;

namespace {

const Resultat kResultat{QStringLiteral("24-03-15"), QStringLiteral("Les saison"), 12, 12, 1, 3, 95};

} // namespace

class TestResultats : public QObject {
    Q_OBJECT
private slots:
    void resultLine()
    {
        const std::pair<Resultat, QString> cas[] = {
            {kResultat, "24-03-15|Les saison" + QString(35, u' ') + "|  12|  12|   1|   3|  95|"},
            // Fields too wide are cut to their columns, numbers keeping their end.
            {{QStringLiteral("24-03-15 x"), QString(60, u't'), 10000, 0, 0, 0, 123456},
             "24-03-15|" + QString(45, u't') + "|0000|   0|   0|   0|3456|"},
        };
        for (const auto &[r, ligne] : cas) {
            QCOMPARE(ligne_resultat(r), ligne);
            QCOMPARE(ligne_resultat(r).size(), 80);
        }
    }

    // A line reads back as it was written, its title without the padding and
    // a bar in it kept; a line no exercise writes is damaged.
    void readResultLine_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<std::optional<Resultat>>("lu");
        const QString bonne = ligne_resultat(kResultat);
        const auto avec = [&](int place, const QString &texte) { return QString(bonne).replace(place, texte.size(), texte); };
        const Resultat barre{QStringLiteral("26-01-05"), QStringLiteral("a | b"), 4, 4, 0, 0, 30};
        QTest::newRow("written") << bonne << std::optional(kResultat);
        QTest::newRow("bar in the title") << ligne_resultat(barre) << std::optional(barre);
        QTest::newRow("leading zeros") << avec(65, u"0007"_qs) << std::optional(Resultat{kResultat.date, kResultat.titre, 12, 12, 7, 3, 95});
        QTest::newRow("one short") << bonne.chopped(1) << std::optional<Resultat>();
        QTest::newRow("one long") << bonne + u' ' << std::optional<Resultat>();
        QTest::newRow("empty") << QString() << std::optional<Resultat>();
        for (int bar : {8, 54, 59, 64, 69, 74, 79})
            QTest::addRow("bar %d gone", bar) << avec(bar, u"x"_qs) << std::optional<Resultat>();
        QTest::newRow("not a number") << avec(65, u"  x1"_qs) << std::optional<Resultat>();
        QTest::newRow("negative") << avec(65, u"  -1"_qs) << std::optional<Resultat>();
        QTest::newRow("blank count") << avec(65, u"    "_qs) << std::optional<Resultat>();
        QTest::newRow("space after digits") << avec(65, u" 1 2"_qs) << std::optional<Resultat>();
        QTest::newRow("no gaps") << avec(55, u"   0"_qs).replace(60, 4, u"   0"_qs) << std::optional<Resultat>();
        QTest::newRow("more right than gaps") << avec(60, u"  13"_qs) << std::optional<Resultat>();
    }
    void readResultLine()
    {
        QFETCH(QString, ligne);
        QTEST(lire_ligne_resultat(ligne), "lu");
    }

    // The deletion pattern finds a pupil's file whatever the caption's
    // folder name, and no other pupil's.
    void pupilFileNames()
    {
        AppliTemporaire a;
        const QString fichier = fichier_resultats_eleve(a.etat, 3, 7);
        QCOMPARE(fichier, a.etat.libelle(802) + "_0307.DAT");
        const QStringList motif{motif_resultats_eleve(3, 7)};
        QCOMPARE(motif.first(), QStringLiteral("????0307.DAT"));
        QVERIFY(QDir::match(motif, fichier));
        QVERIFY(QDir::match(motif, "EXO_0307.DAT"));
        QVERIFY(!QDir::match(motif, "EXO_0317.DAT"));
        QVERIFY(!QDir::match(motif, "EXO_1307.DAT"));
        QCOMPARE(fichier_resultats_eleve(a.etat, 0, 43).right(8), QStringLiteral("0043.DAT"));
    }

    void recordingWritesExactBytes()
    {
        AppliTemporaire a;
        a.etat.fichier_resultats = QStringLiteral("EXO_0305.DAT");
        a.etat.nom_eleve = QStringLiteral("Zoé {B}");
        a.etat.nom_groupe = QStringLiteral("CM2 \\A");
        const QString ligne = ligne_resultat(kResultat);

        a.etat.option_journal = 0;
        Enregistrement e = enregistrer_resultat(a.etat, kResultat);
        QVERIFY(e.fichier_resultats == Ecriture::Ecrite && e.journal == Ecriture::Ecrite);
        QVERIFY(!QFile::exists(a.etat.chemin_bilan + "BILAN.RTF"));

        a.etat.option_journal = 1;
        e = enregistrer_resultat(a.etat, kResultat);
        QVERIFY(e.fichier_resultats == Ecriture::Ecrite && e.journal == Ecriture::Ecrite);
        enregistrer_resultat(a.etat, kResultat);
        const QByteArray octetsLigne = toCp1252(ligne) + "\r\n";
        QCOMPARE(lire(a.etat.chemin_bilan + "EXO_0305.DAT"), octetsLigne + octetsLigne + octetsLigne);

        const QByteArray entree =
            toCp1252(QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : )") + a.etat.libelle(800)
                     + QStringLiteral(R"( - CM2 |A - 24-03-15 - \b Zoé (B) \b0\par)") + "\r\n"
                     + QStringLiteral(R"(\pard\par\f1\fs18 )") + a.etat.libelle(830).mid(9) + QStringLiteral(R"(\par)")
                     + "\r\n" + ligne.mid(9) + QStringLiteral(R"(\par)") + "\r\n")
            + QByteArray(80, '\x97') + "\\par\r\n";
        const QByteArray journal = lire(a.etat.chemin_bilan + "BILAN.RTF");
        QCOMPARE(journal, toCp1252(prologue_rtf()) + "\r\n" + entree + entree);
        QVERIFY(!journal.trimmed().endsWith('}'));
    }

    // What cannot be written now is kept on this computer and written at
    // the next write that succeeds, or at the next start; what not even this
    // computer can keep is reported lost, the files left whole.
    void failuresAreKeptAndWrittenLater()
    {
        AppliTemporaire a;
        a.etat.option_journal = 1;
        const auto ecrite = [](const Enregistrement &e) {
            return e.fichier_resultats == Ecriture::Ecrite && e.journal == Ecriture::Ecrite;
        };
        const QByteArray octets = toCp1252(ligne_resultat(kResultat)) + "\r\n";
        // A folder in the way of the result file: the journal is written.
        a.etat.fichier_resultats = QStringLiteral("EXO_0000.DAT");
        const QString bloque = a.etat.chemin_bilan + a.etat.fichier_resultats;
        QVERIFY(QDir().mkdir(bloque));
        Enregistrement e = enregistrer_resultat(a.etat, kResultat);
        QCOMPARE(e.fichier_resultats, Ecriture::PlusTard);
        QCOMPARE(e.journal, Ecriture::Ecrite);
        QVERIFY(QFile::exists(fichier_attente()));
        // Still in the way: another file is written, the kept line waits.
        a.etat.fichier_resultats = QStringLiteral("EXO_0001.DAT");
        const QString fichier = a.etat.chemin_bilan + a.etat.fichier_resultats;
        QVERIFY(ecrite(enregistrer_resultat(a.etat, kResultat)));
        QVERIFY(QDir().rmdir(bloque));
        QVERIFY(ecrite(enregistrer_resultat(a.etat, kResultat)));
        QCOMPARE(lire(bloque), octets);
        QCOMPARE(lire(fichier), octets + octets);
        QVERIFY(!QFile::exists(fichier_attente()));

        // A disk that takes only part of a line, here and on the share: the
        // file keeps its whole lines, and the next line does not join a half
        // one.
        const qint64 journal = QFileInfo(a.etat.chemin_bilan + "BILAN.RTF").size();
        {
            const LimiteTaille disque_plein(rlim_t(octets.size() * 2 + 40));
            e = enregistrer_resultat(a.etat, kResultat);
            QCOMPARE(e.fichier_resultats, Ecriture::Perdue);
            QCOMPARE(e.journal, Ecriture::Perdue);
        }
        QCOMPARE(lire(fichier), octets + octets);
        QCOMPARE(QFileInfo(a.etat.chemin_bilan + "BILAN.RTF").size(), journal);
        QVERIFY(ecrite(enregistrer_resultat(a.etat, kResultat)));
        QCOMPARE(lire(fichier), octets + octets + octets);

        // The share gone: both kept, and written at the next start once it
        // is back.
        const QString bilan = a.etat.chemin_bilan;
        QVERIFY(QDir(bilan).removeRecursively());
        e = enregistrer_resultat(a.etat, kResultat);
        QCOMPARE(e.fichier_resultats, Ecriture::PlusTard);
        QCOMPARE(e.journal, Ecriture::PlusTard);
        QVERIFY(QDir().mkpath(bilan));
        QVERIFY(ecrire_en_attente());
        QCOMPARE(lire(fichier), octets);
        QVERIFY(lire(a.etat.chemin_bilan + "BILAN.RTF").startsWith(toCp1252(prologue_rtf())));
        QVERIFY(!QFile::exists(fichier_attente()));
    }
};

QTEST_GUILESS_MAIN(TestResultats)
#include "tst_resultats.moc"
