// SPDX-License-Identifier: GPL-3.0-or-later
// The library window, reached from the open dialog: levels by their
// captions, exercises by their titles, and a copy of the ticked ones, or of
// the chosen one, into the exercise folder under a new name when the name is
// taken.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/choix_bibliotheque.h"
#include "editor/ouvre.h"
#include "exercise/bibliotheque.h"
#include "exercise/exercice.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace velm;

namespace {

const QString kLivree = QStringLiteral(VELM_DATA_DIR "/bibliotheque");

// An installation whose exercise folder already holds a SON_OU.TRO of the
// teacher's, with a small library: two levels of the shipped one and a
// level added by hand.
struct Poste : AppliTemporaire {
    QString exercices, bibliotheque;
    const QByteArray du_maitre = "Le mien\r\nUn <mot>.\r\n";
    Poste()
    {
        exercices = dossier_exercices(etat);
        bibliotheque = dossier_bibliotheque(etat);
        QDir().mkpath(exercices);
        ecrire(exercices + "/SON_OU.TRO", du_maitre);
        for (const char *f : {"cp-ce1/SON_OU.TRO", "cp-ce1/SON_ON.TRO", "english/DAYS.TRO"}) {
            const QString nom = QString::fromLatin1(f);
            QDir().mkpath(QFileInfo(bibliotheque + u'/' + nom).path());
            QFile::copy(kLivree + u'/' + nom, bibliotheque + u'/' + nom);
        }
        QDir().mkpath(bibliotheque + "/zz-atelier");
    }
};

} // namespace

class TestChoixBibliotheque : public QObject {
    Q_OBJECT
private slots:
    // Ticked with Space, or only chosen; Return copies. The teacher's file
    // stays, the copy of the same name takes a new one, and the open
    // dialog's list shows the copies.
    void copyFromTheOpenDialog_data()
    {
        QTest::addColumn<QList<int>>("coches");
        QTest::addColumn<int>("courant");
        QTest::addColumn<QStringList>("copies"); // library files expected in the folder
        QTest::newRow("two ticked") << QList<int>{0, 1} << 0 << QStringList{"SON_ON.TRO", "SON_OU.TRO"};
        QTest::newRow("none ticked: the chosen one") << QList<int>{} << 1 << QStringList{"SON_OU.TRO"};
    }
    void copyFromTheOpenDialog()
    {
        QFETCH(QList<int>, coches);
        QFETCH(int, courant);
        QFETCH(QStringList, copies);
        Poste p;
        ouvre o(p.etat, ModeOuvre::Ouvrir);
        o.show();
        QCOMPARE(o.btn_bibliotheque->text(), p.etat.libelle(700));
        QCOMPARE(o.liste_fichiers->count(), 1);

        QStringList niveaux, titres;
        QString dit, apercu;
        quand_modal([&](QWidget *w) {
            auto *b = qobject_cast<choix_bibliotheque *>(w);
            if (!b) {
                w->close();
                return;
            }
            for (int i = 0; i < b->liste_niveaux->count(); ++i)
                niveaux.append(b->liste_niveaux->item(i)->text());
            for (int i = 0; i < b->liste_exercices->count(); ++i)
                titres.append(b->liste_exercices->item(i)->text());
            for (int i : coches) {
                b->liste_exercices->setCurrentRow(i);
                QTest::keyClick(b->liste_exercices, Qt::Key_Space);
            }
            b->liste_exercices->setCurrentRow(courant);
            apercu = b->apercu->toPlainText();
            b->grab().save(QStringLiteral("choix-bibliotheque.png"));
            repondre_message(QMessageBox::Ok, &dit);
            QTest::keyClick(b->liste_exercices, Qt::Key_Return);
            b->btn_fermer->click();
        }, QStringLiteral("choix_bibliothèque"));
        o.btn_bibliotheque->click();

        QCOMPARE(niveaux, (QStringList{p.etat.libelle(707), p.etat.libelle(710), "zz-atelier"}));
        QCOMPARE(titres, (QStringList{"Le son [on]", "Le son [ou]"}));
        QVERIFY(apercu.startsWith(courant ? u"La <poule>" : u"Le <lion>"));
        QVERIFY2(dit.startsWith(p.etat.libelle(711)), qPrintable(dit));
        QCOMPARE(lire(p.exercices + "/SON_OU.TRO"), p.du_maitre);
        QStringList vus = QDir(p.exercices).entryList(QDir::Files);
        vus.removeOne("SON_OU.TRO");
        QCOMPARE(vus.size(), copies.size());
        QCOMPARE(o.liste_fichiers->count(), 1 + copies.size());
        for (const QString &c : copies) {
            // Under its own name when free, else under a new one the message gives.
            const QString nom = c == u"SON_OU.TRO" ? dit.section(QStringLiteral("Le son [ou] : "), 1).section(u'\n', 0, 0) : c;
            QVERIFY2(vus.contains(nom), qPrintable(nom));
            QCOMPARE(lire(p.exercices + u'/' + nom), lire(p.bibliotheque + "/cp-ce1/" + c));
        }
    }

    // Every control is named for screen readers and on the Tab road.
    void namesAndKeys()
    {
        Poste p;
        choix_bibliotheque b(p.etat);
        b.show();
        QCOMPARE(b.windowTitle(), p.etat.libelle(701));
        QCOMPARE(b.liste_niveaux->accessibleName(), p.etat.libelle(702));
        QCOMPARE(b.liste_exercices->accessibleName(), p.etat.libelle(703));
        QCOMPARE(b.apercu->accessibleName(), p.etat.libelle(704));
        QCOMPARE(b.btn_copier->text(), p.etat.libelle(705));
        QCOMPARE(b.btn_fermer->text(), p.etat.libelle(706));
        QStringList route;
        QWidget *w = b.liste_niveaux;
        do {
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                route.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != b.liste_niveaux);
        QCOMPARE(route, (QStringList{"liste_niveaux", "liste_exercices", "aperçu", "btn_copier", "btn_fermer"}));
        // A level chosen with the keyboard lists its exercises.
        b.liste_niveaux->setFocus();
        QTest::keyClick(b.liste_niveaux, Qt::Key_Down);
        QCOMPARE(b.liste_exercices->count(), 1);
        QCOMPARE(b.liste_exercices->item(0)->toolTip(), QStringLiteral("DAYS.TRO"));
    }

    // Without a library the button says so and opens nothing.
    void missingLibrary()
    {
        Poste p;
        QVERIFY(QDir(p.bibliotheque).removeRecursively());
        ouvre o(p.etat, ModeOuvre::Importer);
        o.show();
        QString dit;
        repondre_message(QMessageBox::Ok, &dit);
        o.btn_bibliotheque->click();
        QCOMPARE(dit, p.etat.libelle(714));
    }
};

VELM_TEST_FENETRES(TestChoixBibliotheque)
#include "tst_choix_bibliotheque.moc"
