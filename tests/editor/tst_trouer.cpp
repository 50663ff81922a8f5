// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/trouer.h"
#include "platform/spelling.h"

#include <QTest>

using namespace velm;

// Registered so that addColumn and QFETCH can carry Classes and optional Temps values in the data
// rows.
Q_DECLARE_METATYPE(velm::Classes)
Q_DECLARE_METATYPE(std::optional<velm::Temps>)

namespace {

// Readings a test gives by hand; it counts the questions asked.
class DictionnaireFaux final : public Dictionary {
public:
    // Readings per word; knows is true only for words given here, and analyses returns an empty
    // list for any other word.
    QHash<QString, QStringList> lectures;
    // Counts calls to analyses, which the classes test uses to prove that each distinct word is
    // asked once and that a second pass asks nothing.
    int questions = 0;
    bool knows(const QString &mot) override { return lectures.contains(mot); }
    QStringList suggestions(const QString &, int) override { return {}; }
    QStringList analyses(const QString &mot) override
    {
        ++questions;
        return lectures.value(mot);
    }
    void accept(const QString &) override {}
};

// Joins with | the text of each word whose flag in pris is set, in text order; pris needs one flag
// per word. For "Le chat" with flags false, true it gives "chat"; with no flag set, an empty
// string.
QString mots_de(QStringView texte, const QList<Mot> &mots, const QList<bool> &pris)
{
    QStringList l;
    for (qsizetype i = 0; i < mots.size(); ++i)
        if (pris[i])
            l << texte.sliced(mots[i].debut, mots[i].longueur).toString();
    return l.join(u'|');
}

// One flag per mark, true where the mark equals m, so mots_de can list the words given that mark.
QList<bool> marques_en(const QList<Marque> &marques, Marque m)
{
    QList<bool> r;
    for (Marque x : marques)
        r << (x == m);
    return r;
}

// The words of `texte` that appear in `voulus` ("a|b"), as choices.
QList<bool> choisir(QStringView texte, const QList<Mot> &mots, const QString &voulus)
{
    // The match is on the word's exact text, case included, and every occurrence of a wanted word
    // is chosen; an empty voulus chooses nothing.
    const QStringList v = voulus.split(u'|', Qt::SkipEmptyParts);
    QList<bool> r;
    for (const Mot &m : mots)
        r << v.contains(texte.sliced(m.debut, m.longueur).toString());
    return r;
}

// Fourteen words, among them the number 3 and the short words Le, de and la that a minimum of
// three letters leaves out.
const QString kTexteRythme = QStringLiteral("Le petit chat de Marie mange 3 souris grises dans la cuisine. Paris dort.");

} // namespace

class TestTrouer : public QObject {
    Q_OBJECT
private slots:
    void decoupe_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("mots");
        QTest::addColumn<QString>("marques"); // per word: P starts a sentence, N a number, - neither
        QTest::addColumn<int>("existants");
        // Elided words before an apostrophe, straight or curly, are left out: L'école gives école,
        // Qu’il gives il, marked P after the full stop, and jusqu'à gives à.
        QTest::newRow("elisions") << QStringLiteral("L'école est là. Qu’il chante jusqu'à l'aube d’été")
                                  << QStringLiteral("école|est|là|il|chante|à|aube|été") << QStringLiteral("P--P----")
                                  << 0;
        // These words stay whole across their hyphens and apostrophes; Peut-être follows a
        // question mark and starts a sentence.
        QTest::newRow("joined") << QStringLiteral("Viendra-t-il ? Peut-être, aujourd'hui ; entr'ouvert.")
                                << QStringLiteral("Viendra-t-il|Peut-être|aujourd'hui|entr'ouvert")
                                << QStringLiteral("PP--") << 0;
        // Guillemets, dashes, brackets and the ellipsis stay outside the words; Ah, after the
        // ellipsis and line break, is marked as a sentence start.
        QTest::newRow("punctuation outside") << QStringLiteral("« Bonjour » - fin- (dit-il)…\r\nAh")
                                             << QStringLiteral("Bonjour|fin|dit-il|Ah") << QStringLiteral("P--P")
                                             << 0;
        // 3,5 and 3e are single number words; En starts the text and gets P.
        QTest::newRow("numbers") << QStringLiteral("En 1815, il y avait 3,5 millions au 3e.")
                                 << QStringLiteral("En|1815|il|y|avait|3,5|millions|au|3e")
                                 << QStringLiteral("PN---N--N") << 0;
        // Text inside chevrons, closed or left open to the end of the text, forms no word and
        // counts as an existing gap: two here.
        QTest::newRow("existing gaps") << QStringLiteral("Le <chat> dort.\r\nLa <souris danse")
                                       << QStringLiteral("Le|dort|La") << QStringLiteral("P-P") << 2;
        // A closing chevron with no opener is neither a word nor a gap.
        QTest::newRow("stray closing") << QStringLiteral("a > b") << QStringLiteral("a|b") << QStringLiteral("P-")
                                       << 0;
        QTest::newRow("empty") << QString() << QString() << QString() << 0;
    }
    void decoupe()
    {
        QFETCH(QString, texte);
        QFETCH(QString, mots);
        QFETCH(QString, marques);
        QFETCH(int, existants);
        const Decoupage d = decouper(texte);
        // Every flag is set, so all the words found are listed.
        QCOMPARE(mots_de(texte, d.mots, QList<bool>(d.mots.size(), true)), mots);
        QString vues;
        for (const Mot &m : d.mots)
            vues += m.nombre ? u'N' : m.debut_phrase ? u'P' : u'-';
        QCOMPARE(vues, marques);
        QCOMPARE(d.trous_existants, existants);
        // Every position inside a word finds it, the spaces around none.
        for (qsizetype i = 0; i < d.mots.size(); ++i) {
            const Mot &m = d.mots[i];
            // The end offset, one past the last letter, still maps to the same word.
            QCOMPARE(mot_a(d.mots, m.debut), std::optional<qsizetype>(i));
            QCOMPARE(mot_a(d.mots, m.debut + m.longueur), std::optional<qsizetype>(i));
        }
    }

    void rythme_data()
    {
        // Columns follow the order of OptionsRythme: the step, the first counted word counting
        // from 1, the minimum letters, and whether mid-sentence proper nouns and numbers are
        // skipped. With a step of 3 from 1, counted words 1, 4 and 7 are petit, souris and
        // cuisine; from the 2nd, words 2, 5 and 8 are chat, grises and Paris.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("depuis");
        QTest::addColumn<int>("lettres_min");
        QTest::addColumn<bool>("noms_propres");
        QTest::addColumn<bool>("nombres");
        QTest::addColumn<QString>("trous");
        // Counted: petit chat mange souris grises dans cuisine Paris dort
        // (Paris starts a sentence, Marie does not).
        QTest::newRow("one in 3") << 3 << 1 << 3 << true << true << QStringLiteral("petit|souris|cuisine");
        QTest::newRow("from the 2nd") << 3 << 2 << 3 << true << true << QStringLiteral("chat|grises|Paris");
        // Nothing skipped, so all fourteen words count and a step of 4 from 1 takes words 1, 5, 9
        // and 13: Le, Marie, grises, Paris.
        QTest::newRow("nothing skipped") << 4 << 1 << 1 << false << false << QStringLiteral("Le|Marie|grises|Paris");
        // Numbers kept but Marie skipped leaves 13 counted words; positions 3, 6, 9 and 12 are
        // chat, 3, dans and Paris.
        QTest::newRow("numbers kept") << 3 << 3 << 1 << true << false << QStringLiteral("chat|3|dans|Paris");
        // Only nine words are counted, so starting at the tenth chooses none.
        QTest::newRow("start beyond") << 3 << 10 << 3 << true << true << QString();
    }
    void rythme()
    {
        QFETCH(int, n);
        QFETCH(int, depuis);
        QFETCH(int, lettres_min);
        QFETCH(bool, noms_propres);
        QFETCH(bool, nombres);
        QFETCH(QString, trous);
        const Decoupage d = decouper(kTexteRythme);
        const OptionsRythme o{n, depuis, lettres_min, noms_propres, nombres};
        QCOMPARE(mots_de(kTexteRythme, d.mots, choisir_rythme(kTexteRythme, d.mots, o)), trous);
    }

    void liste_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("casse_exacte");
        QTest::addColumn<QString>("trous");
        // Entries are split at commas or semicolons; ignoring case, LOUP matches but loup-garou
        // does not, since it is one word and LE matches nothing.
        QTest::newRow("any case") << QStringLiteral("loup, agneau") << false
                                  << QStringLiteral("loup|agneau|LOUP|agneau");
        QTest::newRow("exact case") << QStringLiteral("loup;agneau") << true << QStringLiteral("loup|agneau|agneau");
        // The article typed with the entry is dropped, so l'agneau chooses both agneau, whether
        // the text's apostrophe is straight or curly.
        QTest::newRow("typed with its article") << QStringLiteral("l'agneau") << true
                                                << QStringLiteral("agneau|agneau");
        // A hyphenated entry matches only the whole hyphenated word, here regardless of case.
        QTest::newRow("hyphenated word") << QStringLiteral("Loup-Garou") << false << QStringLiteral("loup-garou");
    }
    void liste()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, casse_exacte);
        QFETCH(QString, trous);
        const QString texte = QStringLiteral("Le loup et l'agneau. LE LOUP mangea l’agneau ; loup-garou.");
        const Decoupage d = decouper(texte);
        QCOMPARE(mots_de(texte, d.mots, choisir_liste(texte, d.mots, lire_liste(saisie), casse_exacte)), trous);
    }

    void analyse_data()
    {
        QTest::addColumn<QStringList>("lectures");
        QTest::addColumn<Classes>("classes");
        QTest::addColumn<int>("temps");
        QTest::addColumn<bool>("ambigu");
        // A reading tagged po:ifut gives the verb class and the future tense.
        QTest::newRow("future") << QStringList{QStringLiteral("st:manger po:v1_it_x__a po:ifut po:3pl!")}
                                << Classes(Classe::Verbe) << int(Temps::Futur) << false;
        // Two readings of different classes make the word ambiguous; the tense comes from the verb
        // reading.
        QTest::newRow("noun or verb") << QStringList{QStringLiteral("st:est po:nom is:mas is:sg"),
                                                     QStringLiteral("st:être po:v0ei_____a po:ipre po:3sg")}
                                      << (Classe::Nom | Classe::Verbe) << int(Temps::Present) << true;
        // po:adj beside po:ppas adds no adjective class.
        QTest::newRow("participle") << QStringList{QStringLiteral(
            "st:manger po:v1_it_x__a po:ppas po:adj po:1jsg is:mas is:sg")}
                                    << Classes(Classe::Verbe) << int(Temps::ParticipePasse) << false;
        QTest::newRow("article or pronoun")
            << QStringList{QStringLiteral("st:le po:mg po:det is:mas is:sg"),
                           QStringLiteral("st:le po:mg po:properobj po:preverb is:mas is:sg")}
            << (Classe::Determinant | Classe::Pronom) << 0 << true;
        // Both readings give Nom, so one class and no ambiguity: ambiguity follows the number of
        // classes, not of readings.
        QTest::newRow("proper noun") << QStringList{QStringLiteral("st:pari po:nom is:mas is:pl"),
                                                    QStringLiteral("st:Paris po:npr is:epi is:inv")}
                                     << Classes(Classe::Nom) << 0 << false;
        // A single reading can still be ambiguous: its tags give both Pronom and Autre.
        QTest::newRow("conjunction") << QStringList{QStringLiteral("st:que po:mg po:cjsub po:proint po:prorel")}
                                     << (Classe::Pronom | Classe::Autre) << 0 << true;
        QTest::newRow("adverb") << QStringList{QStringLiteral("st:rapidement po:adv")} << Classes(Classe::Adverbe)
                                << 0 << false;
        // No readings give no class, tense 0 and no ambiguity.
        QTest::newRow("unknown") << QStringList() << Classes() << 0 << false;
    }
    void analyse()
    {
        QFETCH(QStringList, lectures);
        QFETCH(Classes, classes);
        QFETCH(int, temps);
        QFETCH(bool, ambigu);
        const Analyse a = analyser(lectures);
        QCOMPARE(a.classes, classes);
        QCOMPARE(int(a.temps), temps);
        QCOMPARE(a.ambigu(), ambigu);
    }

    void classes_data()
    {
        QTest::addColumn<Classes>("classes");
        QTest::addColumn<std::optional<Temps>>("temps");
        QTest::addColumn<QString>("trous");
        QTest::addColumn<QString>("ambigus");
        // Trou lists the words chosen, Ambigu those whose readings give a chosen class along with
        // another; mange reads only as verb forms, so it is never ambiguous.
        QTest::newRow("verbs") << Classes(Classe::Verbe) << std::optional<Temps>()
                               << QStringLiteral("mange|mangeait|mangera|fermée|mange") << QStringLiteral("porte|est");
        // With a tense asked, only verbs in that tense are gaps, and porte and est, whose verb
        // reading is present, get no mark at all.
        QTest::newRow("imperfect") << Classes(Classe::Verbe) << std::optional<Temps>(Temps::Imparfait)
                                   << QStringLiteral("mangeait") << QString();
        QTest::newRow("present") << Classes(Classe::Verbe) << std::optional<Temps>(Temps::Present)
                                 << QStringLiteral("mange|mange") << QStringLiteral("porte|est");
        QTest::newRow("participle") << Classes(Classe::Verbe) << std::optional<Temps>(Temps::ParticipePasse)
                                    << QStringLiteral("fermée") << QString();
        QTest::newRow("nouns") << Classes(Classe::Nom) << std::optional<Temps>() << QStringLiteral("chat|chat")
                               << QStringLiteral("porte|est");
        // Le and la read as determiner or pronoun and come out ambiguous; the final lowercase le
        // has no entry in the fake dictionary, which is keyed by exact text, so it gets no mark.
        QTest::newRow("pronouns and adverbs") << (Classe::Pronom | Classe::Adverbe) << std::optional<Temps>()
                                              << QStringLiteral("Il|bien") << QStringLiteral("Le|la");
    }
    void classes()
    {
        QFETCH(Classes, classes);
        QFETCH(std::optional<Temps>, temps);
        QFETCH(QString, trous);
        QFETCH(QString, ambigus);
        DictionnaireFaux d;
        // Appends each reading to the word's list of readings.
        const auto lire = [&d](const char16_t *mot, std::initializer_list<const char16_t *> l) {
            for (const char16_t *x : l)
                d.lectures[QString::fromUtf16(mot)] << QString::fromUtf16(x);
        };
        lire(u"Le", {u"st:le po:det", u"st:le po:properobj"});
        lire(u"la", {u"st:le po:det", u"st:le po:properobj"});
        lire(u"chat", {u"st:chat po:nom"});
        lire(u"mange", {u"st:manger po:v1 po:ipre", u"st:manger po:v1 po:impe"});
        lire(u"Il", {u"st:il po:propersuj"});
        lire(u"mangeait", {u"st:manger po:v1 po:iimp"});
        lire(u"et", {u"st:et po:cjco"});
        lire(u"mangera", {u"st:manger po:v1 po:ifut"});
        lire(u"bien", {u"st:bien po:adv"});
        lire(u"porte", {u"st:porte po:nom", u"st:porter po:v1 po:ipre"});
        lire(u"est", {u"st:est po:nom", u"st:être po:v0 po:ipre"});
        lire(u"fermée", {u"st:fermer po:v1 po:ppas po:adj"});
        const QString texte =
            QStringLiteral("Le chat mange. Il mangeait et mangera bien ; la porte est fermée, le chat mange.");
        const Decoupage dec = decouper(texte);
        // The analyser wraps the fake dictionary and keeps what it was told between calls, as the
        // second pass below shows.
        Analyseur analyseur(d);
        const QList<Marque> m = choisir_classes(texte, dec.mots, {classes, temps}, analyseur);
        QCOMPARE(mots_de(texte, dec.mots, marques_en(m, Marque::Trou)), trous);
        QCOMPARE(mots_de(texte, dec.mots, marques_en(m, Marque::Ambigu)), ambigus);
        // "le", "chat" and "mange" come twice: each distinct word is asked once.
        QCOMPARE(d.questions, 13);
        // A second pass over the same text uses the stored readings, so the count does not move.
        choisir_classes(texte, dec.mots, {classes, temps}, analyseur);
        QCOMPARE(d.questions, 13);
    }

    void insertion_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("voulus");
        QTest::addColumn<QString>("attendu"); // empty: refused
        QTest::addColumn<int>("total");
        // Chevrons go around the word only, leaving elisions, guillemets, punctuation, the line
        // end and the tab outside.
        QTest::newRow("elision, quotes, line end")
            << QStringLiteral("L'école, c’est «ici» !\r\nPeut-être.\t")
            << QStringLiteral("école|est|ici|Peut-être")
            << QStringLiteral("L'<école>, c’<est> «<ici>» !\r\n<Peut-être>.\t") << 4;
        // Existing gaps stay as written and count in the total: two new plus two kept make 4.
        QTest::newRow("existing gaps kept") << QStringLiteral("Le <chat > dort <bien") << QStringLiteral("Le|dort")
                                            << QStringLiteral("<Le> <chat > <dort> <bien") << 4;
        QTest::newRow("nothing chosen") << QStringLiteral(" a  b ") << QString() << QStringLiteral(" a  b ") << 0;
        // mot followed by a space, 201 times, so each mot is one word.
        const QString mots201 = QStringLiteral("mot ").repeated(201);
        // 201 gaps are still accepted.
        QTest::newRow("201 gaps") << mots201 << QStringLiteral("mot") << QStringLiteral("<mot> ").repeated(201) << 201;
        // One more word makes 202 and the text is refused, yet the count is still reported.
        QTest::newRow("202 gaps") << QString(mots201 + u'x') << QStringLiteral("mot|x") << QString() << 202;
        // An existing gap counts towards the same limit: 1 plus 201 makes 202.
        QTest::newRow("202 with one there") << QString(QStringLiteral("<a> ") + mots201) << QStringLiteral("mot") << QString() << 202;
    }
    void insertion()
    {
        QFETCH(QString, texte);
        QFETCH(QString, voulus);
        QFETCH(QString, attendu);
        QFETCH(int, total);
        const Decoupage d = decouper(texte);
        // Starting at -1 shows that the count is written even on refusal.
        int compte = -1;
        const std::optional<QString> r = inserer_trous(texte, d, choisir(texte, d.mots, voulus), &compte);
        QCOMPARE(compte, total);
        QCOMPARE(r.has_value(), !attendu.isEmpty());
        if (r)
            QCOMPARE(*r, attendu);
    }

    // The installed French dictionary, through the same reading of its fields.
    void dictionnaireFrancais_data()
    {
        QTest::addColumn<QString>("mot");
        QTest::addColumn<Classes>("classes");
        QTest::addColumn<int>("temps");
        // v adds a verb row with its tense, c a row of classes with tense 0; each row is named
        // after its word.
        const auto v = [](const char16_t *mot, Temps t) {
            QTest::newRow(QString::fromUtf16(mot).toUtf8().constData())
                << QString::fromUtf16(mot) << Classes(Classe::Verbe) << int(t);
        };
        const auto c = [](const char16_t *mot, Classes k) {
            QTest::newRow(QString::fromUtf16(mot).toUtf8().constData()) << QString::fromUtf16(mot) << k << 0;
        };
        v(u"mangeront", Temps::Futur);
        v(u"mangeait", Temps::Imparfait);
        v(u"chantâmes", Temps::PasseSimple);
        v(u"mangé", Temps::ParticipePasse);
        v(u"finirons", Temps::Futur);
        c(u"rapidement", Classe::Adverbe);
        c(u"aujourd'hui", Classe::Adverbe);
        c(u"souvent", Classe::Adverbe);
        c(u"elle", Classe::Pronom);
        c(u"il", Classe::Pronom);
        c(u"école", Classe::Nom);
        c(u"maison", Classe::Nom);
        c(u"Paris", Classe::Nom);
        c(u"cette", Classe::Determinant);
        c(u"chaque", Classe::Determinant);
        c(u"avec", Classe::Preposition);
        c(u"heureux", Classe::Nom | Classe::Adjectif);
        c(u"le", Classe::Determinant | Classe::Pronom);
        c(u"sous", Classe::Preposition | Classe::Nom);
        c(u"leur", Classe::Pronom | Classe::Determinant | Classe::Nom);
        // est and porte read as noun and verb, so both classes with the present tense of the verb
        // reading; porte also reads as an adjective.
        QTest::newRow("est") << QStringLiteral("est") << (Classe::Nom | Classe::Verbe) << int(Temps::Present);
        QTest::newRow("porte") << QStringLiteral("porte") << (Classe::Adjectif | Classe::Nom | Classe::Verbe)
                               << int(Temps::Present);
    }
    void dictionnaireFrancais()
    {
        QFETCH(QString, mot);
        QFETCH(Classes, classes);
        QFETCH(int, temps);
        // Static so that the dictionary is opened once for all rows; if it is missing, every row
        // fails.
        static const std::unique_ptr<Dictionary> fr = openDictionary(QStringLiteral("fr_FR"));
        QVERIFY2(fr, "hunspell-fr-comprehensive is a dependency");
        const Analyse a = analyser(fr->analyses(mot));
        QCOMPARE(a.classes, classes);
        QCOMPARE(int(a.temps), temps);
    }
};

// Runs without a GUI, as nothing here needs a window.
QTEST_GUILESS_MAIN(TestTrouer)
#include "tst_trouer.moc"
