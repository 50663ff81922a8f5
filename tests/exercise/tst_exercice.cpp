#include "exercise/exercice.h"
#include "foundation/scaption1.h"

#include <QTest>

using namespace velm;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

Catalogue polices()
{
    Catalogue c;
    c.ajouter_contenu("377 Arial\r\n378 Times New Roman\r\n379 Courier New\r\n384 Tahoma\r\n");
    return c;
}

} // namespace

class TestExercice : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<std::optional<QString>>("aide");
        QTest::addColumn<QString>("police");
        QTest::addColumn<double>("taille");
        QTest::addColumn<bool>("gras");
        QTest::addColumn<int>("langues");
        QTest::addColumn<QStringList>("reponses");
        const std::optional<QString> sans;
        const int es = int(Langue::Espagnol);
        QTest::newRow("every kind")
            << QByteArray("Les saisons\r\nEn <hiver> il fait <froid>.\r\n\r\n@APense au temps.\r\n@P1\r\n@G1\r\n@T2\r\n@LE\r\n")
            << "Les saisons" << "En <hiver> il fait <froid>.\r\n" << std::optional<QString>("Pense au temps.")
            << "Times New Roman" << 12.0 << true << es << QStringList{"hiver", "froid"};
        QTest::newRow("options first")
            << QByteArray("Les saisons\r\n@P1\r\n@G1\r\n@T2\r\n@LE\r\n@APense au temps.\r\nEn <hiver> il fait <froid>.\r\n\r\n")
            << "Les saisons" << "En <hiver> il fait <froid>.\r\n" << std::optional<QString>("Pense au temps.")
            << "Times New Roman" << 12.0 << true << es << QStringList{"hiver", "froid"};
        QTest::newRow("digit 7") << QByteArray("T\r\n@T1\r\n@T7\r\n@P7\r\nx") << "T" << "x" << sans << "Tahoma"
                                 << 9.75 << false << 0 << QStringList{};
        QTest::newRow("unknown kinds, title @G1")
            << QByteArray("@G1\r\n@Z\r\n@\r\n@Cnote\r\nmot\r\n@Lx\r\n@T\r\n") << "@G1" << "mot" << sans << "Arial" << 8.25
            << false << 0 << QStringList{};
        QTest::newRow("answer trimmed") << QByteArray("T\r\nUn <abc >.") << "T" << "Un <abc >." << sans << "Arial"
                                        << 8.25 << false << 0 << QStringList{"abc"};
        QTest::newRow("last bold wins") << QByteArray("T\r\n@G1\r\n@G0\r\n") << "T" << "" << sans << "Arial" << 8.25
                                        << false << 0 << QStringList{};
        QTest::newRow("empty help line") << QByteArray("T\r\na\r\n@A\r\n") << "T" << "a"
                                         << std::optional<QString>(QString()) << "Arial" << 8.25 << false << 0
                                         << QStringList{};
        QTest::newRow("lone cr and lf") << QByteArray("T\ra\nb\r@Ah\rc") << "T" << "a\nb\r\nc"
                                        << std::optional<QString>("h") << "Arial" << 8.25 << false << 0
                                        << QStringList{};
        QTest::newRow("empty file") << QByteArray() << "" << "" << sans << "Arial" << 8.25 << false << 0
                                    << QStringList{};
        QTest::newRow("stray > and all languages")
            << QByteArray("T\r\na > b <c>\r\n@LF\r\n@LA\r\n@LE\r\n") << "T" << "a > b <c>" << sans << "Arial" << 8.25
            << false << 7 << QStringList{"c"};
        QTest::newRow("cp1252 bytes") << QByteArray("\x80 \x9c\r\n<\xe9t\xe9>") << "€ œ" << "<été>" << sans
                                      << "Arial" << 8.25 << false << 0 << QStringList{"été"};
    }
    void reading()
    {
        QFETCH(QByteArray, fichier);
        const Exercice e = lire_exercice_depuis(fichier, polices());
        QTEST(e.titre, "titre");
        QTEST(e.texte, "texte");
        QTEST(e.aide, "aide");
        QTEST(e.police, "police");
        QTEST(e.taille, "taille");
        QTEST(e.gras, "gras");
        QTEST(int(e.langues.toInt()), "langues");
        QStringList reponses;
        for (const Trou &t : e.trous)
            reponses.append(t.reponse);
        QTEST(reponses, "reponses");
        QCOMPARE(e.defaut, DefautExercice::Aucun);
    }

    void refusedLayouts_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("defaut");
        QTest::addColumn<int>("trous");
        QString plein;
        for (int i = 0; i < kTrousMax; ++i)
            plein += QStringLiteral("<a> ");
        QTest::newRow("201 gaps") << plein << int(DefautExercice::Aucun) << kTrousMax;
        QTest::newRow("202 gaps") << plein + "<b>" << int(DefautExercice::TropDeTrous) << kTrousMax;
        QTest::newRow("unclosed") << "a <b> c <d" << int(DefautExercice::TrouNonFerme) << 1;
        QTest::newRow("answer with <") << "a <b <c> d" << int(DefautExercice::ReponseAvecChevron) << 0;
    }
    void refusedLayouts()
    {
        QFETCH(QString, texte);
        DefautExercice d;
        const QList<Trou> trous = relever_trous(texte, &d);
        QTEST(int(d), "defaut");
        QTEST(int(trous.size()), "trous");
    }

    void gapPositions()
    {
        const QList<Trou> t = relever_trous(QStringLiteral("ab <c> d<  e f >"), nullptr);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].ouvre, 3);
        QCOMPARE(t[0].ferme, 5);
        QCOMPARE(t[1].ouvre, 8);
        QCOMPARE(t[1].ferme, 15);
        QCOMPARE(t[1].reponse, QStringLiteral("e f"));
    }

    void writingOrderAndReadBack()
    {
        ExerciceEdite x;
        x.titre = QStringLiteral("  Noël  ");
        x.texte = QStringLiteral("Le <père> Noël\r\narrive.\r\n");
        x.aide = QStringLiteral("Ligne 1\r\nLigne 2\r\n");
        x.police = 2;
        x.gras = true;
        x.taille = 1;
        x.langues = Langue::Francais | Langue::Allemand;
        const QByteArray octets = ecrire_exercice(x);
        QCOMPARE(octets, QByteArray("No\xebl\r\nLe <p\xe8re> No\xebl\r\narrive.\r\n\r\n@ALigne 1\r\n@ALigne 2\r\n@A\r\n"
                                    "@P2\r\n@G1\r\n@T1\r\n@LA\r\n@LF\r\n"));
        const Exercice e = lire_exercice_depuis(octets, polices());
        QCOMPARE(e.titre, QStringLiteral("Noël"));
        QCOMPARE(e.texte, x.texte);
        QCOMPARE(e.aide, std::optional<QString>(x.aide));
        QCOMPARE(e.police, QStringLiteral("Courier New"));
        QCOMPARE(e.taille, 9.75);
        QVERIFY(e.gras);
        QCOMPARE(e.langues, x.langues);
    }

    void writingWithoutOptions()
    {
        ExerciceEdite x;
        x.titre = QStringLiteral("T");
        x.aide = QStringLiteral("   ");
        const QByteArray octets = ecrire_exercice(x);
        QCOMPARE(octets, QByteArray("T\r\n\r\n@G0\r\n"));
        const Exercice e = lire_exercice_depuis(octets, polices());
        QCOMPARE(e.texte, QString());
        QVERIFY(!e.aide.has_value());
    }
};

QTEST_GUILESS_MAIN(TestExercice)
#include "tst_exercice.moc"
