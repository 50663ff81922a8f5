// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview as a value: cells, the last row, the order of the rows,
// and its CSV and RTF, from a small group written to disk.
#include "commun/appli.h"
#include "commun/classe.h"
#include "commun/fichiers.h"
#include "results/vue_classe.h"

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace velm;

namespace {

// A CSV's cells, as a spreadsheet splits them: ";" between fields, quoted
// fields with doubled quotes, CR LF or LF between rows.
QList<QStringList> cellules_csv(QByteArray octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    const QString t = QString::fromUtf8(octets);
    QList<QStringList> rangees;
    QStringList rangee;
    QString champ;
    bool cite = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (cite) {
            if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"') {
                champ += u'"';
                ++i;
            } else if (c == u'"') {
                cite = false;
            } else {
                champ += c;
            }
        } else if (c == u'"') {
            cite = true;
        } else if (c == u';') {
            rangee << champ;
            champ.clear();
        } else if (c == u'\n') {
            rangee << champ;
            rangees << rangee;
            rangee.clear();
            champ.clear();
        } else if (c != u'\r') {
            champ += c;
        }
    }
    return rangees;
}

// The cells of a flat OpenDocument sheet as LibreOffice holds them, the
// paragraphs of a cell joined by LF; nothing when a cell is a formula.
std::optional<QList<QStringList>> cellules_fods(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    QList<QStringList> rangees;
    QString cellule;
    int paragraphes = 0, fois = 1;
    bool dans_texte = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType jeton = r.readNext();
        const QStringView nom = r.qualifiedName();
        if (jeton == QXmlStreamReader::StartElement) {
            if (nom == u"table:table-row") {
                rangees.append(QStringList());
            } else if (nom == u"table:table-cell") {
                if (r.attributes().hasAttribute(u"table:formula"_qs))
                    return std::nullopt;
                // Only empty cells come repeated: their text is not re-read.
                fois = qMax(1, r.attributes().value(u"table:number-columns-repeated"_qs).toInt());
                cellule.clear();
                paragraphes = 0;
            } else if (nom == u"text:p") {
                if (paragraphes++ > 0)
                    cellule += u'\n';
                dans_texte = true;
            } else if (nom == u"text:s") {
                cellule += QString(qMax(1, r.attributes().value(u"text:c"_qs).toInt()), u' ');
            } else if (nom == u"text:tab") {
                cellule += u'\t';
            } else if (nom == u"text:line-break") {
                cellule += u'\n';
            }
        } else if (jeton == QXmlStreamReader::Characters && dans_texte) {
            cellule += r.text();
        } else if (jeton == QXmlStreamReader::EndElement) {
            if (nom == u"text:p") {
                dans_texte = false;
            } else if (nom == u"table:table-cell" && !rangees.isEmpty()) {
                for (int k = 0; k < fois; ++k)
                    rangees.last() << cellule;
            }
        }
    }
    if (r.hasError() || rangees.isEmpty())
        return std::nullopt;
    return rangees;
}

// Cells compared as a sheet shows them: a line break is one LF, and empty
// cells or rows at the end are no cells.
QList<QStringList> comme_affichees(QList<QStringList> rangees)
{
    for (QStringList &r : rangees) {
        for (QString &c : r)
            c.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
        while (!r.isEmpty() && r.constLast().isEmpty())
            r.removeLast();
    }
    while (!rangees.isEmpty() && rangees.constLast().isEmpty())
        rangees.removeLast();
    return rangees;
}

// Names and titles a pupil could type to make a spreadsheet run something,
// and a few that must stay as they are; each with its CSV field as a name
// and as a title (the list keeps titles without double quotes).
struct TexteHostile {
    QString texte;
    QByteArray nom, titre;
};
QList<TexteHostile> textes_hostiles()
{
    return {
        {u"=1+1"_qs, "\"'=1+1\"", "\"'=1+1\""},
        {u"=cmd|'/c calc'!A1"_qs, "\"'=cmd|'/c calc'!A1\"", "\"'=cmd|'/c calc'!A1\""},
        {u"+1"_qs, "\"'+1\"", "\"'+1\""},
        {u"-1+2"_qs, "\"'-1+2\"", "\"'-1+2\""},
        {u"@SUM(A1)"_qs, "\"'@SUM(A1)\"", "\"'@SUM(A1)\""},
        {u"\tx"_qs, "\"'\tx\"", "\"'\tx\""},
        {u"\rx"_qs, "\"'\rx\"", "\"'\rx\""},
        {u"=HYPERLINK(\"http://x\",\"y\")"_qs, "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
         "\"'=HYPERLINK(http://x,y)\""},
        {u"Zoé"_qs, "Zo\xC3\xA9", "Zo\xC3\xA9"},
        {u"a=b-c"_qs, "a=b-c", "a=b-c"},
        {u"Chloé; \"C\""_qs, "\"Chlo\xC3\xA9; \"\"C\"\"\"", "\"Chlo\xC3\xA9; C\""},
    };
}

// One pupil per text, named by it, who did the exercise titled by it.
VueClasse vue_hostile()
{
    const QList<TexteHostile> textes = textes_hostiles();
    Fiches fiches;
    QStringList entrees, lignes;
    for (qsizetype k = 0; k < textes.size(); ++k) {
        fiches[k].nom = textes[k].texte;
        entrees << entree_exercice(textes[k].texte, QStringLiteral("E%1.TRO").arg(k));
        lignes << ligne_resultat_test(u"26-01-05"_qs, textes[k].texte, 4, 3, 0, 1, 60);
    }
    return construire_vue_classe(fiches, entrees, [&](int k) { return QStringList{lignes[k]}; });
}

} // namespace

class TestVueClasse : public QObject {
    Q_OBJECT
private slots:
    void resultLine_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QList<int>>("nombres");
        const QString bonne = ligne_resultat_test(u"26-01-05"_qs, u"Été \"x\""_qs, 12, 10, 1, 3, 9999);
        QTest::newRow("readable") << bonne << true << u"Été \"x\""_qs << QList<int>{12, 10, 1, 3, 9999};
        QTest::newRow("one short") << bonne.chopped(1) << false << QString() << QList<int>();
        QTest::newRow("one long") << bonne + u' ' << false << QString() << QList<int>();
        QTest::newRow("separator gone") << QString(bonne).replace(59, 1, u' ') << false << QString() << QList<int>();
        QTest::newRow("not a number") << QString(bonne).replace(65, 4, u"  x1"_qs) << false << QString() << QList<int>();
        QTest::newRow("negative") << QString(bonne).replace(65, 4, u"  -1"_qs) << false << QString() << QList<int>();
        QTest::newRow("blank count") << QString(bonne).replace(65, 4, u"    "_qs) << false << QString() << QList<int>();
        QTest::newRow("space after digits") << QString(bonne).replace(65, 4, u" 1 2"_qs) << false << QString() << QList<int>();
        QTest::newRow("plus sign") << QString(bonne).replace(65, 4, u"  +1"_qs) << false << QString() << QList<int>();
        QTest::newRow("leading zeros") << QString(bonne).replace(65, 4, u"0007"_qs) << true << u"Été \"x\""_qs
                                       << QList<int>{12, 10, 7, 3, 9999};
        QTest::newRow("empty") << QString() << false << QString() << QList<int>();
        // Counts no exercise can write.
        const auto nombres = [&](int trous, int justes) {
            return ligne_resultat_test(u"26-01-05"_qs, u"T"_qs, trous, justes, 0, 0, 9);
        };
        QTest::newRow("every gap right") << nombres(4, 4) << true << u"T"_qs << QList<int>{4, 4, 0, 0, 9};
        QTest::newRow("no gaps") << nombres(0, 0) << false << QString() << QList<int>();
        QTest::newRow("no gaps, some right") << nombres(0, 3) << false << QString() << QList<int>();
        QTest::newRow("one right more than gaps") << nombres(4, 5) << false << QString() << QList<int>();
        QTest::newRow("5000 right of 1") << nombres(1, 5000) << false << QString() << QList<int>();
    }
    void resultLine()
    {
        QFETCH(QString, ligne);
        QFETCH(bool, lisible);
        const std::optional<Essai> e = lire_essai(ligne);
        QCOMPARE(e.has_value(), lisible);
        if (!e)
            return;
        QFETCH(QString, titre);
        QFETCH(QList<int>, nombres);
        QCOMPARE(e->titre(), titre);
        QCOMPARE((QList<int>{e->trous, e->justes, e->aides, e->erreurs, e->secondes}), nombres);
        QCOMPARE(e->jour(), QDate(2026, 1, 5));
    }

    // Every cell of the sample group: the list's columns in list order, the
    // two "Conjugaison" columns alike and marked, quotes ignored in titles,
    // the others last; damaged lines counted, a missing file empty.
    void cells()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        const VueClasse v = lire_vue_classe(a.etat, 0);
        QStringList entetes;
        for (int c = 0; c < v.colonnes.size(); ++c)
            entetes << texte_entete(a.etat, v, c);
        QCOMPARE(entetes, (QStringList{"Conjugaison *", "Conjugaison *", "Le chat noir", "Les animaux", "Autres exercices"}));
        QStringList noms;
        for (const EleveClasse &e : v.eleves)
            noms << e.nom + u'@' + QString::number(e.numero);
        QCOMPARE(noms, (QStringList{"Zoé@0", "Adam@1", "Élodie@3", "bruno@4", "Chloé; \"C\"@5"}));
        const QList<QStringList> attendu = {
            {"5/6 ×1 Ø", "5/6 ×1 Ø", "4/4 ×1", "10/10 ×2 ? Ø", "1 ex. ×1"},
            {"", "", "", "", ""},
            {"6/6 ×1", "6/6 ×1", "", "10/10 ×2 ?", ""},
            {"", "", "", "4/10 ×1 Ø", ""},
            {"", "", "", "6/10 ×1 Ø", "2 ex. ×2 Ø"},
        };
        for (int e = 0; e < v.eleves.size(); ++e) {
            QStringList rangee;
            for (int c = 0; c < v.colonnes.size(); ++c)
                rangee << texte_cellule(a.etat, v, e, c);
            QCOMPARE(rangee, attendu[e]);
        }
        QStringList bilans;
        for (const ColonneClasse &c : v.colonnes)
            bilans << texte_bilan_colonne(a.etat, c);
        // Medians of the best scores: (5/6, 1) and (0.4, 0.6, 1, 1).
        QCOMPARE(bilans, (QStringList{"2 · méd. 92 %", "2 · méd. 92 %", "1 · méd. 100 %", "4 · méd. 80 %", "2 élève(s)"}));
        QCOMPARE(v.illisibles, 2);
        // Equal scores: the attempt with fewer helps is the best.
        const Cellule &elodie = v.eleves[2].cellules[3];
        QCOMPARE(v.eleves[2].essais_de(3), (QList<int>{0, 1}));
        // The attempts of each cell, in file order, as the detail lists them.
        QCOMPARE(v.eleves[0].essais_de(3), (QList<int>{0, 1}));
        QCOMPARE(v.eleves[0].essais_de(0), (QList<int>{2}));
        QCOMPARE(v.eleves[0].essais_de(1), (QList<int>{2}));
        QCOMPARE(v.eleves[4].essais_de(4), (QList<int>{1, 2}));
        QCOMPARE(v.eleves[1].essais_de(3), QList<int>());
        QCOMPARE(elodie.meilleur, 0);
        QVERIFY(elodie.aide && !elodie.abandon);
        // Zoé gave up first; her better score came later, with help.
        QCOMPARE(v.eleves[0].cellules[3].meilleur, 1);

        // Her chart: five dated attempts, and the best of each title in
        // date order.
        const Progres p = progres_eleve_points(v.eleves[0]);
        QCOMPARE(p.essais.size(), 5);
        QCOMPARE(p.essais[0].quand, QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        QVERIFY(p.essais[0].abandon && !p.essais[0].aide);
        QCOMPARE(p.essais[0].score, 80.0);
        QStringList meilleurs;
        for (const PointProgres &pt : p.meilleurs)
            meilleurs << pt.quand.toString(u"yy-MM-dd"_qs) + u' ' + QString::number(qRound(pt.score));
        QCOMPARE(meilleurs, (QStringList{"25-12-01 100", "26-01-12 100", "26-01-13 83", "26-01-15 100"}));
        // Attempts of one day stand an hour apart, not on one another.
        EleveClasse meme_jour;
        for (int justes : {3, 5})
            meme_jour.essais << *lire_essai(ligne_resultat_test(u"26-02-02"_qs, u"T"_qs, 5, justes, 0, 0, 9));
        const Progres deux = progres_eleve_points(meme_jour);
        QCOMPARE(deux.essais[1].quand, QDateTime(QDate(2026, 2, 2), QTime(9, 0)));
        QCOMPARE(deux.meilleurs.size(), 1);
        QCOMPARE(deux.meilleurs[0].score, 100.0);
    }

    // A line no exercise could write is skipped and counted: the cell, the
    // best score and the median are those of the real attempts.
    void impossibleLines_data()
    {
        QTest::addColumn<QList<QPoint>>("comptes"); // gaps, right of each line
        QTest::addColumn<int>("illisibles");
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<QString>("bilan");
        QTest::newRow("real attempts") << QList<QPoint>{{4, 3}, {4, 4}} << 0 << u"4/4 ×2 Ø"_qs << u"1 · méd. 100 %"_qs;
        QTest::newRow("more right than gaps") << QList<QPoint>{{4, 3}, {1, 5000}} << 1 << u"3/4 ×1 Ø"_qs
                                              << u"1 · méd. 75 %"_qs;
        QTest::newRow("no gaps") << QList<QPoint>{{0, 0}, {4, 3}, {0, 2}} << 2 << u"3/4 ×1 Ø"_qs << u"1 · méd. 75 %"_qs;
        QTest::newRow("nothing real") << QList<QPoint>{{0, 0}, {2, 3}} << 2 << QString() << u"0 élève(s)"_qs;
    }
    void impossibleLines()
    {
        QFETCH(QList<QPoint>, comptes);
        AppliTemporaire a;
        QStringList lignes;
        for (const QPoint &c : comptes)
            lignes << ligne_resultat_test(u"26-01-05"_qs, u"T"_qs, c.x(), c.y(), 0, 0, 9);
        Fiches fiches;
        fiches[0].nom = u"Zoé"_qs;
        const VueClasse v = construire_vue_classe(fiches, {entree_exercice(u"T", u"T.TRO")}, [&](int) { return lignes; });
        QTEST(v.illisibles, "illisibles");
        QTEST(texte_cellule(a.etat, v, 0, 0), "cellule");
        QTEST(texte_bilan_colonne(a.etat, v.colonnes[0]), "bilan");
    }

    // Marks in every cell, the others' column too: "?" when an attempt asked
    // for help, "Ø" when one was given up.
    void marksInEveryCell_data()
    {
        QTest::addColumn<QString>("titre"); // "T" is in the list, "U" is not
        QTest::addColumn<int>("justes");    // of 4
        QTest::addColumn<int>("aides");
        QTest::addColumn<QString>("cellule");
        QTest::newRow("listed, plain") << "T" << 4 << 0 << "4/4 ×1";
        QTest::newRow("listed, help") << "T" << 4 << 2 << "4/4 ×1 ?";
        QTest::newRow("listed, give-up") << "T" << 3 << 0 << "3/4 ×1 Ø";
        QTest::newRow("listed, both") << "T" << 1 << 1 << "1/4 ×1 ? Ø";
        QTest::newRow("others, plain") << "U" << 4 << 0 << "1 ex. ×1";
        QTest::newRow("others, help") << "U" << 4 << 2 << "1 ex. ×1 ?";
        QTest::newRow("others, give-up") << "U" << 3 << 0 << "1 ex. ×1 Ø";
        QTest::newRow("others, both") << "U" << 1 << 1 << "1 ex. ×1 ? Ø";
    }
    void marksInEveryCell()
    {
        QFETCH(QString, titre);
        QFETCH(int, justes);
        QFETCH(int, aides);
        AppliTemporaire a;
        Fiches fiches;
        fiches[0].nom = u"Zoé"_qs;
        const QStringList lignes{ligne_resultat_test(u"26-01-05"_qs, titre, 4, justes, aides, 4 - justes, 9)};
        const VueClasse v = construire_vue_classe(fiches, {entree_exercice(u"T", u"T.TRO")}, [&](int) { return lignes; });
        QTEST(texte_cellule(a.etat, v, 0, titre == u"T" ? 0 : 1), "cellule");
    }

    // The count of damaged lines, said in the singular for one.
    void damagedLinesSaid_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<QString>("texte");
        QTest::newRow("one") << 1 << "1 ligne illisible";
        QTest::newRow("two") << 2 << "2 lignes illisibles";
        QTest::newRow("many") << 1234 << "1234 lignes illisibles";
    }
    void damagedLinesSaid()
    {
        QFETCH(int, nombre);
        AppliTemporaire a;
        QTEST(texte_illisibles(a.etat, nombre), "texte");
    }

    void rowOrder_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<bool>("croissant");
        QTest::addColumn<QList<int>>("ordre");
        // Rows: Zoé, Adam, Élodie, bruno, Chloé.
        QTest::newRow("roster") << kTriClasse << true << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("name, accents and case aside") << kTriNom << true << QList<int>{1, 3, 4, 2, 0};
        QTest::newRow("name, descending") << kTriNom << false << QList<int>{0, 2, 4, 3, 1};
        QTest::newRow("best first, ties in roster order, not done last") << 3 << false << QList<int>{0, 2, 4, 3, 1};
        QTest::newRow("worst first, not done still last") << 3 << true << QList<int>{3, 4, 0, 2, 1};
        QTest::newRow("few done") << 2 << false << QList<int>{0, 1, 2, 3, 4};
    }
    void rowOrder()
    {
        QFETCH(int, colonne);
        QFETCH(bool, croissant);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        QTEST(ordre_eleves(lire_vue_classe(a.etat, 0), colonne, croissant), "ordre");
    }

    // An exercise file found whatever the case of its name keeps its
    // column; a deleted one loses it, its results going to the others.
    // Without a list file the pupils are offered the whole folder in title
    // order (not the files' names' order), and so are the columns; without a
    // roster there is no row.
    void missingFiles()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        const QString dossier = dossier_exercices(a.etat) + u'/';
        QVERIFY(QFile::rename(dossier + "CHAT.TRO", dossier + "chat.tro"));
        QCOMPARE(lire_vue_classe(a.etat, 0).colonnes.size(), 5);
        QVERIFY(QFile::remove(dossier + "chat.tro"));
        VueClasse sans = lire_vue_classe(a.etat, 0);
        QCOMPARE(sans.colonnes.size(), 4);
        QCOMPARE(texte_cellule(a.etat, sans, 0, 3), u"2 ex. ×2"_qs);
        QVERIFY(QFile::remove(fichier_liste_exercices(a.etat, 0)));
        VueClasse v = lire_vue_classe(a.etat, 0);
        QStringList colonnes;
        for (const ColonneClasse &c : std::as_const(v.colonnes))
            colonnes << c.entree;
        QCOMPARE(colonnes, (QStringList{entree_exercice(u"Conjugaison", u"CONJ1.TRO"),
                                        entree_exercice(u"Conjugaison", u"CONJ2.TRO"),
                                        entree_exercice(u"Les animaux", u"ANIMAUX.TRO"), QString()}));
        QVERIFY(QFile::remove(fichier_liste_eleves(a.etat, 0)));
        v = lire_vue_classe(a.etat, 0);
        QVERIFY(v.eleves.isEmpty());
        QCOMPARE(v.illisibles, 0);
    }

    void csvBytes()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        const QByteArray attendu = "\xEF\xBB\xBF"
                                   "\xC3\x89l\xC3\xA8ve;Conjugaison *;Conjugaison *;Le chat noir;Les animaux;Autres exercices\r\n"
                                   "Zo\xC3\xA9;5/6 \xC3\x97" "1 \xC3\x98;5/6 \xC3\x97" "1 \xC3\x98;4/4 \xC3\x97" "1;"
                                   "10/10 \xC3\x97" "2 ? \xC3\x98;1 ex. \xC3\x97" "1\r\n"
                                   "Adam;;;;;\r\n"
                                   "\xC3\x89lodie;6/6 \xC3\x97" "1;6/6 \xC3\x97" "1;;10/10 \xC3\x97" "2 ?;\r\n"
                                   "bruno;;;;4/10 \xC3\x97" "1 \xC3\x98;\r\n"
                                   "\"Chlo\xC3\xA9; \"\"C\"\"\";;;;6/10 \xC3\x97" "1 \xC3\x98;2 ex. \xC3\x97" "2 \xC3\x98\r\n"
                                   "Classe;2 \xC2\xB7 m\xC3\xA9" "d. 92 %;2 \xC2\xB7 m\xC3\xA9" "d. 92 %;"
                                   "1 \xC2\xB7 m\xC3\xA9" "d. 100 %;4 \xC2\xB7 m\xC3\xA9" "d. 80 %;2 \xC3\xA9l\xC3\xA8ve(s)\r\n";
        const VueClasse v = lire_vue_classe(a.etat, 0);
        QCOMPARE(csv_classe(a.etat, v, ordre_eleves(v, kTriClasse, true)), attendu);
    }

    // A text that starts like a formula is quoted behind "'", both as a
    // pupil's name and as an exercise's title; any other stays as it is.
    void csvFormulaStaysText_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<QByteArray>("titre");
        for (const TexteHostile &h : textes_hostiles())
            QTest::newRow(qPrintable(QString(h.texte).replace(u'\t', u"<TAB>"_qs).replace(u'\r', u"<CR>"_qs)))
                << h.texte << h.nom << h.titre;
        // Scores as a name: a spreadsheet reads them as its numbers, and
        // they are no formulas.
        QTest::newRow("3/4") << u"3/4"_qs << QByteArray("3/4") << QByteArray("3/4");
        QTest::newRow("12 %") << u"12 %"_qs << QByteArray("12 %") << QByteArray("12 %");
    }
    void csvFormulaStaysText()
    {
        QFETCH(QString, texte);
        QFETCH(QByteArray, nom);
        QFETCH(QByteArray, titre);
        AppliTemporaire a;
        Fiches fiches;
        fiches[0].nom = texte;
        const VueClasse vue = construire_vue_classe(fiches, {entree_exercice(texte, u"A.TRO")},
                                                    [](int) { return QStringList(); });
        const QByteArray csv = csv_classe(a.etat, vue, {0});
        const QByteArray attendu = "\xEF\xBB\xBF" + a.etat.libelle(932).toUtf8() + ';' + titre + ';'
                                   + a.etat.libelle(933).toUtf8() + "\r\n" + nom + ";;\r\n";
        QCOMPARE(csv.left(attendu.size()), attendu);
    }

    // LibreOffice reads the file as a French spreadsheet would: every cell
    // the text written, none a formula; the sample class is written back
    // with the same cells.
    void csvThroughLibreOffice_data()
    {
        QTest::addColumn<bool>("hostile");
        QTest::newRow("sample class") << false;
        QTest::newRow("hostile names and titles") << true;
    }
    void csvThroughLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is not installed (scripts/install-deps test)");
        QFETCH(bool, hostile);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        const VueClasse vue = hostile ? vue_hostile() : lire_vue_classe(a.etat, 0);
        const QByteArray csv = csv_classe(a.etat, vue, ordre_eleves(vue, kTriClasse, true));
        QTemporaryDir d;
        ecrire(d.filePath("classe.csv"), csv);
        const auto lancer = [&](const QStringList &arguments) {
            QProcess p;
            p.setWorkingDirectory(d.path());
            // A private profile, so a running LibreOffice or another test
            // cannot hold it.
            p.start(soffice, QStringList{"-env:UserInstallation=file://" + d.filePath("profil"), "--headless"}
                                 + arguments);
            QVERIFY(p.waitForFinished(240000));
            QCOMPARE(p.exitCode(), 0);
        };
        // Flat XML shows each cell's formula, if it has one, beside its text.
        lancer({"--infilter=CSV:59,34,76,1", "--convert-to", "fods", "--outdir", d.filePath("fods"), "classe.csv"});
        const std::optional<QList<QStringList>> lues = cellules_fods(lire(d.filePath("fods/classe.fods")));
        QVERIFY2(lues, "a cell became a formula, or no sheet came out");
        QCOMPARE(comme_affichees(*lues), comme_affichees(cellules_csv(csv)));
        if (hostile)
            return; // LibreOffice's own CSV drops a tab inside a cell
        lancer({"--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1", "--outdir", d.filePath("retour"),
                d.filePath("fods/classe.fods")});
        const QByteArray retour = lire(d.filePath("retour/classe.csv"));
        QVERIFY2(retour != "<missing>", "no CSV came back");
        QCOMPARE(cellules_csv(retour), cellules_csv(csv));
        QCOMPARE(cellules_csv(csv).size(), 7);
    }

    // The RTF: prologue, one table per seven columns, names protected, the
    // heading row alone repeated on each page.
    void rtfTable()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        a.etat.nom_groupe = u"CM1 {a}"_qs;
        const VueClasse v = lire_vue_classe(a.etat, 0);
        const QByteArray rtf = rtf_classe(a.etat, v, ordre_eleves(v, kTriClasse, true));
        QVERIFY(rtf.startsWith(toCp1252(prologue_rtf()) + "\r\n"));
        QVERIFY(rtf.endsWith("}\r\n"));
        QVERIFY(!rtf.contains("{a}"));
        QCOMPARE(rtf.count("\\row"), 7); // heading, five pupils, the last row
        QCOMPARE(rtf.count("\\trhdr"), 1);
        QVERIFY(rtf.indexOf("\\trhdr") < rtf.indexOf("\\row"));
        QVERIFY(rtf.contains("\\cell 10/10 \xd7" "2 ?\\cell"));
        QVERIFY(rtf.contains("2 lignes illisibles"));
        QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
        ecrire(QStringLiteral("classe.rtf"), rtf);
    }
};

QTEST_GUILESS_MAIN(TestVueClasse)
#include "tst_vue_classe.moc"
