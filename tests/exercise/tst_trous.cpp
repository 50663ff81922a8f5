// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/exercice_long.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/aide.h"
#include "foundation/attente.h"
#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velm;

namespace {

// Four gaps, a help line and the French characters.
const QByteArray kExercice = "Les animaux\r\n"
                             "Le <chat> dort sur le < tapis >.\r\n"
                             "\r\n"
                             "Il a bon <c\x9Cur> et <mange>.\r\n"
                             "@AUn chat est un animal.\r\n"
                             "@LF\r\n";

// One shown gap exercise window over a temporary application. Members start in declaration order,
// so etat refers to appli.etat before chemin reads etat.chemin_appli. fenetre is optional so the
// window is built only once the exercise file exists.
struct Seance {
    AppliTemporaire appli;
    EtatPartage &etat = appli.etat;
    std::optional<trous> fenetre;
    const QString chemin = etat.chemin_appli + QStringLiteral("essai.tro");

    // The braces and the backslash in the pupil and group names reach the journal, where they come
    // out as parentheses and a bar. The exercise must parse, because lire_exercice's result is
    // dereferenced; refused files go through trous::executer instead.
    explicit Seance(const QByteArray &exercice = kExercice)
    {
        ecrire(chemin, exercice);
        etat.nom_eleve = QStringLiteral("Léa {Martin}");
        etat.nom_groupe = QStringLiteral("CM1 \\ B");
        etat.fichier_resultats = QStringLiteral("EXO_0003.DAT");
        etat.option_journal = 1;
        fenetre.emplace(etat, *lire_exercice(chemin, etat.libelles));
        fenetre->show();
    }
    QLineEdit *trou(int j) const { return fenetre->trou[j]; }
    // Score bar label i: 0 date, 1 pupil, 2 title, 3 gap count, then right, help, wrong and
    // seconds in 4 to 7, the same order as the journal heading.
    QString champ(int i) const { return fenetre->Etiqu_bil[i]->text(); }
    // Bytes of this pupil's result file on the share.
    QByteArray resultats() const { return lire(etat.chemin_bilan + etat.fichier_resultats); }
    QByteArray journal() const { return lire(etat.chemin_bilan + QStringLiteral("BILAN.RTF")); }
    // Saves a screenshot to the working folder, named after the step.
    void capturer(const QString &nom) { fenetre->grab().save(nom + QStringLiteral(".png")); }
};

// The result line and the journal entry expected for the score bar.
QByteArray ligneAttendue(const QString &compteurs, const QString &secondes)
{
    // Date (8 characters), bar, "Les animaux" (11) padded with 34 spaces to 45, bar, four 4-wide
    // counters each with a bar (20), then the seconds right-aligned in 4 and a bar: 8+1+45+1+20+5
    // = 80 characters.
    return toCp1252(QDate::currentDate().toString(QStringLiteral("yy-MM-dd")) + QStringLiteral("|Les animaux")
                    + QString(34, u' ') + u'|' + compteurs + cadrer_droite(secondes, 4) + u'|');
}

// The text a label showed when it was last painted.
class TextePeint final : public QObject {
public:
    // The label must outlive this filter, which watches its events from construction on.
    explicit TextePeint(QLabel *l) : label_(l) { l->installEventFilter(this); }
    // Empty until the label is first painted.
    QString texte;

protected:
    // Copies the label's text at each Paint event, so a test sees what was really drawn and not
    // only what was set. Returning false lets the label paint as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            texte = label_->text();
        return false;
    }

private:
    QLabel *label_;
};

} // namespace

class TestTrous : public QObject {
    Q_OBJECT
private slots:
    void loadsScoreBarPaletteAndHelp()
    {
        Seance s;
        trous &t = *s.fenetre;
        const QStringList attendus = {QDate::currentDate().toString(QStringLiteral("yy-MM-dd")),
                                      QStringLiteral("Léa {Martin}"), QStringLiteral("Les animaux"),
                                      QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0"), QStringLiteral("0")};
        // Values of the score bar, and each caption read from label 850 + i.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(s.champ(i), attendus[i]);
            QCOMPARE(t.Etiqu_b[i]->text(), s.etat.libelle(850 + i));
        }
        // The seconds field sits at 8400, 360 twips and is right-aligned, so growing numbers keep
        // their right edge.
        QCOMPARE(t.Etiqu_bil[7]->geometry().topLeft(), twipsPoint(8400, 360));
        QCOMPARE(t.Etiqu_bil[7]->width(), twips(495));
        QVERIFY(t.Etiqu_bil[7]->alignment() & Qt::AlignRight);
        QCOMPARE(t.Image2->geometry(), twipsRect(60, 120, 9135, 615));
        QCOMPARE(t.support_exo->size(), QSize(twips(9315), twips(6075)));
        QCOMPARE(t.support_titre->pos(), t.support_exo->pos() + QPoint(twips(300), -twips(800)));

        // With this exercise's options only palette buttons 6 and 7 show, button 7 holding œ. The
        // palette test further down shows 0 to 5 instead.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(t.btn_car[i]->isVisible(), i >= 6);
        QCOMPARE(t.btn_car[7]->text(), QStringLiteral("œ"));
        QVERIFY(t.btn_aide->isVisible() && t.btn_verifier->isVisible() && t.btn_abandonner->isVisible());
        QVERIFY(!t.btn_quitter->isVisible());
        // Quit is hidden but holds Check's place, ready for the end of the exercise.
        QCOMPARE(t.btn_quitter->geometry(), t.btn_verifier->geometry());
        // The "@A" line becomes the help text, without its prefix.
        QCOMPARE(t.fenetre_aide->saisie_texte->toPlainText(), QStringLiteral("Un chat est un animal."));
        QVERIFY(t.chrono->isActive());

        // Boxes as wide as the widest answer drawn in the exercise's font,
        // and as long as the longest answer.
        QCOMPARE(t.trou.size(), 4);
        // Widths are measured in the boxes' own font, whose family must match that of label 377 at
        // 8.25 points.
        const QFontMetrics fm(t.trou[0]->font());
        QCOMPARE(t.trou[0]->font().family(), windowsFont(s.etat.libelle(377), 8.25).family());
        int largeur = 0;
        // The answer " tapis " is written with spaces in the file, but the length limit is 5, the
        // length of "tapis" and "mange", so the spaces are not part of the answer.
        for (const char16_t *r : {u"chat", u"tapis", u"cœur", u"mange"})
            largeur = qMax(largeur, fm.horizontalAdvance(QString::fromUtf16(r)));
        for (QLineEdit *b : std::as_const(t.trou)) {
            QCOMPARE(b->width(), largeur);
            QCOMPARE(b->maxLength(), 5);
        }
        // Of eight letters typed, only the first five stay.
        QTest::keyClicks(t.trou[0], QStringLiteral("abcdefgh"));
        QCOMPARE(t.trou[0]->text(), QStringLiteral("abcde"));

        // First line at 900 twips, the line after the blank one two steps
        // and 80 twips further down.
        QCOMPARE(t.texte[0]->text(), QStringLiteral("Le "));
        // Lines are 310 twips apart and the blank line still takes its step, so gap 2, on the
        // third line, is at 900 + 620 = 1520 twips.
        QCOMPARE(t.texte[0]->pos(), twipsPoint(100, 900));
        QCOMPARE(t.trou[2]->y(), twips(900 + 2 * 310));
        // Gap 0 starts exactly where the "Le " label ends.
        QCOMPARE(t.trou[0]->x(), t.texte[0]->x() + t.texte[0]->width());
        s.capturer(QStringLiteral("trous-court"));
    }

    // Right, wrong and empty answers, help, the palette, then every answer
    // right and Quit: the result file and the journal hold the exact bytes.
    void roadToFinishRecordsExactBytes()
    {
        Seance s;
        trous &t = *s.fenetre;
        // " Tapis" is counted wrong while "mange " with a trailing space is counted right; the
        // empty gap 2 counts neither way.
        QTest::keyClicks(s.trou(0), QStringLiteral("chat"));
        QTest::keyClicks(s.trou(1), QStringLiteral(" Tapis"));
        QTest::keyClicks(s.trou(3), QStringLiteral("mange "));
        t.btn_verifier->click();
        QCOMPARE(s.champ(4), QStringLiteral("2"));
        QCOMPARE(s.champ(6), QStringLiteral("1"));
        // The wrong answer is cleared, gets the qbColor(15) base and keeps strong focus, and focus
        // moves to it. Right answers get the qbColor(7) base and take focus only on a click.
        QCOMPARE(s.trou(1)->text(), QString());
        QCOMPARE(s.trou(1)->palette().color(QPalette::Base), qbColor(15));
        QCOMPARE(s.trou(0)->palette().color(QPalette::Base), qbColor(7));
        QCOMPARE(s.trou(0)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(s.trou(1)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(t.focusWidget(), s.trou(1));
        QVERIFY(t.chrono->isActive());
        QVERIFY(!t.btn_quitter->isVisible());
        s.capturer(QStringLiteral("trous-verifie"));

        // A second check counts nothing again.
        t.btn_verifier->click();
        // The wrong gap is now empty and the right ones are already counted, so the totals stay
        // the same.
        QCOMPARE(s.champ(4), QStringLiteral("2"));
        QCOMPARE(s.champ(6), QStringLiteral("1"));

        // Closes the help window as soon as it opens modally; a help click adds one to the help
        // count.
        quand_modal([](QWidget *w) { w->close(); });
        t.btn_aide->click();
        QCOMPARE(s.champ(5), QStringLiteral("1"));

        // Inserts œ at the cursor, after the "c" of "cur". Focus comes back to the gap, even
        // though the palette button was clicked with the mouse.
        QTest::keyClicks(s.trou(1), QStringLiteral("tapis"));
        s.trou(2)->setFocus();
        QTest::keyClicks(s.trou(2), QStringLiteral("cur"));
        s.trou(2)->setCursorPosition(1);
        QTest::mouseClick(t.btn_car[7], Qt::LeftButton);
        QCOMPARE(s.trou(2)->text(), QStringLiteral("cœur"));
        QCOMPARE(t.focusWidget(), s.trou(2));
        t.btn_verifier->click();
        // All four right: the clock stops, and Quit alone is shown and takes focus.
        QCOMPARE(s.champ(4), QStringLiteral("4"));
        QVERIFY(!t.chrono->isActive());
        QVERIFY(t.btn_quitter->isVisible() && !t.btn_verifier->isVisible() && !t.btn_aide->isVisible()
                && !t.btn_abandonner->isVisible());
        QCOMPARE(t.focusWidget(), t.btn_quitter);

        // The seconds are read before Quit, since they go into the result line.
        const QString secondes = s.champ(7);
        t.btn_quitter->click();
        QVERIFY(!t.isVisible());
        QCOMPARE(t.result(), int(QDialog::Accepted));
        // Counters add up over every check: 4 gaps, 4 right, 1 help, 1 wrong.
        const QByteArray ligne = ligneAttendue(QStringLiteral("   4|   4|   1|   1|"), secondes);
        QCOMPARE(ligne.size(), 80);
        QCOMPARE(s.resultats(), ligne + "\r\n");
        // Journal entry: the prologue, a header with the group's backslash as a bar and the name's
        // braces as parentheses, the date taken from the line's first 8 bytes, the table heading,
        // the line without its date from column 9, and then a rule of 80 identical bytes.
        QCOMPARE(s.journal(), toCp1252(prologue_rtf()) + "\r\n"
                                  + toCp1252(QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : VELM - CM1 | B - )"))
                                  + ligne.left(8) + toCp1252(QStringLiteral(R"( - \b Léa (Martin) \b0\par)"))
                                  + "\r\n\\pard\\par\\f1\\fs18 Exercice" + QByteArray(37, ' ')
                                  + "|Trou|Bien|Aide|Faux|Sec.|\\par\r\n"
                                  + ligne.mid(9) + "\\par\r\n" + QByteArray(80, '\x97') + "\\par\r\n");
    }

    void giveUpShowsSolutionsAndKeepsTheClock()
    {
        Seance s;
        trous &t = *s.fenetre;
        // Gap 1's "tapi" is wrong and cleared at the check. The "sol" typed after it is replaced
        // by the solution when the pupil gives up.
        QTest::keyClicks(s.trou(0), QStringLiteral("chat"));
        QTest::keyClicks(s.trou(1), QStringLiteral("tapi"));
        t.btn_verifier->click();
        QTest::keyClicks(s.trou(1), QStringLiteral("sol"));
        t.btn_abandonner->click();
        // The right answer stays as typed, drawn in qbColor(1); each other gap shows its solution
        // in qbColor(4) on qbColor(7).
        QCOMPARE(s.trou(0)->text(), QStringLiteral("chat"));
        QCOMPARE(s.trou(0)->palette().color(QPalette::Text), qbColor(1));
        for (int j : {1, 2, 3}) {
            QCOMPARE(s.trou(j)->palette().color(QPalette::Text), qbColor(4));
            QCOMPARE(s.trou(j)->palette().color(QPalette::Base), qbColor(7));
        }
        QCOMPARE(s.trou(1)->text(), QStringLiteral("tapis"));
        QCOMPARE(s.trou(2)->text(), QStringLiteral("cœur"));
        // Giving up changes no count, and the clock runs on until Quit.
        QCOMPARE(s.champ(4), QStringLiteral("1"));
        QCOMPARE(s.champ(6), QStringLiteral("1"));
        QVERIFY(t.chrono->isActive());
        QVERIFY(t.btn_quitter->isVisible() && !t.btn_verifier->isVisible() && !t.btn_abandonner->isVisible());
        VERIFIER_DISPOSITION(&t); // the solutions fit their boxes
        s.capturer(QStringLiteral("trous-abandon"));

        // With the journal off, only the result file is written. The clock is stopped so that the
        // seconds read are those recorded.
        s.etat.option_journal = 0;
        t.chrono->stop();
        const QString secondes = s.champ(7);
        t.btn_quitter->click();
        QCOMPARE(s.resultats(), ligneAttendue(QStringLiteral("   4|   1|   0|   1|"), secondes) + "\r\n");
        QVERIFY(!QFile::exists(s.etat.chemin_bilan + QStringLiteral("BILAN.RTF")));
    }

    // Escape after giving up rejects the dialog, stops the clock and writes nothing on the share.
    void escapeRecordsNothing()
    {
        Seance s;
        QTest::keyClicks(s.trou(0), QStringLiteral("chat"));
        s.fenetre->btn_abandonner->click();
        QTest::keyClick(s.trou(0), Qt::Key_Escape);
        QVERIFY(!s.fenetre->isVisible());
        QCOMPARE(s.fenetre->result(), int(QDialog::Rejected));
        QVERIFY(!s.fenetre->chrono->isActive());
        QCOMPARE(QDir(s.etat.chemin_bilan).entryList(QDir::Files), QStringList());
    }

    // A lock another computer holds keeps the result waiting: the window
    // keeps painting and says why under the hourglass, drops Escape, and the
    // result goes in once, when the lock goes.
    void waitsForALockWithoutFreezing()
    {
        Seance s;
        trous &t = *s.fenetre;
        const QString sans_attente = t.Etiqu_conseil->text();
        s.fenetre->btn_abandonner->click();
        const QString secondes = s.champ(7);
        // A lock held by the test on the result file, standing for another computer.
        auto verrou = std::make_unique<Verrou>(s.etat.chemin_bilan + s.etat.fichier_resultats);
        QVERIFY(verrou->tenu());

        // Ticks counted while Quit waits show that the event loop keeps running.
        int battements = 0; // a timer of the window's thread
        QTimer battement;
        connect(&battement, &QTimer::timeout, [&] { ++battements; });
        battement.start(50);
        const TextePeint peint(t.Etiqu_conseil);

        QString vu;
        bool sablier = false, visible_apres_echap = false;
        int battements_vus = 0;
        QImage image;
        QTimer sonde;
        // Every 20 ms: closes any other modal message and waits until the painted advice changes.
        // It then notes the text, the cursor and the ticks, presses Escape, checks the window is
        // still shown, grabs it, and frees the lock so the write can go on. Once verrou is null,
        // later ticks do nothing.
        connect(&sonde, &QTimer::timeout, [&] {
            if (auto *w = QApplication::activeModalWidget(); w && w != &t)
                w->close(); // a message: the lock was never had
            if (!verrou || peint.texte == sans_attente)
                return;
            vu = peint.texte;
            sablier = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            battements_vus = battements;
            QTest::keyClick(&t, Qt::Key_Escape);
            visible_apres_echap = t.isVisible();
            image = t.grab().toImage();
            verrou.reset();
        });
        sonde.start(20);
        // Returns only when the write is done; the timers fire while it waits.
        t.btn_quitter->click();
        sonde.stop();
        image.save(QStringLiteral("trous-attente.png"));

        // Label 980 was painted during the wait.
        QCOMPARE(vu, s.etat.libelle(980));
        QVERIFY(sablier);
        QVERIFY(battements_vus > 0);
        QVERIFY(visible_apres_echap);
        QCOMPARE(image.size(), t.size());
        QCOMPARE(t.result(), int(QDialog::Accepted));
        const QByteArray ligne = ligneAttendue(QStringLiteral("   4|   0|   0|   0|"), secondes);
        QCOMPARE(s.resultats(), ligne + "\r\n");
        QVERIFY(!lire(fichier_attente()).contains(ligne)); // not kept to be written again
        // After the wait, the advice and the cursor are back as they were.
        QCOMPARE(t.Etiqu_conseil->text(), sans_attente);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // 201 gaps in 20 KB at 12 points: taller boxes, text cut off at the
    // panel's bottom edge, every palette character.
    void longExercise()
    {
        Seance s(exercice_long());
        trous &t = *s.fenetre;
        // Every one of the 201 gaps gets a box and is counted in the score bar.
        QCOMPARE(t.trou.size(), 201);
        QCOMPARE(s.champ(3), QStringLiteral("201"));
        const int hauteur = QFontMetrics(t.trou[0]->font()).height();
        QVERIFY(t.trou[0]->height() >= hauteur);
        QVERIFY(t.trou[0]->font().bold());
        // Words below the panel's bottom are never made; every gap box is.
        QVERIFY(t.texte.last()->y() < t.support_exo->height());
        // The last word made lies within three box heights of the panel's bottom, so text further
        // down was cut off, not moved.
        QVERIFY(t.texte.last()->y() > t.support_exo->height() - 3 * t.trou[0]->height());
        for (int i = 0; i < 8; ++i)
            QVERIFY(t.btn_car[i]->isVisible());
        QVERIFY(t.btn_aide->isVisible());
        // The right answer is taken from the exercise file read again.
        QTest::keyClicks(s.trou(0), lire_exercice(s.chemin, s.etat.libelles)->trous[0].reponse);
        QTest::keyClicks(s.trou(1), QStringLiteral("faux"));
        t.btn_verifier->click();
        QCOMPARE(s.champ(4), QStringLiteral("1"));
        QCOMPARE(s.champ(6), QStringLiteral("1"));
        s.capturer(QStringLiteral("trous-long"));
    }

    void clockCountsSecondsAndStopsWhenFinished()
    {
        // An exercise without a gap counts 0 gaps and still starts the clock.
        Seance s(QByteArrayLiteral("Sans trou\r\nRien à compléter.\r\n"));
        QCOMPARE(s.champ(3), QStringLiteral("0"));
        // Waits up to 3 s for each of the first two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(s.champ(7), QStringLiteral("1"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(s.champ(7), QStringLiteral("2"), 3000);
        // Without gaps the first check finishes at once.
        s.fenetre->btn_verifier->click();
        QVERIFY(s.fenetre->btn_quitter->isVisible());
        const QString fin = s.champ(7);
        // More than one second passes without the count changing, so the clock has stopped.
        QTest::qWait(1300);
        QCOMPARE(s.champ(7), fin);
        QVERIFY(!s.fenetre->btn_aide->isVisible());
    }

    // Arrows and Enter walk through the gaps still to do, then the buttons.
    void keysMoveThroughGapsStillToDo()
    {
        Seance s;
        trous &t = *s.fenetre;
        // The keys go to the focus widget, which needs an active window.
        t.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QCOMPARE(QApplication::focusWidget(), s.trou(0));
        QTest::keyClicks(s.trou(1), QStringLiteral("tapis"));
        t.btn_verifier->click();
        s.trou(0)->setFocus();
        const auto touche = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            return QApplication::focusWidget();
        };
        // Gap 1 is right and skipped: Right goes from 0 to 2, Down to 3, Return past the last gap
        // to Help, and the arrows go on through the buttons. Down from Check wraps to gap 0, and
        // Up goes back.
        QCOMPARE(touche(Qt::Key_Right), s.trou(2));
        QCOMPARE(touche(Qt::Key_Down), s.trou(3));
        QCOMPARE(touche(Qt::Key_Return), t.btn_aide);
        QCOMPARE(touche(Qt::Key_Right), t.btn_abandonner);
        QCOMPARE(touche(Qt::Key_Enter), t.btn_verifier);
        QCOMPARE(touche(Qt::Key_Down), s.trou(0));
        QCOMPARE(touche(Qt::Key_Up), t.btn_verifier);
        QCOMPARE(touche(Qt::Key_Left), t.btn_abandonner);
        // Enter on a button moves the focus without clicking it, so the help count stays at 0.
        QCOMPARE(s.champ(5), QStringLiteral("0")); // Enter on a button clicks nothing
        QVERIFY(t.isVisible());
    }

    void paletteReplacesSelectionAndNeedsAGap()
    {
        // The "@LA" and "@LE" options show palette buttons 0 to 5 only.
        Seance s(QByteArrayLiteral("Palette\r\n<Straße> <años>\r\n@LA\r\n@LE\r\n"));
        trous &t = *s.fenetre;
        for (int i = 0; i < 8; ++i)
            QCOMPARE(t.btn_car[i]->isVisible(), i <= 5);
        s.trou(1)->setFocus();
        QTest::keyClicks(s.trou(1), QStringLiteral("anos"));
        // The selected "n" is replaced by button 3's character, giving "años".
        s.trou(1)->setSelection(1, 1);
        QTest::mouseClick(t.btn_car[3], Qt::LeftButton);
        QCOMPARE(s.trou(1)->text(), QStringLiteral("años"));
        t.btn_abandonner->setFocus();
        // With a button focused, a palette click changes no gap, not even the gap focused last.
        QTest::mouseClick(t.btn_car[0], Qt::LeftButton);
        QCOMPARE(s.trou(0)->text(), QString());
        QCOMPARE(s.trou(1)->text(), QStringLiteral("años"));
    }

    void refusedExercises_data()
    {
        // Each refused file and the label of the message it must show.
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("legende");
        QByteArray trop = "Trop\r\n";
        for (int i = 0; i < 202; ++i)
            trop += "<a> ";
        // One gap over the 201 the long exercise holds.
        QTest::newRow("202 gaps") << trop << 901;
        QTest::newRow("unclosed") << QByteArray("T\r\nun <trou\r\n") << 902;
        QTest::newRow("answer with <") << QByteArray("T\r\nun <a<b> c\r\n") << 903;
        QTest::newRow("no gap") << QByteArray("T\r\nrien a trouver\r\n") << 988;
        // No content means no file is written at all.
        QTest::newRow("missing file") << QByteArray() << 908;
    }

    void refusedExercises()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, legende);
        AppliTemporaire a;
        a.etat.fichier_resultats = QStringLiteral("EXO_0000.DAT");
        const QString chemin = a.etat.chemin_appli + QStringLiteral("refus.tro");
        if (!contenu.isEmpty())
            ecrire(chemin, contenu);
        QString texte;
        bool fenetre = false;
        // Notes whether the exercise window ever opened modally, and takes the text of any
        // message.
        quand_modal([&](QWidget *w) {
            fenetre = w->objectName() == QStringLiteral("trous");
            if (auto *b = qobject_cast<QMessageBox *>(w)) {
                texte = b->text();
                b->close();
            } else {
                w->close();
            }
        });
        // A refused exercise shows only a message: no window and no result file.
        trous::executer(a.etat, chemin);
        QVERIFY(!fenetre);
        QCOMPARE(texte, a.etat.libelle(legende));
        QCOMPARE(QDir(a.etat.chemin_bilan).entryList(QDir::Files), QStringList());
    }

    // Odd files open and close cleanly; damaged ones are refused.
    void oddFilesOpenOrAreRefused_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("ouvre");
        QByteArray binaire;
        // 37 and 256 share no factor, so each block of 256 bytes holds every byte value, 16 times
        // over.
        for (int i = 0; i < 4096; ++i)
            binaire += char((i * 37) % 256);
        // Empty and title-only files are refused with a message; the others open.
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("title only") << QByteArray("Titre") << false;
        QTest::newRow("giant line") << "T\r\n" + QByteArray(200000, 'x') + " <a> " + QByteArray(50000, 'y') << true;
        QTest::newRow("binary") << binaire << true;
        QTest::newRow("option digits") << QByteArray("T\r\n<a>\r\n@P9\r\n@T7\r\n@G\r\n@L\r\n@Tx\r\n@P\r\n") << true;
        QTest::newRow("empty answers") << QByteArray("T\r\n<> < > <>\r\n") << true;
        QTest::newRow("lone CR and LF") << QByteArray("T\rline<a>\nmore\r\n") << true;
    }

    void oddFilesOpenOrAreRefused()
    {
        QFETCH(QByteArray, contenu);
        const disposition::Pause pause; // such text cannot fit
        AppliTemporaire a;
        const QString chemin = a.etat.chemin_appli + QStringLiteral("odd.tro");
        ecrire(chemin, contenu);
        QFETCH(bool, ouvre);
        QString ouvert;
        // An opened window gives up and closes with Escape; a message is closed with Escape as
        // well.
        quand_modal([&](QWidget *w) {
            ouvert = w->objectName();
            if (auto *t = qobject_cast<trous *>(w))
                t->btn_abandonner->click();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        trous::executer(a.etat, chemin);
        QCOMPARE(ouvert == QStringLiteral("trous"), ouvre);
        // No modal is left behind, and nothing is written on the share.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(QDir(a.etat.chemin_bilan).entryList(QDir::Files), QStringList());
    }

    // Neither file can be written: both are kept on this computer and that
    // is told once; when not even this computer can keep them, both
    // failures are told. The window closes all the same.
    void recordingFailuresAreReported_data()
    {
        QTest::addColumn<bool>("garde");
        QTest::addColumn<QList<int>>("libelles");
        QTest::newRow("kept") << true << QList<int>{910};
        QTest::newRow("lost") << false << QList<int>{904, 905};
    }
    void recordingFailuresAreReported()
    {
        QFETCH(bool, garde);
        QFETCH(QList<int>, libelles);
        Seance s;
        // The waiting file's folder is removed. In the lost case a plain file takes its place, so
        // the folder cannot be made again.
        const QString attente = QFileInfo(fichier_attente()).path();
        QVERIFY(QDir(attente).removeRecursively());
        if (!garde)
            ecrire(attente, "in the way"); // a file where its folder goes
        // Folders named like the two files block writing both on the share.
        QVERIFY(QDir().mkpath(s.etat.chemin_bilan + s.etat.fichier_resultats));
        QVERIFY(QDir().mkpath(s.etat.chemin_bilan + QStringLiteral("BILAN.RTF")));
        s.fenetre->btn_abandonner->click();
        QStringList textes;
        const auto noter = [&](QWidget *w) {
            if (auto *b = qobject_cast<QMessageBox *>(w))
                textes << b->text();
            w->close();
        };
        // The second handler is set up only when the first message shows. If it never fired, it is
        // removed by deleting it; deleting a null pointer does nothing.
        QPointer<QTimer> second;
        quand_modal([&](QWidget *w) {
            noter(w);
            second = quand_modal(noter);
        });
        s.fenetre->btn_quitter->click();
        delete second.data(); // only one message when the result is kept
        QStringList attendus;
        for (int n : libelles)
            attendus << s.etat.libelle(n);
        QCOMPARE(textes, attendus);
        QVERIFY(!s.fenetre->isVisible());
        // The waiting file exists only in the kept case; the cleanup then removes it, or else the
        // plain file put in the folder's way.
        QCOMPARE(QFile::exists(fichier_attente()), garde);
        QVERIFY(QFile::remove(garde ? fichier_attente() : attente));
    }
};

VELM_TEST_FENETRES(TestTrous)
#include "tst_trous.moc"
