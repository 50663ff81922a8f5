// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/aide.h"
#include "foundation/attente_ui.h"
#include "foundation/boite_saisie.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/opener.h"
#include "platform/sound.h"
#include "platform/twips.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

using namespace velm;

// Each slot builds its own AppliTemporaire and takes expected texts from a.etat.libelle, so the
// checks follow whatever catalogue is loaded instead of spelling out captions.
class TestFenetres : public QObject {
    Q_OBJECT
private slots:
    // Qt's own buttons speak the language of the catalogue.
    void confirmerWithoutPasswordAsksYesNo_data()
    {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QStringList>("boutons");
        QTest::newRow("French") << "fr" << QStringList{"&Non", "&Oui"};
        QTest::newRow("English") << "en" << QStringList{"&No", "&Yes"};
        // The third row goes back to French after English, so a translation that stays installed
        // after traduire_qt switches language is caught.
        QTest::newRow("French again") << "fr" << QStringList{"&Non", "&Oui"};
    }
    void confirmerWithoutPasswordAsksYesNo()
    {
        QFETCH(QString, langue);
        QFETCH(QStringList, boutons);
        AppliTemporaire a;
        QString texte, titre;
        // Arranges for the next message box to be answered Yes and records its text and title; the
        // two comparisons below check what confirmer put in them.
        repondre_message(QMessageBox::Yes, &texte, &titre);
        QVERIFY(confirmer(a.etat, nullptr, QStringLiteral("Effacer ?")));
        QCOMPARE(texte, QStringLiteral("Effacer ?"));
        // The box's title is caption 800.
        QCOMPARE(titre, a.etat.libelle(800));

        // From here a real box opens: the quand_modal callback receives the modal widget that
        // confirmer shows, collects its button texts and answers No, which must make confirmer
        // return false.
        traduire_qt(langue);
        QStringList vus;
        quand_modal([&](QWidget *w) {
            auto *boite = qobject_cast<QMessageBox *>(w);
            for (QAbstractButton *b : boite->buttons())
                vus << b->text();
            boite->button(QMessageBox::No)->click();
        });
        QVERIFY(!confirmer(a.etat, nullptr, QStringLiteral("Effacer ?")));
        // Button order depends on the style, so the texts are sorted before comparing; "&Non"
        // sorts before "&Oui" and "&No" before "&Yes".
        vus.sort();
        QCOMPARE(vus, boutons);
    }

    void confirmerWithPassword_data()
    {
        QTest::addColumn<QString>("motPasse");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("accepte");
        // The group password is compared ignoring letter case and surrounding spaces, so "  lUNE "
        // opens "Lune".
        QTest::newRow("group password, any case, spaces") << "Lune" << "  lUNE " << true << true;
        QTest::newRow("master password any case") << "Lune" << "pluDex" << true << true;
        QTest::newRow("wrong") << "Lune" << "soleil" << true << false;
        // Cancel refuses even when the typed text is right: the answer is not looked at once ok is
        // false.
        QTest::newRow("cancel") << "Lune" << "Lune" << false << false;
        QTest::newRow("empty answer refused") << "Lune" << "" << true << false;
        // With an empty group password the input box is still shown, since the prompt is compared
        // for every row, but its answer does not matter: in the next row even a cancel confirms.
        QTest::newRow("empty password, empty answer") << "" << "" << true << true;
        QTest::newRow("empty password, cancel") << "" << "x" << false << true;
    }
    void confirmerWithPassword()
    {
        QFETCH(QString, motPasse);
        QFETCH(QString, tape);
        QFETCH(bool, ok);
        QFETCH(bool, accepte);
        AppliTemporaire a;
        // Level 1 makes confirmer ask through the input box instead of the Yes/No box that the
        // first test gets.
        a.etat.niveau_mot_passe = 1;
        a.etat.mot_passe_groupe = motPasse;
        QString invite;
        // Answers the next input box with tape, by OK or Cancel according to ok, and records its
        // prompt.
        repondre_saisie(tape, ok, &invite);
        QCOMPARE(confirmer(a.etat, nullptr, QStringLiteral("Supprimer ?")), accepte);
        // The prompt is the question, a CR LF, then caption 120.
        QCOMPARE(invite, QStringLiteral("Supprimer ?\r\n") + a.etat.libelle(120));
    }

    void masterPasswordComesFromSettings()
    {
        AppliTemporaire a;
        // Level 2 must accept the master password just as level 1 does in the rows above.
        a.etat.niveau_mot_passe = 2;
        a.etat.mot_passe_groupe = QStringLiteral("Lune");
        // The shipped setting, a hash of the documented default, opens the
        // group whatever the letter case.
        repondre_saisie(QStringLiteral("pludex"), true);
        QVERIFY(confirmer(a.etat, nullptr, QStringLiteral("?")));
        // Once the master password is cleared, "PLUDEX" is checked only against the group password
        // "Lune" and fails.
        a.etat.mot_passe_maitre = {}; // no setting: no master password
        repondre_saisie(QStringLiteral("PLUDEX"), true);
        QVERIFY(!confirmer(a.etat, nullptr, QStringLiteral("?")));
        // An empty answer never matches the non-empty group password.
        repondre_saisie(QString(), true);
        QVERIFY(!confirmer(a.etat, nullptr, QStringLiteral("?")));
    }

    void inputBoxLayoutAndLimits()
    {
        AppliTemporaire a;
        boite_saisie boite(a.etat);
        // Every size and position is given in twips and converted with twips/twipsRect, so the
        // layout follows the conversion rather than fixed pixels.
        QCOMPARE(boite.size(), QSize(twips(4110), twips(2490)));
        QCOMPARE(boite.saisie_texte->geometry(), twipsRect(540, 960, 2895, 435));
        QCOMPARE(boite.btn_annuler->geometry(), twipsRect(540, 1560, 1335, 375));
        QCOMPARE(boite.btn_ok->geometry(), twipsRect(2100, 1560, 1335, 375));
        QCOMPARE(boite.btn_ok->text(), a.etat.libelle(10));
        QCOMPARE(boite.btn_annuler->text(), a.etat.libelle(11));
        QCOMPARE(boite.palette().color(QPalette::Window), QColor(0, 192, 192));
        QVERIFY(boite.windowTitle().isEmpty());
        // The box has no close button, so only OK, Enter, Cancel or Escape end it.
        QVERIFY(!(boite.windowFlags() & Qt::WindowCloseButtonHint));

        // The limit holds, and characters the files cannot hold are refused.
        quand_modal([](QWidget *w) {
            auto *s = w->findChild<QLineEdit *>(QStringLiteral("saisie_texte"));
            // Trace with limit 8: "abcdé" keeps five characters, "ŝ" and "日" are refused, "fgh"
            // brings it to eight, and "ij" is cut, giving "abcdéfgh".
            taper(s, QStringLiteral("abcdéŝ日fghij"));
            QTest::keyClick(s, Qt::Key_Return);
        });
        QCOMPARE(boite_saisie::demander(a.etat, nullptr, QStringLiteral("Nom"), 8, false),
                 QStringLiteral("abcdéfgh"));
        // Escape cancels.
        quand_modal([](QWidget *w) {
            auto *s = w->findChild<QLineEdit *>(QStringLiteral("saisie_texte"));
            QTest::keyClicks(s, QStringLiteral("abc"));
            QTest::keyClick(s, Qt::Key_Escape);
        });
        // A cancelled box gives a null QString, not the text typed so far.
        QCOMPARE(boite_saisie::demander(a.etat, nullptr, QStringLiteral("Nom"), 8, false), QString());
    }

    void helpWindowKeepsItsText()
    {
        AppliTemporaire a;
        aide fenetre(a.etat);
        // The title joins caption 800 and caption 325 with " : ".
        QCOMPARE(fenetre.windowTitle(), a.etat.libelle(800) + " : " + a.etat.libelle(325));
        QCOMPARE(fenetre.size(), QSize(twips(7470), twips(3210)));
        QCOMPARE(fenetre.saisie_texte->geometry(), twipsRect(120, 60, 7215, 2655));
        QCOMPARE(fenetre.btn_ok->geometry(), twipsRect(3240, 2760, 915, 315));
        fenetre.saisie_texte->setPlainText(QStringLiteral("Le mot commence par une majuscule."));
        quand_modal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btn_ok"))->click(); });
        // The same window is shown twice with exec; its text must survive both closes, by OK and
        // by the close box.
        fenetre.exec();
        QVERIFY(!fenetre.isVisible());
        quand_modal([](QWidget *w) { w->close(); }); // the close box behaves like OK
        fenetre.exec();
        QCOMPARE(fenetre.saisie_texte->toPlainText(), QStringLiteral("Le mot commence par une majuscule."));
    }

    void openDocument()
    {
        AppliTemporaire a;
        QList<QUrl> ouverts;
        bool reussit = true;
        // The opener is replaced by one that records each URL and returns reussit, so no real
        // application starts and a failure can be simulated.
        replaceOpener([&](const QUrl &u) { ouverts.append(u); return reussit; });
        const QString doc = a.etat.chemin_bilan + "BILAN.RTF";
        ouvrir_document(a.etat, doc); // missing: silent, nothing started
        QVERIFY(ouverts.isEmpty());

        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The lower-case name still finds "BILAN.RTF", and the URL that is opened carries the name
        // as it is on disk.
        ouvrir_document(a.etat, a.etat.chemin_bilan + "bilan.rtf");
        QCOMPARE(ouverts, QList<QUrl>{QUrl::fromLocalFile(doc)});

        reussit = false;
        QString texte, titre;
        // When the opener fails, a message box with caption 587 and the title "VELM" reports it.
        repondre_message(QMessageBox::Ok, &texte, &titre);
        ouvrir_document(a.etat, doc);
        QCOMPARE(texte, a.etat.libelle(587));
        QCOMPARE(titre, QStringLiteral("VELM"));
        // Otherwise the installed opener would keep references to ouverts and reussit after they
        // go out of scope.
        replaceOpener({});
    }

    void selectionPresent()
    {
        QListWidget liste;
        liste.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // An empty list and a list with no selected item both count as having no selection.
        QVERIFY(!selection_presente(liste));
        liste.addItems({"a", "b", "c"});
        QVERIFY(!selection_presente(liste));
        liste.item(2)->setSelected(true);
        QVERIFY(selection_presente(liste));
    }

    // A check sounds each gap it judges, in gap order: right, wrong; a gap
    // found before is not sounded again. With the option off, no sound.
    void checkPlaysItsSounds_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("sound on") << 1;
        QTest::newRow("sound off") << 0;
    }
    void checkPlaysItsSounds()
    {
        QFETCH(int, option);
        AppliTemporaire a;
        const QString exercice = a.etat.chemin_appli + QStringLiteral("essai.tro");
        // The first line is the title; each word between angle brackets becomes a gap, so
        // trou[0..2] expect chat, chien and souris.
        ecrire(exercice, "Animaux\r\nLe <chat>, le <chien> et la <souris>.\r\n");
        a.etat.nom_eleve = QStringLiteral("L\u00e9a");
        a.etat.fichier_resultats = QStringLiteral("EXO_0003.DAT");
        a.etat.option_son = option;
        QStringList joues;
        // replaceWavePlayer returns the previous player, which is put back once the checks are
        // done.
        const WavePlayer avant = replaceWavePlayer([&](const QString &chemin) { joues << chemin; });
        trous t(a.etat, *lire_exercice(exercice, a.etat.libelles));
        t.show();
        QTest::keyClicks(t.trou[0], QStringLiteral("chat"));
        QTest::keyClicks(t.trou[1], QStringLiteral("loup"));
        QTest::keyClicks(t.trou[2], QStringLiteral("souris"));
        // First check: gap 0 right, gap 1 wrong, gap 2 right, which sounds right, wrong, right.
        t.btn_verifier->click();
        // keyClicks adds to the text already there, so gap 1 now reads "louplapin" and is still
        // wrong; the second check sounds only that wrong, because gaps 0 and 2 were found before.
        QTest::keyClicks(t.trou[1], QStringLiteral("lapin"));
        t.btn_verifier->click();
        replaceWavePlayer(avant);
        // The sound files are named by captions 405 (right) and 408 (wrong) in the resources
        // folder.
        const QString juste = a.etat.chemin_ressources + a.etat.libelle(405);
        const QString faux = a.etat.chemin_ressources + a.etat.libelle(408);
        QCOMPARE(joues, option ? (QStringList{juste, faux, juste, faux}) : QStringList());
        QTest::keyClick(&t, Qt::Key_Escape);
    }

    void soundRespectsOptionAndNeverBlocks()
    {
        AppliTemporaire a;
        const QString son = a.etat.chemin_ressources + a.etat.libelle(405);
        QElapsedTimer t;
        t.start();
        a.etat.option_son = 0;
        jouer_son(a.etat, son);
        // With the option off, jouer_son returns at once, within 50 ms.
        QVERIFY(t.elapsed() < 50);
        // With the option on: played to its end or skipped without a device,
        // never longer than its length plus the bound.
        a.etat.option_son = 1;
        t.restart();
        jouer_son(a.etat, son);
        jouer_son(a.etat, a.etat.chemin_ressources + "missing.wav");
        // The 3500 ms bound covers the length of the real sound plus the call with a missing file.
        QVERIFY(t.elapsed() < 3500);
    }

    // A file call that waits: after half a second the hourglass, and the
    // hint line says why; the window paints but takes no click or key; the
    // call's answer comes back and the hint line is put back.
    void waitOnTheShareSaysWhy_data()
    {
        QTest::addColumn<bool>("verrou");
        QTest::addColumn<int>("legende");
        QTest::newRow("a lock another computer holds") << true << 980;
        QTest::newRow("a share that does not answer") << false << 981;
    }
    void waitOnTheShareSaysWhy()
    {
        QFETCH(bool, verrou);
        QFETCH(int, legende);
        AppliTemporaire a;
        QWidget fenetre;
        auto *ligne = new QLabel(QStringLiteral("avant"), &fenetre);
        // The label gets the object name Etiqu_conseil so that attendre_partage treats it as the
        // hint line of bouton's window.
        ligne->setObjectName(QStringLiteral("Etiqu_conseil"));
        auto *bouton = new QPushButton(QStringLiteral("OK"), &fenetre);
        bouton->move(0, 40);
        int clics = 0;
        connect(bouton, &QPushButton::clicked, [&] { ++clics; });
        fenetre.show();

        const QString chemin = a.etat.chemin_bilan + QStringLiteral("EXO_0001.DAT");
        std::optional<Verrou> tenu;
        if (verrou) {
            // In the lock row, the results file is held by a Verrou before the wait, so the write
            // below must wait until the probe releases it.
            tenu.emplace(chemin);
            QVERIFY(tenu->tenu());
        }
        // Atomic because the call passed to attendre_partage keeps polling it while the timer,
        // which needs the GUI event loop, sets it.
        std::atomic<bool> libre = false;
        QString vu;
        bool sablier = false;
        QTimer sonde;
        // The probe does nothing until the hint line changes. Then it records the text and whether
        // the wait cursor is showing, sends a click and a key that must be ignored, and only then
        // lets the wait end.
        connect(&sonde, &QTimer::timeout, [&] {
            if (libre || ligne->text() == QStringLiteral("avant"))
                return;
            vu = ligne->text();
            sablier = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QTest::mouseClick(bouton, Qt::LeftButton);
            QTest::keyClick(bouton, Qt::Key_Space);
            // Releasing the lock lets ajouter_au_fichier finish, in the lock row.
            tenu.reset();
            libre = true;
        });
        sonde.start(20);
        const bool ecrit = attendre_partage(a.etat, bouton, [chemin, verrou, &libre] {
            if (verrou)
                return ajouter_au_fichier(chemin, "ligne\r\n");
            // A share that hangs until the test lets it go.
            const QDeadlineTimer limite(30000);
            // The 30-second deadline keeps a broken wait from hanging the test run forever;
            // returning false then fails the QVERIFY below.
            while (!libre && !limite.hasExpired())
                QThread::msleep(10);
            return libre.load();
        });
        QVERIFY(ecrit);
        QCOMPARE(vu, a.etat.libelle(legende));
        QVERIFY(sablier);
        // The click and the space sent during the wait never reached the button.
        QCOMPARE(clics, 0);
        QCOMPARE(ligne->text(), QStringLiteral("avant"));
        // The hint text and the cursor are both put back once the call returns.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (verrou)
            QCOMPARE(lire(chemin), QByteArray("ligne\r\n"));
    }

    // A wait with no window to say it in, as at start on a share that does
    // not answer: a note of its own says it, and goes with the wait.
    void waitWithoutWindowShowsANote()
    {
        AppliTemporaire a;
        const auto note = [] {
            // The note is found among visible top-level widgets by its object name, note_attente.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("note_attente") && w->isVisible())
                    return qobject_cast<QLabel *>(w);
            return static_cast<QLabel *>(nullptr);
        };
        std::atomic<bool> libre = false;
        QString vu;
        QTimer sonde;
        connect(&sonde, &QTimer::timeout, [&] {
            if (QLabel *n = note(); n && !libre) {
                vu = n->text();
                libre = true;
            }
        });
        sonde.start(20);
        // With no window passed, the hint has nowhere else to go, so the note must appear; the
        // probe frees the wait once it has read the text.
        const bool fini = attendre_partage(a.etat, nullptr, [&libre] {
            const QDeadlineTimer limite(30000);
            while (!libre && !limite.hasExpired())
                QThread::msleep(10);
            return libre.load();
        });
        QVERIFY(fini);
        QCOMPARE(vu, a.etat.libelle(981));
        // Once the wait is over, no visible note is left.
        QCOMPARE(note(), nullptr);
    }
};

VELM_TEST_FENETRES(TestFenetres)
#include "tst_fenetres.moc"
