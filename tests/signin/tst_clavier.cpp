// SPDX-License-Identifier: GPL-3.0-or-later
// The whole roads without a mouse: every key goes to the widget that has the
// keyboard focus (or to the open menu), as a keyboard sends it, and the files
// written are those the mouse road writes.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/editeur.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "groups/parametres.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "results/bilan.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "signin/splash.h"
#include "groups/liste_eleves.h"
#include "signin/ouvrir.h"

#include <QDate>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace velm;

namespace {

// Where a key goes: the open menu, else the focused widget, once the modal
// window just shown has the keyboard.
QWidget *cible()
{
    if (QWidget *menu = QApplication::activePopupWidget())
        return menu;
    // The offscreen platform does not always activate a new dialog by itself:
    // here the test does what a window manager does.
    QWidget *modal = QApplication::activeModalWidget();
    const auto dedans = [modal] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == modal; };
    if (modal && !dedans()) {
        // A dialog counts as active while its parent is: wait for the focus.
        modal->activateWindow();
        (void)QTest::qWaitFor(dedans, 5000);
    }
    return QApplication::focusWidget();
}

QString focus()
{
    return cible() ? cible()->objectName() : QStringLiteral("(none)");
}

// Each returns false when no widget has the focus to take the key.
bool touche(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QWidget *w = cible();
    if (w)
        QTest::keyClick(w, k, m);
    return w;
}

bool ecrire_texte(const QString &t)
{
    QWidget *w = cible();
    if (w)
        taper(w, t);
    return w;
}

// Tab until the control named `nom` has the focus, at most 60 times.
bool tabuler_jusqu_a(const QString &nom)
{
    for (int k = 0; k < 60 && cible(); ++k) {
        if (focus() == nom)
            return true;
        touche(Qt::Key_Tab);
    }
    return false;
}

// A window the keys should have closed is closed, and that noted, so that
// a failed road ends instead of waiting.
void fermer(QWidget *w, QStringList &fautes)
{
    if (!w->isVisible())
        return;
    fautes << w->objectName() + QStringLiteral(" stayed open (focus: %1, active: %2)").arg(focus(), QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString());
    static_cast<QDialog *>(w)->done(QDialog::Rejected);
}

// The access key of a menu entry, as its text marks it.
Qt::Key lettre(const QAction *a)
{
    return Qt::Key(QKeySequence::mnemonic(a->text())[0].key());
}

void ecrire_exercices(const EtatPartage &etat)
{
    ::ecrire_exercices(etat, {{"nino.tro", "El ni\xf1o\r\nEl <ni\xf1o> come <pan>.\r\n@LE\r\n"},
                              {"gato.tro", "El gato\r\nEl <gato> duerme.\r\n@LE\r\n"}});
}

struct Poste {
    AppliTemporaire appli;
    EtatPartage &etat = appli.etat;
    std::optional<splash> bienvenue; // lives as long as the main window, as at a real start
    std::optional<Choix_elv> f;
    QString roster() const { return etat.chemin_groupes + QStringLiteral("GROUPE00.DAT"); }

    // Group 00 with the given password level; Hugo in slot 1 with his own
    // password "abc". The welcome window is closed with Return.
    void demarrer(const ParametresGroupe &p)
    {
        ecrire_exercices(etat);
        QVERIFY(ecrire_parametres_groupe(etat, 0, p));
        QVERIFY(ecrire_fiche(roster(), 1, u"Hugo", u"abc"));
        bienvenue.emplace(etat); // on screen first, as at a real start
        bienvenue->montrer();
        f.emplace(etat);
        f->choisir_groupe(0);
        etat.option_son = 0;
        bool accueil = false;
        quand_modal([&](QWidget *) { accueil = touche(Qt::Key_Return); }, QStringLiteral("splash"));
        f->demarrer(*bienvenue);
        QVERIFY(accueil);
        // Offscreen, the hidden welcome window stays the active one, as the
        // main window was the platform's focus window all along; a display
        // server hands the keys back to the main window.
        if (QApplication::activeWindow() != &*f)
            QApplication::setActiveWindow(&*f);
        QVERIFY(QTest::qWaitForWindowActive(&*f));
    }
};

} // namespace

class TestClavier : public QObject {
    Q_OBJECT
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase() { non_ = std::make_unique<RepondreNon>(legende_livree(164)); }

    // A pupil with a password signs in, browses the list, starts the second
    // exercise, fills the gaps (one letter from the palette), checks and
    // quits; then the same with the mouse. Both result lines are the same
    // (but for the seconds, which the clock counts as it pleases).
    void pupilRoad_data()
    {
        QTest::addColumn<bool>("clavier");
        QTest::newRow("keys") << true;
        QTest::newRow("mouse") << false;
    }
    void pupilRoad()
    {
        QFETCH(bool, clavier);
        Poste p;
        p.demarrer({QStringLiteral("CM1"), true, QStringLiteral("prof"), true});
        QStringList fautes; // what went wrong inside the windows
        const auto noter = [&fautes](bool ok, const QString &quoi) {
            if (!ok)
                fautes << quoi + QStringLiteral(" (focus: ") + focus() + u')';
        };
        if (clavier) {
            QTRY_COMPARE(QApplication::focusWidget(), p.f->btn_nom[0]); // in the grid at once
            QVERIFY(touche(Qt::Key_Right));
            QCOMPARE(QApplication::focusWidget(), p.f->btn_nom[1]);
            QVERIFY(touche(Qt::Key_Return));
            QCOMPARE(p.f->num_eleve, 1);
        } else {
            QTest::mouseClick(p.f->btn_nom[1], Qt::LeftButton);
        }
        // Each window is answered once it shows, by its name.
        const auto quand = [](const char *nom, std::function<void(QWidget *)> action) {
            quand_modal(std::move(action), QString::fromUtf8(nom));
        };
        quand("boîte_saisie",
            [&](QWidget *w) {
                if (clavier) {
                    noter(ecrire_texte(QStringLiteral("abc")) && touche(Qt::Key_Return), QStringLiteral("password"));
                } else {
                    taper(w->findChild<QLineEdit *>(QStringLiteral("saisie_texte")), QStringLiteral("abc"));
                    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btn_ok")), Qt::LeftButton);
                }
                fermer(w, fautes);
            });
        quand("ouvrir",
            [&](QWidget *w) {
                auto *o = static_cast<ouvrir *>(w);
                if (clavier) {
                    noter(touche(Qt::Key_Down) && touche(Qt::Key_Down) && touche(Qt::Key_Up) && touche(Qt::Key_Down),
                          QStringLiteral("browse"));
                    noter(o->isVisible(), QStringLiteral("the arrows started an exercise"));
                    noter(touche(Qt::Key_Return), QStringLiteral("start"));
                } else {
                    QListWidget *l = o->Liste_disponibles;
                    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
                }
                fermer(w, fautes);
            });
        quand("trous",
            [&](QWidget *w) {
                auto *t = static_cast<trous *>(w);
                t->chrono->stop();
                if (clavier) {
                    noter(ecrire_texte(QStringLiteral("ni")), QStringLiteral("first gap"));
                    // Back round the end of the order to the palette's ñ.
                    for (int k = 0; k < 3; ++k)
                        touche(Qt::Key_Backtab, Qt::ShiftModifier);
                    noter(focus() == u"btn_car(3)", QStringLiteral("palette ñ"));
                    noter(touche(Qt::Key_Space), QStringLiteral("press ñ"));
                    noter(focus() == u"trou(0)", QStringLiteral("back in the gap"));
                    noter(ecrire_texte(QStringLiteral("o")) && touche(Qt::Key_Return) && ecrire_texte(QStringLiteral("pan")),
                          QStringLiteral("second gap"));
                    noter(tabuler_jusqu_a(QStringLiteral("btn_vérifier")) && touche(Qt::Key_Space), QStringLiteral("check"));
                    noter(focus() == u"btn_quitter" && touche(Qt::Key_Space), QStringLiteral("quit"));
                } else {
                    taper(t->trou[0], QStringLiteral("ni"));
                    QTest::mouseClick(t->btn_car[3], Qt::LeftButton);
                    taper(t->trou[0], QStringLiteral("o"));
                    taper(t->trou[1], QStringLiteral("pan"));
                    QTest::mouseClick(t->btn_verifier, Qt::LeftButton);
                    QTest::mouseClick(t->btn_quitter, Qt::LeftButton);
                }
                fermer(t, fautes);
            });
        if (clavier)
            QVERIFY(touche(Qt::Key_Space));
        else
            QTest::mouseClick(p.f->btn_nom[1], Qt::LeftButton);
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));

        const QByteArray ligne = lire(p.etat.chemin_bilan + QStringLiteral("EXO_0001.DAT"));
        const QString date = QDate::currentDate().toString(QStringLiteral("yy-MM-dd"));
        QCOMPARE(ligne.left(ligne.lastIndexOf('|', ligne.size() - 4) + 1),
                 toCp1252(date + u'|' + cadrer_gauche(u"El niño", 45) + QStringLiteral("|   2|   2|   0|   0|")));
        QVERIFY(ligne.endsWith("|\r\n"));
    }

    // A teacher opens the settings with the shortcut the hint shows, moves
    // two exercises into the group's list, writes a new exercise in the
    // editor and saves it through the menus, saves the settings, then opens
    // a pupil's results with the menu key and sorts them on a column.
    void teacherRoad()
    {
        Poste p;
        p.demarrer({QStringLiteral("CM1"), true, QStringLiteral("prof"), false});
        ecrire(p.etat.chemin_bilan + QStringLiteral("EXO_0001.DAT"),
               "26-01-05|El gato                                      |   1|   0|   0|   1|  30|\r\n"
               "26-01-06|El ni\xf1o                                      |   2|   2|   0|   0|  12|\r\n");
        QVERIFY(p.f->Etiqu_classe->accessibleDescription().endsWith(QStringLiteral("(Ctrl+G)")));
        QStringList fautes;
        const auto noter = [&fautes](bool ok, const QString &quoi) {
            if (!ok)
                fautes << quoi + QStringLiteral(" (focus: ") + focus() + u')';
        };
        QString nouveau;
        quand_modal([&](QWidget *w) {
                        noter(ecrire_texte(QStringLiteral("prof")) && touche(Qt::Key_Return), QStringLiteral("password"));
                        fermer(w, fautes);
                    },
                    QStringLiteral("boîte_saisie"));
        quand_modal([&](QWidget *w) {
                noter(tabuler_jusqu_a(QStringLiteral("Liste_source")), QStringLiteral("to the folder's list"));
                noter(touche(Qt::Key_Home) && touche(Qt::Key_Down, Qt::ShiftModifier), QStringLiteral("choose two"));
                noter(tabuler_jusqu_a(QStringLiteral("btn_ajouter")) && touche(Qt::Key_Space), QStringLiteral("move"));
                quand_modal([&](QWidget *fenetre) {
                    auto *e = static_cast<Editeur *>(fenetre);
                    nouveau = e->chemin();
                    noter(tabuler_jusqu_a(QStringLiteral("Saisie_titre")) && ecrire_texte(QStringLiteral("Colores"))
                              && tabuler_jusqu_a(QStringLiteral("Saisie_exo"))
                              && ecrire_texte(QStringLiteral("El cielo es <azul>.")),
                          QStringLiteral("write"));
                    noter(touche(lettre(e->Menu_Fichier->menuAction()), Qt::AltModifier)
                              && QApplication::activePopupWidget() == e->Menu_Fichier
                              && touche(lettre(e->Btn_Enregistrer)),
                          QStringLiteral("save"));
                    // Quit asks whether to leave; Return takes Yes.
                    quand_modal([&](QWidget *q) {
                        noter(qobject_cast<QMessageBox *>(q) && touche(Qt::Key_Return), QStringLiteral("leave"));
                    });
                    noter(touche(lettre(e->Menu_Fichier->menuAction()), Qt::AltModifier)
                              && touche(lettre(e->btn_Quitter)),
                          QStringLiteral("quit the editor"));
                    fermer(e, fautes);
                }, QStringLiteral("Editeur"));
                noter(tabuler_jusqu_a(QStringLiteral("btn_nouveau")) && touche(Qt::Key_Space), QStringLiteral("new"));
                noter(tabuler_jusqu_a(QStringLiteral("btn_ok")) && touche(Qt::Key_Return), QStringLiteral("save and close"));
                fermer(w, fautes);
            }, QStringLiteral("paramètres"));
        QVERIFY(touche(Qt::Key_G, Qt::ControlModifier));
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
        QCOMPARE(lire(fichier_liste_exercices(p.etat, 0)),
                 "11\r\n" + toCp1252(cadrer_gauche(u"El gato", 45)) + "GATO.TRO\r\n"
                     + toCp1252(cadrer_gauche(u"El niño", 45)) + "NINO.TRO\r\n");
        QVERIFY(!nouveau.isEmpty());
        QVERIFY(lire(nouveau).startsWith("Colores\r\nEl cielo es <azul>.\r\n"));

        // The focus came back where it was; Hugo's results by the menu key.
        QTRY_COMPARE(QApplication::focusWidget(), p.f->btn_nom[0]);
        QStringList avant, apres;
        quand_modal(
            [&](QWidget *w) {
                auto *b = static_cast<bilan *>(w);
                for (int i = 0; i < b->liste_bilan->count(); ++i)
                    avant << b->liste_bilan->item(i)->text().left(8);
                noter(tabuler_jusqu_a(QStringLiteral("btn_trier(5)")) && touche(Qt::Key_Space), QStringLiteral("sort"));
                for (int i = 0; i < b->liste_bilan->count(); ++i)
                    apres << b->liste_bilan->item(i)->text().left(8);
                noter(tabuler_jusqu_a(QStringLiteral("btn_quitter")) && touche(Qt::Key_Return), QStringLiteral("close"));
                fermer(b, fautes);
            },
            QStringLiteral("bilan"));
        QVERIFY(touche(Qt::Key_Right));
        QVERIFY(touche(Qt::Key_Return));
        QVERIFY(touche(Qt::Key_Menu));
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
        QCOMPARE(avant, (QStringList{"26-01-06", "26-01-05"})); // newest first
        QCOMPARE(apres, (QStringList{"26-01-05", "26-01-06"})); // most errors first
    }

    // Shift+F10 opens the results as the menu key does, on a chosen name
    // only: on another it chooses that name, as a right click does.
    void shiftF10OpensResults()
    {
        Poste p;
        p.demarrer({QStringLiteral("CM1"), false, QString(), false});
        ecrire(p.etat.chemin_bilan + QStringLiteral("EXO_0001.DAT"),
               "26-01-05|El gato                                      |   1|   0|   0|   1|  30|\r\n");
        bool ouvert = false;
        quand_modal([&](QWidget *w) { ouvert = true; w->close(); }, QStringLiteral("bilan"));
        QVERIFY(touche(Qt::Key_Right));
        QVERIFY(touche(Qt::Key_F10, Qt::ShiftModifier));
        QCOMPARE(p.f->num_eleve, 1);
        QVERIFY(!ouvert);
        QVERIFY(touche(Qt::Key_F10, Qt::ShiftModifier));
        QTRY_VERIFY(ouvert);
    }

    // In the grid the arrows move the focus, stopping at the edges; an empty
    // slot opens its name box on Return, and Return there commits the name
    // and gives the focus back to the slot.
    void gridArrows()
    {
        Poste p;
        p.demarrer({QStringLiteral("CM1"), false, QString(), false});
        const auto ou = [] { return QApplication::focusWidget(); };
        QVERIFY(touche(Qt::Key_Left));
        QVERIFY(touche(Qt::Key_Up));
        QCOMPARE(ou(), p.f->btn_nom[0]);
        QVERIFY(touche(Qt::Key_Down));
        QVERIFY(touche(Qt::Key_Down));
        QVERIFY(touche(Qt::Key_Right));
        QCOMPARE(ou(), p.f->btn_nom[9]);
        QVERIFY(touche(Qt::Key_Return));
        QVERIFY(p.f->saisie_nom->isVisible());
        QVERIFY(ecrire_texte(QStringLiteral("Zoé")));
        QVERIFY(touche(Qt::Key_Return));
        QVERIFY(!p.f->saisie_nom->isVisible());
        QCOMPARE(p.f->btn_nom[9]->text(), QStringLiteral("Zoé"));
        QCOMPARE(QApplication::focusWidget(), p.f->btn_nom[9]);
    }
};

VELM_TEST_FENETRES(TestClavier)
#include "tst_clavier.moc"
