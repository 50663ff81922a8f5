// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/orthographe.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>

using namespace velm;

namespace {

// Knows a few words and counts how often it was asked.
class DictionnaireFaux final : public Dictionary {
public:
    // The words the fake knows. accept adds to this set, and verdictsRetenus reads it to see what
    // was passed through.
    QSet<QString> connus = {QStringLiteral("le"), QStringLiteral("chat"), QStringLiteral("école"),
                            QStringLiteral("il"), QStringLiteral("aujourd'hui"), QStringLiteral("peut-être"),
                            QStringLiteral("mangé")};
    // Counts every knows() call. Tests reset it to 0 and compare it after a check.
    int questions = 0;
    bool knows(const QString &word) override
    {
        ++questions;
        return connus.contains(word);
    }
    QStringList suggestions(const QString &, int) override { return {}; }
    QStringList analyses(const QString &) override { return {}; }
    void accept(const QString &word) override { connus.insert(word); }
};

// The words as "a|b|[answer]".
QString montrer(QStringView ligne, const QList<Mot> &mots)
{
    // Numbers are left out and answers bracketed. For "L'école est <fermée>." this gives
    // "école|est|[fermée]", and no words give an empty string.
    QStringList vus;
    for (const Mot &m : mots) {
        if (m.nombre)
            continue;
        // debut and longueur index into ligne itself, so the words read back are the exact
        // characters found, apostrophes and hyphens included.
        const QString mot = ligne.mid(m.debut, m.longueur).toString();
        vus << (m.reponse ? u'[' + mot + u']' : mot);
    }
    return vus.join(u'|');
}

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    // A file that cannot be opened reads as "(missing)", which none of the expected contents
    // equals, so a missing file never passes for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

// Checks word cutting, the unknown-word check in full and after an edit, the cache of verdicts,
// the choice of dictionaries by language marks, and the personal word list.
class TestOrthographe : public QObject {
    Q_OBJECT
private slots:
    void mots_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("mots");
        // The elided "L'" is not listed as a word, and the answer inside "<" and ">" is marked.
        QTest::newRow("elision and answer") << "L'école est <fermée>." << "école|est|[fermée]";
        QTest::newRow("typographic apostrophe") << "aujourd\u2019hui" << "aujourd\u2019hui";
        QTest::newRow("hyphens") << "Peut-être va-t-il venir" << "Peut-être|va-t-il|venir";
        // "12", "3e" and "1,5" do not show, while the lone "l" after them is a word.
        QTest::newRow("numbers skipped") << "Le 12 mai, 3e fois, 1,5 l" << "Le|mai|fois|l";
        // Edge punctuation is stripped, and a run of hyphens splits "a--b" into two words.
        QTest::newRow("punctuation outside") << "'bonjour' -non- a--b «oui»" << "bonjour|non|a|b|oui";
        QTest::newRow("two answers") << "<le> chat <boit du> lait" << "[le]|chat|[boit]|[du]|lait";
        // With no ">", the answer runs to the end of the line.
        QTest::newRow("unclosed answer") << "le <chat boit" << "le|[chat]|[boit]";
        QTest::newRow("empty") << "" << "";
        // An empty answer, hyphens and a number give no word at all.
        QTest::newRow("no word") << " <> -- 42 !" << "";
    }
    void mots()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, mots);
        QCOMPARE(montrer(ligne, decouper(ligne, true).mots), mots);
    }

    void inconnus_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("inconnus");
        QTest::newRow("known") << "le chat" << "";
        QTest::newRow("elided word known") << "l'école" << "";
        // The elided "l'" is stripped before asking, so "écolle" alone is reported.
        QTest::newRow("elided word unknown") << "l'écolle" << "écolle";
        QTest::newRow("typographic elision") << "l\u2019école" << "";
        QTest::newRow("two elisions") << "qu'aujourd'hui" << "";
        // "aujourd" is too long to be an elided prefix, so the whole word is asked and reported.
        QTest::newRow("long prefix is no elision") << "aujourd'hiu" << "aujourd'hiu";
        QTest::newRow("lorsqu") << "lorsqu'il" << "";
        // A hyphenated word is asked and reported as a whole.
        QTest::newRow("hyphenated whole") << "peut-être peut-ètre" << "peut-ètre";
        // "a" is unknown to the fake. An unknown answer is reported bracketed, and a known one is
        // not reported.
        QTest::newRow("answer") << "le chat a <mangé> <mangér>" << "a|[mangér]";
        // The fake knows only "le", so "Le" is reported: the check asks about the word as written.
        QTest::newRow("capital unknown") << "Le" << "Le";
    }
    void inconnus()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, inconnus);
        DictionnaireFaux d;
        // A fresh fake per row, so no earlier row's accept changes the result.
        QCOMPARE(montrer(ligne, mots_inconnus(d, ligne)), inconnus);
    }

    // After an edit only the words it touched are asked about again, and
    // the unknown words found are those a whole check finds: edits by hand
    // at the places that matter (inside a gap's blanks, around "<" and ">",
    // an elision), then a few thousand at random.
    void inconnusApresUneModification_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        // Offsets used below: 5 is inside "chatt", 12 is inside "boit" within the gap, 3 is before
        // "chatt", 17 is the gap's ">", and 26 is the apostrophe of "l'écolle".
        const QString base = QStringLiteral("le chatt <boit du> lait, l'écolle peut-ètre <mangé> le chat");
        QTest::newRow("typed at the end") << base << base + QStringLiteral(" x");
        QTest::newRow("typed in a word") << base << QString(base).insert(5, u'a');
        QTest::newRow("in a gap with blanks") << base << QString(base).insert(12, QStringLiteral("t x"));
        // The '<' opens a gap before "chatt", changing which words count as answers.
        QTest::newRow("gap opened") << base << QString(base).insert(3, u'<');
        // Removing the ">" leaves the gap open to the end of the line.
        QTest::newRow("gap closed") << base << QString(base).remove(17, 1);
        // Removing "'é" joins "l" to the rest, giving "lcolle".
        QTest::newRow("elision undone") << base << QString(base).remove(26, 2);
        QTest::newRow("unclosed gap") << QStringLiteral("le <chat boit") << QStringLiteral("le <chat boitt lait");
        QTest::newRow("everything") << base << QStringLiteral("autre");
        QTest::newRow("nothing") << base << base;
        QTest::newRow("from empty") << QString() << base;
    }
    void inconnusApresUneModification()
    {
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        DictionnaireFaux d;
        // The full check of the new text is the reference the incremental result must equal.
        const QList<Mot> entier = mots_inconnus(d, apres);
        const QList<Mot> suivi = mots_inconnus_apres(d, avant, mots_inconnus(d, avant), apres);
        // Beyond montrer's text, the count and each word's start, length and answer flag must
        // match, so a word found at another place with the same letters still fails.
        QCOMPARE(montrer(apres, suivi), montrer(apres, entier));
        QCOMPARE(suivi.size(), entier.size());
        for (qsizetype i = 0; i < suivi.size(); ++i)
            QVERIFY(suivi[i].debut == entier[i].debut && suivi[i].longueur == entier[i].longueur
                    && suivi[i].reponse == entier[i].reponse);
    }
    void inconnusApresAuHasard()
    {
        DictionnaireFaux d;
        // Fixed seed 7, so every run makes the same 3000 edits.
        QRandomGenerator hasard(7);
        const QString pieces[] = {QStringLiteral(" "), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("l'"),
                                  QStringLiteral("chat"), QStringLiteral("chatt"), QStringLiteral("-"),
                                  QStringLiteral("école"), QStringLiteral("x"), QStringLiteral(". ")};
        QString texte = QStringLiteral("le chat <boit du> lait");
        QList<Mot> inconnus = mots_inconnus(d, texte);
        for (int i = 0; i < 3000; ++i) {
            const QString avant = texte;
            // Positions run from 0 to size inclusive, so insertions at the very end happen too.
            const qsizetype ou = hasard.bounded(texte.size() + 1);
            // About one edit in three deletes 1 to 3 characters, with the start clamped to the
            // last character. The rest insert one of the pieces.
            if (hasard.bounded(3) == 0 && !texte.isEmpty())
                texte.remove(qMin(ou, texte.size() - 1), hasard.bounded(1, 4));
            else
                texte.insert(ou, pieces[hasard.bounded(int(std::size(pieces)))]);
            // Past 200 characters the text is cut to its first 100, a large edit that also keeps
            // the line short.
            if (texte.size() > 200)
                texte = texte.left(100);
            // Each step feeds the previous result forward, so an error carries into later steps
            // and is caught there too.
            inconnus = mots_inconnus_apres(d, avant, inconnus, texte);
            QCOMPARE(montrer(texte, inconnus), montrer(texte, mots_inconnus(d, texte)));
        }
        // A key at the end of a long line asks about the last word only.
        texte = QStringLiteral("le chatt lait ").repeated(1000);
        inconnus = mots_inconnus(d, texte);
        // The 'x' after the last space starts a new word.
        const QString tape = texte + u'x';
        d.questions = 0;
        const QList<Mot> apres = mots_inconnus_apres(d, texte, inconnus, tape);
        // Only "x" is asked about; the thousands of earlier words keep their verdicts.
        QCOMPARE(d.questions, 1);
        QCOMPARE(montrer(tape, apres), montrer(tape, mots_inconnus(d, tape)));
    }

    // Each word is asked once however often its line is checked; a word
    // accepted is known without asking.
    void verdictsRetenus()
    {
        // VerdictsRetenus takes ownership of the fake. d is kept to read its counter and stays
        // valid while v lives.
        auto faux = std::make_unique<DictionnaireFaux>();
        DictionnaireFaux *d = faux.get();
        VerdictsRetenus v(std::move(faux));
        const QString ligne = QStringLiteral("le chat mangér le chat");
        QCOMPARE(montrer(ligne, mots_inconnus(v, ligne)), QStringLiteral("mangér"));
        // There are three distinct words, "le", "chat" and "mangér", so three questions although
        // five words are checked.
        QCOMPARE(d->questions, 3);
        QCOMPARE(montrer(ligne, mots_inconnus(v, ligne)), QStringLiteral("mangér"));
        QCOMPARE(d->questions, 3);
        // accept reaches the wrapped dictionary and also settles the cached verdict, so no new
        // question is asked.
        v.accept(QStringLiteral("mangér"));
        QCOMPARE(montrer(ligne, mots_inconnus(v, ligne)), QString());
        QVERIFY(d->connus.contains(QStringLiteral("mangér")));
        QCOMPARE(d->questions, 3);
    }

    void dictionnaires_data()
    {
        QTest::addColumn<int>("marques");
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("voulus");
        // Language marks are bit flags, combined with | in the rows below.
        const int de = int(Langue::Allemand), es = int(Langue::Espagnol), fr = int(Langue::Francais);
        QTest::newRow("none") << 0 << "fr" << QStringList{"fr_FR"};
        // A mark for the installation's own language gives just that dictionary, once.
        QTest::newRow("french") << fr << "fr" << QStringList{"fr_FR"};
        // A single mark for another language puts that dictionary first, before the installation's
        // own.
        QTest::newRow("german") << de << "fr" << QStringList{"de_DE", "fr_FR"};
        QTest::newRow("spanish") << es << "fr" << QStringList{"es_ES", "fr_FR"};
        // Two marks give only the installation's dictionary.
        QTest::newRow("german and spanish") << (de | es) << "fr" << QStringList{"fr_FR"};
        // "en" maps to "en_GB" and "fr" to "fr_FR".
        QTest::newRow("english installation") << 0 << "en" << QStringList{"en_GB"};
        QTest::newRow("english, german mark") << de << "en" << QStringList{"de_DE", "en_GB"};
        QTest::newRow("english, french mark") << fr << "en" << QStringList{"fr_FR", "en_GB"};
        QTest::newRow("english, french and german") << (fr | de) << "en" << QStringList{"en_GB"};
    }
    void dictionnaires()
    {
        QFETCH(int, marques);
        QFETCH(QString, langue);
        QFETCH(QStringList, voulus);
        QCOMPARE(dictionnaires_voulus(Langues::fromInt(marques), langue), voulus);
    }

    void lireMotsPerso_data()
    {
        QTest::addColumn<QByteArray>("contenu"); // "(folder)": a folder under the name
        QTest::addColumn<QStringList>("mots");
        QTest::newRow("lines") << QByteArray("Ésope\nLa Fontaine\n") << QStringList{"Ésope", "La Fontaine"};
        // CR LF ends are accepted, blank lines dropped, words trimmed, and a last line without an
        // end kept.
        QTest::newRow("CR LF, blank lines, no last end") << QByteArray("a\r\n\r\n  b \r\nc")
                                                         << QStringList{"a", "b", "c"};
        // One byte sequence that is not UTF-8 rejects the whole file, "a" included.
        QTest::newRow("not UTF-8") << QByteArray("a\n\xe9t\xe9\n") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // This marker makes the test put a folder at the path instead of a file.
        QTest::newRow("folder") << QByteArray("(folder)") << QStringList{};
    }
    void lireMotsPerso()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QStringList, mots);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("mots.txt"));
        if (contenu == "(folder)") {
            QVERIFY(QDir().mkpath(chemin));
        } else {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        QCOMPARE(lire_mots_perso(chemin), mots);
        // A missing file reads as an empty list.
        QCOMPARE(lire_mots_perso(dir.filePath(QStringLiteral("absent.txt"))), QStringList{});
    }

    void ajouterMotPerso_data()
    {
        QTest::addColumn<QByteArray>("avant"); // "(missing)": no file, nor its folder
        QTest::addColumn<QByteArray>("apres");
        // With no file and no folder, ajouter_mot_perso creates config/velm and the file.
        QTest::newRow("missing") << QByteArray("(missing)") << QByteArray("Ésope\n");
        QTest::newRow("after a line") << QByteArray("a\n") << QByteArray("a\nÉsope\n");
        // A last line without an end gets one before the new word is added.
        QTest::newRow("last line without end") << QByteArray("a") << QByteArray("a\nÉsope\n");
    }
    void ajouterMotPerso()
    {
        QFETCH(QByteArray, avant);
        QFETCH(QByteArray, apres);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("config/velm/mots.txt"));
        if (avant != "(missing)") {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/velm"))));
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(avant);
        }
        QVERIFY(ajouter_mot_perso(chemin, QStringLiteral("Ésope")));
        QCOMPARE(lire(chemin), apres);
        // The written word reads back through lire_mots_perso.
        QVERIFY(lire_mots_perso(chemin).contains(QStringLiteral("Ésope")));
    }

    // A folder where the list should be: nothing written, a failure told.
    void ajouterMotPersoRefuse()
    {
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("mots.txt"));
        QVERIFY(QDir().mkpath(chemin));
        // Returns false and leaves the folder as it was.
        QVERIFY(!ajouter_mot_perso(chemin, QStringLiteral("Ésope")));
        QVERIFY(QFileInfo(chemin).isDir());
    }

    // The system's French dictionary with the elisions and hyphens of
    // running text.
    void vraiDictionnaire()
    {
        // Needs the system's French dictionary; QVERIFY fails the test when openDictionary returns
        // null.
        std::unique_ptr<Dictionary> d = openDictionary(QStringLiteral("fr_FR"));
        QVERIFY(d);
        const QString ligne = QStringLiteral("L'école, peut-être ; va-t-il <mangé> aujourd\u2019hui ? Le chat <mangér> l'écolle.");
        // "mangé" in its gap, the elided and hyphenated words and the typographic apostrophe are
        // all known. Only the answer "mangér" and "écolle" are reported.
        QCOMPARE(montrer(ligne, mots_inconnus(*d, ligne)), QStringLiteral("[mangér]|écolle"));
        // At most 5 suggestions are asked for, and they must include the correct form.
        QVERIFY(d->suggestions(QStringLiteral("mangér"), 5).contains(QStringLiteral("mangé")));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestOrthographe)
#include "tst_orthographe.moc"
