// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange formats in the core: files written by hand from each format's
// documentation read as they should, every Moodle gap type, each format's
// escapes, round trips, fitting into VELM's files, and damaged input.
#include "exercise/echange.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"

#include "commun/fichiers.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>


using namespace velm;

namespace {

// Reads a fixture from tests/fixtures/echange under the source tree; VELM_SOURCE_DIR is a string
// literal joined to the folder path at compile time, and lire returns the file's bytes as they
// are.
QByteArray fixture(const char *nom)
{
    return lire(QStringLiteral(VELM_SOURCE_DIR "/tests/fixtures/echange/") + QLatin1StringView(nom));
}

// An exercise as read, its gaps shown between "<" and ">".
QString texte(const ExerciceLu &lu)
{
    // Splitting on the gap mark gives one more piece than there are gaps, so the text "a", mark,
    // "b", mark, "c" with two answers gives three pieces.
    const QStringList morceaux = lu.texte.split(QChar(kMarqueTrou));
    // On a mismatch the counts come back as text, so the QCOMPARE that fails shows them instead of
    // the loop below indexing past the answers.
    if (morceaux.size() != lu.reponses.size() + 1)
        return QStringLiteral("(%1 gaps for %2 answers)").arg(morceaux.size() - 1).arg(lu.reponses.size());
    QString t;
    for (qsizetype i = 0; i < morceaux.size(); ++i)
        t += morceaux[i] + (i < lu.reponses.size() ? u'<' + lu.reponses[i] + u'>' : QString());
    return t;
}

// The remarks as "question:caption:words", easy to compare in a table.
QStringList resume(const QList<Remarque> &remarques)
{
    QStringList l;
    for (const Remarque &r : remarques)
        l += QStringLiteral("%1:%2:%3").arg(r.question).arg(r.libelle).arg(r.mots.join(u'|'));
    return l;
}

// Wraps the given HTML in a one-question Moodle XML quiz whose question is named Q, which is why
// the expected remarks of the gap-type rows start with "Q:". The CDATA section hands tags and
// entities to the reader as plain element text.
QByteArray question_cloze(const QString &texte_html)
{
    return "<?xml version=\"1.0\"?><quiz><question type=\"cloze\"><name><text>Q</text></name>"
           "<questiontext format=\"html\"><text><![CDATA["
           + texte_html.toUtf8() + "]]></text></questiontext></question></quiz>";
}

// Sets fixed display options (police 0, bold, taille 1) so that whole VELM files can be compared
// byte for byte; roundTrip changes them to check that Moodle keeps them.
ExerciceEdite exercice(const QString &titre, const QString &texte, const QString &aide = {})
{
    ExerciceEdite x;
    x.titre = titre;
    x.texte = texte;
    x.aide = aide;
    x.police = 0;
    x.gras = true;
    x.taille = 1;
    return x;
}

// What an import gives back once fitted, as VELM would write it.
QList<ExerciceEdite> relire(const Import &import)
{
    // One read exercise can be fitted into several parts, so this list can be longer than
    // import.exercices, as in split, where one exercise gives three.
    QList<ExerciceEdite> l;
    for (const ExerciceLu &lu : import.exercices)
        l += ajuster(lu, false).parties;
    return l;
}

} // namespace

// QTest runs each private slot; a slot ending in _data fills the rows that QFETCH then reads in
// the slot of the same name without the suffix.
class tst_echange : public QObject {
    Q_OBJECT

private slots:
    // The hand-written Moodle file: cloze questions of several gap types, a
    // short answer with one blank, a category, a multiple choice question
    // and a gap without a right answer.
    void moodleFixture()
    {
        // Six questions in the file give four exercises. The category, the multiple choice
        // question and the gap without a right answer show up only among the remarks checked
        // below.
        const Import import = lire_moodle(fixture("moodle.xml"));
        QCOMPARE(import.exercices.size(), 4);
        QCOMPARE(import.exercices[0].titre, QStringLiteral("Le loup et l'agneau"));
        QCOMPARE(texte(import.exercices[0]),
                 QStringLiteral("La raison du <plus fort> est toujours la <meilleure>\u00A0:\n"
                                "Nous l'allons montrer <tout à l'heure>."));
        QCOMPARE(import.exercices[0].aide, QStringLiteral("Jean de La Fontaine, Fables, I, 10."));
        QCOMPARE(texte(import.exercices[1]), QStringLiteral("Une semaine a <7> jours, une année <365> jours."));
        QCOMPARE(texte(import.exercices[2]), QStringLiteral("Le ciel est <bleu>.\nLes feuilles sont <vertes>."));
        QCOMPARE(texte(import.exercices[3]), QStringLiteral("La capitale de la France est <Paris>."));
        QCOMPARE(import.exercices[3].aide, QStringLiteral("Depuis longtemps."));
        // QCOMPARE on lists also checks order: remarks come in file order, grouped by question
        // name, and each one begins with its gap number.
        const QStringList attendu{
            "Le loup et l'agneau:666:2 (50 % pire)",
            "Le loup et l'agneau:667:2, 3",
            "Le loup et l'agneau:668:3 (tout de suite, demain)",
            "Nombres:666:2 (50 % 366)",
            "Nombres:667:2",
            "Nombres:669:1 (0), 2 (1)",
            "Couleurs:666:1 (50 % bleu, 50 % gris)",
            "Couleurs:668:1 (vert), 2 (roses)",
            "Capitale:666:1 (50 % Lutèce)",
            "Capitale:667:1",
            "Choix:672:multichoice",
            "Sans bonne réponse:673:1",
        };
        QCOMPARE(resume(import.remarques), attendu);
    }

    // Every gap type of the embedded answers syntax: the first answer with
    // full marks, else the best; the rest reported.
    void moodleGapTypes_data()
    {
        QTest::addColumn<QString>("cloze");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QStringList>("remarques");
        // The literals are UTF-8, hence fromUtf8. A row left without remarks expects the import to
        // report nothing.
        const auto ligne = [](const char *nom, const char *cloze, const char *attendu, QStringList r = {}) {
            QTest::newRow(nom) << QString::fromUtf8(cloze) << QString::fromUtf8(attendu) << r;
        };
        ligne("SHORTANSWER", "{1:SHORTANSWER:=chat}", "<chat>");
        ligne("SA", "{:SA:=chat}", "<chat>");
        ligne("MW", "{1:MW:=chat}", "<chat>");
        ligne("SHORTANSWER_C", "{1:SHORTANSWER_C:=Chat}", "<Chat>");
        ligne("SAC", "{2:SAC:=Chat}", "<Chat>");
        ligne("MWC", "{1:MWC:=Chat}", "<Chat>");
        // The tolerance after the second colon stays out of the answer and is only named in a
        // remark.
        ligne("NUMERICAL", "{1:NUMERICAL:=3.5:0.1}", "<3.5>", {"Q:669:1 (0.1)"});
        ligne("NM", "{1:NM:=12}", "<12>");
        ligne("MULTICHOICE", "{1:MULTICHOICE:chien~=chat}", "<chat>", {"Q:668:1 (chien)"});
        ligne("MC", "{1:MC:=chat~chien}", "<chat>", {"Q:668:1 (chien)"});
        ligne("MULTICHOICE_V", "{1:MULTICHOICE_V:=chat~chien}", "<chat>", {"Q:668:1 (chien)"});
        ligne("MCV", "{1:MCV:=chat~chien}", "<chat>", {"Q:668:1 (chien)"});
        ligne("MULTICHOICE_H", "{1:MULTICHOICE_H:=chat}", "<chat>");
        ligne("MCH", "{1:MCH:=chat}", "<chat>");
        ligne("MULTICHOICE_S", "{1:MULTICHOICE_S:=chat}", "<chat>");
        ligne("MCS", "{1:MCS:=chat}", "<chat>");
        ligne("MULTICHOICE_VS", "{1:MULTICHOICE_VS:=chat}", "<chat>");
        ligne("MCVS", "{1:MCVS:=chat}", "<chat>");
        ligne("MULTICHOICE_HS", "{1:MULTICHOICE_HS:=chat}", "<chat>");
        ligne("MCHS", "{1:MCHS:=chat}", "<chat>");
        // There is no "=" here, so the first of the two best-marked answers, a at 50 %, fills the
        // gap. b is reported with its mark, and the negative c under another code.
        ligne("MULTIRESPONSE", "{1:MULTIRESPONSE:%50%a~%50%b~%-50%c}", "<a>", {"Q:666:1 (50 % a, 50 % b)", "Q:668:1 (c)"});
        ligne("MR", "{1:MR:=a~b}", "<a>", {"Q:668:1 (b)"});
        // "%100%" counts as full marks like "=", so c is reported beside a, under 665. Partial
        // marks keep their digits, 5 and 33.5, under 666.
        ligne("marks of one and three digits, and a fraction", "{1:SA:=a~%5%b~%100%c~%33.5%d}", "<a>",
              {"Q:665:1 (c)", "Q:666:1 (5 % b, 33.5 % d)"});
        ligne("MULTIRESPONSE_H", "{1:MULTIRESPONSE_H:=a}", "<a>");
        ligne("MRH", "{1:MRH:=a}", "<a>");
        ligne("MULTIRESPONSE_S", "{1:MULTIRESPONSE_S:=a}", "<a>");
        ligne("MRS", "{1:MRS:=a}", "<a>");
        ligne("MULTIRESPONSE_HS", "{1:MULTIRESPONSE_HS:=a}", "<a>");
        ligne("MRHS", "{1:MRHS:=a}", "<a>");
        ligne("several right", "{1:SA:=chat~=Chat~%100%CHAT}", "<chat>", {"Q:665:1 (Chat, CHAT)"});
        // No answer comes first with full marks, so the later "%100%chat" is chosen over the
        // earlier 20 % x.
        ligne("full marks later", "{1:SA:%20%x~%100%chat}", "<chat>", {"Q:666:1 (20 % x)"});
        ligne("feedback", "{1:SA:=chat#Bravo}", "<chat>", {"Q:667:1"});
        // The wildcard "*" is reported as an alternative, and it also raises code 670; its "#Non"
        // raises the feedback code 667.
        ligne("wildcard", "{1:SA:=chat~*#Non}", "<chat>", {"Q:667:1", "Q:668:1 (*)", "Q:670:1"});
        // After C++ unescaping, the cloze holds backslash-brace, backslash-hash, backslash-tilde,
        // backslash-star and two backslashes, and each pair reads as its second character.
        ligne("escapes", "{1:SA:=a\\}b\\#c\\~d\\*e\\\\f}", "<a}b#c~d*e\\f>");
        ligne("entities", "{1:SA:=l&apos;&eacute;t&eacute; &amp; &oelig;uf}", "<l'été & œuf>");
        // A "#" always starts the feedback, even in a numeric entity.
        ligne("numeric entity", "{1:SA:=&#233;t&#233;}", "<&>", {"Q:667:1"});
        ligne("two gaps", "a {1:SA:=b} c {1:MC:=d} e", "a <b> c <d> e");
        // An unknown type and braces without a type stay as literal text; only the third group
        // becomes a gap.
        ligne("not a gap", "{1:INCONNU:=x} {x} {1:SA:=y}", "{1:INCONNU:=x} {x} <y>");
        // A brace that is never closed leaves the text unchanged and creates no gap.
        ligne("unclosed", "a {1:SA:=b", "a {1:SA:=b");
        // Tags are stripped from the text, yet a gap written inside an attribute is still found
        // and keeps its place before the tag's content.
        ligne("inside a tag", "<span title=\"{1:SA:=x}\">a</span> b", "<x>a b");
    }
    void moodleGapTypes()
    {
        QFETCH(QString, cloze);
        QFETCH(QString, attendu);
        QFETCH(QStringList, remarques);
        const Import import = lire_moodle(question_cloze(cloze));
        QCOMPARE(import.exercices.size(), 1);
        QCOMPARE(texte(import.exercices[0]), attendu);
        QCOMPARE(resume(import.remarques), remarques);
    }

    // What each format cannot write is named with its gap; what it can is
    // escaped so that it reads back the same.
    void escaping_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("ecrit"); // in the file; empty: skipped
        // Formats travel through the table as int and are turned back into FormatEchange in
        // escaping().
        const int moodle = int(FormatEchange::Moodle), h5p = int(FormatEchange::H5p),
                  texte = int(FormatEchange::Texte);
        const auto ligne = [](const char *nom, int f, const char *r, const char *e) {
            QTest::newRow(nom) << f << QString::fromUtf8(r) << QString::fromUtf8(e);
        };
        // Moodle writes "}", "#" and "*" behind a backslash and "&" as "&amp;". A "~" cannot be
        // written at all, and its row expects the gap to be skipped.
        ligne("moodle }", moodle, "a}b", "{1:SHORTANSWER_C:=a\\}b}");
        ligne("moodle #", moodle, "n#1", "{1:SHORTANSWER_C:=n\\#1}");
        ligne("moodle *", moodle, "a*", "{1:SHORTANSWER_C:=a\\*}");
        ligne("moodle ~", moodle, "a~b", "");
        ligne("moodle / :", moodle, "1/2 : x", "{1:SHORTANSWER_C:=1/2 : x}");
        ligne("moodle &", moodle, "a&b", "{1:SHORTANSWER_C:=a&amp;b}");
        ligne("moodle accents", moodle, "œuf € été ’", "{1:SHORTANSWER_C:=œuf € été ’}");
        // In H5P the star marks gaps, so answers with "*", "/" or ":" are skipped, while "}", "#"
        // and "~" pass as they are.
        ligne("h5p *", h5p, "a*", "");
        ligne("h5p /", h5p, "1/2", "");
        ligne("h5p :", h5p, "a:b", "");
        ligne("h5p } # ~", h5p, "}#~", "*}#~*");
        ligne("h5p &", h5p, "a&b", "*a&amp;b*");
        ligne("h5p accents", h5p, "œuf € été ’", "*œuf € été ’*");
        // The bracket format puts a backslash before "[", "]" and "*" only; the other signs pass
        // unchanged.
        ligne("texte [ ] *", texte, "[a]*", "[\\[a\\]\\*]");
        ligne("texte } # ~ / :", texte, "}#~/:", "[}#~/:]");
        ligne("texte accents", texte, "œuf € été ’ &", "[œuf € été ’ &]");
    }
    void escaping()
    {
        QFETCH(int, format);
        QFETCH(QString, reponse);
        QFETCH(QString, ecrit);
        const FormatEchange f = FormatEchange(format);
        // Every row tests a one-gap text "Un <answer> ici.", so a skipped gap is always gap 1.
        const ExerciceEdite x = exercice(QStringLiteral("T"), QStringLiteral("Un <%1> ici.").arg(reponse));
        QList<Remarque> ecartes;
        QByteArray octets;
        // ecrire_moodle always returns bytes. The other two writers return nothing exactly when
        // something was skipped, and the next check holds them to that.
        if (f == FormatEchange::Moodle) {
            octets = ecrire_moodle({x}, &ecartes);
        } else {
            const std::optional<QByteArray> o = f == FormatEchange::H5p ? ecrire_h5p(x, &ecartes) : ecrire_crochets(x, &ecartes);
            QCOMPARE(o.has_value(), ecartes.isEmpty());
            octets = o.value_or(QByteArray());
        }
        // A skipped answer gives exactly one remark, code 652, whose first word is the gap number
        // "1" and whose second is a part of the answer, as "~" taken from "a~b".
        if (ecrit.isEmpty()) {
            QCOMPARE(ecartes.size(), 1);
            QCOMPARE(ecartes[0].libelle, 652);
            QCOMPARE(ecartes[0].mots[0], QStringLiteral("1"));
            QVERIFY(reponse.contains(ecartes[0].mots[1]));
            return;
        }
        QVERIFY(ecartes.isEmpty());
        // An H5P file is a zip archive. The unzip program, which must be on PATH, prints
        // content/content.json to standard output, where the escaped gap is looked for.
        if (f == FormatEchange::H5p) {
            // The gap as the archive's content.json holds it.
            QTemporaryDir d;
            ecrire(d.filePath("a.zip"), octets);
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {"-p", d.filePath("a.zip"), "content/content.json"});
            QVERIFY(unzip.waitForFinished());
            QVERIFY2(QString::fromUtf8(unzip.readAllStandardOutput()).contains(ecrit), qPrintable(ecrit));
        } else {
            // The other formats are text, so the bytes are searched directly, and they are printed
            // if the check fails.
            QVERIFY2(QString::fromUtf8(octets).contains(ecrit), octets.constData());
        }
        // The name "T.h5p" is passed for every format, since the format is given explicitly. After
        // reading and fitting, the text must equal the one written.
        const QList<ExerciceEdite> retour = relire(lire_echange(octets, f, QStringLiteral("T.h5p")));
        QCOMPARE(retour.size(), 1);
        QCOMPARE(retour[0].texte, x.texte);
    }

    // VELM to each format and back gives the same title, text, gaps and
    // help; Moodle also keeps the display options.
    void roundTrip_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("moodle") << int(FormatEchange::Moodle);
        QTest::newRow("h5p") << int(FormatEchange::H5p);
        QTest::newRow("texte") << int(FormatEchange::Texte);
    }
    void roundTrip()
    {
        QFETCH(int, format);
        const FormatEchange f = FormatEchange(format);
        // The title, text and help hold the signs every format escapes, CRLF line ends, a blank
        // line, doubled and leading spaces, a "---" line, chevrons in the help and "]]>", which
        // closes an XML CDATA section.
        ExerciceEdite x = exercice(QStringLiteral("L’œuf & la poule — 5 € {x}"),
                                   QStringLiteral("Ma\u00EEtre <corbeau>, sur un  <arbre> perché,\r\n"
                                                  "\r\n"
                                                  "  tenait { } # * [x] ~ / : & en son bec un <fromage>.\r\n"
                                                  "---\r\n"
                                                  "Fin <œuf>"),
                                   QStringLiteral("Une fable ]]> de <La Fontaine> & co\r\n\r\n  * [a] ---"));
        // Display options set away from exercice()'s defaults, so the Moodle comparison below
        // shows whether they survived.
        x.police = 2;
        x.gras = false;
        x.taille = 0;
        x.langues = Langue::Francais | Langue::Allemand;
        QList<Remarque> ecartes;
        // The optional results of the H5P and bracket writers are dereferenced directly; this text
        // is expected to need nothing skipped, as the next line checks.
        const QByteArray octets = f == FormatEchange::Moodle ? ecrire_moodle({x}, &ecartes)
                                  : f == FormatEchange::H5p  ? *ecrire_h5p(x, &ecartes)
                                                             : *ecrire_crochets(x, &ecartes);
        QVERIFY(ecartes.isEmpty());
        const Import import = lire_echange(octets, f, QStringLiteral("x"));
        QVERIFY(import.exercices.size() == 1);
        // Fitting must report nothing and give a single part, so the text never needs splitting or
        // character changes.
        const Ajuste a = ajuster(import.exercices[0], false);
        QVERIFY(a.remarques.isEmpty());
        QCOMPARE(a.parties.size(), 1);
        const ExerciceEdite &y = a.parties[0];
        QCOMPARE(y.titre, x.titre);
        QCOMPARE(y.texte, x.texte);
        QCOMPARE(y.aide, x.aide);
        // For Moodle the whole VELM file must match, so police, gras, taille and langues all come
        // back. The other formats give police 0.
        if (f == FormatEchange::Moodle)
            QCOMPARE(octets_exercice(y), octets_exercice(x));
        else
            QCOMPARE(y.police, std::optional<int>(0));
    }

    // Several exercises in one Moodle file come back in order.
    void moodleSeveral()
    {
        QList<ExerciceEdite> liste;
        // Thirty exercises E0 to E29, each with a single gap whose answer is its own index, so any
        // reordering shows up in the byte comparison.
        for (int i = 0; i < 30; ++i)
            liste += exercice(QStringLiteral("E%1").arg(i), QStringLiteral("Un <%1> deux").arg(i));
        QList<Remarque> ecartes;
        // Written to one Moodle file, read back and fitted in a single chain.
        const QList<ExerciceEdite> retour = relire(lire_moodle(ecrire_moodle(liste, &ecartes)));
        QCOMPARE(retour.size(), liste.size());
        for (qsizetype i = 0; i < liste.size(); ++i)
            QCOMPARE(octets_exercice(retour[i]), octets_exercice(liste[i]));
    }

    // The hand-written GIFT file: every kind of question, the escapes, a
    // question without a title, and broken braces.
    void giftFixture()
    {
        // Texts and titles are gathered in file order so that each is compared as a single list.
        const Import import = lire_gift(fixture("quiz.gift"));
        QStringList textes, titres;
        for (const ExerciceLu &lu : import.exercices) {
            textes += texte(lu);
            titres += lu.titre;
        }
        // Five exercises. The fourth expects braces, "=", "~" and a colon as plain text, and a gap
        // answer that keeps "~" and "#".
        QCOMPARE(textes, (QStringList{"Il <a> mangé sa soupe.",
                                      "La capitale de la France est <Paris> depuis longtemps.",
                                      "Deux et deux font <quatre> ce matin.",
                                      "Un {texte} avec = et ~ puis deux:points et <a~b#c> fin.\nAutre ligne.",
                                      "Le <chat> dort."}));
        // The third title is its question text with the gap shown as "…", as expected for a
        // question without a title.
        QCOMPARE(titres, (QStringList{"a ou à", "Capitale", "Deux et deux font … ce matin.", "Échappements", "Notes"}));
        // Question kinds that give no exercise appear only here, under 672 with the kind's name;
        // "Cassée" is the broken-brace question, whose remark has no words.
        QCOMPARE(resume(import.remarques),
                 (QStringList{"a ou à:668:1 (à)", "Capitale:665:1 (paris)", "Capitale:667:1",
                              "Deux et deux font … ce matin.:668:1 (trois, cinq)", "Vrai ou faux:672:truefalse",
                              "Pattes:672:numerical", "Notes:666:1 (50 % chaton)", "Notes:667:1", "Notes:668:1 (chien)",
                              "Rédaction:672:essay", "Paires:672:matching", "Sans question:672:description",
                              "Cassée:674:"}));
    }

    // The hand-written H5P archive and its bare content.json: the first
    // answer of each gap, the alternatives reported, the tips in the help.
    void h5pFixture_data()
    {
        // Both rows hold the same question, once as an archive and once as a bare content.json.
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("titre");
        QTest::newRow("archive") << fixture("conte.h5p") << QStringLiteral("Le petit chaperon rouge");
        // Passed the name "content.json", the bare file takes its title from the name without
        // extension, while the archive gives its own title.
        QTest::newRow("content.json") << fixture("content.json") << QStringLiteral("content");
    }
    void h5pFixture()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, titre);
        const Import import = lire_h5p(octets, QStringLiteral("content.json"));
        QCOMPARE(import.exercices.size(), 1);
        QCOMPARE(import.exercices[0].titre, titre);
        QCOMPARE(texte(import.exercices[0]), QStringLiteral("Il était une fois une petite <fille> de village,\n"
                                                            "la plus jolie qu'on eût su <voir>\u00A0; sa mère en était folle."));
        QCOMPARE(import.exercices[0].aide, QStringLiteral("Complétez le conte de Perrault.\nUne enfant"));
        // Remarks carry the exercise title as their question, so each row builds its expected
        // remarks from its own title.
        QCOMPARE(resume(import.remarques), (QStringList{titre + ":665:1 (fillette)", titre + ":671:1"}));
    }

    // The hand-written bracket text: both gap marks, escapes, a lone star.
    void crochetsFixture()
    {
        // The text expects a kept "[gardé]", a lone star and "5 * 3" as plain text, and no remark
        // at all.
        const Import import = lire_crochets(fixture("crochets.txt"));
        QCOMPARE(import.exercices.size(), 1);
        QCOMPARE(import.exercices[0].titre, QStringLiteral("Les homophones"));
        QCOMPARE(texte(import.exercices[0]), QStringLiteral("Il <a> mangé et il <est> parti.\n"
                                                            "Un crochet [gardé] et une étoile * seule, 5 * 3."));
        QCOMPARE(import.exercices[0].aide, QStringLiteral("a : verbe avoir ; est : verbe être."));
        QVERIFY(import.remarques.isEmpty());
    }

    // Damaged or hostile input: a report naming what was skipped, no crash,
    // no entity expanded, nothing read from outside.
    void damaged_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("exercices");
        QTest::addColumn<int>("libelle"); // one of the remarks; 0: none
        const int moodle = int(FormatEchange::Moodle), h5p = int(FormatEchange::H5p), gift = int(FormatEchange::Gift);
        // A valid one-question file that several damaged rows start from.
        const QByteArray bon = question_cloze(QStringLiteral("a {1:SA:=b}"));
        QTest::newRow("not XML") << moodle << QByteArray("Bonjour {1:SA:=x}") << 0 << 680;
        QTest::newRow("empty") << moodle << QByteArray() << 0 << 680;
        // question_cloze ends with "</quiz>", seven bytes, so removing them and adding a
        // half-written question leaves the first question readable, along with remark 680.
        QTest::newRow("truncated after a question")
            << moodle << bon.first(bon.size() - 7) + "<question type=\"cloze\"><name><te" << 1 << 680;
        // Each entity repeats the one before ten times, so one "&e;" would grow to 100,000
        // characters. The row expects no exercise, remark 681, and damaged() checks that the
        // repeated text never appears.
        QTest::newRow("billion laughs") << moodle
                                        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaa\">"
                                                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                                                      "<quiz><question type=\"cloze\"><name><text>&e;</text></name>"
                                                      "<questiontext><text>&e; {1:SA:=&e;}</text></questiontext>"
                                                      "</question></quiz>")
                                        << 0 << 681;
        // An entity declared with SYSTEM that points at a local file: no exercise, remark 681, and
        // damaged() checks that no "root:" text reaches an exercise.
        QTest::newRow("external entity")
            << moodle
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<quiz><question type=\"cloze\"><name><text>&x;</text></name>"
                          "<questiontext><text>&x; {1:SA:=root}</text></questiontext></question></quiz>")
            << 0 << 681;
        // The question name refers to an entity that is never declared, which gives remark 680 and
        // no exercise.
        QTest::newRow("undeclared entity")
            << moodle << question_cloze(QStringLiteral("x")).replace("<name><text>Q", "<name><text>&passwd;") << 0 << 680;
        // A question type the reader does not handle gives only remark 672.
        QTest::newRow("unknown type") << moodle
                                      << QByteArray("<quiz><question type=\"ddwtos\"><name><text>D</text></name></question></quiz>")
                                      << 0 << 672;
        // A UTF-8 byte order mark, and every "><" made into ">\r<", so lines end with a lone CR;
        // the question must still read with no remark.
        QTest::newRow("BOM and CR only") << moodle << "\xEF\xBB\xBF" + QByteArray(bon).replace("><", ">\r<") << 1 << 0;
        QTest::newRow("h5p traversal") << h5p << fixture("traversee.h5p") << 1 << 685;
        QTest::newRow("h5p bomb") << h5p << fixture("bombe.h5p") << 0 << 686;
        QTest::newRow("h5p without content") << h5p << fixture("sans_contenu.h5p") << 0 << 684;
        // The archive is cut to its first 300 bytes.
        QTest::newRow("h5p cut") << h5p << fixture("conte.h5p").first(300) << 0 << 687;
        // JSON whose array and object are never closed.
        QTest::newRow("h5p not json") << h5p << QByteArray("{\"questions\": [\"*a*\"") << 0 << 687;
        QTest::newRow("gift unbalanced") << gift << QByteArray("Un {=a} et } b.\n\nDeux {=x {=y}.") << 0 << 674;
        // U+E000 stands for a gap inside the readers: one in the input is not
        // taken for a gap.
        const QByteArray marque = "\xEE\x80\x80";
        QTest::newRow("mark in moodle") << moodle << question_cloze(QStringLiteral("a \uE000 {1:SA:=b}")) << 1 << 0;
        QTest::newRow("mark in moodle short answer")
            << moodle
            << "<quiz><question type=\"shortanswer\"><name><text>Q</text></name><questiontext><text>x " + marque
                   + " ____ y</text></questiontext><answer fraction=\"100\"><text>b</text></answer></question></quiz>"
            << 1 << 0;
        QTest::newRow("mark in gift") << gift << "Un " + marque + " {=a} b." << 1 << 0;
        QTest::newRow("mark in h5p") << h5p << "{\"questions\": [\"a " + marque + " *b*\"]}" << 1 << 0;
        QTest::newRow("mark in brackets") << int(FormatEchange::Texte) << "T\n" + marque + "a [b]" << 1 << 0;
        // 1,048,576 opening brackets, then "a]", then as many stars, on a single line: one
        // exercise and no remark are expected.
        QTest::newRow("bracket 1 MB line") << int(FormatEchange::Texte)
                                           << "T\n" + QByteArray(1 << 20, '[') + "a]" + QByteArray(1 << 20, '*') << 1
                                           << 0;
    }
    void damaged()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, octets);
        QFETCH(int, exercices);
        QFETCH(int, libelle);
        // Every row goes through lire_echange under the name "f", with the format given
        // explicitly.
        const Import import = lire_echange(octets, FormatEchange(format), QStringLiteral("f"));
        QCOMPARE(import.exercices.size(), exercices);
        QList<int> libelles;
        for (const Remarque &r : import.remarques)
            libelles += r.libelle;
        // A code of 0 requires no remark at all; any other code must be among them. On failure the
        // remarks are printed.
        QVERIFY2(libelle ? libelles.contains(libelle) : libelles.isEmpty(), qPrintable(resume(import.remarques).join(u' ')));
        for (const ExerciceLu &lu : import.exercices) {
            // Every gap mark left in a text must match an answer, so a mark present in the input
            // must not have turned into a gap.
            QCOMPARE(lu.texte.count(QChar(kMarqueTrou)), lu.reponses.size());
            QVERIFY(!texte(lu).contains(QStringLiteral("aaaaaaaaaa")));
            QVERIFY(!texte(lu).contains(QStringLiteral("root:")));
        }
        // The traversal archive's first two remarks name the two entries "../../x" and
        // "/etc/velm-x", each with an empty question, and its exercise is still read under its
        // title.
        if (format == int(FormatEchange::H5p) && libelle == 685) {
            QCOMPARE(resume(import.remarques).first(2), (QStringList{":685:../../x", ":685:/etc/velm-x"}));
            QCOMPARE(import.exercices[0].titre, QStringLiteral("Le petit chaperon rouge"));
        }
    }

    // A file of 200 MB is refused by its size before any of it is read.
    void giantFile()
    {
        QTemporaryDir d;
        QFile f(d.filePath("gros.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize makes a file of qint64(200) << 20 = 209,715,200 bytes without writing them, which
        // must be refused with 682.
        QVERIFY(f.resize(qint64(200) << 20));
        f.close();
        Remarque pourquoi;
        QVERIFY(!lire_fichier_echange(f.fileName(), &pourquoi));
        QCOMPARE(pourquoi.libelle, 682);
        // A folder instead of a file gives 683.
        QVERIFY(!lire_fichier_echange(d.path(), &pourquoi));
        QCOMPARE(pourquoi.libelle, 683);
    }

    // Fitting into a VELM file: characters outside Windows-1252 reported at
    // their place in the file, chevrons turned, "@" lines kept as text.
    void fitting_data()
    {
        QTest::addColumn<QStringList>("morceaux");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QString>("aide");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("remarques");
        QTest::newRow("emoji and ≠") << QStringList{"Ab\n12 😀 ", " x ≠ y"} << QStringList{"c≠"} << QString()
                                    << QStringLiteral("Ab\r\n12 ? <c?> x ? y")
                                    << QStringList{"T:675:😀|3|4", "T:675:≠|3|8", "T:675:≠|3|13"};
        QTest::newRow("help") << QStringList{"a"} << QStringList{} << QStringLiteral("ok\nnon ≠") << QStringLiteral("a")
                              << QStringList{"T:675:≠|4|7"};
        // "<" and ">" in the text become "‹" and "›", inside the answer as well, because bare
        // chevrons would mark gaps; the row expects a single 676 remark.
        QTest::newRow("chevrons") << QStringList{"1 < 2 > 0 ", ""} << QStringList{"<b>"} << QString()
                                  << QStringLiteral("1 ‹ 2 › 0 <‹b›>") << QStringList{"T:676:"};
        // Lines that begin with "@" get a leading space, including the line after the gap, while
        // the "@" inside the answer stays; one 677 remark.
        QTest::newRow("at sign") << QStringList{"@moi\n@toi et @lui\n", "\n@"} << QStringList{"@x"} << QString()
                                 << QStringLiteral(" @moi\r\n @toi et @lui\r\n<@x>\r\n @")
                                 << QStringList{"T:677:"};
        // Characters of Windows-1252, such as "œ", "€" and "’", pass unchanged and cause no
        // remark.
        QTest::newRow("cp1252 fine") << QStringList{"œ € ’ – „ ", ""} << QStringList{"Œ"} << QStringLiteral("été")
                                     << QStringLiteral("œ € ’ – „ <Œ>") << QStringList{};
    }
    void fitting()
    {
        QFETCH(QStringList, morceaux);
        QFETCH(QStringList, reponses);
        QFETCH(QString, aide);
        QFETCH(QString, texte);
        QFETCH(QStringList, remarques);
        ExerciceLu lu;
        lu.titre = QStringLiteral("T");
        // Joining the pieces with the gap mark gives exactly one mark for each answer.
        lu.texte = morceaux.join(QChar(kMarqueTrou));
        lu.reponses = reponses;
        lu.aide = aide;
        // Called with false, a character outside Windows-1252 sets hors_cp1252 and yields no part;
        // rows without a 675 remark must still give their part.
        const Ajuste refuse = ajuster(lu, false);
        QCOMPARE(resume(refuse.remarques), remarques);
        const bool hors = remarques.join(u' ').contains(QStringLiteral(":675:"));
        QCOMPARE(refuse.hors_cp1252, hors);
        QCOMPARE(refuse.parties.isEmpty(), hors);
        // Called with true, the same input gives one part, with "?" in place of each character
        // outside Windows-1252, as the expected texts show.
        const Ajuste a = ajuster(lu, true);
        QCOMPARE(a.parties.size(), 1);
        QCOMPARE(a.parties[0].texte, texte);
        QVERIFY(representableInCp1252(a.parties[0].texte + a.parties[0].aide));
        // What is written reads back with the same gaps.
        DefautExercice defaut;
        QCOMPARE(relever_trous(a.parties[0].texte, &defaut).size(), reponses.size());
        QCOMPARE(defaut, DefautExercice::Aucun);
    }

    // More than 201 gaps: parts of at most 201, titled (k/n), cut at a line.
    void split()
    {
        ExerciceLu lu;
        lu.titre = QStringLiteral("Long");
        lu.aide = QStringLiteral("aide");
        lu.texte = QStringLiteral("debut ");
        // 450 gaps whose answers are their indices. The only line break comes right after gap 200,
        // so the text reads "debut <0> <1> … <200> fin" and then "suite <201> …".
        for (int i = 0; i < 450; ++i) {
            lu.reponses += QString::number(i);
            lu.texte += QChar(kMarqueTrou);
            lu.texte += i == 200 ? QStringLiteral(" fin\nsuite ") : QStringLiteral(" ");
        }
        const Ajuste a = ajuster(lu, false);
        // A single 678 remark, with "3" as its only word, which matches the number of parts.
        QCOMPARE(resume(a.remarques), QStringList{"Long:678:3"});
        QCOMPARE(a.parties.size(), 3);
        QStringList titres;
        int trous = 0;
        for (const ExerciceEdite &p : a.parties) {
            titres += p.titre;
            DefautExercice d;
            const QList<Trou> t = relever_trous(p.texte, &d);
            QCOMPARE(d, DefautExercice::Aucun);
            QVERIFY(t.size() <= 201);
            // Answers equal their original indices, so each part's first answer must equal the
            // number of gaps in the parts before it.
            QCOMPARE(t.first().reponse, QString::number(trous));
            trous += int(t.size());
            QCOMPARE(p.aide, QStringLiteral("aide"));
        }
        QCOMPARE(trous, 450);
        QCOMPARE(titres, (QStringList{"Long (1/3)", "Long (2/3)", "Long (3/3)"}));
        // The first part ends at the only line break and holds gaps 0 to 200, 201 in all; the
        // remaining 249 still exceed 201, so a third part is needed.
        QVERIFY(a.parties[0].texte.endsWith(QStringLiteral("<200> fin")));
        QVERIFY(a.parties[1].texte.startsWith(QStringLiteral("suite <201>")));
    }

    // Imports are written under new names, never over a file already there.
    void writeImports()
    {
        QTemporaryDir d;
        // A file already present under one possible name; it must keep its content "garde".
        ecrire(d.filePath("BABA.TRO"), "garde");
        // A fixed seed, so the generated names are the same on every run.
        QRandomGenerator hasard(7);
        QList<Remarque> remarques;
        QStringList echecs;
        Prepare p;
        const QList<ExerciceEdite> liste{exercice("Un", "a <b>"), exercice("Deux", "c <d>")};
        p.exercices = liste;
        p.questions = QStringList{"1", "2"};
        // Returns the paths written; the failure list must stay empty.
        const QStringList ecrits = ecrire_importes(p, d.path(), u"TRO", hasard, remarques, &echecs);
        QCOMPARE(ecrits.size(), 2);
        QVERIFY(echecs.isEmpty());
        QCOMPARE(lire(d.filePath("BABA.TRO")), QByteArray("garde"));
        // Three files: the one kept plus the two new ones.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 3);
        for (qsizetype i = 0; i < 2; ++i) {
            QCOMPARE(QFileInfo(ecrits[i]).dir().absolutePath(), QDir(d.path()).absolutePath());
            // Each new file sits in the given folder and holds exactly the VELM bytes of its
            // exercise. Its remark, code 696, names the question given at the same index in
            // p.questions.
            QCOMPARE(lire(ecrits[i]), octets_exercice(liste[i]));
            QCOMPARE(remarques[i].libelle, 696);
            QCOMPARE(remarques[i].question, p.questions[i]);
        }
    }

    // The report groups the remarks under their question, file-wide first.
    void report()
    {
        Catalogue c;
        // Catalogue lines are "number text" separated by CRLF; 664 shapes a question heading, 665
        // a gap line with its two words, and 683 a file-wide line.
        c.ajouter_contenu("664 %1 :\r\n665 trou %1 : %2\r\n683 Illisible.\r\n");
        // The remark with an empty question comes first. Q1's two remarks are grouped although
        // Q2's lies between them, and "a %2 b" is printed as it is, since a word is not filled in
        // a second time.
        const QStringList lignes = texte_rapport({{"", 683, {}}, {"Q1", 665, {"2", "a %2 b"}}, {"Q2", 665, {"1", "x"}},
                                                  {"Q1", 665, {"3", "y"}}},
                                                 c);
        QCOMPARE(lignes, (QStringList{"Illisible.", "Q1 :", "  – trou 2 : a %2 b", "  – trou 3 : y", "Q2 :",
                                      "  – trou 1 : x"}));
    }

    void guess_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("format");
        // Extensions are matched regardless of case, so "q.XML" is read as Moodle.
        QTest::newRow("xml") << "q.XML" << QByteArray("x") << int(FormatEchange::Moodle);
        // Without an extension the content decides: a byte order mark and spaces may come before
        // "<?xml".
        QTest::newRow("xml inside") << "q" << QByteArray("\xEF\xBB\xBF <?xml") << int(FormatEchange::Moodle);
        QTest::newRow("h5p") << "a.h5p" << QByteArray() << int(FormatEchange::H5p);
        // "PK\x03\x04" opens a zip archive, so it is taken as H5P.
        QTest::newRow("zip") << "a" << QByteArray("PK\x03\x04") << int(FormatEchange::H5p);
        QTest::newRow("json") << "content.json" << QByteArray() << int(FormatEchange::H5p);
        QTest::newRow("gift") << "q.gift" << QByteArray() << int(FormatEchange::Gift);
        // A ".txt" file whose content looks like GIFT, with a title between "::" and a brace gap,
        // is read as GIFT; the next row, with brackets, as plain text.
        QTest::newRow("gift inside") << "q.txt" << QByteArray("// x\n::T::a {=b}") << int(FormatEchange::Gift);
        QTest::newRow("text") << "q.txt" << QByteArray("Titre\n[a]") << int(FormatEchange::Texte);
    }
    void guess()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(int, format);
        QCOMPARE(int(deviner_format(nom, octets)), format);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_echange)
#include "tst_echange.moc"
