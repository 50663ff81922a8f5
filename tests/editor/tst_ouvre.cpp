// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/ouvre.h"
#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace velm;

namespace {

// An installation with two exercises, and a home folder of its own holding
// the documents folder with a DOS text in a subfolder.
struct Poste : AppliTemporaire {
    // Absolute paths of the two folders the constructor fills; the tests compare the dialog's
    // folder with them after QDir's absolutePath.
    QString exercices, documents;
    Poste()
    {
        // The exercise folder comes from the application's state and is created before the two
        // files are written, so in Open mode the file list holds exactly A.TRO and B.TRO.
        exercices = dossier_exercices(etat);
        QDir().mkpath(exercices);
        ecrire(exercices + "/A.TRO", "A\r\n");
        ecrire(exercices + "/B.TRO", "B\r\n");
        const QString maison = racine.filePath("maison");
        documents = maison + "/Documents";
        QDir().mkpath(documents + "/dos");
        // The bytes are written as they stand; importModeAnotherFolder reads them back after
        // choosing the file, to show that choosing it changes nothing on disk.
        ecrire(documents + "/dos/VIEUX.TRO", "\x82t\x82\r\n");
        // HOME points at the temporary home so that Import mode finds Documents there and
        // QDir::homePath in patternCancelAndVolumes names this same folder.
        qputenv("HOME", QFile::encodeName(maison));
    }
};

// Returns the first item whose text, once trimmed, equals texte, so padding in the list does not
// hide a name; nullptr when none matches.
QListWidgetItem *element(QListWidget *liste, const QString &texte)
{
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->text().trimmed() == texte)
            return liste->item(i);
    return nullptr;
}

} // namespace

// ici_ is taken when the test object is built, before any test changes the process's folder, and
// is the reference for checking that it never moves.
class TestOuvre : public QObject {
    Q_OBJECT
    const QString ici_ = QDir::currentPath();
private slots:
    // Each row names a child widget by its object name and gives its expected geometry in twips,
    // which twipsRect turns into the rectangle compared with geometry().
    void places_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::newRow("pattern") << "saisie_filtre" << twipsRect(180, 210, 1875, 315);
        QTest::newRow("files") << "liste_fichiers" << twipsRect(180, 540, 1875, 2370);
        QTest::newRow("path") << "Etiq_chemin" << twipsRect(2160, 240, 1995, 255);
        QTest::newRow("folders") << "liste_répertoires" << twipsRect(2160, 540, 1935, 1830);
        QTest::newRow("volumes") << "liste_lecteurs" << twipsRect(2160, 2400, 1935, 315);
        QTest::newRow("convert") << "Coche_convertir" << twipsRect(2160, 2760, 1935, 285);
        QTest::newRow("cancel") << "btn_abandonner" << twipsRect(180, 3120, 1875, 435);
        QTest::newRow("ok") << "btn_ok" << twipsRect(2160, 3120, 1935, 435);
    }
    void places()
    {
        QFETCH(QString, nom);
        Poste p;
        // The dialog is only built, not shown; the title and checkbox captions are checked on
        // every row, taken from captions 338 and 339 of the state.
        ouvre o(p.etat, ModeOuvre::Ouvrir);
        QWidget *w = o.findChild<QWidget *>(nom);
        QVERIFY(w);
        QTEST(w->geometry(), "place");
        QCOMPARE(o.windowTitle(), p.etat.libelle(338));
        QCOMPARE(o.Coche_convertir->text(), p.etat.libelle(339));
    }

    // Open: the exercise folder, no conversion; a double click answers at
    // once with the whole path. The process's folder never moves.
    void openMode()
    {
        Poste p;
        ouvre o(p.etat, ModeOuvre::Ouvrir);
        o.show();
        QCOMPARE(o.dossier(), QDir(p.exercices).absolutePath());
        QCOMPARE(QDir::currentPath(), ici_);
        QCOMPARE(o.Etiq_chemin->toolTip(), o.dossier());
        // Only the end of the label is checked; the full folder is in the tooltip.
        QVERIFY(o.Etiq_chemin->text().endsWith(u"/EXO"));
        QVERIFY(!o.Coche_convertir->isChecked());
        QCOMPARE(o.saisie_filtre->text(), p.etat.libelle(808));
        QCOMPARE(o.liste_fichiers->count(), 2);
        QListWidgetItem *b = element(o.liste_fichiers, "B.TRO");
        const QPoint centre = o.liste_fichiers->visualItemRect(b).center();
        // The first click selects B.TRO; the double click then accepts without OK, so result() is
        // Accepted and choix holds the absolute path.
        QTest::mouseClick(o.liste_fichiers->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(o.liste_fichiers->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(o.result(), int(QDialog::Accepted));
        QVERIFY(o.choix());
        QCOMPARE(o.choix()->chemin, QDir(p.exercices).absoluteFilePath("B.TRO"));
        QVERIFY(!o.choix()->convertir);
        QVERIFY(QFile::exists(o.choix()->chemin));
    }

    // Import: the documents folder in the home folder, conversion on; a file
    // in a subfolder reached through the folder list.
    void importModeAnotherFolder()
    {
        Poste p;
        ouvre o(p.etat, ModeOuvre::Importer);
        o.show();
        QCOMPARE(o.dossier(), QDir(p.documents).absolutePath());
        QVERIFY(o.Coche_convertir->isChecked());
        // Documents holds only the subfolder dos, so no file is listed until the dialog moves into
        // it.
        QCOMPARE(o.liste_fichiers->count(), 0);
        QListWidgetItem *dos = element(o.liste_repertoires, "dos");
        QVERIFY(dos);
        // The signal is emitted directly instead of simulating a click; handling it moves the
        // dialog's folder to dos.
        emit o.liste_repertoires->itemActivated(dos);
        QCOMPARE(o.dossier(), QDir(p.documents + "/dos").absolutePath());
        // The picture goes into the starting folder so the layout can be looked at; nothing checks
        // it.
        o.grab().save(ici_ + QStringLiteral("/ouvre-import.png"));
        // The path from the root comes first, the folder shown last of it.
        QCOMPARE(o.liste_repertoires->item(0)->text(), QStringLiteral("/"));
        QCOMPARE(o.liste_repertoires->currentItem()->text(), QStringLiteral("dos"));
        // VIEUX.TRO is the only file in dos, so row 0 is it; Return on the list accepts as the
        // double click did.
        o.liste_fichiers->setCurrentRow(0);
        QTest::keyClick(o.liste_fichiers, Qt::Key_Return);
        QVERIFY(o.choix() && o.choix()->convertir);
        QCOMPARE(o.choix()->chemin, QDir(p.documents + "/dos").absoluteFilePath("VIEUX.TRO"));
        QCOMPARE(QDir::currentPath(), ici_);
        // The file keeps its bytes: convertir only travels in the answer.
        QCOMPARE(lire(o.choix()->chemin), QByteArray("\x82t\x82\r\n"));
    }

    // Without a documents folder to write in, the current folder.
    void importWithoutDocuments()
    {
        Poste p;
        // With Documents gone and the current folder set to the exercises, Import mode has to fall
        // back to the current folder.
        QVERIFY(QDir(p.documents).removeRecursively());
        QDir::setCurrent(p.exercices);
        ouvre o(p.etat, ModeOuvre::Importer);
        // The folder is restored before the checks, since a failing QCOMPARE returns at once and
        // would leave the process in the exercise folder.
        QDir::setCurrent(ici_);
        if (dossier_documents(p.etat).isEmpty())
            QCOMPARE(o.dossier(), QDir(p.exercices).absolutePath());
        else // the application's volume has a documents folder of its own
            QCOMPARE(o.dossier(), dossier_documents(p.etat));
    }

    // A pattern that matches nothing empties the list, and OK only beeps;
    // Escape cancels with an empty answer; an unreadable folder changes
    // nothing.
    void patternCancelAndVolumes()
    {
        Poste p;
        ouvre o(p.etat, ModeOuvre::Ouvrir);
        o.show();
        // Nothing here ends in .XYZ, so the list empties even with spaces around the pattern.
        o.saisie_filtre->setText(QStringLiteral("  *.XYZ "));
        QCOMPARE(o.liste_fichiers->count(), 0);
        // OK with no file keeps the dialog open and leaves choix empty.
        o.btn_ok->click();
        QVERIFY(o.isVisible());
        QVERIFY(!o.choix());
        // a* lists A.TRO alone: the match ignores case, and B.TRO does not start with a.
        o.saisie_filtre->setText(QStringLiteral("a*"));
        QCOMPARE(o.liste_fichiers->count(), 1);

        const QString avant = o.dossier();
        // aller reports false for a folder that does not exist and keeps the current one.
        QVERIFY(!o.aller(p.racine.filePath("absent")));
        QCOMPARE(o.dossier(), avant);
        QVERIFY(o.liste_lecteurs->findData(QStringLiteral("/")) >= 0);
        QVERIFY(o.liste_lecteurs->findData(QDir::homePath()) >= 0);
        // Every volume entry's data is a path, and none may lie under /proc.
        for (int i = 0; i < o.liste_lecteurs->count(); ++i)
            QVERIFY(!o.liste_lecteurs->itemData(i).toString().startsWith(u"/proc"));
        o.liste_lecteurs->setCurrentIndex(o.liste_lecteurs->findData(QDir::homePath()));
        // activated is emitted by hand, as after a user's choice; the dialog then shows the
        // temporary home that Poste set.
        emit o.liste_lecteurs->activated(o.liste_lecteurs->currentIndex());
        QCOMPARE(o.dossier(), QDir::homePath());

        // Escape in the pattern field closes the dialog, and the answer stays empty.
        QTest::keyClick(o.saisie_filtre, Qt::Key_Escape);
        QVERIFY(!o.isVisible());
        QVERIFY(!o.choix());
    }
};

VELM_TEST_FENETRES(TestOuvre)
#include "tst_ouvre.moc"
