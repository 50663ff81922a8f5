// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/disposition.h"
#include "exercise/exercice.h"
#include "exercise/partie.h"
#include "foundation/scaption1.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace velm;

// Registers std::optional<QString> as a metatype, so the help column can tell a missing help apart
// from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Font labels 377 to 384. The digit after @P is added to 377, so @P1 gives Times New Roman, @P2
// Courier New, @P7 Tahoma, and no @P gives Arial.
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
    // What a screen reader says around each gap: three words each side, a
    // neighbouring gap read as an ellipsis and counted as a word.
    void wordsAroundGaps_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("autour");
        // U+2026, the single ellipsis character a neighbouring gap is read as.
        const QString e = QStringLiteral("\u2026");
        QTest::newRow("middle") << "un deux trois quatre <a> cinq six sept huit"
                                << QStringList{"deux trois quatre " + e + " cinq six sept"};
        // At the edges fewer than three words exist. Each gap sees the other one as an ellipsis
        // word, so both read "… b …".
        QTest::newRow("edges") << "<a> b <c>" << QStringList{e + " b " + e, e + " b " + e};
        // For gap a, the three words after it are "y", gap b's ellipsis and "z". For gap b, the
        // three before it are "x", gap a's ellipsis and "y".
        QTest::newRow("neighbours") << "w x <a> y <b> z"
                                    << QStringList{"w x " + e + " y " + e + " z", "x " + e + " y " + e + " z"};
        // A gap inside a word splits it: "mot" and "suite" count as separate words on each side.
        QTest::newRow("glued") << "mot<a>suite" << QStringList{"mot " + e + " suite"};
        // Leading spaces, tabs and line breaks collapse into single spaces between words.
        QTest::newRow("spaces and lines") << "  a\r\n\tb  <x>\r\n c " << QStringList{"a b " + e + " c"};
        // A lone ">" counts as a word. "<x<y>" is read as one gap, so only one entry is produced.
        QTest::newRow("plain > and <<") << "a > b <x<y> c" << QStringList{"a > b " + e + " c"};
        // An unclosed "<c d" still gives one entry, with the two words before it and nothing
        // after.
        QTest::newRow("unclosed") << "a b <c d" << QStringList{"a b " + e};
        QTest::newRow("no gap") << "a b c" << QStringList{};
        // Five glued gaps: each entry counts up to three gaps on each side plus itself. The first
        // has 4 ellipses, the middle one 5, the second 5, the last 4.
        QTest::newRow("many gaps") << "<a><b><c><d><e>"
                                   << QStringList{e + " " + e + " " + e + " " + e, e + " " + e + " " + e + " " + e + " " + e,
                                                  e + " " + e + " " + e + " " + e + " " + e,
                                                  e + " " + e + " " + e + " " + e + " " + e, e + " " + e + " " + e + " " + e};
    }
    void wordsAroundGaps()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, autour);
        QCOMPARE(entourage_des_trous(texte), autour);
    }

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
        // All kinds at once: @A help, @P1 Times New Roman, @G1 bold, @T2 size 12, @LE Spanish. The
        // text keeps one line ending, and the blank line before the options is not part of it.
        QTest::newRow("every kind")
            << QByteArray("Les saisons\r\nEn <hiver> il fait <froid>.\r\n\r\n@APense au temps.\r\n@P1\r\n@G1\r\n@T2\r\n@LE\r\n")
            << "Les saisons" << "En <hiver> il fait <froid>.\r\n" << std::optional<QString>("Pense au temps.")
            << "Times New Roman" << 12.0 << true << es << QStringList{"hiver", "froid"};
        // Option lines placed before the text give the same result, so reading does not depend on
        // their order.
        QTest::newRow("options first")
            << QByteArray("Les saisons\r\n@P1\r\n@G1\r\n@T2\r\n@LE\r\n@APense au temps.\r\nEn <hiver> il fait <froid>.\r\n\r\n")
            << "Les saisons" << "En <hiver> il fait <froid>.\r\n" << std::optional<QString>("Pense au temps.")
            << "Times New Roman" << 12.0 << true << es << QStringList{"hiver", "froid"};
        // @T7 names no size and does not undo @T1's 9.75. @P7 names label 384, which the catalogue
        // has.
        QTest::newRow("digit 7") << QByteArray("T\r\n@T1\r\n@T7\r\n@P7\r\nx") << "T" << "x" << sans << "Tahoma"
                                 << 9.75 << false << 0 << QStringList{};
        // The first line is always the title, even when it starts with "@". Unknown or empty "@"
        // lines, such as @Z, @Cnote, @Lx and @T, are dropped from the text.
        QTest::newRow("unknown kinds, title @G1")
            << QByteArray("@G1\r\n@Z\r\n@\r\n@Cnote\r\nmot\r\n@Lx\r\n@T\r\n") << "@G1" << "mot" << sans << "Arial" << 8.25
            << false << 0 << QStringList{};
        // The answer loses its trailing space, while the text keeps the gap as written.
        QTest::newRow("answer trimmed") << QByteArray("T\r\nUn <abc >.") << "T" << "Un <abc >." << sans << "Arial"
                                        << 8.25 << false << 0 << QStringList{"abc"};
        QTest::newRow("last bold wins") << QByteArray("T\r\n@G1\r\n@G0\r\n") << "T" << "" << sans << "Arial" << 8.25
                                        << false << 0 << QStringList{};
        // An @A line with nothing after it gives a help that is present but empty, unlike a file
        // with no @A at all.
        QTest::newRow("empty help line") << QByteArray("T\r\na\r\n@A\r\n") << "T" << "a"
                                         << std::optional<QString>(QString()) << "Arial" << 8.25 << false << 0
                                         << QStringList{};
        // A lone CR ends a line and is written back as CRLF. A lone LF stays inside the line, so
        // "a\nb" is one line of text and "h" is the help.
        QTest::newRow("lone cr and lf") << QByteArray("T\ra\nb\r@Ah\rc") << "T" << "a\nb\r\nc"
                                        << std::optional<QString>("h") << "Arial" << 8.25 << false << 0
                                        << QStringList{};
        QTest::newRow("empty file") << QByteArray() << "" << "" << sans << "Arial" << 8.25 << false << 0
                                    << QStringList{};
        QTest::newRow("stray > and all languages")
            << QByteArray("T\r\na > b <c>\r\n@LF\r\n@LA\r\n@LE\r\n") << "T" << "a > b <c>" << sans << "Arial" << 8.25
            << false << 7 << QStringList{"c"};
        // Bytes are decoded as Windows-1252: 0x80 becomes "€", 0x9c "œ", 0xe9 "é". The answer is
        // decoded the same way.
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

        // The editor sorts the same lines the same way.
        const ExerciceEdite x = lire_exercice_edite(fichier, false, ExerciceEdite{});
        QCOMPARE(x.titre, e.titre);
        QCOMPARE(x.texte, e.texte);
        // The editor holds the help as a plain string, so a missing help compares as empty.
        QCOMPARE(x.aide, e.aide.value_or(QString()));
        QCOMPARE(x.gras, e.gras);
        QCOMPARE(x.langues, e.langues);
    }

    // Where the editor reads otherwise: digits from the line's end, only
    // those naming a menu item, missing lines leaving what it showed,
    // languages added to those shown, DOS text converted.
    void editorReading_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("aide");
        QTest::addColumn<int>("police");
        QTest::addColumn<int>("taille");
        QTest::addColumn<int>("langues");
        QTest::addColumn<double>("taille_fenetre");
        const int de = int(Langue::Allemand), es = int(Langue::Espagnol);
        // Each row starts from the help "avant", font 0, size 1 and German. With no option lines
        // they are left as they were.
        QTest::newRow("nothing: what was shown") << QByteArray("T\r\nx") << false << "T" << "avant" << 0 << 1 << de << 8.25;
        // The editor takes the last digit: @T12 gives 2 and @P02 gives 2. The window's size is
        // 9.75, the size @T1 gives.
        QTest::newRow("last character") << QByteArray("T\r\n@T12\r\n@P02\r\n") << false << "T" << "avant" << 2 << 2 << de << 9.75;
        // Digit 7 names no menu item, so the editor keeps font 0 and size 1; the window falls back
        // to 8.25.
        QTest::newRow("digits naming no item") << QByteArray("T\r\n@T7\r\n@P7\r\n") << false << "T" << "avant" << 0 << 1 << de << 8.25;
        // A line with no digit counts as 0 for both font and size.
        QTest::newRow("no digit counts 0") << QByteArray("T\r\n@Px\r\n@Ty\r\n") << false << "T" << "avant" << 0 << 0 << de << 8.25;
        QTest::newRow("help of spaces") << QByteArray("T\r\n@A  \r\n") << false << "T" << "  " << 0 << 1 << de << 8.25;
        // A language line adds to the languages already shown: German stays and Spanish joins.
        QTest::newRow("languages add") << QByteArray("T\r\n@LE\r\n") << false << "T" << "avant" << 0 << 1 << (de | es) << 8.25;
        // With oem set, bytes 0x82 and 0x87 decode as "é" and "ç". Without it the same bytes read
        // as Windows-1252 "‚" and "‡".
        QTest::newRow("DOS text") << QByteArray("\x82t\x82\r\n@A\x87" "a\r\n") << true << "été" << "ça" << 0 << 1 << de << 8.25;
        QTest::newRow("DOS text read as Windows") << QByteArray("\x82t\x82\r\n@A\x87" "a\r\n") << false << "‚t‚" << "‡a" << 0 << 1 << de << 8.25;
    }
    void editorReading()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(bool, oem);
        ExerciceEdite avant;
        avant.aide = QStringLiteral("avant");
        avant.police = 0;
        avant.taille = 1;
        avant.langues = Langue::Allemand;
        const ExerciceEdite x = lire_exercice_edite(fichier, oem, avant);
        QTEST(x.titre, "titre");
        QTEST(x.aide, "aide");
        QTEST(x.police.value_or(-1), "police");
        QTEST(x.taille.value_or(-1), "taille");
        QTEST(int(x.langues.toInt()), "langues");
        // The window's reader has no DOS option, so its size is only checked on rows read without
        // it.
        if (!oem)
            QTEST(lire_exercice_depuis(fichier, polices()).taille, "taille_fenetre");
    }

    void refusedLayouts_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("defaut");
        QTest::addColumn<int>("trous");
        QString plein;
        // A text of exactly kTrousMax gaps; one more is refused with TropDeTrous, and the list
        // stops at kTrousMax.
        for (int i = 0; i < kTrousMax; ++i)
            plein += QStringLiteral("<a> ");
        QTest::newRow("201 gaps") << plein << int(DefautExercice::Aucun) << kTrousMax;
        QTest::newRow("202 gaps") << plein + "<b>" << int(DefautExercice::TropDeTrous) << kTrousMax;
        // An unclosed "<d" gives TrouNonFerme, and the gap closed before it is still returned.
        QTest::newRow("unclosed") << "a <b> c <d" << int(DefautExercice::TrouNonFerme) << 1;
        // An answer containing "<" gives ReponseAvecChevron, and no gap is returned.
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
        // Positions are indices of the brackets: "<" at 3 and ">" at 5, then "<" at 8 and ">" at
        // 15. The second answer is trimmed to "e f".
        const QList<Trou> t = relever_trous(QStringLiteral("ab <c> d<  e f >"), nullptr);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].ouvre, 3);
        QCOMPARE(t[0].ferme, 5);
        QCOMPARE(t[1].ouvre, 8);
        QCOMPARE(t[1].ferme, 15);
        QCOMPARE(t[1].reponse, QStringLiteral("e f"));
    }

    // Words and boxes with a measure of 100 twips per character, on the
    // panel of 9315 twips (right margin at 9215).
    void layout_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("largeurTrou");
        QTest::addColumn<QStringList>("mots");
        QTest::addColumn<QStringList>("trous");
        QTest::addColumn<int>("bas");
        // x86 is 87 characters, 8700 twips; x90 is 91 characters, 9100 twips. Both start at the
        // left margin of 100.
        const QString x86 = QString(86, u'x') + u' ', x90 = QString(90, u'x') + u' ';
        const int kTout = 100000; // a bottom no text reaches
        // Each word carries its trailing space. The second space becomes a word of its own at 400,
        // after the 300 twips of "Le ". "chat " spans 500 to 1000, the gap takes 400 from 1000,
        // and "." follows at 1400.
        QTest::newRow("words carry their space, gap hides its answer")
            << QStringLiteral("Le  chat <dort>.") << 400
            << QStringList{"Le @100,900", " @400,900", "chat @500,900", ".@1400,900"} << QStringList{"1000,900"} << kTout;
        // A line break moves down one step of 270 plus 40, from 900 to 1210.
        QTest::newRow("line break adds 40 twips to the step")
            << QStringLiteral("ab\r\ncd") << 0 << QStringList{"ab@100,900", "cd@100,1210"} << QStringList{} << kTout;
        // A blank line leaves an empty word at 1210, then another 310 brings "cd" to 1520.
        QTest::newRow("blank line moves two steps and twice 40")
            << QStringLiteral("ab\r\n\r\ncd") << 0 << QStringList{"ab@100,900", "@100,1210", "cd@100,1520"}
            << QStringList{} << kTout;
        // x90 ends at 9200. A 400-twip gap would end at 9600, past 9215, so it wraps to 1170: one
        // step of 270, with no extra 40. "b" follows at 500.
        QTest::newRow("gap passing the margin wraps")
            << x90 + QStringLiteral("<a>b") << 400 << QStringList{x90 + "@100,900", "b@500,1170"}
            << QStringList{"100,1170"} << kTout;
        // x86 ends at 8800, and a 415-twip gap ends exactly at 9215, so it stays on the first
        // line.
        QTest::newRow("gap ending on the margin stays")
            << x86 + QStringLiteral("<a>") << 415 << QStringList{x86 + "@100,900"} << QStringList{"8800,900"} << kTout;
        QTest::newRow("word touching a gap")
            << QStringLiteral("mot<a>s") << 300 << QStringList{"mot@100,900", "s@700,900"} << QStringList{"400,900"} << kTout;
        // The 101-character word, 10100 twips, is wider than the line. It goes on a line of its
        // own at 1170, and "z" then moves on to 1440.
        QTest::newRow("word wider than the line gets its own line")
            << QStringLiteral("a ") + QString(100, u'y') + QStringLiteral(" z") << 0
            << QStringList{"a @100,900", QString(100, u'y') + " @100,1170", "z@100,1440"} << QStringList{} << kTout;
        QTest::newRow("last word without line break")
            << QStringLiteral("ab cd") << 0 << QStringList{"ab @100,900", "cd@400,900"} << QStringList{} << kTout;
        // The wrapped gap ends at 300, where the line break leaves an empty word. The break then
        // adds 310, putting "z" at 1480.
        QTest::newRow("gap wrapping before a line break")
            << x90 + QStringLiteral("<a>\r\nz") << 200 << QStringList{x90 + "@100,900", "@300,1170", "z@100,1480"}
            << QStringList{"100,1170"} << kTout;
        // The overlong word sits on its own line at 1170 and forces a new line at 1440. The line
        // break that follows adds 310, putting "z" at 1750.
        QTest::newRow("line break after an overlong word")
            << QString(100, u'y') + QStringLiteral(" \r\nz") << 0
            << QStringList{QString(100, u'y') + " @100,1170", "@100,1440", "z@100,1750"} << QStringList{} << kTout;
        // With the bottom at 1200, only "ab" is laid out. The two closed gaps and the unclosed
        // "<c" all get the start of the next line, 100,1210.
        QTest::newRow("nothing laid out below the bottom but the gaps")
            << QStringLiteral("ab\r\ncd <a> ef <b>\r\ngh <c") << 400 << QStringList{"ab@100,900"}
            << QStringList{"100,1210", "100,1210", "100,1210"} << 1200;
        // With the bottom at 1000, the gap that wraps to 1170 keeps that place, and the later gap
        // gets the same position.
        QTest::newRow("a gap wrapping below the bottom keeps its place")
            << x90 + QStringLiteral("<a>b <c>") << 400 << QStringList{x90 + "@100,900"}
            << QStringList{"100,1170", "100,1170"} << 1000;
    }

    void layout()
    {
        QFETCH(QString, texte);
        QFETCH(int, largeurTrou);
        QFETCH(int, bas);
        // Arguments: panel width 9315, the gap width, font height 240, the bottom, and a measure
        // giving 100 twips per character.
        const Disposition d = disposer_texte(texte, 9315, largeurTrou, 240, bas,
                                             [](QStringView mot) { return int(mot.size()) * 100; });
        QStringList mots, trous;
        for (const MotPlace &m : d.mots) {
            mots << QStringLiteral("%1@%2,%3").arg(m.texte).arg(m.place.x()).arg(m.place.y());
            QCOMPARE(m.largeur, int(m.texte.size()) * 100);
        }
        for (const QPoint &p : d.trous)
            trous << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        QTEST(mots, "mots");
        QTEST(trous, "trous");
        // The line step is the font height times 1.125, rounded: 240 gives 270 and 285 gives
        // 320.6, so 321.
        QCOMPARE(pas_de_ligne(240), 270);
        QCOMPARE(pas_de_ligne(285), 321);
    }

    void judging_data()
    {
        QTest::addColumn<QString>("tapee");
        QTest::addColumn<int>("verdict");
        QTest::newRow("exact") << QStringLiteral("le chat") << int(Verdict::Juste);
        // Outer spaces are trimmed before comparing; case, accents and inner spaces must match
        // exactly.
        QTest::newRow("outer spaces ignored") << QStringLiteral("  le chat ") << int(Verdict::Juste);
        QTest::newRow("case counts") << QStringLiteral("Le chat") << int(Verdict::Faux);
        QTest::newRow("accent counts") << QStringLiteral("le chât") << int(Verdict::Faux);
        QTest::newRow("inner spaces count") << QStringLiteral("le  chat") << int(Verdict::Faux);
        QTest::newRow("empty") << QString() << int(Verdict::Vide);
        // Empty or all-space input is Vide, neither right nor wrong.
        QTest::newRow("spaces only") << QStringLiteral("   ") << int(Verdict::Vide);
    }

    void judging()
    {
        QFETCH(QString, tapee);
        QTEST(int(juger(tapee, u"le chat")), "verdict");
    }

    // A game of successive checks on the answers "le", "chat", "dort": each
    // check lists the gaps that changed ("0+" found right, "1-" wrong) and
    // whether it finished the exercise; the counters are read at the end.
    void checks_data()
    {
        QTest::addColumn<QList<QStringList>>("tapees");
        QTest::addColumn<QStringList>("changements");
        QTest::addColumn<QString>("compteurs"); // right, wrong

        QTest::newRow("all right at once") << QList<QStringList>{{" le", "chat ", "dort"}}
                                           << QStringList{"0+ 1+ 2+ fini"} << "3 0";
        // An empty gap is neither reported nor counted; the second check only reports gap 1 and
        // finishes.
        QTest::newRow("empty gap counts nothing")
            << QList<QStringList>{{"le", "", "dort"}, {"le", "chat", "dort"}}
            << QStringList{"0+ 2+", "1+ fini"} << "3 0";
        QTest::newRow("case and accents count")
            << QList<QStringList>{{"Le", "chât", "dort"}, {"le", "chat", "dort"}}
            << QStringList{"0- 1- 2+", "0+ 1+ fini"} << "3 2";
        // Checking a right gap again unchanged reports nothing and adds nothing, so the second
        // check lists no change.
        QTest::newRow("right gap not counted again")
            << QList<QStringList>{{"le", "", ""}, {"le", "", ""}, {"le", "chat", "dort"}}
            << QStringList{"0+", "", "1+ 2+ fini"} << "3 0";
        // A right answer changed to a wrong one counts as wrong; put right again, it counts once
        // more. That gives 4 right and 1 wrong.
        QTest::newRow("right gap changed to wrong counts again")
            << QList<QStringList>{{"le", "", ""}, {"la", "", ""}, {"le", "chat", "dort"}}
            << QStringList{"0+", "0-", "0+ 1+ 2+ fini"} << "4 1";
        // Emptying a gap already found does not lose it. The last check has no change to report,
        // yet it finishes the exercise.
        QTest::newRow("right gap emptied stays found")
            << QList<QStringList>{{"le", "", ""}, {"", "chat", "dort"}, {"le", "chat", "dort"}}
            << QStringList{"0+", "1+ 2+", "fini"} << "3 0";
    }
    void checks()
    {
        QFETCH(QList<QStringList>, tapees);
        QFETCH(QStringList, changements);
        QFETCH(QString, compteurs);
        const QList<Trou> trous = relever_trous(QStringLiteral("<le> <chat> <dort>"), nullptr);
        // Date, pupil and title are stored as fields 0, 1 and 2 of champs().
        Partie p(trous, QStringLiteral("26-12-13"), QStringLiteral("Lou"), QStringLiteral("Le chat"));
        QStringList vus;
        for (const QStringList &t : tapees) {
            const Partie::Verification v = p.verifier(t);
            QStringList l;
            for (const Partie::Changement &c : v.changements)
                l.append(QString::number(c.trou) + (c.verdict == Verdict::Juste ? u'+' : u'-'));
            if (v.terminee)
                l.append(QStringLiteral("fini"));
            vus.append(l.join(u' '));
        }
        QCOMPARE(vus, changements);
        const QStringList champs = p.champs();
        // Field 4 counts right answers, field 6 wrong ones, and field 3 holds the number of gaps.
        QCOMPARE(champs[4] + u' ' + champs[6], compteurs);
        QCOMPARE(champs[3], QStringLiteral("3"));
    }

    void giveUpHelpsAndLine()
    {
        Partie p(relever_trous(QStringLiteral("<le> <chat>"), nullptr), QStringLiteral("26-12-13"),
                 QStringLiteral("Lou"), QStringLiteral("Le chat"));
        // Giving up judges each answer after trimming and returns one flag per gap.
        QCOMPARE(p.abandonner({QStringLiteral(" le "), QStringLiteral("chien")}), (QList<bool>{true, false}));
        p.demander_aide();
        p.demander_aide();
        p.seconde();
        // Fields: date, name, title, 2 gaps, 0 right, 2 help requests, 0 wrong, 1 second.
        QCOMPARE(p.champs(), (QStringList{"26-12-13", "Lou", "Le chat", "2", "0", "2", "0", "1"}));
        // Giving up counts nothing; the pupil's name is not in the line.
        QCOMPARE(ligne_resultat(p.resultat()), QStringLiteral("26-12-13|%1|   2|   0|   2|   0|   1|")
                                .arg(QStringLiteral("Le chat").leftJustified(45)));
    }

    void noGapFinishesAtOnce()
    {
        // With no gap, the first check finishes the exercise and the gap count is 0.
        Partie p({}, {}, {}, {});
        QVERIFY(p.verifier({}).terminee);
        QCOMPARE(p.champs()[3], QStringLiteral("0"));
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
        const QByteArray octets = octets_exercice(x);
        // Title trimmed, then text, a blank line, one @A per help line plus an empty @A for the
        // help's final line ending, then @P, @G, @T, and @LA before @LF. Letters are written as
        // Windows-1252 bytes.
        QCOMPARE(octets, QByteArray("No\xebl\r\nLe <p\xe8re> No\xebl\r\narrive.\r\n\r\n@ALigne 1\r\n@ALigne 2\r\n@A\r\n"
                                    "@P2\r\n@G1\r\n@T1\r\n@LA\r\n@LF\r\n"));
        const Exercice e = lire_exercice_depuis(octets, polices());
        QCOMPARE(e.titre, QStringLiteral("Noël"));
        QCOMPARE(e.texte, x.texte);
        QCOMPARE(e.aide, std::optional<QString>(x.aide));
        QCOMPARE(e.police, QStringLiteral("Courier New"));
        // Size 1 reads back as 9.75 and font 2 as Courier New, closing the round trip.
        QCOMPARE(e.taille, 9.75);
        QVERIFY(e.gras);
        QCOMPARE(e.langues, x.langues);
    }

    void writingWithoutOptions()
    {
        ExerciceEdite x;
        x.titre = QStringLiteral("T");
        x.aide = QStringLiteral("   ");
        const QByteArray octets = octets_exercice(x);
        // A help of only spaces is not written, and unset font, size and languages write no line;
        // @G0 is still written.
        QCOMPARE(octets, QByteArray("T\r\n\r\n@G0\r\n"));
        const Exercice e = lire_exercice_depuis(octets, polices());
        QCOMPARE(e.texte, QString());
        QVERIFY(!e.aide.has_value());
    }

    // Draws at the edges of each rounding step, halves going to the even
    // position.
    void newNames_data()
    {
        QTest::addColumn<QList<double>>("tirages");
        QTest::addColumn<QString>("nom");
        QTest::newRow("lowest") << QList<double>{0, 0, 0, 0} << "BABA.TRO";
        QTest::newRow("halves to even") << QList<double>{0.025, 1.5 / 6, 0.075, 2.5 / 6} << "CECO.TRO";
        QTest::newRow("just over half") << QList<double>{0.026, 0.09, 0.076, 0.42} << "CEDO.TRO";
        QTest::newRow("last halves stay") << QList<double>{0.975, 5.5 / 6, 0.975, 5.5 / 6} << "ZYZY.TRO";
        QTest::newRow("second P and A") << QList<double>{0.99, 0.99, 0.999, 0.999} << "PAPA.TRO";
    }
    void newNames()
    {
        QFETCH(QList<double>, tirages);
        // The four draws are copied into a plain array before being passed to nom_exercice.
        const double t[4] = {tirages[0], tirages[1], tirages[2], tirages[3]};
        QTEST(nom_exercice(t, u"TRO"), "nom");
    }

    // Over many draws "B" comes about half as often as "C", "P" one and a
    // half times as often; a name already taken is never given.
    void newNamesShareAndFreedom()
    {
        // A fixed seed makes the 200000 draws, and so the measured shares, the same on every run.
        QRandomGenerator hasard(7);
        QHash<QChar, int> compte;
        for (int i = 0; i < 200000; ++i) {
            const double t[4] = {hasard.generateDouble(), 0, 0, 0};
            ++compte[nom_exercice(t, u"TRO")[0]];
        }
        // The shares are checked within 5 percent: B about half as often as C, P about one and a
        // half times as often.
        QVERIFY(qAbs(compte[u'B'] * 2.0 / compte[u'C'] - 1) < 0.05);
        QVERIFY(qAbs(compte[u'P'] / 1.5 / compte[u'C'] - 1) < 0.05);
        QTemporaryDir dir;
        // Both generators share seed 11, so encore would draw exactly what meme drew.
        QRandomGenerator meme(11), encore(11);
        const QString premier = nom_exercice_libre(dir.path(), u"TRO", meme);
        // The taken file is created in lower case. The second call must therefore treat a name
        // differing only in case as taken.
        QFile pris(dir.filePath(premier.toLower()));
        QVERIFY(pris.open(QIODevice::WriteOnly));
        pris.close();
        QVERIFY(nom_exercice_libre(dir.path(), u"TRO", encore) != premier);
    }
};

// No window is shown in these tests, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestExercice)
#include "tst_exercice.moc"
