// SPDX-License-Identifier: GPL-3.0-or-later
// What the exercise window reads aloud: sentences, gaps, where reading starts.
#include "exercise/lecture.h"

#include <QTest>

using namespace velm;

namespace {

// A sentence as "text[start,end){gaps}".
QStringList decrire(const QList<PhraseLue> &phrases)
{
    // Each sentence becomes its read text, then the half-open offsets [debut,fin) into the source
    // text, then the indices of the gaps it holds, comma-joined, so a whole row compares as one
    // list of strings.
    QStringList l;
    for (const PhraseLue &p : phrases) {
        QStringList t;
        for (int k : p.trous)
            t.append(QString::number(k));
        // The offsets cover the source with its gap markup, while the text holds what replaces
        // each gap; in the first row "Le chat <dort>." is 15 characters, so it reads [0,15) even
        // though "Le chat blanc." is 14.
        l.append(QStringLiteral("%1[%2,%3){%4}").arg(p.texte).arg(p.debut).arg(p.fin).arg(t.join(u',')));
    }
    return l;
}

} // namespace

class TestLecture : public QObject {
    Q_OBJECT
private slots:
    void sentences_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("tapees");
        QTest::addColumn<QStringList>("attendu");
        // With nothing typed, every gap reads as the filler word passed in sentences(), here
        // "blanc".
        QTest::newRow("empty gaps read blanc") << "Le chat <dort>. Il <rêve> !" << QStringList{}
                                               << QStringList{"Le chat blanc.[0,15){0}", "Il blanc ![16,27){1}"};
        QTest::newRow("typed words, outer spaces dropped")
            << "Le chat <dort>. Il <rêve> !" << QStringList{" mange ", "rit"}
            << QStringList{"Le chat mange.[0,15){0}", "Il rit ![16,27){1}"};
        QTest::newRow("only spaces typed is empty") << "Un <x> deux." << QStringList{"   "}
                                                    << QStringList{"Un blanc deux.[0,12){0}"};
        // Leading spaces are skipped, so "Titre" starts at 2; the blank line adds no sentence; "Le
        // <chien>" runs from 11 to 23 but its three spaces read as one.
        QTest::newRow("line ends end sentences, blank lines and runs of spaces go")
            << "  Titre\r\n\r\nLe   <chien>\r\ncourt vite" << QStringList{"loup"}
            << QStringList{"Titre[2,7){}", "Le loup[11,23){0}", "court vite[25,35){}"};
        // The period of "3.5" is followed by a digit, not a space, so the sentence runs on to the
        // final period.
        QTest::newRow("a mark without a space after goes on")
            << "Il pèse 3.5 <kg> de plus." << QStringList{}
            << QStringList{"Il pèse 3.5 blanc de plus.[0,25){0}"};
        QTest::newRow("a period inside a gap ends nothing")
            << "Voici <M. Dupont> ici. Fin" << QStringList{"M. Durand"}
            << QStringList{"Voici M. Durand ici.[0,22){0}", "Fin[23,26){}"};
        // The expected text keeps the no-break space before "»" while the others read as plain
        // spaces; "?!" stays whole and "…" ends the last sentence at 41.
        QTest::newRow("closing quote and narrow spaces stay with the sentence")
            << QStringLiteral("Il dit\u00A0: «\u00A0Viens.\u00A0» Puis <il> part?! Non…")
            << QStringList{}
            << QStringList{QStringLiteral("Il dit : « Viens.\u00A0»[0,19){}"), "Puis blanc part?![20,36){0}",
                           QStringLiteral("Non…[37,41){}")};
        // "chat<s>" reads as "chats": no space is put around a gap.
        QTest::newRow("word glued to a gap") << "Les chat<s> dorment." << QStringList{"s"}
                                             << QStringList{"Les chats dorment.[0,20){0}"};
        // An unclosed gap runs to the end of the text, so its range still ends at 12.
        QTest::newRow("gap without its end") << "Fin <ouverte" << QStringList{"x"} << QStringList{"Fin x[0,12){0}"};
    }

    void sentences()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, tapees);
        QFETCH(QStringList, attendu);
        QCOMPARE(decrire(phrases_a_lire(texte, tapees, QStringLiteral("blanc"))), attendu);
    }

    // Once the pupil has typed, reading starts at the sentence of the gap in
    // focus; before, at the start.
    void start_data()
    {
        QTest::addColumn<QStringList>("tapees");
        QTest::addColumn<int>("trou");
        QTest::addColumn<int>("phrase");
        // The text below has gap 0 in sentence 0, gaps 1 and 2 in sentence 1, gap 3 in sentence 2;
        // with nothing typed the focus on gap 3 is ignored.
        QTest::newRow("nothing typed") << QStringList{"", "", "", ""} << 3 << 0;
        QTest::newRow("typed, focus in the third sentence") << QStringList{"a", "", "", ""} << 3 << 2;
        // Typing in any gap counts, not only in the one in focus: gap 3 is typed, gap 2 has the
        // focus, so reading starts at sentence 1.
        QTest::newRow("typed, second gap of the second sentence") << QStringList{"", "", "", "b"} << 2 << 1;
        QTest::newRow("spaces are not typing") << QStringList{"", "  ", "", ""} << 3 << 0;
        QTest::newRow("typed, no gap in focus") << QStringList{"a", "", "", ""} << -1 << 0;
    }

    void start()
    {
        QFETCH(QStringList, tapees);
        QFETCH(int, trou);
        QFETCH(int, phrase);
        const QString texte = QStringLiteral("Un <a>. Deux <b> et <c>. Trois <d>.");
        const QList<PhraseLue> p = phrases_a_lire(texte, tapees, QStringLiteral("blanc"));
        QCOMPARE(p.size(), 3);
        QCOMPARE(phrase_de_depart(p, tapees, trou), phrase);
    }

    // Help text takes no typed words and has no gaps, so every set is empty; the CRLF ends the
    // first sentence and the second starts at 12.
    void help()
    {
        // "<" is a plain character in the help text.
        QCOMPARE(decrire(phrases_de_l_aide(u"Un indice.\r\nCherche <le> verbe : x < y !")),
                 (QStringList{"Un indice.[0,10){}", "Cherche <le> verbe : x < y ![12,40){}"}));
    }
};

// The functions under test only work on text, so no application object is created.
QTEST_APPLESS_MAIN(TestLecture)
#include "tst_lecture.moc"
