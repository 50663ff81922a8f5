// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/enregistrer.h"
#include "exercise/exercice.h"
#include "platform/twips.h"

#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace velm;

namespace {

// An installation whose exercise folder holds two files and a folder.
struct Dossier : AppliTemporaire {
    // Exercise folder path with a trailing slash, so a file's expected path is a plain
    // concatenation such as exercices + "N.TRO", the form choix() is compared against.
    QString exercices;
    Dossier()
    {
        exercices = dossier_exercices(etat) + u'/';
        // mkpath also makes the exercise folder itself. The sub folder carries the .TRO extension,
        // so it matches the listing pattern and shows that folders stay out of the list and are
        // refused as names.
        QDir().mkpath(exercices + "DOSSIER.TRO");
        // abc.tro is in lower case to show that a picked name is upper-cased. ZOO.TRO lets a name
        // typed without an extension land on an existing exercise.
        ecrire(exercices + "abc.tro", "Titre\r\n");
        ecrire(exercices + "ZOO.TRO", "Zoo\r\n");
    }
    // The current exercise's path. The file is never created, yet its name fills the name box when
    // the dialog opens.
    QString actuel() const { return exercices + "ACTUEL.TRO"; }
    QStringList fichiers() const
    {
        // Files and hidden files only, so DOSSIER.TRO is never counted, while any stray file, even
        // a hidden one, would break the comparisons.
        QStringList f = QDir(exercices).entryList(QDir::Files | QDir::Hidden);
        // QStringList::sort is case-sensitive by default, so "ZOO.TRO" comes before "abc.tro": 'Z'
        // is 0x5A and 'a' is 0x61.
        f.sort();
        return f;
    }
};

} // namespace

// Drives the save dialog through key, mouse, clipboard, drag and input-method events. It checks
// both the name box and the path choix() returns, and that the folder's file list stays unchanged.
class TestEnregistrer : public QObject {
    Q_OBJECT
private slots:
    void places_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        // Each row pairs a child's object name with its expected geometry, given in twips through
        // twipsRect.
        QTest::newRow("label") << "Etiqu_nom" << twipsRect(300, 180, 2055, 255);
        QTest::newRow("name") << "saisie_nom" << twipsRect(300, 540, 2055, 315);
        QTest::newRow("list") << "liste_fichiers" << twipsRect(300, 960, 2055, 1980);
        QTest::newRow("cancel") << "btn_annuler" << twipsRect(300, 3060, 975, 375);
        QTest::newRow("ok") << "btn_ok" << twipsRect(1380, 3060, 975, 375);
    }
    void places()
    {
        QFETCH(QString, nom);
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        // findChild looks the widget up by object name, so renaming a child makes QVERIFY fail
        // here before the geometry is compared.
        QWidget *w = e.findChild<QWidget *>(nom);
        QVERIFY(w);
        QTEST(w->geometry(), "place");
        QCOMPARE(e.size(), QSize(twips(2625), twips(4065)));
        // The title and label are compared against d.etat.libelle with the numbers the dialog
        // uses, not against fixed strings.
        QCOMPARE(e.windowTitle(), d.etat.libelle(353));
        QCOMPARE(e.Etiqu_nom->text(), d.etat.libelle(337));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ACTUEL.TRO"));
        // The two are abc.tro and ZOO.TRO. The lower-case file is listed, the DOSSIER.TRO folder
        // is not, and ACTUEL.TRO does not exist.
        QCOMPARE(e.liste_fichiers->count(), 2); // files of the pattern, no folder
    }

    // Upper case from file-name characters only, twelve at most; Enter does
    // nothing, Escape cancels.
    void keys()
    {
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        // Cleared first, since the box opens holding ACTUEL.TRO and typed text would be added to
        // it.
        e.saisie_nom->clear();
        e.saisie_nom->setFocus();
        // '-', 'é' and the space are dropped and the rest upper-cased, so "ab-é c1_.x" becomes
        // "ABC1_.X".
        taper(e.saisie_nom, QStringLiteral("ab-é c1_.x"));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC1_.X"));
        // Backspace leaves "ABC1_.", six characters, so only six of the twelve typed next fit:
        // "YZ0123" is kept and "456789" is dropped.
        QTest::keyClick(e.saisie_nom, Qt::Key_Backspace);
        QTest::keyClicks(e.saisie_nom, QStringLiteral("yz0123456789"));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC1_.YZ0123"));
        // Return must not accept the dialog while the name box has focus.
        QTest::keyClick(e.saisie_nom, Qt::Key_Return);
        QVERIFY(e.isVisible());
        QTest::keyClick(e.saisie_nom, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QVERIFY(e.choix().isEmpty());
        // Cancelling writes nothing: the folder holds just the two starting files.
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
    }

    // Keys that type nothing keep their meaning in the name box, and Tab,
    // Space and Enter reach and press the buttons.
    void editingKeys()
    {
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        // QApplication::focusWidget follows the active window, so the Tab checks below need the
        // dialog active first.
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.saisie_nom->setFocus();
        // setText leaves the caret at the end. Two Lefts put it before 'C', so Delete gives "ABD".
        e.saisie_nom->setText(QStringLiteral("ABCD"));
        QTest::keyClick(e.saisie_nom, Qt::Key_Left);
        QTest::keyClick(e.saisie_nom, Qt::Key_Left);
        QTest::keyClick(e.saisie_nom, Qt::Key_Delete);
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABD"));
        // Home then 'x' gives "XABD", and End then 'y' gives "XABDY". Right at the end does
        // nothing, so Backspace removes the 'y'.
        QTest::keyClick(e.saisie_nom, Qt::Key_Home);
        QTest::keyClicks(e.saisie_nom, QStringLiteral("x"));
        QTest::keyClick(e.saisie_nom, Qt::Key_End);
        QTest::keyClicks(e.saisie_nom, QStringLiteral("y"));
        QTest::keyClick(e.saisie_nom, Qt::Key_Right);
        QTest::keyClick(e.saisie_nom, Qt::Key_Backspace);
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("XABD"));
        // Ctrl+A selects everything, so the typed name replaces the text instead of adding to it.
        QTest::keyClick(e.saisie_nom, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e.saisie_nom, QStringLiteral("n.tro"));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("N.TRO"));
        // Tab order is name box, file list, Cancel, OK.
        QTest::keyClick(e.saisie_nom, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.liste_fichiers);
        QTest::keyClick(e.liste_fichiers, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.btn_annuler);
        QTest::keyClick(e.btn_annuler, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.btn_ok);
        // Space presses the focused OK button, accepting the typed name.
        QTest::keyClick(e.btn_ok, Qt::Key_Space);
        QCOMPARE(e.result(), int(QDialog::Accepted));
        QCOMPARE(e.choix(), d.exercices + "N.TRO");

        // A second dialog checks that Return on the focused Cancel button cancels rather than
        // accepts.
        enregistrer autre(d.etat, d.actuel());
        autre.show();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        autre.btn_annuler->setFocus();
        QTest::keyClick(autre.btn_annuler, Qt::Key_Return);
        QVERIFY(!autre.isVisible());
        QCOMPARE(autre.result(), int(QDialog::Rejected));
        QVERIFY(autre.choix().isEmpty());
    }

    // However text enters the name box, it holds a plain name of the allowed
    // characters in upper case, and OK hands back a path in the folder.
    void everyEntryMakesAPlainName_data()
    {
        // Every entry route is crossed with each sample text, and all routes must end in the same
        // filtered name.
        QTest::addColumn<QString>("voie");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nom");
        for (const char *voie : {"paste", "selection", "drop", "input method", "insert"}) {
            // Slashes are dropped but dots kept, so "../../PWN2" becomes "....PWN2", a plain name
            // inside the folder.
            QTest::addRow("%s, parents", voie) << voie << "../../PWN2" << "....PWN2";
            QTest::addRow("%s, lower case", voie) << voie << "abc_1.tro" << "ABC_1.TRO";
            // The line break is removed, not replaced, joining the two parts.
            QTest::addRow("%s, line end", voie) << voie << "A\nB.TRO" << "AB.TRO";
        }
    }
    void everyEntryMakesAPlainName()
    {
        QFETCH(QString, voie);
        QFETCH(QString, texte);
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.saisie_nom->setFocus();
        // Cleared so the result holds only the entered text.
        e.saisie_nom->clear();
        if (voie == "paste") {
            QGuiApplication::clipboard()->setText(texte);
            QTest::keyClick(e.saisie_nom, Qt::Key_V, Qt::ControlModifier);
        } else if (voie == "selection") {
            // Middle-button pasting of the X selection exists only where the clipboard supports
            // it, so other platforms skip this route.
            if (!QGuiApplication::clipboard()->supportsSelection())
                QSKIP("no X selection on this platform");
            QGuiApplication::clipboard()->setText(texte, QClipboard::Selection);
            QTest::mouseClick(e.saisie_nom, Qt::MiddleButton);
        } else if (voie == "drop") {
            QMimeData donnees;
            donnees.setText(texte);
            const QPointF centre(e.saisie_nom->rect().center());
            // The drag-enter event goes first, as a real drag would send it. The drop at the same
            // point then inserts the text.
            QDragEnterEvent entree(centre.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.saisie_nom, &entree);
            QDropEvent depot(centre, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.saisie_nom, &depot);
        } else if (voie == "input method") {
            // An input method event carrying only a commit string inserts that text as a finished
            // composition.
            QInputMethodEvent saisie;
            saisie.setCommitString(texte);
            QApplication::sendEvent(e.saisie_nom, &saisie);
        } else {
            // QLineEdit::insert is the programmatic route, reached without any key event.
            e.saisie_nom->insert(texte);
        }
        QFETCH(QString, nom);
        QCOMPARE(e.saisie_nom->text(), nom);
        e.btn_ok->click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
        // The accepted path is the folder plus the filtered name, so "....PWN2" stays inside the
        // exercise folder.
        QCOMPARE(e.choix(), d.exercices + nom);
    }

    // The path itself is checked: a name that leaves the folder, however it
    // got into the box, is refused and nothing is made.
    void pathStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("nom");
        // Rows cover each way out of the folder: up two levels, up to the folder's parent, and
        // down into the DOSSIER.TRO sub folder.
        QTest::newRow("two up") << "../../PWN2";
        QTest::newRow("the program") << "../velm";
        QTest::newRow("sub folder") << "DOSSIER.TRO/X";
        QTest::newRow("parent") << "..";
    }
    void pathStaysInTheFolder()
    {
        QFETCH(QString, nom);
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        // With the validator removed, setText puts the name in unfiltered, so the refusal below
        // must come from the path check on OK.
        e.saisie_nom->setValidator(nullptr); // past the box's own checks
        e.saisie_nom->setText(nom);
        QString texte;
        // Set up before the click, since the message box opens during it and texte receives its
        // text.
        repondre_message(QMessageBox::Ok, &texte);
        e.btn_ok->click();
        QCOMPARE(texte, d.etat.libelle(343));
        // A refused name keeps the dialog open, and Cancel then closes it with no choice.
        QVERIFY(e.isVisible());
        e.btn_annuler->click();
        QVERIFY(e.choix().isEmpty());
        // Nothing was created two levels up, outside the folder.
        QVERIFY(!QFileInfo::exists(d.exercices + "../../PWN2"));
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
    }

    // A listed file: its name in upper case, accepted as it is, nothing made.
    void existingFile()
    {
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        // The list shows names as on disk. value(0) gives null when no item matches, which QVERIFY
        // catches.
        QListWidgetItem *abc = e.liste_fichiers->findItems("abc.tro", Qt::MatchExactly).value(0);
        QVERIFY(abc);
        // The click goes to the item's centre in viewport coordinates, which is how visualItemRect
        // returns them.
        QTest::mouseClick(e.liste_fichiers->viewport(), Qt::LeftButton, {},
                          e.liste_fichiers->visualItemRect(abc).center());
        // Picking a file fills the box with its name upper-cased.
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC.TRO"));
        e.grab().save(QStringLiteral("enregistrer.png"));
        e.btn_ok->click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
        // The returned path uses the upper-cased name, not the name as stored on disk.
        QCOMPARE(e.choix(), d.exercices + "ABC.TRO");
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
    }

    // A new name is proved and leaves no file; typed without an extension it
    // gets the exercises' one, so the exercise lists show it. A name that
    // cannot be made says so once and keeps the dialog open with the name as
    // typed.
    void newNames_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("fichier"); // empty when refused
        QTest::newRow("new") << "NOUVEAU.TRO" << "NOUVEAU.TRO";
        // Leading and trailing spaces are trimmed before the name is used.
        QTest::newRow("spaces trimmed") << "  B.TRO " << "B.TRO";
        QTest::newRow("no extension") << "NOUVEAU" << "NOUVEAU.TRO";
        // A trailing dot counts as a missing extension, so "NOUVEAU." gives "NOUVEAU.TRO".
        QTest::newRow("ends with the dot") << "NOUVEAU." << "NOUVEAU.TRO";
        // Twelve characters, the box's typing limit, still get the extension, giving a
        // sixteen-character name.
        QTest::newRow("twelve, no extension") << "ABCDEFGHIJKL" << "ABCDEFGHIJKL.TRO";
        QTest::newRow("an exercise's name without it") << "ZOO" << "ZOO.TRO";
        QTest::newRow("another extension kept") << "NOTES.TXT" << "NOTES.TXT";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dots only") << "..." << "";
        QTest::newRow("a folder's name") << "DOSSIER.TRO" << "";
        // "DOSSIER" gets .TRO, so it names the folder and is refused the same way.
        QTest::newRow("a folder's name without its extension") << "DOSSIER" << "";
    }
    void newNames()
    {
        QFETCH(QString, nom);
        QFETCH(QString, fichier);
        // An empty expected file marks a row that must be refused.
        const bool admis = !fichier.isEmpty();
        Dossier d;
        enregistrer e(d.etat, d.actuel());
        e.show();
        e.saisie_nom->setText(nom);
        QString texte, titre;
        // Only a refused name opens a message box, so the answer is set up only then.
        if (!admis)
            repondre_message(QMessageBox::Ok, &texte, &titre);
        e.btn_ok->click();
        // Accepted or not, OK leaves the folder as it was.
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
        if (admis) {
            QCOMPARE(e.result(), int(QDialog::Accepted));
            QCOMPARE(e.choix(), d.exercices + fichier);
            return;
        }
        QCOMPARE(texte, d.etat.libelle(343));
        QCOMPARE(titre, d.etat.libelle(330));
        QVERIFY(e.isVisible());
        // On refusal the box keeps the name exactly as typed, untrimmed and with no extension
        // added.
        QCOMPARE(e.saisie_nom->text(), nom);
        e.btn_annuler->click();
        QVERIFY(e.choix().isEmpty());
    }

    void missingFolder()
    {
        Dossier d;
        // With the folder removed, no name can be proved there.
        QVERIFY(QDir(d.exercices).removeRecursively());
        enregistrer e(d.etat, d.actuel());
        e.show();
        // A missing folder gives an empty list, with no error on opening.
        QCOMPARE(e.liste_fichiers->count(), 0);
        QString texte;
        repondre_message(QMessageBox::Ok, &texte);
        // The starting name is refused with the same message as a bad name.
        e.btn_ok->click();
        QCOMPARE(texte, d.etat.libelle(343));
        QVERIFY(e.isVisible());
        // Refusing does not recreate the folder.
        QVERIFY(!QFileInfo::exists(d.exercices));
    }
};

VELM_TEST_FENETRES(TestEnregistrer)
#include "tst_enregistrer.moc"
