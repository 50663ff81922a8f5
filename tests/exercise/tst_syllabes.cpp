// SPDX-License-Identifier: GPL-3.0-or-later
// Written syllables: the words handed to the patterns and where the text is
// cut (with a fake set of cuts), then French words with the real patterns.
#include "exercise/syllabes.h"
#include "platform/cesure.h"

#include <QTest>

using namespace velm;

namespace {

// Cuts between a vowel and a consonant followed by a vowel; records each
// word.
class CoupeurFaux final : public Coupeur {
public:
    // Mutable so that the const couper can still record each word it is handed, in order, for the
    // test to compare against the expected list.
    mutable QStringList mots;
    // Adds decalage + i for each consonant that has a vowel on both sides, and never index 0 or
    // the last letter. For "domino" at offset 0 it adds 2 and 4; the 0 that turns this into
    // "do|mi|no" must come from debuts_syllabes itself.
    void couper(QStringView mot, QList<qsizetype> &debuts, qsizetype decalage) const override
    {
        mots.append(mot.toString());
        // œ is not in this list, so "cœur" gets no cut from the fake: c, œ, u and r never give a
        // vowel, consonant, vowel run.
        const auto voyelle = [](QChar c) { return QStringView(u"aeiouyéèà").contains(c); };
        for (qsizetype i = 1; i + 1 < mot.size(); ++i) {
            if (voyelle(mot[i - 1]) && !voyelle(mot[i]) && voyelle(mot[i + 1]))
                debuts.append(decalage + i);
        }
    }
};

// Slices the text from each start up to the next start, or to the end for the last one, and joins
// the slices with bars. Any text before the first start is dropped, and no starts give "". Starts
// 0, 2, 4 on "domino" give "do|mi|no".
QString decoupe(QStringView texte, const QList<qsizetype> &debuts)
{
    QStringList morceaux;
    for (qsizetype i = 0; i < debuts.size(); ++i)
        morceaux.append(texte.sliced(debuts[i], (i + 1 < debuts.size() ? debuts[i + 1] : texte.size()) - debuts[i])
                            .toString());
    return morceaux.join(u'|');
}

} // namespace

class TestSyllabes : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text, the cut text expected, and the words the cutter must have been
    // handed, checked at both ends of debuts_syllabes.
    void texte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("syllabes");
        QTest::addColumn<QStringList>("mots");
        QTest::newRow("empty") << "" << "" << QStringList{};
        QTest::newRow("one word") << "domino" << "do|mi|no" << QStringList{"domino"};
        QTest::newRow("words keep their space") << "le domino " << "le |do|mi|no " << QStringList{"le", "domino"};
        // The fake sees "domino" in lower case, yet its cuts land on the upper-case text, so the
        // offsets it returns count in the original string.
        QTest::newRow("upper case handed down in lower case") << "DOMINO" << "DO|MI|NO" << QStringList{"domino"};
        QTest::newRow("elision is one word") << "l'école" << "l'é|co|le" << QStringList{"l'école"};
        // The typographic apostrophe is handed down as a plain one, while the cut text keeps the
        // original character.
        QTest::newRow("typographic apostrophe") << "l\u2019ami" << "l\u2019a|mi" << QStringList{"l'ami"};
        QTest::newRow("apostrophe not between letters") << "'été' " << "'é|té' " << QStringList{"été"};
        QTest::newRow("punctuation goes before the next word")
            << "(lapin), bonus!" << "(la|pin), |bo|nus!" << QStringList{"lapin", "bonus"};
        // Each hyphen part goes to the cutter on its own, and the hyphen stays at the end of the
        // first part.
        QTest::newRow("hyphen parts") << "peut-être" << "peut-|être" << QStringList{"peut", "être"};
        QTest::newRow("digits are no word") << "12 motos" << "12 mo|tos" << QStringList{"motos"};
        // Here "cœur" is handed whole, and the fake finds no cut in it.
        QTest::newRow("œ is a letter") << "cœur" << "cœur" << QStringList{"cœur"};
    }
    void texte()
    {
        QFETCH(QString, texte);
        QFETCH(QString, syllabes);
        QFETCH(QStringList, mots);
        CoupeurFaux c;
        QCOMPARE(decoupe(texte, debuts_syllabes(texte, c)), syllabes);
        QCOMPARE(c.mots, mots);
    }

    // The installed French patterns, as a reader sees the syllables.
    void francais_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("syllabes");
        // Word and expected cut pairs: "gn", "ll" and "qu" stay together, and an elided letter
        // joins the next syllable.
        const char *const mots[][2] = {
            {"école", "é|co|le"},           {"l'école", "l'é|co|le"},       {"ami", "a|mi"},
            {"ils chantent", "ils |chan|tent"}, {"table", "ta|ble"},        {"quatre", "qua|tre"},
            {"équipe", "é|qui|pe"},         {"magnifique", "ma|gni|fi|que"}, {"quelque", "quel|que"},
            {"qu'il", "qu'il"},             {"question", "ques|tion"},       {"montagne", "mon|ta|gne"},
            {"cigogne", "ci|go|gne"},       {"agneau", "a|gneau"},           {"gagner", "ga|gner"},
            {"fille", "fi|lle"},            {"travailler", "tra|vai|ller"}, {"grenouille", "gre|noui|lle"},
            {"maillot", "mai|llot"},        {"éléphant", "é|lé|phant"},      {"aujourd'hui", "au|jour|d'hui"},
            {"jusqu'à", "jus|qu'à"},        {"enfant", "en|fant"},           {"oiseau", "oi|seau"},
            {"beaucoup", "beau|coup"},      {"abri", "a|bri"},               {"idée", "i|dée"},
            {"Maman", "Ma|man"},            {"cheval", "che|val"},           {"chocolat", "cho|co|lat"},
        };
        for (const auto &[mot, syllabes] : mots)
            QTest::newRow(mot) << QString::fromUtf8(mot) << QString::fromUtf8(syllabes);
    }
    void francais()
    {
        QFETCH(QString, texte);
        QFETCH(QString, syllabes);
        // ouvrir_coupeur gives a null pointer when the patterns cannot be opened, as
        // motifs_absents shows, so it is checked before being dereferenced.
        const std::unique_ptr<Coupeur> c = ouvrir_coupeur(QString::fromLatin1(kMotifsFrancais));
        QVERIFY(c);
        QCOMPARE(decoupe(texte, debuts_syllabes(texte, *c)), syllabes);
    }

    void motifs_absents()
    {
        QVERIFY(!ouvrir_coupeur(QStringLiteral("/nonexistent/hyph_fr.dic")));
    }
};

QTEST_GUILESS_MAIN(TestSyllabes)
#include "tst_syllabes.moc"
