// SPDX-License-Identifier: GPL-3.0-or-later
// Read-aloud through the real engine: a private speech-dispatcher with its
// espeak-ng voice, speaking into a private PulseAudio whose null sink's
// monitor is recorded, so that what the window said can be measured.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "commun/voix.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/label_bouton.h"
#include "platform/speech.h"

#include <QApplication>
#include <QLineEdit>

#include <csignal>

using namespace velm;

namespace {

const QByteArray kExercice = "Les animaux\r\n"
                             "Le <hippopotame amphibie> dort sur le tapis. Il a bon <coeur>.\r\n"
                             "@AUn chat est un animal domestique.\r\n";

} // namespace

class TestVoix : public QObject {
    Q_OBJECT
    ServeursVoix serveurs_;
    std::optional<AppliTemporaire> appli_;
    std::optional<trous> fenetre_;

    bool lit() const { return fenetre_->btn_ecouter->text() == appli_->etat.libelle(575); }
    void touche(QKeyCombination k) { QTest::keyClick(fenetre_->trou[0], k.key(), k.keyboardModifiers()); }

    // The whole reading, from the key to the button's reset, in seconds
    // heard; -1 when it did not start or end.
    double lire_tout(QKeyCombination k)
    {
        Enregistreur e;
        QTest::qWait(300);
        touche(k);
        if (!lit())
            return -1;
        QElapsedTimer t;
        t.start();
        while (lit() && t.elapsed() < 20000)
            QTest::qWait(20);
        QTest::qWait(300);
        return lit() ? -1 : e.entendu();
    }

private slots:
    void initTestCase()
    {
        if (const QString pourquoi = serveurs_.demarrer(); !pourquoi.isEmpty())
            QSKIP(qPrintable(pourquoi));
        appli_.emplace();
        const QString chemin = appli_->etat.chemin_appli + QStringLiteral("essai.tro");
        ecrire(chemin, kExercice);
        fenetre_.emplace(appli_->etat, *lire_exercice(chemin, appli_->etat.libelles));
        fenetre_->show();
        fenetre_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&*fenetre_));
        QTRY_COMPARE_WITH_TIMEOUT(speaker().status(), Speaker::Status::Ready, 10000);
        QVERIFY(fenetre_->btn_ecouter->isEnabled());
    }

    void cleanup()
    {
        if (lit())
            touche(Qt::Key_F9);
    }

    void cleanupTestCase() { fenetre_.reset(); }

    void f9SpeaksAtOnceAndF9AgainStops()
    {
        Enregistreur e;
        QTest::qWait(300);
        const qsizetype avant = e.position();
        QElapsedTimer t;
        t.start();
        touche(Qt::Key_F9);
        const qint64 delai = e.attendre_son(avant, t);
        qInfo("first sound after %lld ms", delai);
        QVERIFY2(delai >= 0 && delai <= 1000, "no speech within a second");
        QTest::qWait(300);
        touche(Qt::Key_F9);
        QVERIFY(!lit());
        QTest::qWait(300); // what the server had already sent still plays
        const qsizetype arret = e.position();
        QTest::qWait(1500);
        QCOMPARE(e.entendu(arret), 0.0);
    }

    // A word typed in place of "blanc" changes what is heard.
    void filledGapIsHeard()
    {
        const double vide = lire_tout(Qt::Key_F9);
        fenetre_->trou[0]->setText(QStringLiteral("hippopotame amphibie"));
        fenetre_->trou[0]->setFocus();
        const double rempli = lire_tout(Qt::Key_F9);
        fenetre_->trou[0]->clear();
        qInfo("read with the gap empty: %.2f s heard, filled: %.2f s", vide, rempli);
        QVERIFY(vide > 1.0);
        QVERIFY2(rempli > vide + 0.4, "the typed words were not read");
    }

    void shiftF9ReadsTheHelp()
    {
        const double aide = lire_tout(QKeyCombination(Qt::SHIFT, Qt::Key_F9));
        qInfo("help: %.2f s heard", aide);
        QVERIFY(aide > 1.0);
    }

    // A server that stops answering, then one that dies, while reading: the
    // window answers all along and the button comes back.
    void serverHangsThenDies()
    {
        const auto pid = pid_t(serveurs_.dispatcher().processId());
        Enregistreur e;
        QTest::qWait(300);
        QElapsedTimer t;
        t.start();
        touche(Qt::Key_F9);
        QVERIFY(e.attendre_son(0, t) >= 0);
        ::kill(pid, SIGSTOP);
        t.restart();
        touche(Qt::Key_F9); // stops: the call waits on the speech thread
        touche(Qt::Key_F9); // reads again
        QVERIFY(t.elapsed() < 500);
        QTRY_VERIFY_WITH_TIMEOUT(!lit(), 20000);
        QCOMPARE(speaker().status(), Speaker::Status::NotAnswering);
        QVERIFY(fenetre_->btn_ecouter->isEnabled());
        QCOMPARE(fenetre_->btn_ecouter->toolTip(), appli_->etat.libelle(576));
        QTest::keyClicks(fenetre_->trou[1], QStringLiteral("os"));
        QCOMPARE(fenetre_->trou[1]->text(), QStringLiteral("os"));

        ::kill(pid, SIGCONT);
        QTest::qWait(1000);
        const qsizetype avant = e.position();
        t.restart();
        touche(Qt::Key_F9);
        QVERIFY(e.attendre_son(avant, t) >= 0);
        serveurs_.dispatcher().kill();
        QVERIFY(serveurs_.dispatcher().waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!lit(), 20000);
        QTest::keyClicks(fenetre_->trou[1], QStringLiteral("!"));
        QCOMPARE(fenetre_->trou[1]->text(), QStringLiteral("os!"));
    }
};

QTEST_MAIN(TestVoix)
#include "tst_voix.moc"
