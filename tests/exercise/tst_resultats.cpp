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

const QStringList kChamps{"24-03-15", "Léa", "Les saison", "12", "12", "1", "3", "95"};

} // namespace

class TestResultats : public QObject {
    Q_OBJECT
private slots:
    void resultLine_data()
    {
        QTest::addColumn<QStringList>("champs");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("typical") << kChamps
                                 << "24-03-15|Les saison" + QString(35, u' ') + "|  12|  12|   1|   3|  95|";
        QTest::newRow("long title, five digits")
            << QStringList{"24-03-15", "", QString(60, u't'), "10000", "0", "0", "0", "123456"}
            << "24-03-15|" + QString(45, u't') + "|0000|   0|   0|   0|3456|";
    }
    void resultLine()
    {
        QFETCH(QStringList, champs);
        QFETCH(QString, ligne);
        QCOMPARE(ligne_resultat(champs), ligne);
        QCOMPARE(ligne_resultat(champs).size(), 80);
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
        const QString ligne = ligne_resultat(kChamps);

        a.etat.option_journal = 0;
        Enregistrement e = enregistrer_resultat(a.etat, ligne);
        QVERIFY(e.fichier_resultats && e.journal);
        QVERIFY(!QFile::exists(a.etat.chemin_bilan + "BILAN.RTF"));

        a.etat.option_journal = 1;
        e = enregistrer_resultat(a.etat, ligne);
        QVERIFY(e.fichier_resultats && e.journal);
        enregistrer_resultat(a.etat, ligne);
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

    void failuresAreReportedAndTheOtherFileStillWritten()
    {
        AppliTemporaire a;
        a.etat.option_journal = 1;
        // A folder in the way of the result file.
        a.etat.fichier_resultats = QStringLiteral("EXO_0000.DAT");
        QVERIFY(QDir().mkdir(a.etat.chemin_bilan + a.etat.fichier_resultats));
        Enregistrement e = enregistrer_resultat(a.etat, ligne_resultat(kChamps));
        QVERIFY(!e.fichier_resultats);
        QVERIFY(e.journal);
        // A disk that takes only part of a line: the file keeps its whole
        // lines, and the next line does not join a half one.
        a.etat.fichier_resultats = QStringLiteral("EXO_0001.DAT");
        const QByteArray octets = toCp1252(ligne_resultat(kChamps)) + "\r\n";
        const QString fichier = a.etat.chemin_bilan + a.etat.fichier_resultats;
        QVERIFY(enregistrer_resultat(a.etat, ligne_resultat(kChamps)).fichier_resultats);
        const qint64 journal = QFileInfo(a.etat.chemin_bilan + "BILAN.RTF").size();
        {
            const LimiteTaille disque_plein(rlim_t(octets.size() + 40));
            e = enregistrer_resultat(a.etat, ligne_resultat(kChamps));
            QVERIFY(!e.fichier_resultats && !e.journal);
        }
        QCOMPARE(lire(fichier), octets);
        QCOMPARE(QFileInfo(a.etat.chemin_bilan + "BILAN.RTF").size(), journal);
        QVERIFY(enregistrer_resultat(a.etat, ligne_resultat(kChamps)).fichier_resultats);
        QCOMPARE(lire(fichier), octets + octets);

        // A missing results folder: both fail, nothing crashes.
        a.etat.chemin_bilan = a.racine.filePath("gone/");
        e = enregistrer_resultat(a.etat, ligne_resultat(kChamps));
        QVERIFY(!e.fichier_resultats && !e.journal);
    }
};

QTEST_GUILESS_MAIN(TestResultats)
#include "tst_resultats.moc"
