// SPDX-License-Identifier: GPL-3.0-or-later
// Read-aloud in the exercise window, through a speaker that records what it
// is given to say.
#include "commun/appli.h"
#include "commun/exercice_long.h"
#include "commun/fichiers.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/formes.h"
#include "foundation/label_bouton.h"
#include "platform/speech.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velm;

namespace {

// Two text lines holding three gaps, and a help line of two sentences. Reading splits this into
// the sentences the tests list, with "blanc" standing for an empty gap.
const QByteArray kExercice = "Les animaux\r\n"
                             "Le <chat> dort. Il a <faim> !\r\n"
                             "Le <chien> court.\r\n"
                             "@AUn chat est un animal. Il miaule.\r\n";

// A Speaker that stands in for the real one while it lives. replaceSpeaker hands back the previous
// speaker, which the destructor puts back. Each text and language asked for is recorded instead of
// being spoken.
class Enregistreur final : public Speaker {
public:
    Enregistreur() { previous_ = replaceSpeaker(this); }
    ~Enregistreur() override { replaceSpeaker(previous_); }

    QStringList dits;
    QList<QLocale> langues;
    // Counts calls to stop, whether or not a text was in progress.
    int arrets = 0;
    bool seul = true; // each text ends by itself, as soon as the loop runs

    void say(const QString &text, const QLocale &language, bool) override
    {
        dits.append(text);
        langues.append(language);
        // With seul set, a zero-delay timer ends the text once the event loop runs. It does
        // nothing if another say came first (the size captured as n no longer matches) or if stop
        // already ended it.
        if (seul)
            QTimer::singleShot(0, this, [this, n = dits.size()] {
                if (n == dits.size() && en_cours_)
                    finir();
            });
        en_cours_ = true;
    }
    void stop() override
    {
        ++arrets;
        // ended is only emitted while a text is in progress, so a second stop emits nothing.
        if (en_cours_)
            finir();
    }
    // Public so that tests with seul off can end the current sentence exactly when they choose.
    void finir()
    {
        en_cours_ = false;
        emit ended();
    }
    // Exposes setStatus so a test can put the speaker into any engine state.
    void poser(Status s) { setStatus(s); }

private:
    Speaker *previous_;
    bool en_cours_ = false;
};

// Member order matters. voix is built first, so it is installed before the window exists, and
// destroyed last, after the window and the application state.
struct Seance {
    Enregistreur voix;
    AppliTemporaire appli;
    std::optional<trous> fenetre;

    explicit Seance(const QByteArray &exercice = kExercice)
    {
        // Ready status lets the window enable its read button from the start.
        voix.poser(Speaker::Status::Ready);
        const QString chemin = appli.etat.chemin_appli + QStringLiteral("essai.tro");
        ecrire(chemin, exercice);
        appli.etat.nom_eleve = QStringLiteral("Léa");
        // A pupil, a result file and the journal option are set, so a reading that wrote results
        // would leave a file in chemin_bilan for reads() to find.
        appli.etat.fichier_resultats = QStringLiteral("EXO_0003.DAT");
        appli.etat.option_journal = 1;
        fenetre.emplace(appli.etat, *lire_exercice(chemin, appli.etat.libelles));
        fenetre->show();
        fenetre->activateWindow();
        // Keys are sent to the focused widget, so the window must be active before any touche
        // call.
        if (!QTest::qWaitForWindowActive(&*fenetre))
            qFatal("the exercise window does not become active");
    }
    QString libelle(int n) const { return appli.etat.libelle(n); }
    void touche(QKeyCombination k) { QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers()); }
    // Reading is in progress exactly while the button shows label 575.
    bool lit() const { return fenetre->btn_ecouter->text() == libelle(575); }
};

} // namespace

class TestEcoute : public QObject {
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QStringList>("tapees");
        QTest::addColumn<int>("focus");
        // "focus" is the index of the gap holding the keyboard focus when the command is given.
        QTest::addColumn<QString>("commande"); // F9, Shift+F9 or the button
        QTest::addColumn<QStringList>("attendu");
        const QStringList tout{"Le blanc dort.", "Il a blanc !", "Le blanc court."};
        QTest::newRow("F9 before typing: from the start, gaps as blanc") << QStringList{} << 2 << "F9" << tout;
        QTest::newRow("the button does the same") << QStringList{} << 1 << "bouton" << tout;
        // With text typed and focus in gap 1, reading starts at that gap's sentence and uses the
        // typed words. That gives "Il a mange !" and then "Le blanc court." with the empty gap 2.
        QTest::newRow("typed: from the focused gap's sentence, as typed")
            << QStringList{"chat", "mange", ""} << 1 << "F9" << QStringList{"Il a mange !", "Le blanc court."};
        QTest::newRow("typed, last sentence") << QStringList{"chat", "", "loup"} << 2 << "F9"
                                              << QStringList{"Le loup court."};
        // Shift+F9 reads the help, not the text, split into its two sentences.
        QTest::newRow("Shift+F9 reads the help") << QStringList{"chat"} << 0 << "Shift+F9"
                                                 << QStringList{"Un chat est un animal.", "Il miaule."};
    }

    void reads()
    {
        QFETCH(QStringList, tapees);
        QFETCH(int, focus);
        QFETCH(QString, commande);
        QFETCH(QStringList, attendu);
        Seance s;
        trous &t = *s.fenetre;
        for (qsizetype k = 0; k < tapees.size(); ++k)
            QTest::keyClicks(t.trou[k], tapees[k]);
        t.trou[focus]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), t.trou[focus]);
        if (commande == u"bouton")
            QTest::mouseClick(t.btn_ecouter, Qt::LeftButton);
        else
            s.touche(commande == u"F9" ? QKeyCombination(Qt::Key_F9) : QKeyCombination(Qt::SHIFT, Qt::Key_F9));
        QVERIFY(s.lit());
        // The button must show reading at once, then return once the recorder's timers have ended
        // every sentence in turn.
        QTRY_VERIFY(!s.lit());
        QCOMPARE(s.voix.dits, attendu);
        // The exercise has no @L line, and the first text is asked for in French.
        QCOMPARE(s.voix.langues.first(), QLocale(QStringLiteral("fr")));
        // Reading leaves the gaps and the result files alone.
        QCOMPARE(t.trou[focus]->text(), tapees.value(focus));
        // The focused gap keeps what was typed (empty when nothing was), and reading writes no
        // result file.
        QVERIFY(QDir(s.appli.etat.chemin_bilan).entryList(QDir::Files).isEmpty());
    }

    // F9 or the button again stops; the sentence read shows while it is read.
    void againStops_data()
    {
        QTest::addColumn<bool>("bouton");
        QTest::newRow("F9") << false;
        QTest::newRow("button") << true;
    }

    void againStops()
    {
        QFETCH(bool, bouton);
        Seance s;
        // With seul off, each sentence stays in progress until finir is called, so the test steps
        // through them by hand.
        s.voix.seul = false;
        trous &t = *s.fenetre;
        const auto presser = [&] {
            if (bouton)
                QTest::mouseClick(t.btn_ecouter, Qt::LeftButton);
            else
                s.touche(Qt::Key_F9);
        };
        presser();
        QCOMPARE(s.voix.dits, QStringList{"Le blanc dort."});
        QVERIFY(s.lit());
        // "Le " of the first sentence is marked, "Il " (label 3) is not.
        QVERIFY(t.texte[0]->autoFillBackground());
        QCOMPARE(t.texte[0]->palette().color(QPalette::Window), QColor(255, 255, 0));
        QVERIFY(!t.texte[3]->autoFillBackground());
        // Ending the first sentence makes the window ask for the second one and move the highlight
        // to label 3.
        s.voix.finir();
        QCOMPARE(s.voix.dits.size(), 2);
        QVERIFY(!t.texte[0]->autoFillBackground());
        QVERIFY(t.texte[3]->autoFillBackground());
        // The second press stops: one stop call, reading over, highlight cleared, and the button's
        // accessible name back to label 570.
        presser();
        QCOMPARE(s.voix.arrets, 1);
        QVERIFY(!s.lit());
        QVERIFY(!t.texte[3]->autoFillBackground());
        QCOMPARE(t.btn_ecouter->accessibleName(), s.libelle(570));
        // After the short wait still only two texts were asked for, so stopping did not lead to
        // another say.
        QTest::qWait(20);
        QCOMPARE(s.voix.dits.size(), 2);
    }

    // The button says why it cannot read; a voice that breaks or does not
    // answer while reading leaves the button as it was before.
    void engineState_data()
    {
        QTest::addColumn<Speaker::Status>("etat");
        QTest::addColumn<bool>("utilisable");
        QTest::addColumn<int>("raison");
        QTest::newRow("ready") << Speaker::Status::Ready << true << 0;
        QTest::newRow("no plugin") << Speaker::Status::NoEngine << false << 573;
        QTest::newRow("no server") << Speaker::Status::Failed << false << 574;
        QTest::newRow("did not answer") << Speaker::Status::NotAnswering << true << 576;
    }

    void engineState()
    {
        QFETCH(Speaker::Status, etat);
        QFETCH(bool, utilisable);
        QFETCH(int, raison);
        Seance s;
        s.voix.seul = false;
        trous &t = *s.fenetre;
        s.touche(Qt::Key_F9);
        QVERIFY(s.lit());
        // The state changes while the first sentence is in progress, and is seen when that
        // sentence ends. Only Ready goes on to a second sentence.
        s.voix.poser(etat);
        s.voix.finir();
        QCOMPARE(s.lit(), etat == Speaker::Status::Ready);
        QCOMPARE(s.voix.dits.size(), etat == Speaker::Status::Ready ? 2 : 1);
        QCOMPARE(t.btn_ecouter->isEnabled(), utilisable);
        // A usable engine gives no tooltip; each other state shows its label as the reason.
        QCOMPARE(t.btn_ecouter->toolTip(), raison ? s.libelle(raison) : QString());
        if (etat == Speaker::Status::Ready)
            s.touche(Qt::Key_F9);
        s.touche(Qt::Key_F9);
        // Expected totals: Ready stops with the first F9 and restarts with the second, giving 3.
        // NotAnswering stays usable, so one F9 gives 2. NoEngine and Failed leave the button
        // disabled and F9 asks for nothing, so 1 remains.
        QCOMPARE(s.voix.dits.size(), etat == Speaker::Status::Ready ? 3 : utilisable ? 2 : 1);
    }

    void offForThePupil()
    {
        Seance s;
        // With reading turned off, the button is hidden and neither F9 nor Shift+F9 reaches the
        // speaker.
        s.fenetre->regler_lecture(false);
        QVERIFY(!s.fenetre->btn_ecouter->isVisible());
        s.touche(Qt::Key_F9);
        s.touche(QKeyCombination(Qt::SHIFT, Qt::Key_F9));
        QVERIFY(s.voix.dits.isEmpty());
        s.fenetre->regler_lecture(true, true);
        QVERIFY(s.fenetre->btn_ecouter->isVisible());
    }

    // The sentence read shows on screen, beside the button that stops it.
    void shownWhileReading()
    {
        Seance s;
        s.fenetre->setWindowState(Qt::WindowMaximized);
        s.voix.seul = false;
        s.touche(Qt::Key_F9);
        // Short pause so the highlight is painted before the window is grabbed.
        QTest::qWait(50);
        const QImage image = s.fenetre->grab().toImage();
        image.save(QStringLiteral("ecoute-%1x%2.png").arg(image.width()).arg(image.height()));
        const QLabel *mot = s.fenetre->texte[0];
        // The grabbed image is in device pixels, so the widget point is scaled by the image's
        // pixel ratio before the colour is read.
        const QPoint coin = mot->mapTo(&*s.fenetre, QPoint(1, 1)) * image.devicePixelRatio();
        QCOMPARE(image.pixelColor(coin), QColor(255, 255, 0));
        QVERIFY(s.fenetre->btn_ecouter->isVisible());
        // The read button must overlap neither the help button nor cadre_car[7], and must be at
        // least as wide as its own size hint.
        QVERIFY(!s.fenetre->btn_ecouter->geometry().intersects(s.fenetre->btn_aide->geometry()));
        QVERIFY(!s.fenetre->btn_ecouter->geometry().intersects(s.fenetre->cadre_car[7]->geometry()));
        QVERIFY(s.fenetre->btn_ecouter->sizeHint().width() <= s.fenetre->btn_ecouter->width());
    }

    // 201 gaps in 20 KB, read whole from the start.
    void longTextReadWhole()
    {
        Seance s(exercice_long());
        s.touche(Qt::Key_F9);
        // Up to 20 seconds for every sentence of the long text to be asked for and ended.
        QTRY_VERIFY_WITH_TIMEOUT(!s.lit(), 20000);
        QVERIFY(s.voix.dits.size() > 200);
        // Every one of the 201 empty gaps appears as " blanc" in the joined text, so no gap was
        // skipped or read twice.
        QCOMPARE(s.voix.dits.join(u' ').count(QStringLiteral(" blanc")), 201);
        QVERIFY(s.voix.dits.last().endsWith(u'.'));
    }
};

QTEST_MAIN(TestEcoute)
#include "tst_ecoute.moc"
