#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/enregistrer.h"
#include "exercise/exercice.h"
#include "platform/twips.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace velm;

namespace {

// An installation whose exercise folder holds two files and a folder.
struct Dossier : AppliTemporaire {
    QString exercices;
    Dossier()
    {
        exercices = dossier_exercices(etat) + u'/';
        QDir().mkpath(exercices + "DOSSIER.TRO");
        ecrire(exercices + "abc.tro", "Titre\r\n");
        ecrire(exercices + "ZOO.TRO", "Zoo\r\n");
        etat.fichier_courant = exercices + "ACTUEL.TRO";
    }
    QStringList fichiers() const
    {
        QStringList f = QDir(exercices).entryList(QDir::Files | QDir::Hidden);
        f.sort();
        return f;
    }
};

} // namespace

class TestEnregistrer : public QObject {
    Q_OBJECT
private slots:
    void places_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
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
        enregistrer e(d.etat);
        QWidget *w = e.findChild<QWidget *>(nom);
        QVERIFY(w);
        QTEST(w->geometry(), "place");
        QCOMPARE(e.size(), QSize(twips(2625), twips(4065)));
        QCOMPARE(e.windowTitle(), d.etat.libelle(353));
        QCOMPARE(e.Etiqu_nom->text(), d.etat.libelle(337));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ACTUEL.TRO"));
        QCOMPARE(e.liste_fichiers->count(), 2); // files of the pattern, no folder
    }

    // Upper case from file-name characters only, twelve at most; Enter does
    // nothing, Escape cancels.
    void keys()
    {
        Dossier d;
        enregistrer e(d.etat);
        e.show();
        e.saisie_nom->clear();
        e.saisie_nom->setFocus();
        taper(e.saisie_nom, QStringLiteral("ab-é c1_.x"));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC1_.X"));
        QTest::keyClick(e.saisie_nom, Qt::Key_Backspace);
        QTest::keyClicks(e.saisie_nom, QStringLiteral("yz0123456789"));
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC1_.YZ0123"));
        QTest::keyClick(e.saisie_nom, Qt::Key_Return);
        QVERIFY(e.isVisible());
        QTest::keyClick(e.saisie_nom, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QVERIFY(d.etat.fichier_courant.isEmpty());
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
    }

    // A listed file: its name in upper case, accepted as it is, nothing made.
    void existingFile()
    {
        Dossier d;
        enregistrer e(d.etat);
        e.show();
        QListWidgetItem *abc = e.liste_fichiers->findItems("abc.tro", Qt::MatchExactly).value(0);
        QVERIFY(abc);
        QTest::mouseClick(e.liste_fichiers->viewport(), Qt::LeftButton, {},
                          e.liste_fichiers->visualItemRect(abc).center());
        QCOMPARE(e.saisie_nom->text(), QStringLiteral("ABC.TRO"));
        e.grab().save(QStringLiteral("enregistrer.png"));
        e.btn_ok->click();
        QCOMPARE(e.result(), int(QDialog::Accepted));
        QCOMPARE(d.etat.fichier_courant, d.exercices + "ABC.TRO");
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
    }

    // A new name is proved and leaves no file; a name that cannot be made
    // says so once and keeps the dialog open with the name as typed.
    void newNames_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("admis");
        QTest::newRow("new") << "NOUVEAU.TRO" << true;
        QTest::newRow("spaces trimmed") << "  B.TRO " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dots only") << "..." << false;
        QTest::newRow("a folder's name") << "DOSSIER.TRO" << false;
    }
    void newNames()
    {
        QFETCH(QString, nom);
        QFETCH(bool, admis);
        Dossier d;
        enregistrer e(d.etat);
        e.show();
        e.saisie_nom->setText(nom);
        QString texte, titre;
        if (!admis)
            repondre_message(QMessageBox::Ok, &texte, &titre);
        e.btn_ok->click();
        QCOMPARE(d.fichiers(), (QStringList{"ZOO.TRO", "abc.tro"}));
        if (admis) {
            QCOMPARE(e.result(), int(QDialog::Accepted));
            QCOMPARE(d.etat.fichier_courant, d.exercices + nom.trimmed());
            return;
        }
        QCOMPARE(texte, d.etat.libelle(343));
        QCOMPARE(titre, d.etat.libelle(330));
        QVERIFY(e.isVisible());
        QCOMPARE(e.saisie_nom->text(), nom);
        e.btn_annuler->click();
        QVERIFY(d.etat.fichier_courant.isEmpty());
    }

    void missingFolder()
    {
        Dossier d;
        QVERIFY(QDir(d.exercices).removeRecursively());
        enregistrer e(d.etat);
        e.show();
        QCOMPARE(e.liste_fichiers->count(), 0);
        QString texte;
        repondre_message(QMessageBox::Ok, &texte);
        e.btn_ok->click();
        QCOMPARE(texte, d.etat.libelle(343));
        QVERIFY(e.isVisible());
        QVERIFY(!QFileInfo::exists(d.exercices));
    }
};

VELM_TEST_FENETRES(TestEnregistrer)
#include "tst_enregistrer.moc"
