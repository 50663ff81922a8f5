// SPDX-License-Identifier: GPL-3.0-or-later
// The results window and the daily summary in the real windows, on a
// temporary application folder, checking every file byte for byte.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/resultats.h"
#include "foundation/c_fic.h"
#include "foundation/formes.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/opener.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "results/bilan.h"
#include "results/bilanjr.h"
#include "results/vue_classe.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "groups/liste_eleves.h"

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace velm;

namespace {

// Four lines in file order: oldest date first.
const QByteArray kLignes[4] = {
    "25-12-24|\xc9t\xe9                                          |  12|  10|   1|   3|  95|",
    "26-01-05|Les animaux                                  |  10|   9|   0|   1| 999|",
    "26-02-11|{Brace} \\ test                               |   4|   4|   0|   0|  30|",
    "26-03-01|Conjugaison                                  |   9|   9|   2|   0|1000|",
};

// Joins the kLignes entries in the given order, each followed by CR LF. For example, {2, 0} gives
// the 26-02-11 line and then the 25-12-24 line. Indices must lie in 0 to 3, and an empty list
// gives an empty array.
QByteArray fichier(std::initializer_list<int> ordre)
{
    QByteArray b;
    for (int i : ordre)
        b += kLignes[i] + "\r\n";
    return b;
}

// Fixture for one pupil of group CM1 with results file EXO_0003.DAT holding the given bytes, by
// default all four lines in date order. It is written before any window is built, so each bilan
// made afterwards finds it on construction.
struct Resultats {
    AppliTemporaire appli;
    // Bound to appli's state. Members are initialised in declaration order, so appli must stay
    // declared above this reference.
    EtatPartage &etat = appli.etat;
    explicit Resultats(const QByteArray &contenu = fichier({0, 1, 2, 3}))
    {
        etat.nom_eleve = QStringLiteral("Zoé");
        etat.nom_groupe = QStringLiteral("CM1");
        etat.fichier_resultats = QStringLiteral("EXO_0003.DAT");
        ecrire(fichier_resultats(), contenu);
    }
    // Plain concatenation: chemin_bilan carries its own trailing separator, which is why the
    // failure test drops it with chopped(1).
    QString fichier_resultats() const { return etat.chemin_bilan + etat.fichier_resultats; }
    QString journal() const { return etat.chemin_bilan + QStringLiteral("BILAN.RTF"); }
};

// Keeps the first 8 characters of each row, the YY-MM-DD field, so sort orders can be compared
// without the rest of the line.
QStringList dates(const bilan &b)
{
    QStringList d;
    for (int i = 0; i < b.liste_bilan->count(); ++i)
        d << b.liste_bilan->item(i)->text().left(8);
    return d;
}

// Indices are rows in the list's current sorted order, not positions in the file; the previous
// selection is cleared first.
void selectionner(bilan &b, std::initializer_list<int> lignes)
{
    b.liste_bilan->clearSelection();
    for (int i : lignes)
        b.liste_bilan->item(i)->setSelected(true);
}

} // namespace

class TestBilan : public QObject {
    Q_OBJECT
    // The settings offered with each new group are refused here; the
    // settings window has its own suite.
    std::unique_ptr<RepondreNon> non_;
private slots:
    // Made once for the whole suite and kept in non_, so refusals apply to every test that
    // follows.
    void initTestCase() { non_ = std::make_unique<RepondreNon>(legende_livree(164)); }
    void opensSortedByDate()
    {
        Resultats r;
        bilan b(r.etat);
        b.show();
        // The file holds the dates in ascending order, so the default date sort, newest first,
        // reverses it.
        QCOMPARE(dates(b), (QStringList{"26-03-01", "26-02-11", "26-01-05", "25-12-24"}));
        // The heading ends with the number of lines listed, here 4.
        QCOMPARE(b.Etiqu_libelle->text(), r.etat.libelle(830) + "4");
        QCOMPARE(b.Etiqu_nom->text(), QStringLiteral("Résultats : Zoé"));
        // All seven sort buttons are checked: only button 0, the active sort, has qbColor(4), and
        // the others have qbColor(1).
        for (int k = 0; k < 7; ++k)
            QCOMPARE(b.btn_trier[k]->palette().color(QPalette::WindowText), qbColor(k == 0 ? 4 : 1));
        // Geometry is given in twips and converted to pixels by twipsRect, so the layout check
        // holds at any screen resolution.
        QCOMPARE(b.btn_trier[1]->geometry(), twipsRect(1080, 660, 4635, 495));
        QCOMPARE(b.btn_trier[0]->text(), QStringLiteral("⇩"));
        QCOMPARE(b.liste_bilan->geometry(), twipsRect(120, 1140, 8955, 3810));
        QCOMPARE(b.Support_bilan->size(), QSize(twips(9195), twips(5775)));
        // The title support sits 300 twips to the right of the list's support and 800 twips above
        // it.
        QCOMPARE(b.support_titre->pos(), b.Support_bilan->pos() + QPoint(twips(300), -twips(800)));
        b.grab().save(QStringLiteral("bilan-date.png"));

        // Column 6 holds 95, 999, 30 and 1000. Largest first gives 1000, 999, 95, 30, that is the
        // dates 26-03-01, 26-01-05, 25-12-24, 26-02-11. The highlight moves from button 0 to
        // button 6.
        QTest::mouseClick(b.btn_trier[6], Qt::LeftButton);
        QCOMPARE(dates(b), (QStringList{"26-03-01", "26-01-05", "25-12-24", "26-02-11"}));
        QCOMPARE(b.btn_trier[6]->palette().color(QPalette::WindowText), qbColor(4));
        QCOMPARE(b.btn_trier[0]->palette().color(QPalette::WindowText), qbColor(1));
        // Titles on their codes: É (0xC9), then "{", then the letters.
        QTest::mouseClick(b.btn_trier[1], Qt::LeftButton);
        // Highest code first: 0xC9 > '{' (0x7B) > 'L' (0x4C) > 'C' (0x43).
        QCOMPARE(dates(b), (QStringList{"25-12-24", "26-02-11", "26-01-05", "26-03-01"}));
        b.grab().save(QStringLiteral("bilan-titre.png"));

        // Hints, and a click on the hint line clears it.
        QEvent entree(QEvent::Enter);
        // The Enter event is sent straight to the button, so the hint appears without a real
        // pointer moving over it.
        QApplication::sendEvent(b.btn_effacer, &entree);
        QCOMPARE(b.Etiqu_conseil->text(), r.etat.libelle(322));
        QTest::mouseClick(b.Etiqu_conseil, Qt::LeftButton);
        QVERIFY(b.Etiqu_conseil->text().isEmpty());
    }

    // More lines than the old 500-line table: all shown and sorted, and an
    // erase keeps every line that was not erased.
    void keepsLongFilesWhole()
    {
        // 600 lines that differ only in the third field, which holds 1 to 600 right-justified to 4
        // characters.
        QByteArray contenu;
        for (int i = 0; i < 600; ++i)
            contenu += QByteArray("26-01-01|T").leftJustified(54, ' ') + '|'
                       + QByteArray::number(i + 1).rightJustified(4) + "|   0|   0|   0|   0|\r\n";
        Resultats r(contenu);
        bilan b(r.etat);
        QCOMPARE(b.liste_bilan->count(), 600);
        // Column 2, largest first, brings the line holding 600 to row 0.
        QTest::mouseClick(b.btn_trier[2], Qt::LeftButton);
        QVERIFY(b.liste_bilan->item(0)->text().contains(u" 600|"));
        QCOMPARE(b.Etiqu_libelle->text(), r.etat.libelle(830) + "600");
        selectionner(b, {0});
        // Queues the Yes answer for the confirmation that the erase click opens; it must be queued
        // before the click, since that dialog is modal.
        enchainer({bouton(QMessageBox::Yes)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        const QByteArray reste = lire(r.fichier_resultats());
        // Only the selected line goes: 599 CR LF remain, and the first still starts with the
        // shared prefix.
        QCOMPARE(reste.count("\r\n"), 599);
        QVERIFY(!reste.contains(" 600|"));
        QVERIFY(reste.startsWith("26-01-01|T"));
    }

    // Rows in date order are 0 = kLignes[3], 1 = kLignes[2], 2 = kLignes[1] and 3 = kLignes[0].
    // The expected remainder is written in the list's displayed order, not file order.
    void erasing_data()
    {
        QTest::addColumn<int>("niveau");
        QTest::addColumn<QList<int>>("selection"); // rows of the date-sorted list
        QTest::addColumn<QString>("reponse");      // "Yes", "No" or a password
        QTest::addColumn<QByteArray>("reste");
        const QByteArray tout = fichier({0, 1, 2, 3});
        // Rows 0 and 2 remove kLignes[3] and kLignes[1]. What is left, in displayed order, is
        // 26-02-11 then 25-12-24, hence fichier({2, 0}).
        QTest::newRow("yes") << 0 << QList<int>{0, 2} << "Yes" << fichier({2, 0});
        QTest::newRow("no") << 0 << QList<int>{0, 2} << "No" << tout;
        // "prof" is typed against the stored "PROF" and the erase still happens, so this password
        // check ignores case. Row 1 (kLignes[2]) goes and the rest stays in displayed order, 3, 1,
        // 0.
        QTest::newRow("group password") << 1 << QList<int>{1} << "prof" << fichier({3, 1, 0});
        QTest::newRow("wrong password") << 1 << QList<int>{1} << "faux" << tout;
        QTest::newRow("every line") << 0 << QList<int>{0, 1, 2, 3} << "Yes" << QByteArray();
    }

    void erasing()
    {
        QFETCH(int, niveau);
        QFETCH(QList<int>, selection);
        QFETCH(QString, reponse);
        Resultats r;
        r.etat.niveau_mot_passe = niveau;
        r.etat.mot_passe_groupe = QStringLiteral("PROF");
        bilan b(r.etat);
        b.liste_bilan->clearSelection();
        for (int i : selection)
            b.liste_bilan->item(i)->setSelected(true);
        QString question;
        if (niveau == 0)
            enchainer({bouton(reponse == u"Yes" ? QMessageBox::Yes : QMessageBox::No, &question)});
        else
            enchainer({saisie(reponse)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        QTEST(lire(r.fichier_resultats()), "reste");
        if (niveau == 0)
            QCOMPARE(question, r.etat.libelle(318));
        // Whatever the answer, the erase button returns to qbColor(1) once the click is handled.
        QCOMPARE(b.btn_effacer->palette().color(QPalette::WindowText), qbColor(1));

        // Opening again shows what is left, with its count.
        bilan encore(r.etat);
        // A fresh window rereads the file, so its heading's count must match what is left; after
        // "every line" that count is 0.
        QCOMPARE(encore.Etiqu_libelle->text(), r.etat.libelle(830) + QString::number(encore.liste_bilan->count()));
    }

    // Damaged lines (odd bytes, counts no exercise writes) are not listed
    // but counted, whatever the sort; an erase keeps them in the file, byte
    // for byte, after the lines listed (each line then ends with CR LF).
    void damagedLines_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("listees");
        QTest::addColumn<int>("illisibles");
        QByteArray binaire;
        // Since 131 is odd, (i × 131) mod 256 passes through all 256 byte values. The expected
        // damaged count is simply whatever decodeLines finds.
        for (int i = 0; i < 3000; ++i)
            binaire += char((i * 131) % 256);
        // Builds a line with the given third and fourth fields and zero in the next two, padded to
        // the same column widths as kLignes.
        const auto ligne = [](const char *trous, const char *justes) {
            return QByteArray("26-01-09|T").leftJustified(54, ' ') + '|' + trous + '|' + justes + "|   0|   0|  40|";
        };
        QTest::newRow("no line end") << QByteArray("26-01-01|sans fin") << 0 << 1;
        QTest::newRow("CR only") << QByteArray("b\ra\rc\r") << 0 << 3;
        QTest::newRow("binary") << binaire << 0 << int(decodeLines(binaire).size());
        QTest::newRow("long lines") << QByteArray(5000, 'x') + "\r\n" + QByteArray(100, 'y') + "\r\n" << 0 << 2;
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n|\r\n") << 0 << 3;
        // The fourth field, 5000, exceeds the third, 1, so the middle line is damaged: 2 listed
        // and 1 not.
        QTest::newRow("more right than gaps") << fichier({0}) + ligne("   1", "5000") + "\r\n" + fichier({1}) << 2 << 1;
        // Both lines built with a zero third field are damaged, including the last one, which has
        // no line end.
        QTest::newRow("no gaps") << ligne("   0", "   0") + "\r\n" + fichier({2, 3}) + ligne("   0", "   2") << 2 << 2;
        // A well-formed last line without CR LF is still listed.
        QTest::newRow("none damaged, last end missing") << fichier({0, 1}) + kLignes[2] << 3 << 0;
    }

    void damagedLines()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, listees);
        QFETCH(int, illisibles);
        Resultats r(contenu);
        bilan b(r.etat);
        b.show();
        // Clicking every sort button from 6 down to 0 runs each sort once and ends on the date
        // sort. The counts below must then hold after sorting.
        for (int k = 6; k >= 0; --k)
            QTest::mouseClick(b.btn_trier[k], Qt::LeftButton);
        QCOMPARE(b.liste_bilan->count(), listees);
        QCOMPARE(b.Etiqu_libelle->text(), r.etat.libelle(830) + QString::number(listees));
        QCOMPARE(b.Etiqu_illisibles->isVisible(), illisibles > 0);
        QCOMPARE(b.Etiqu_illisibles->text(), texte_illisibles(r.etat, illisibles));
        // Nothing can be selected, so the erase part of the check is skipped.
        if (listees == 0)
            return;
        if (illisibles > 0)
            b.grab().save(QStringLiteral("bilan-illisibles.png"));
        QStringList listees_avant, restantes;
        for (int i = 0; i < b.liste_bilan->count(); ++i)
            listees_avant << b.liste_bilan->item(i)->text();
        // Expected file after erasing row 0: the other listed rows in display order, then every
        // decoded line that was not listed, in file order.
        restantes = listees_avant.mid(1);
        for (const QString &l : decodeLines(contenu)) {
            if (!listees_avant.contains(l))
                restantes << l;
        }
        selectionner(b, {0});
        enchainer({bouton(QMessageBox::Yes)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        QByteArray attendu;
        for (const QString &l : std::as_const(restantes))
            attendu += toCp1252(l) + "\r\n";
        QCOMPARE(lire(r.fichier_resultats()), attendu);
        QCOMPARE(b.liste_bilan->count(), listees - 1);
        // The damaged lines stay in the file, so their count is unchanged by the erase.
        QCOMPARE(b.Etiqu_illisibles->text(), texte_illisibles(r.etat, illisibles));
    }

    // A screen reader hears each field after its heading, by its columns: a
    // bar in a title stays in the title.
    void spokenLine_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QString>("dite");
        QTest::newRow("plain") << kLignes[1]
                               << u"Date 26-01-05, Exercice Les animaux, Trou 10, Bien 9, Aide 0, Faux 1, Sec. 999"_qs;
        // The title field has a fixed width: "26-01-05|" plus the title is padded to 54
        // characters. The bar inside it must stay in the spoken title rather than split a field.
        QTest::newRow("bar in the title")
            << QByteArray("26-01-05|a | b").leftJustified(54, ' ') + "|   4|   4|   0|   0|  30|"
            << u"Date 26-01-05, Exercice a | b, Trou 4, Bien 4, Aide 0, Faux 0, Sec. 30"_qs;
    }
    void spokenLine()
    {
        QFETCH(QByteArray, ligne);
        Resultats r(ligne + "\r\n");
        bilan b(r.etat);
        QCOMPARE(b.liste_bilan->count(), 1);
        QTEST(b.liste_bilan->item(0)->data(Qt::AccessibleTextRole).toString(), "dite");
    }

    // An erase that cannot be written names the file and its folder, and
    // changes nothing.
    void eraseFailureNamesTheFile()
    {
        Resultats r;
        // With only read permissions, the rewrite of the results file cannot be written.
        QVERIFY(QFile::setPermissions(r.fichier_resultats(), QFile::ReadOwner | QFile::ReadGroup));
        bilan b(r.etat);
        selectionner(b, {0});
        QString texte;
        // Two dialogs in turn: Yes to confirm, then Ok on the error, whose text is captured.
        enchainer({bouton(QMessageBox::Yes), bouton(QMessageBox::Ok, &texte)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        // The message takes the file name and its folder in native separators, without the
        // trailing separator.
        QCOMPARE(texte, r.etat.libelle(970).arg(u"EXO_0003.DAT"_qs, QDir::toNativeSeparators(r.etat.chemin_bilan.chopped(1))));
        // On failure the file keeps all four lines and the list still shows four rows.
        QCOMPARE(lire(r.fichier_resultats()), fichier({0, 1, 2, 3}));
        QCOMPARE(b.liste_bilan->count(), 4);
    }

    // The window works on the pupil it opened for, even if the shared state
    // changes under it.
    void keepsItsPupil()
    {
        Resultats r;
        bilan b(r.etat);
        // The shared state changes after the window was built; the erase and the copy below must
        // still use Zoé and EXO_0003.DAT.
        r.etat.fichier_resultats = QStringLiteral("EXO_0009.DAT");
        r.etat.nom_eleve = QStringLiteral("Autre");
        selectionner(b, {0});
        enchainer({bouton(QMessageBox::Yes)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        // Row 0 (26-03-01) is gone and the rest is in displayed order; EXO_0009.DAT is never
        // created.
        QCOMPARE(lire(r.etat.chemin_bilan + "EXO_0003.DAT"), fichier({2, 1, 0}));
        QVERIFY(!QFile::exists(r.etat.chemin_bilan + "EXO_0009.DAT"));
        selectionner(b, {0});
        QTest::mouseClick(b.btn_imprimer, Qt::LeftButton);
        // The journal entry names the pupil the window opened for, between the RTF bold marks.
        QVERIFY(lire(r.journal()).contains("\\b Zo\xe9\\b0"));
    }

    void nothingSelected()
    {
        Resultats r;
        bilan b(r.etat);
        QString texte;
        enchainer({bouton(QMessageBox::Ok, &texte)});
        QTest::mouseClick(b.btn_effacer, Qt::LeftButton);
        QCOMPARE(texte, r.etat.libelle(317));
        enchainer({bouton(QMessageBox::Ok, &texte)});
        texte.clear();
        QTest::mouseClick(b.btn_imprimer, Qt::LeftButton);
        QCOMPARE(texte, r.etat.libelle(317));
        // A refused print keeps the print button, unlike a successful one, which hides it.
        QVERIFY(b.btn_imprimer->isVisibleTo(&b)); // a refused print hides no button
        QCOMPARE(lire(r.fichier_resultats()), fichier({0, 1, 2, 3}));
        // With nothing selected, neither file is touched: the results stay whole and no journal is
        // created.
        QVERIFY(!QFile::exists(r.journal()));
    }

    // Once per opening; the prologue only when the journal is new; names
    // and lines protected.
    void copyingToTheJournal()
    {
        Resultats r;
        const QString entete = r.etat.libelle(830);
        // Expected RTF block for one print. It is a heading with the group and pupil, then
        // libelle(830), a rule of '-' as long as that text, and each selected line passed through
        // proteger_rtf. Last comes a rule of byte 0x97 of the same length.
        const auto section = [&](std::initializer_list<int> lignes) {
            QByteArray s = toCp1252(QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : VELM - CM1 - \b Zoé\b0\par)"))
                           + "\r\n\\pard\\par\\f1\\fs18" + toCp1252(entete) + "\\par\r\n"
                           + QByteArray(entete.size(), '-') + "\\par\r\n";
            for (int i : lignes)
                s += toCp1252(proteger_rtf(fromCp1252(kLignes[i]))) + "\\par\r\n";
            return s + QByteArray(entete.size(), '\x97') + "\\par\r\n";
        };
        {
            bilan b(r.etat);
            b.show();
            // Rows 1 and 3 in date order are kLignes[2] and kLignes[0], hence section({2, 0}).
            selectionner(b, {1, 3}); // 26-02-11 and 25-12-24
            QTest::mouseClick(b.btn_imprimer, Qt::LeftButton);
            // The print button hides after a print, so each opening copies to the journal only
            // once.
            QVERIFY(!b.btn_imprimer->isVisible());
        }
        // A new journal starts with the prologue; a later print appends only its section.
        const QByteArray premier = toCp1252(prologue_rtf()) + "\r\n" + section({2, 0});
        QCOMPARE(lire(r.journal()), premier);
        // The copied line's braces and backslash come out as "(Brace) | test".
        QVERIFY(premier.contains("(Brace) | test"));
        bilan b(r.etat);
        b.show();
        // A new window offers printing again. Its row 0 is kLignes[3], appended below the first
        // section with no second prologue.
        QVERIFY(b.btn_imprimer->isVisible());
        selectionner(b, {0});
        QTest::mouseClick(b.btn_imprimer, Qt::LeftButton);
        QCOMPARE(lire(r.journal()), premier + section({3}));
        // Printing never changes the results file.
        QCOMPARE(lire(r.fichier_resultats()), fichier({0, 1, 2, 3}));

        // With an exercise's entry too, the closed copy is kept beside the
        // screenshots, to be looked at in a word processor.
        r.etat.option_journal = 1;
        QVERIFY(noter_journal(r.etat, QStringLiteral("Hugo"), {QStringLiteral("26-01-05"), QStringLiteral("Les animaux"), 10, 9, 0, 1, 999}) == Ecriture::Ecrite);
        // A copy of the journal, which must succeed here, is kept beside the screenshots; the old
        // copy is removed first, so QFile::copy can write it.
        const std::optional<QString> copie = copier_journal(r.etat);
        QVERIFY(copie);
        QFile::remove(QStringLiteral("journal-copie.rtf"));
        QVERIFY(QFile::copy(*copie, QStringLiteral("journal-copie.rtf")));
    }

    // The results command: a right click on the selected name.
    void resultsCommand()
    {
        AppliTemporaire a;
        QVERIFY(ecrire_parametres_groupe(a.etat, 0, {QStringLiteral("CM1"), true, QStringLiteral("prof"), true}));
        QVERIFY(creer_groupe(a.etat, 0));
        QVERIFY(ecrire_fiche(a.etat.chemin_groupes + "GROUPE00.DAT", 1, u"Hugo", u"abc"));
        Choix_elv f(a.etat);
        f.show();
        const auto clic_droit = [&](int k) {
            // The left click selects the name, and the right click asks for the results.
            QTest::mouseClick(f.btn_nom[k], Qt::LeftButton);
            QTest::mouseClick(f.btn_nom[k], Qt::RightButton);
        };
        QString texte;
        enchainer({bouton(QMessageBox::Ok, &texte)});
        clic_droit(1);
        QCOMPARE(texte, a.etat.libelle(310));
        // With no results file yet, a message is shown and no pupil is chosen (num_eleve stays
        // -1).
        QCOMPARE(f.num_eleve, -1);

        for (const char *d : {"EXO_0001.DAT", "EXO_0002.DAT"})
            ecrire(a.etat.chemin_bilan + QLatin1StringView(d), fichier({0}));
        int ouvertures = 0;
        const auto fermer = [&](QWidget *w) {
            // Counts only windows named "bilan" and closes every modal with Escape, so the loop
            // never waits on a dialog.
            ouvertures += w->objectName() == QStringLiteral("bilan");
            QTest::keyClick(w, Qt::Key_Escape);
        };
        for (const char *reponse : {"ABC", "Prof", "PLUDEX", "xyz"}) {
            // The watcher is deleted after each answer so it cannot catch the next round; QPointer
            // makes that delete harmless if the timer is already gone.
            QPointer<QTimer> attente = quand_modal(fermer, QStringLiteral("bilan"));
            enchainer({saisie(QString::fromLatin1(reponse))});
            clic_droit(1);
            // Gives the watcher's timer a chance to fire before it is deleted.
            QTest::qWait(20);
            delete attente;
        }
        QCOMPARE(ouvertures, 2); // the pupil's and the group's passwords; not the master password

        // A pupil without a password chooses one, then sees the results.
        QString invite;
        // The first dialog's prompt is read before "zz" is typed. The results window that then
        // opens is closed by fermer.
        enchainer({[&](QWidget *w) {
                       invite = w->findChild<QLabel *>(QStringLiteral("Etiqu_comment"))->text();
                       saisie(QStringLiteral("zz"))(w);
                   },
                   fermer});
        clic_droit(2);
        QCOMPARE(invite, a.etat.libelle(161));
        QCOMPARE(ouvertures, 3);
        // Bytes 36 to 53 of the group file: a 15-byte name field padded with spaces, then a 3-byte
        // password field now holding "zz ".
        QCOMPARE(lire(a.etat.chemin_groupes + "GROUPE00.DAT").mid(36, 18), QByteArray("Chlo\xe9") + QByteArray(10, ' ') + "zz ");
    }

    void dailySummary_data()
    {
        QTest::addColumn<int>("option");
        // Only options 0, 1 and 3 ask the Yes/No question below, and oui gives its answer; option
        // 2 asks nothing.
        QTest::addColumn<bool>("oui");
        QTest::addColumn<bool>("ouvert");  // the copy handed to the desktop
        QTest::addColumn<bool>("garde");   // the journal is still there
        QTest::newRow("view then erase") << 0 << true << true << false;
        QTest::newRow("view then erase, refused") << 0 << false << false << true;
        QTest::newRow("view") << 1 << true << true << true;
        QTest::newRow("view, refused") << 1 << false << false << true;
        QTest::newRow("nothing") << 2 << true << false << true;
        QTest::newRow("erase") << 3 << true << false << false;
        QTest::newRow("erase, refused") << 3 << false << false << true;
    }

    // Quitting with a journal offers the summary.
    void dailySummary()
    {
        QFETCH(int, option);
        QFETCH(bool, oui);
        QFETCH(bool, ouvert);
        QFETCH(bool, garde);
        AppliTemporaire a;
        const QByteArray journal = toCp1252(prologue_rtf()) + "\r\nentry\\par\r\n";
        ecrire(a.etat.chemin_bilan + "bilan.rtf", journal);
        QList<QUrl> ouverts;
        const Opener avant = replaceOpener([&](const QUrl &u) { ouverts << u; return true; });
        Choix_elv f(a.etat);
        f.show();
        QString titre;
        // Records the title of the first modal. Anything other than the summary dialog is closed,
        // so the QVERIFY calls below only run on the summary.
        QList<std::function<void(QWidget *)>> reponses = {[&](QWidget *w) {
            auto *d = qobject_cast<bilanjr *>(w);
            titre = w->windowTitle();
            if (!d) {
                w->close();
                return;
            }
            // The summary opens with option 2 already chosen.
            QVERIFY(d->Option_BilanJour[2]->isChecked());
            d->grab().save(QStringLiteral("bilanjr.png"));
            d->Option_BilanJour[option]->click();
            d->btn_ok->click();
        }};
        // Only options other than 2 ask a confirmation, so the Yes/No answer is queued only for
        // them.
        if (option != 2)
            reponses << bouton(oui ? QMessageBox::Yes : QMessageBox::No);
        enchainer(reponses);
        f.quitter();
        replaceOpener(avant);
        QVERIFY(!f.isVisible());
        QCOMPARE(titre, a.etat.libelle(40));
        QCOMPARE(QFile::exists(a.etat.chemin_bilan + "bilan.rtf"), garde);
        QCOMPARE(ouverts.size(), ouvert ? 1 : 0);
        if (ouvert) {
            QCOMPARE(ouverts[0].toLocalFile(), dossier_temp() + "VELM_Sortie.rtf");
            // The copy handed over is the journal plus a closing "}" and CR LF.
            QCOMPARE(lire(ouverts[0].toLocalFile()), journal + "}\r\n");
        }
        if (garde)
            QCOMPARE(lire(a.etat.chemin_bilan + "bilan.rtf"), journal);
    }

    void noJournalNoSummary()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        bool dialogue = false;
        // With no name given, the watcher catches any modal, so any dialog at all fails the test.
        QPointer<QTimer> attente = quand_modal([&](QWidget *w) { dialogue = true; w->close(); });
        f.quitter();
        QTest::qWait(30);
        delete attente;
        QVERIFY(!dialogue);
        QVERIFY(!f.isVisible());
    }

    // A copy that cannot be written: said, and the journal is kept.
    void copyFailureKeepsTheJournal()
    {
        AppliTemporaire a;
        ecrire(a.etat.chemin_bilan + "BILAN.RTF", "{\\rtf1\r\n");
        const QString bloque = dossier_temp() + "VELM_Sortie.rtf";
        QFile::remove(bloque);
        // A folder under the copy's name makes writing the copy fail.
        QVERIFY(QDir().mkpath(bloque));
        bilanjr d(a.etat);
        d.Option_BilanJour[0]->click();
        QString erreur;
        enchainer({bouton(QMessageBox::Yes), bouton(QMessageBox::Ok, &erreur)});
        d.btn_ok->click();
        // Removed before the checks, so a failing comparison does not leave the folder behind for
        // the next run.
        QDir(bloque).removeRecursively();
        QCOMPARE(erreur, a.etat.libelle(907));
        // A failed copy leaves the journal exactly as it was, even though the erase was confirmed.
        QCOMPARE(lire(a.etat.chemin_bilan + "BILAN.RTF"), QByteArray("{\\rtf1\r\n"));
    }
};

VELM_TEST_FENETRES(TestBilan)
#include "tst_bilan.moc"
