// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's content and its command line, without widgets.
#include "exercise/feuille.h"
#include "foundation/scaption1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velm;

// Checks the worksheet model without widgets. An exercise file's bytes are read by
// lire_exercice_depuis and vetted by refus_exercice. faire_feuille then turns them into numbered
// text runs, plus a word bank, key and help line when OptionsFeuille asks for them. Other tests
// pin the bank's sort order, the refusal codes, how the worksheet command line splits into
// options, output and exercise names, and how chemin_exercice resolves an exercise name.
// Registering OptionsFeuille with the meta-type system lets it be a data-driven column.
Q_DECLARE_METATYPE(OptionsFeuille)

namespace {

// The text runs as they are, each blank as [number:width].
QString montrer(const Feuille &f)
{
    QString t;
    // A run whose numero is zero is plain text, copied with its line breaks. Any other run is a
    // blank, so [2:6] reads as blank 2, six characters wide.
    for (const MorceauFeuille &m : f.morceaux)
        t += m.numero ? QStringLiteral("[%1:%2]").arg(m.numero).arg(m.largeur) : m.texte;
    return t;
}

// Sets only the four flags the content rows vary; gros keeps its default.
OptionsFeuille options(bool banque, bool corrige, bool aide, bool largeur_reponse)
{
    OptionsFeuille o;
    o.banque = banque;
    o.corrige = corrige;
    o.aide = aide;
    o.largeur_reponse = largeur_reponse;
    return o;
}

} // namespace

class tst_feuille : public QObject {
    Q_OBJECT

private slots:
    void content_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<OptionsFeuille>("options");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("banque");
        QTest::addColumn<QStringList>("corrige");
        QTest::addColumn<QString>("aide");

        // The first line is the title, kept apart from the runs. The @A line supplies the help
        // text and shows up in neither the text nor the bank. Both answers are four letters, yet
        // the blanks are six wide.
        const QByteArray chat = "Le chat\r\nLe <chat> boit du <lait>.\r\n@AUn animal.\r\n";
        // With every flag off, bank, key and help stay empty even though the file supplies answers
        // and help.
        QTest::newRow("nothing asked: blanks only") << chat << OptionsFeuille{} << "Le [1:6] boit du [2:6]."
                                                     << QStringList{} << QStringList{} << "";
        QTest::newRow("everything asked") << chat << options(true, true, true, false) << "Le [1:6] boit du [2:6]."
                                          << QStringList{"chat", "lait"} << QStringList{"chat", "lait"}
                                          << "Un animal.";
        // Spaces inside the brackets are dropped, so < ours > gives the answer ours. The bank
        // lists ours once, while the key keeps one entry per blank, in blank order.
        const QByteArray hippo = "Zoo\r\nUn <hippopotame> et un < ours >, puis un <ours>.\r\n";
        // With one width for all, every blank takes the longest answer's length, hippopotame's 11
        // letters.
        QTest::newRow("same width: the longest answer")
            << hippo << options(true, true, false, false) << "Un [1:11] et un [2:11], puis un [3:11]."
            << QStringList{"hippopotame", "ours"} << QStringList{"hippopotame", "ours", "ours"} << "";
        // With largeur_reponse each blank follows its own answer: 11 for hippopotame and 4 for
        // each ours, with no floor of six.
        QTest::newRow("each its answer's length")
            << hippo << options(false, false, false, true) << "Un [1:11] et un [2:4], puis un [3:4]." << QStringList{}
            << QStringList{} << "";
        // Per-answer widths are clamped: a one-letter answer gets 1 and a forty-letter answer gets
        // 30.
        QTest::newRow("widths bounded")
            << QByteArray("T\r\n<a> <" + QByteArray(40, 'x') + ">\r\n") << options(false, false, false, true)
            << "[1:1] [2:30]" << QStringList{} << QStringList{} << "";
        // Empty lines and the text after the last blank survive in the runs. Asking for help
        // yields nothing when the file has no @A line.
        QTest::newRow("lines kept, text after the last gap")
            << QByteArray("T\r\n<Un> mot\r\n\r\net <deux> fins\r\n") << options(false, true, true, false)
            << "[1:6] mot\r\n\r\net [2:6] fins" << QStringList{} << QStringList{"Un", "deux"} << "";
        QTest::newRow("no gap") << QByteArray("T\r\nRien \xe0 trouver.\r\n") << options(true, true, false, false)
                                << "Rien à trouver." << QStringList{} << QStringList{} << "";
        // An empty answer still takes a blank number and a key entry, but the bank leaves it out.
        QTest::newRow("empty answer: numbered, not in the bank")
            << QByteArray("T\r\nA <> b <c>\r\n") << options(true, true, false, false) << "A [1:6] b [2:6]"
            << QStringList{"c"} << QStringList{"", "c"} << "";
    }

    void content()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(OptionsFeuille, options);
        // The exercise is read against a catalogue holding one entry. A refusal code of 0 means
        // the file is accepted, which every row needs before the sheet is built.
        Catalogue c;
        c.ajouter_contenu("377 Arial\r\n");
        const Exercice e = lire_exercice_depuis(fichier, c);
        QCOMPARE(refus_exercice(e), 0);
        const Feuille f = faire_feuille(e, options);
        // The sheet's title is the exercise's, whatever the options.
        QCOMPARE(f.titre, e.titre);
        QFETCH(QString, texte);
        QFETCH(QStringList, banque);
        QFETCH(QStringList, corrige);
        QFETCH(QString, aide);
        QCOMPARE(montrer(f), texte);
        QCOMPARE(f.banque, banque);
        QCOMPARE(f.corrige, corrige);
        QCOMPARE(f.aide, aide);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<int>("libelle");
        QTest::newRow("unclosed") << QByteArray("T\r\nLe <chat dort\r\n") << 902;
        QTest::newRow("answer with <") << QByteArray("T\r\nLe <ch<at> dort\r\n") << 903;
        // The loop runs kTrousMax + 1 times, one gap past the limit, which must give the
        // too-many-gaps code.
        QByteArray trop = "T\r\n";
        for (int i = 0; i <= kTrousMax; ++i)
            trop += "<a> ";
        QTest::newRow("too many gaps") << trop << 901;
        QTest::newRow("fine") << QByteArray("T\r\nLe <chat>\r\n") << 0;
    }

    void refusals()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(int, libelle);
        // Here the file is read with an empty catalogue. The second check, repeated on every row,
        // gives a failed read (nullopt) a code of its own.
        QCOMPARE(refus_exercice(lire_exercice_depuis(fichier, Catalogue())), libelle);
        QCOMPARE(refus_exercice(std::nullopt), 908);
    }

    void wordBankOrder_data()
    {
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QStringList>("banque");
        // Accents are ignored first, so école and élève fall between eau and étoile by their later
        // letters, and abricot still leads.
        QTest::newRow("accents after their letter")
            << QStringList{"zèbre", "élève", "étoile", "école", "eau", "abricot"}
            << QStringList{"abricot", "eau", "école", "élève", "étoile", "zèbre"};
        // Case only breaks ties: arbre and Arbre sit together, lower case first, before Paris.
        QTest::newRow("capitals beside their word") << QStringList{"Paris", "arbre", "Arbre", "pomme"}
                                                    << QStringList{"arbre", "Arbre", "Paris", "pomme"};
        // œ sorts as the two letters o and e, so œuf falls between odeur and oiseau.
        QTest::newRow("oe ligature as o e") << QStringList{"ours", "œuf", "oiseau", "odeur"}
                                            << QStringList{"odeur", "œuf", "oiseau", "ours"};
        QTest::newRow("cedilla as c") << QStringList{"car", "ça", "cab"} << QStringList{"ça", "cab", "car"};
        // Between words that differ only by accents, the unaccented letter wins, compared from the
        // start of the word.
        QTest::newRow("accents only") << QStringList{"côté", "cote", "côte", "coté"}
                                      << QStringList{"cote", "coté", "côte", "côté"};
        // Exact duplicates collapse to one entry, while chat and Chat stay distinct.
        QTest::newRow("each once") << QStringList{"chat", "chien", "chat", "Chat", "chien"}
                                   << QStringList{"chat", "Chat", "chien"};
    }

    void wordBankOrder()
    {
        // Only the answer text matters to banque_de_mots here, so the first two fields of each
        // Trou are left at zero.
        QList<Trou> trous;
        QFETCH(QStringList, reponses);
        QFETCH(QStringList, banque);
        for (const QString &r : reponses)
            trous.append({0, 0, r});
        QCOMPARE(banque_de_mots(trous), banque);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("attendu"); // flags b c g a l, output, files; or the error

        QTest::newRow("plain") << QStringList{"-o", "f.pdf", "A.TRO"} << "----- f.pdf A.TRO";
        // Options may sit before, between or after names, and the exercises keep the order given.
        QTest::newRow("every option, anywhere")
            << QStringList{"--gros", "A.TRO", "--banque", "-o", "f.pdf", "--corrige", "--aide", "--longueur", "b/c.tro"}
            << "bcgal f.pdf A.TRO,b/c.tro";
        // After --, words that look like options are taken as exercise names.
        QTest::newRow("after --, names") << QStringList{"-o", "f.pdf", "--", "--gros", "-o"} << "----- f.pdf --gros,-o";
        QTest::newRow("- alone is a name") << QStringList{"-o", "f.pdf", "-"} << "----- f.pdf -";
        // An unknown option is reported with its word, even when the rest of the line is valid.
        QTest::newRow("unknown option") << QStringList{"--bank", "-o", "f.pdf", "A.TRO"} << "unknown --bank";
        QTest::newRow("no output") << QStringList{"--banque", "A.TRO"} << "no output";
        // A trailing -o with no word after it counts as no output, not as an error of its own.
        QTest::newRow("-o last") << QStringList{"A.TRO", "-o"} << "no output";
        QTest::newRow("no exercise") << QStringList{"-o", "f.pdf", "--corrige"} << "no exercise";
        // With neither output nor exercise, the missing output is the one reported.
        QTest::newRow("nothing") << QStringList{} << "no output";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, attendu);
        const auto lu = lire_commande_feuille(arguments);
        QString vu;
        // A valid line yields CommandeFeuille and any failure yields ErreurFeuille. Both are
        // turned into the same string form as the expected column.
        if (const auto *c = std::get_if<CommandeFeuille>(&lu)) {
            const OptionsFeuille &o = c->options;
            for (const auto &[marque, lettre] : {std::pair{o.banque, 'b'}, {o.corrige, 'c'}, {o.gros, 'g'},
                                                 {o.aide, 'a'}, {o.largeur_reponse, 'l'}})
                vu += QLatin1Char(marque ? lettre : '-');
            vu += u' ' + c->sortie + u' ' + c->exercices.join(u',');
        } else {
            const ErreurFeuille &e = std::get<ErreurFeuille>(lu);
            // Any error other than OptionInconnue and SansSortie is written as no exercise.
            vu = e.erreur == ErreurCommande::OptionInconnue ? QStringLiteral("unknown ") + e.mot
                 : e.erreur == ErreurCommande::SansSortie   ? QStringLiteral("no output")
                                                            : QStringLiteral("no exercise");
        }
        QCOMPARE(vu, attendu);
    }

    void exerciseFileNames()
    {
        // exo plays the exercise folder and ici becomes the current folder. Each gets one empty
        // file, made just by opening it for writing.
        QTemporaryDir exo, ici;
        QFile(exo.filePath(QStringLiteral("FABLE.TRO"))).open(QIODevice::WriteOnly);
        QFile(ici.filePath(QStringLiteral("a.tro"))).open(QIODevice::WriteOnly);
        QVERIFY(QDir::setCurrent(ici.path()));
        // A bare name the current folder lacks is the exercise folder's,
        // found without regard to case.
        QCOMPARE(chemin_exercice(QStringLiteral("fable.tro"), exo.path()), exo.filePath(QStringLiteral("FABLE.TRO")));
        // A bare name present in the current folder comes back unchanged, without looking in the
        // exercise folder.
        QCOMPARE(chemin_exercice(QStringLiteral("a.tro"), exo.path()), QStringLiteral("a.tro"));
        // A path is never looked for elsewhere.
        QCOMPARE(chemin_exercice(QStringLiteral("x/FABLE.TRO"), exo.path()), QStringLiteral("x/FABLE.TRO"));
        // A bare name found nowhere still resolves into the exercise folder, keeping its own case.
        QCOMPARE(chemin_exercice(QStringLiteral("NONE.TRO"), exo.path()), exo.filePath(QStringLiteral("NONE.TRO")));
    }
};

QTEST_GUILESS_MAIN(tst_feuille)
#include "tst_feuille.moc"
