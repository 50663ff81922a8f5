// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "foundation/attente.h"
#include "foundation/formes.h"
#include "foundation/label_bouton.h"
#include "platform/opener.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/twips.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "signin/splash.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace velm;

namespace {

// Sends one synchronous mouse-move with no button held, so hover handlers run at once without
// moving the real cursor; the default point sits just inside the widget's top-left corner.
void survoler(QWidget *w, QPoint pos = {2, 2})
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class TestChoixElv : public QObject {
    Q_OBJECT
    // The settings offered with each new group are refused here; the
    // settings window has its own suite.
    std::unique_ptr<RepondreNon> non_;
private slots:
    // Kept in a member so that one refusal stays active for every test function, not just the
    // first.
    void initTestCase() { non_ = std::make_unique<RepondreNon>(legende_livree(164)); }
    // Each row names a child by its object name and gives its expected rectangle in twips,
    // converted to pixels by twipsRect.
    void frameControls_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Liste_classes") << "Liste_classes" << twipsRect(660, 210, 3435, 360);
        QTest::newRow("previous") << "btn_classePrécédente" << twipsRect(240, 210, 375, 375);
        QTest::newRow("next") << "btn_ClasseSuivante" << twipsRect(4140, 210, 375, 375);
        QTest::newRow("group label") << "Etiqu_classe" << twipsRect(4620, 210, 435, 375);
        QTest::newRow("quit") << "btn_quitter" << twipsRect(8760, 270, 435, 315);
        QTest::newRow("hint line") << "Etiqu_conseil" << twipsRect(180, 5460, 9015, 225);
        QTest::newRow("Forme2") << "Forme2" << twipsRect(180, 210, 435, 375);
        QTest::newRow("Forme3") << "Forme3" << twipsRect(4140, 210, 435, 375);
        QTest::newRow("Forme4") << "Forme4" << twipsRect(8760, 240, 435, 375);
        // Lines are given by their two endpoints; normalized() lets reversed endpoints still give
        // a positive size, and the extra pixel on the right and bottom widens the inclusive span,
        // e.g. Ligne1 from (600,210) to (180,570) becomes the box from (180,210) to (600,570) plus
        // one pixel.
        const auto trait = [](int x1, int y1, int x2, int y2) {
            return QRect(twipsPoint(x1, y1), twipsPoint(x2, y2)).normalized().adjusted(0, 0, 1, 1);
        };
        // Ligne1 and Ligne2 cross the same box on opposite diagonals, and so do Ligne3 and Ligne4,
        // so each pair expects the same rectangle.
        QTest::newRow("Ligne1") << "Ligne1" << trait(600, 210, 180, 570);
        QTest::newRow("Ligne2") << "Ligne2" << trait(180, 210, 600, 570);
        QTest::newRow("Ligne3") << "Ligne3" << trait(4140, 210, 4560, 570);
        QTest::newRow("Ligne4") << "Ligne4" << trait(4140, 570, 4560, 210);
    }
    // A new window is built for every row, and the lookup is by object name, so renaming a
    // control's object name (including the accented previous-button name) breaks its row.
    void frameControls()
    {
        QFETCH(QString, nom);
        QFETCH(QRect, place);
        AppliTemporaire a;
        Choix_elv f(a.etat);
        QWidget *w = f.findChild<QWidget *>(nom);
        QVERIFY(w);
        // Every listed control must be a direct child of the names panel, so its geometry is
        // relative to that panel, not to the window.
        QCOMPARE(w->parentWidget(), f.support_noms);
        QCOMPARE(w->geometry(), place);
    }

    void framePanelsAndTitle()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        const QRect e = screenArea();
        QCOMPARE(f.windowTitle(), a.etat.libelle(800));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.palette().color(QPalette::Window), windowGround());
        QCOMPARE(f.support_noms->size(), QSize(twips(9435), twips(5835)));
        // Centred horizontally: with 1000 px of screen and a 600 px panel, x is 200.
        QCOMPARE(f.support_noms->x(), (e.width() - twips(9435)) / 2);
        // Placed at 60% of the free vertical space, truncated: with 500 px left over, y is 300.
        QCOMPARE(f.support_noms->y(), int((e.height() - twips(5835)) * 0.6));
        QCOMPARE(f.support_noms->palette().color(QPalette::Window), qbColor(7));
        // The title band starts 300 twips right of the panel and 800 twips above it; being 735
        // twips tall, it ends 65 twips above the panel.
        QCOMPARE(f.support_titre->geometry(),
                 QRect(f.support_noms->x() + twips(300), f.support_noms->y() - twips(800), twips(7215), twips(735)));
        for (int i : {0, 1}) {
            QCOMPARE(f.Etiqu_titre[i]->text(), a.etat.libelle(800));
            QCOMPARE(f.Etiqu_titre[i]->font().family(), QStringLiteral("Arial"));
            QVERIFY(f.Etiqu_titre[i]->font().bold() && f.Etiqu_titre[i]->font().italic());
        }
        // The two title copies are offset by 60 twips on each axis, and only the upper-left copy
        // is checked to be white.
        QCOMPARE(f.Etiqu_titre[1]->pos(), twipsPoint(360, 60));
        QCOMPARE(f.Etiqu_titre[0]->pos(), twipsPoint(420, 120));
        QCOMPARE(f.Etiqu_titre[1]->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!f.dessin_logo->pixmap().isNull()); // LOGODRN.BMP loaded
        QCOMPARE(f.dessin_logo->pos(), twipsPoint(60, 60));
        QCOMPARE(f.Etiqu_conseil->palette().color(QPalette::WindowText), qbColor(4));
        QCOMPARE(f.btn_quitter->text(), QStringLiteral("x"));
        QCOMPARE(f.btn_quitter->palette().color(QPalette::WindowText), qbColor(1));
        // The name edit box starts hidden, and only the left pair of crossed lines is shown.
        QVERIFY(!f.saisie_nom->isVisibleTo(&f));
        QVERIFY(f.Ligne1->isVisibleTo(&f) && f.Ligne2->isVisibleTo(&f));
        QVERIFY(!f.Ligne3->isVisibleTo(&f) && !f.Ligne4->isVisibleTo(&f));
        QCOMPARE(f.Forme4->geometry(), twipsRect(8760, 240, 435, 375));
    }

    // The logo file is deleted before construction, so the window must still build with an empty
    // picture and keep the title band visible.
    void missingLogoStillShowsTitle()
    {
        AppliTemporaire a;
        QVERIFY(QFile::remove(a.etat.chemin_ressources + "LOGODRN.BMP"));
        Choix_elv f(a.etat);
        QVERIFY(f.dessin_logo->pixmap().isNull());
        QVERIFY(f.support_titre->isVisibleTo(&f));
    }

    void startsWithoutCatalogue()
    {
        // Both catalogue files missing: every caption is empty, nothing fails.
        AppliTemporaire a;
        // A blank shared state filled only by preparer_demarrage, so nothing comes from the
        // catalogues the temporary application loaded.
        EtatPartage vide;
        QVERIFY(QFile::remove(a.etat.chemin_ressources + "VELM.TXT"));
        QVERIFY(QFile::remove(a.etat.chemin_ressources + "MIV.TXT"));
        QCOMPARE(preparer_demarrage(vide, a.etat.chemin_appli), EchecDemarrage::Aucun);
        const RepondreNon sans_texte{QString()}; // the first group's offer, without its caption
        Choix_elv f(vide);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.windowTitle().isEmpty());
        // With no catalogue the quit button's hint caption is empty, so hovering leaves the hint
        // line empty.
        survoler(f.btn_quitter);
        QVERIFY(f.Etiqu_conseil->text().isEmpty());
    }

    // The group list with its names, and the first group with its settings,
    // are shown at once; the exercise titles are read ahead only once the
    // window has painted.
    void firstGroupThenTitles()
    {
        AppliTemporaire a;
        // Groups 0 and 3 are created, leaving a gap, yet the list holds exactly two entries.
        QVERIFY(creer_groupe(a.etat, 0));
        QVERIFY(creer_groupe(a.etat, 3));
        // The first line of the settings file supplies the group name shown in the list and copied
        // into the shared state.
        ecrire(fichier_parametres(a.etat, 0), "Les CP\r\n-\r\n-\r\n");
        ::ecrire_exercices(a.etat, {{"chat.tro", "Le chat\r\n"}});
        Choix_elv f(a.etat);
        QCOMPARE(f.Liste_classes->count(), 2);
        QCOMPARE(f.Liste_classes->itemText(0), QStringLiteral("Les CP"));
        QCOMPARE(f.Liste_classes->currentIndex(), 0);
        QCOMPARE(a.etat.num_groupe, 0);
        QCOMPARE(a.etat.nom_groupe, QStringLiteral("Les CP"));
        // Before show, no read-ahead of exercise titles has started.
        QVERIFY(!f.titres().en_cours());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // QTRY polls, because the titles arrive asynchronously after the window is exposed.
        QTRY_VERIFY(!f.titres().titres().noms.isEmpty());
        QCOMPARE(f.titres().titres().noms, QStringList{"chat.tro"});
    }

    void hintLine()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The group label's hint shows the key that opens the settings.
        const struct { QWidget *w; int legende; QString touche; } table[] = {
            {f.btn_classePrecedente, 147, {}}, {f.btn_ClasseSuivante, 146, {}}, {f.Etiqu_classe, 150, " (Ctrl+G)"},
            {f.dessin_logo, 149, {}},          {f.btn_quitter, 148, {}},
        };
        // For each control: hovering sets the hint, hovering the panel where the combo box sits
        // keeps it, and hovering an empty spot of the panel clears it.
        for (const auto &t : table) {
            survoler(t.w);
            QCOMPARE(f.Etiqu_conseil->text(), a.etat.libelle(t.legende) + t.touche);
            // Over an unlisted control the hint stays.
            survoler(f.support_noms, f.Liste_classes->geometry().center());
            QCOMPARE(f.Etiqu_conseil->text(), a.etat.libelle(t.legende) + t.touche);
            survoler(f.support_noms, twipsPoint(9300, 3000));
            QVERIFY(f.Etiqu_conseil->text().isEmpty());
        }
        // Hovering the bare window outside the panel also clears a hint the quit button had set.
        survoler(f.btn_quitter);
        survoler(&f, {1, 1});
        QVERIFY(f.Etiqu_conseil->text().isEmpty());
    }

    void keysAtWindowLevel()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Enter is swallowed before the focused control sees it.
        f.saisie_nom->show();
        QSignalSpy entree(f.saisie_nom, &QLineEdit::returnPressed);
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QTest::keyClick(f.saisie_nom, Qt::Key_Enter);
        QCOMPARE(entree.count(), 0);
        QVERIFY(f.isVisible());
        // Escape quits from anywhere, even with the name edit box open.
        taper(f.saisie_nom, QStringLiteral("Zoé"));
        QTest::keyClick(f.saisie_nom, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    void quitButton()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // On the first group this click must leave the window up.
        QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton); // disabled on the first group
        QVERIFY(f.isVisible());
        // Only the left button quits; a right click leaves the window shown.
        QTest::mouseClick(f.btn_quitter, Qt::RightButton);
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.btn_quitter, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    void aboutMessage()
    {
        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        QString texte, titre;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        // The handler closes the box first so the click can return, then keeps its text, title and
        // icon for the checks; a widget that is not a message box is only closed.
        quand_modal([&](QWidget *w) {
            auto *b = qobject_cast<QMessageBox *>(w);
            w->close();
            if (b) {
                texte = b->text();
                titre = b->windowTitle();
                icone = b->icon();
            }
        });
        QTest::mouseClick(f.dessin_logo, Qt::LeftButton);
        QVERIFY(texte.startsWith(QStringLiteral("V 3.2 - 32 bits\n\n")));
        QVERIFY(texte.contains(QStringLiteral("VELM - les exerciseurs\n") + a.etat.libelle(926) + u'\n'));
        QCOMPARE(titre, a.etat.libelle(800));
        QCOMPARE(icone, QMessageBox::Information);
    }

    void welcomeWindow()
    {
        AppliTemporaire a;
        QList<QUrl> ouverts;
        // Every URL is recorded instead of opened, and the recorder reports success; the empty
        // opener at the end restores the default.
        replaceOpener([&](const QUrl &u) { ouverts.append(u); return true; });
        {
            splash s(a.etat);
            QCOMPARE(s.windowTitle(), QStringLiteral("VELM - les exerciseurs"));
            QCOMPARE(s.size(), QSize(twips(3300), twips(3120)));
            QCOMPARE(s.Image1->geometry(), twipsRect(120, 60, 3000, 1605));
            QVERIFY(!s.Image1->pixmap().isNull());
            QCOMPARE(s.etiq->geometry(), twipsRect(120, 1740, 3075, 795));
            QCOMPARE(s.etiq->palette().color(QPalette::WindowText), qbColor(9));
            QVERIFY(s.etiq->text().startsWith(QStringLiteral("Découvrez les autres productions de l'auteur sur le site")));
            QCOMPARE(s.Btn_Ok->geometry(), twipsRect(960, 2640, 1275, 315));
            QCOMPARE(s.Btn_Ok->text(), a.etat.libelle(16));
            QCOMPARE(s.etiq->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(s.Image1->cursor().shape(), Qt::BitmapCursor);

            // Only the caption opens the author's site; the picture records nothing.
            QTest::mouseClick(s.Image1, Qt::LeftButton); // the picture does nothing
            QVERIFY(ouverts.isEmpty());
            QTest::mouseClick(s.etiq, Qt::LeftButton);
            QCOMPARE(ouverts, QList<QUrl>{QUrl(QLatin1StringView(kSiteAuteur))});
            // Reached with Tab, Space opens it too.
            QVERIFY(s.etiq->focusPolicy() & Qt::TabFocus);
            QTest::keyClick(s.etiq, Qt::Key_Space);
            QCOMPARE(ouverts.size(), 2);
            // The extra entry is dropped so the next check counts from one.
            ouverts.removeLast();

            // Without the local page the browser is unknown: nothing opens.
            QVERIFY(QFile::remove(a.etat.chemin_ressources + "index.htm"));
            QTest::mouseClick(s.etiq, Qt::LeftButton);
            QCOMPARE(ouverts.size(), 1);

            // Pressing the window's own OK button from the modal handler makes exec return
            // Accepted.
            quand_modal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("Btn_Ok"))->click(); });
            QCOMPARE(s.exec(), int(QDialog::Accepted));
        }
        replaceOpener({});
    }

    // The welcome window is on screen before the main window is built and
    // stays above it; on a first start it comes after the main window.
    void startUpEndsWithWelcome_data()
    {
        QTest::addColumn<bool>("avant");
        QTest::newRow("shown first") << true;
        QTest::newRow("first start") << false;
    }
    // With avant true the welcome window is shown modal before the main window exists; otherwise
    // demarrer is first to show it.
    void startUpEndsWithWelcome()
    {
        QFETCH(bool, avant);
        AppliTemporaire a;
        splash s(a.etat);
        if (avant) {
            s.montrer();
            QVERIFY(s.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &s);
        }
        // A line the last run kept: written once the window is there.
        const QString bloque = a.etat.chemin_bilan + QStringLiteral("EXO_0000.DAT");
        // A directory at the file's path makes the write fail, so ecrire_ou_garder keeps the line
        // for later; the directory is then removed so the deferred write can succeed during
        // startup.
        QVERIFY(QDir().mkdir(bloque));
        QCOMPARE(ecrire_ou_garder(bloque, {}, "gardee\r\n"), Ecriture::PlusTard);
        QVERIFY(QDir().rmdir(bloque));
        Choix_elv f(a.etat);
        bool accueil = false, principale = false;
        QWindow *parent = nullptr;
        // When the welcome window comes up modal, its transient parent is noted, as is whether the
        // main window is already visible, before it is closed so demarrer can return.
        quand_modal([&](QWidget *w) {
            parent = w->windowHandle()->transientParent();
            principale = f.isVisible();
            accueil = w->objectName() == QStringLiteral("splash");
            w->close();
        });
        f.demarrer(s);
        QVERIFY(accueil);
        QVERIFY(principale);
        // Only a welcome window shown first is expected to be reparented above the main window.
        if (avant)
            QCOMPARE(parent, f.windowHandle());
        QVERIFY(f.isVisible());
        QVERIFY(f.support_noms->isVisible());
        // After startup, focus lands on the first name button.
        QCOMPARE(f.focusWidget(), static_cast<QWidget *>(f.btn_nom[0]));
        // The kept line has been written by the end of demarrer.
        QCOMPARE(lire(bloque), QByteArray("gardee\r\n"));
    }

    // Waiting lines found damaged at start are said once, naming where they
    // were set aside, before the welcome window.
    void damagedWaitingLinesSaidAtStart()
    {
        AppliTemporaire a;
        splash s(a.etat);
        // The waiting file's folder may not exist yet, and a set-aside file left by an earlier run
        // is cleared so the contents check below sees only this run.
        QVERIFY(QDir().mkpath(QFileInfo(fichier_attente()).path()));
        QFile::remove(fichier_attente_abimee());
        // A single line cut short, which startup treats as damaged.
        ecrire(fichier_attente(), "- L3Rt cut-in-the-midd\n");
        Choix_elv f(a.etat);
        QString texte;
        // The first modal, a message box, is answered with OK and its text kept; the second, the
        // welcome window, is just closed.
        enchainer({bouton(QMessageBox::Ok, &texte), [](QWidget *w) { w->close(); }});
        f.demarrer(s);
        QCOMPARE(texte, a.etat.libelle(987).arg(QDir::toNativeSeparators(fichier_attente_abimee())));
        // The damaged line is moved intact to the set-aside file and the waiting file is removed.
        QCOMPARE(lire(fichier_attente_abimee()), QByteArray("- L3Rt cut-in-the-midd\n"));
        QVERIFY(!QFile::exists(fichier_attente()));
        // Removed so later runs start without a leftover set-aside file.
        QFile::remove(fichier_attente_abimee());
    }
};

VELM_TEST_FENETRES(TestChoixElv)
#include "tst_choix_elv.moc"
