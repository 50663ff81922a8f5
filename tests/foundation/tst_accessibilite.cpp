// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers and keyboard users find in every window: the tree as
// Qt's AT-SPI bridge reads it, checked in-process through QAccessible, the
// keys of the label buttons and the focus ring.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/editeur.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/anneau_focus.h"
#include "foundation/aide.h"
#include "foundation/boite_saisie.h"
#include "foundation/label_bouton.h"
#include "groups/parametres.h"
#include "groups/reglages.h"
#include "platform/palette.h"
#include "results/bilan.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "signin/ouvrir.h"
#include "signin/splash.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace velm;

namespace {

// The standard press action name; a control counts as pressable when its action names contain it,
// and the tests fire it through the action interface to act as a screen reader would.
const QString kPresser = QAccessibleActionInterface::pressAction();

// Writes two exercises into the installation: "La lune", with two gaps (lune, ciel), and "Le
// chat", with one; the qualified call reaches the global overload that takes the list of file
// names and contents.
void ecrire_exercices(const EtatPartage &etat)
{
    ::ecrire_exercices(etat, {{"lune.tro", "La lune\r\nLa <lune> brille dans le <ciel> noir.\r\n@LE\r\n"},
                              {"chat.tro", "Le chat\r\nLe <chat> dort.\r\n"}});
}

// One window of each kind, on its own temporary installation.
struct Poste {
    // Declared before the reference and the window on purpose: members are built in order and
    // destroyed in reverse, so the installation exists before the window is made and outlives it
    // when the window is destroyed.
    AppliTemporaire appli;
    // Only valid because appli is built first; every window below is handed this state.
    EtatPartage &etat = appli.etat;
    std::unique_ptr<QWidget> fenetre;

    // The name must be one of kFenetres: each branch builds one window kind on the same prepared
    // installation, and the window is shown at the end.
    explicit Poste(const QString &nom)
    {
        ecrire_exercices(etat);
        // A pupil name and a results file are set before any window is built, so the pupil grid
        // shows "Hugo" and the results window has one line to list.
        etat.nom_eleve = QStringLiteral("Hugo");
        etat.fichier_resultats = QStringLiteral("EXO_0001.DAT");
        // One result line with padded fields: the date, the title padded to a fixed width, then 2
        // gaps, 2 right, 0 helped, 0 wrong and 12 seconds; listEntriesReadWithoutPadding expects
        // it read as "Date 26-01-05, Exercice La lune, Trou 2, Bien 2, Aide 0, Faux 0, Sec. 12".
        ecrire(etat.chemin_bilan + etat.fichier_resultats,
               "26-01-05|La lune                                      |   2|   2|   0|   0|  12|\r\n");
        if (nom == u"Choix_elv") {
            fenetre = std::make_unique<Choix_elv>(etat);
        } else if (nom == u"ouvrir") {
            fenetre = std::make_unique<ouvrir>(etat, lister_entrees(etat));
        } else if (nom == u"trous") {
            // The gap window is built from lune.tro, so it has exactly two gaps, trou(0) and
            // trou(1); the returned exercise is dereferenced without a check.
            const auto e = lire_exercice(dossier_exercices(etat) + QStringLiteral("/lune.tro"), etat.libelles);
            fenetre = std::make_unique<trous>(etat, *e);
        } else if (nom == u"paramètres") {
            fenetre = std::make_unique<parametres>(etat);
        } else if (nom == u"bilan") {
            fenetre = std::make_unique<bilan>(etat);
        } else if (nom == u"Editeur") {
            fenetre = std::make_unique<Editeur>(etat, ModeEditeur::Nouveau);
        } else if (nom == u"boîte_saisie") {
            // The comment label gets caption 159 before the box is stored, so the tree walk does
            // not flag an empty label and the contrast table has text to measure.
            auto b = std::make_unique<boite_saisie>(etat);
            b->Etiqu_comment->setText(etat.libelle(159));
            fenetre = std::move(b);
        } else if (nom == u"splash") {
            fenetre = std::make_unique<splash>(etat);
        } else if (nom == u"aide") {
            fenetre = std::make_unique<aide>(etat);
        }
        // Shown at once, because arbre skips interfaces whose state is invisible; on a hidden
        // window only the root would be walked.
        fenetre->show();
    }
};

// Every interface in the tree under `racine` that shows.
QList<QAccessibleInterface *> arbre(QAccessibleInterface *racine)
{
    // Breadth-first walk: the list is both the result and the queue, which is why an index is used
    // and not a range-for over a list that keeps growing.
    QList<QAccessibleInterface *> liste{racine};
    for (qsizetype p = 0; p < liste.size(); ++p) {
        for (int k = 0; k < liste[p]->childCount(); ++k) {
            QAccessibleInterface *c = liste[p]->child(k);
            // Null children and invisible ones are dropped, and with them everything under them,
            // since a child is only expanded once it is in the list.
            if (c && !c->state().invisible)
                liste << c;
        }
    }
    return liste;
}

QStringList actions(QAccessibleInterface *i)
{
    // Interfaces without an action interface give an empty list, so the callers' contains() is
    // simply false for them.
    return i->actionInterface() ? i->actionInterface()->actionNames() : QStringList();
}

// An empty control name means the window itself; otherwise the first descendant with that object
// name, or null when none matches.
QAccessibleInterface *interface(QWidget *fenetre, const QString &nom)
{
    auto *w = nom.isEmpty() ? fenetre : fenetre->findChild<QWidget *>(nom);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

const QStringList kFenetres = {"Choix_elv", "ouvrir", "trous", "paramètres", "bilan",
                               "Editeur", "boîte_saisie", "splash", "aide"};

QString sans_mnemonique(QString t)
{
    // Each '&' is removed and the character after it kept: "&Fichier" becomes "Fichier" and "&&"
    // becomes "&", so captions compare without their access keys.
    return t.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

// The ring's colour at its middle on each side, and the ground just
// outside it, as painted.
struct Echantillon {
    // Six samples: the outer pixel at the middle of the top, bottom, left and right sides, then
    // the inner pixel at the middle of the top and left sides.
    QList<QColor> anneau;
    // The pixel just above the ring's top edge, taken as the ground the ring has to stand out
    // from.
    QColor fond;
};

Echantillon echantillonner(QWidget *anneau)
{
    QWidget *parent = anneau->parentWidget();
    // The parent is grabbed, not the ring, so the image holds the ring together with the ground
    // painted around it, in the parent's coordinates, which is where geometry() points.
    const QImage image = parent->grab().toImage();
    const QRect r = anneau->geometry();
    Echantillon e;
    // QRect's bottom() and right() are the last pixels inside the rectangle, so all four points
    // lie on the ring's outer edge.
    for (const QPoint p : {QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                           QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())}) {
        e.anneau << image.pixelColor(p);
    }
    // The second pixel of each side is ring too: two pixels wide.
    e.anneau << image.pixelColor(r.center().x(), r.top() + 1) << image.pixelColor(r.left() + 1, r.center().y());
    // Clamped at row 0, so a ring touching the parent's top edge still yields a pixel, though then
    // it is ring and not ground.
    e.fond = image.pixelColor(r.center().x(), qMax(0, r.top() - 1));
    return e;
}

} // namespace

// Accessibility tests; each test builds its windows through Poste, so every test starts from a
// fresh temporary installation.
class TestAccessibilite : public QObject {
    Q_OBJECT
    // The settings offered with the first group are refused.
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase()
    {
        // The answer-no helper is created for caption 164 before any window exists, and the focus
        // ring is installed once, for all tests, since focusRing expects it.
        non_ = std::make_unique<RepondreNon>(legende_livree(164));
        installer_anneau_focus();
    }

    // Walks every window: it has a name; every control that takes the focus
    // or a press has a name; a label button or a name slot is a push button
    // with its press action, never a label; a label that shows the pointing
    // hand is not left a label; the title's shadow is not in the tree.
    void everyWindowIsNamed_data()
    {
        QTest::addColumn<QString>("nom");
        // One row per window kind, tagged with its name.
        for (const QString &n : kFenetres)
            QTest::newRow(qPrintable(n)) << n;
    }
    void everyWindowIsNamed()
    {
        QFETCH(QString, nom);
        // The checks below run on what the accessibility layer reports, not on the widgets, so a
        // widget hidden from the tree escapes every rule.
        Poste p(nom);
        QAccessibleInterface *racine = QAccessible::queryAccessibleInterface(p.fenetre.get());
        QVERIFY2(!racine->text(QAccessible::Name).isEmpty(), "a window without a title");
        QStringList fautes;
        QSet<QObject *> vus;
        QHash<QString, QString> cases; // a grid slot's name -> the slot
        for (QAccessibleInterface *i : arbre(racine)) {
            // Every object seen in the tree is kept, so the check on the title's shadow can tell
            // which of the two title labels is exposed.
            vus.insert(i->object());
            const QString lu = i->text(QAccessible::Name);
            // List and table items have no object of their own, so they are named in the report by
            // what they read.
            const QString quoi = i->object() ? i->object()->objectName() : QStringLiteral("(item) ") + lu;
            const bool presse = actions(i).contains(kPresser);
            // Anything that takes the focus or offers the press action must read a name that is
            // not blank once trimmed; whitespace alone counts as no name.
            if ((i->state().focusable || presse) && lu.trimmed().isEmpty())
                fautes << quoi + QStringLiteral(": no name");
            // A label that reads as blank is faulted even when it cannot take the focus.
            if (i->role() == QAccessible::StaticText && lu.trimmed().isEmpty())
                fautes << quoi + QStringLiteral(": an empty label");
            // Selectable buttons, such as the name slots, must each read a different name: the
            // first holder of a name is kept in cases and each later one is reported against it.
            if (i->state().selectable && i->role() == QAccessible::Button) {
                if (cases.contains(lu))
                    fautes << quoi + QStringLiteral(": same name as ") + cases.value(lu);
                cases.insert(lu, quoi);
            }
            if (auto *w = qobject_cast<QWidget *>(i->object())) {
                // Any widget derived from BoutonPeint must read as a button and offer the press
                // action.
                const bool bouton = dynamic_cast<BoutonPeint *>(w) != nullptr;
                if (bouton && (i->role() != QAccessible::Button || !presse))
                    fautes << quoi + QStringLiteral(": not a push button");
                // A caption that ticks its box is that box's label.
                const auto *l = qobject_cast<QLabel *>(w);
                // A label showing the pointing hand but read as static text is faulted unless it
                // has a buddy, which makes it the caption of that box.
                if (!bouton && l && !l->buddy() && w->cursor().shape() == Qt::PointingHandCursor
                    && i->role() == QAccessible::StaticText)
                    fautes << quoi + QStringLiteral(": clickable, read as a label");
            }
        }
        // Only windows with a shadowed title have Etiqu_titre(0): the shadow must be out of the
        // tree and the visible title, Etiqu_titre(1), in it.
        if (auto *ombre = p.fenetre->findChild<QLabel *>(QStringLiteral("Etiqu_titre(0)"))) {
            QVERIFY(!vus.contains(ombre));
            QVERIFY(vus.contains(p.fenetre->findChild<QLabel *>(QStringLiteral("Etiqu_titre(1)"))));
        }
        // The faults are gathered and reported together, so one run lists every unnamed control of
        // the window instead of stopping at the first.
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
    }

    // The table of what each control is read as: role, name, press action.
    void accessibilityTable_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("nom"); // a caption number, or the text
        QTest::addColumn<bool>("presse");
        // Rows are tagged "window control"; the role is stored as an int so it fits a column of a
        // plain type.
        const auto ligne = [](const char *f, const char *c, QAccessible::Role r, const QString &n, bool pr) {
            QTest::addRow("%s %s", f, c) << QString::fromUtf8(f) << QString::fromUtf8(c) << int(r) << n << pr;
        };
        using A = QAccessible;
        // An empty control names the window itself; a name made of digits is a caption number,
        // resolved through the installation's captions in the test.
        ligne("Choix_elv", "", A::Window, "800", false);
        ligne("Choix_elv", "Liste_classes", A::ComboBox, "962", true);
        ligne("Choix_elv", "btn_classePrécédente", A::Button, "147", true);
        ligne("Choix_elv", "btn_ClasseSuivante", A::Button, "146", true);
        ligne("Choix_elv", "Etiqu_classe", A::Button, "150", true);
        ligne("Choix_elv", "btn_quitter", A::Button, "148", true);
        ligne("Choix_elv", "dessin_logo", A::Button, "149", true);
        ligne("Choix_elv", "btn_nom(1)", A::Button, "Hugo", true);
        // Free slots read their place and their action: slot index 5 is "6 sur 44", index 43 is
        // the last, "44 sur 44".
        ligne("Choix_elv", "btn_nom(5)", A::Button, "Case libre 6 sur 44 : cliquez pour taper un nom", true);
        ligne("Choix_elv", "btn_nom(43)", A::Button, "Case libre 44 sur 44 : cliquez pour taper un nom", true);
        ligne("ouvrir", "Liste_disponibles", A::List, "301", false);
        ligne("ouvrir", "btn_annuler", A::Button, "302", true);
        ligne("trous", "", A::Dialog, "800", false);
        // A gap reads its number and the words around it, with an ellipsis where the gap is: the
        // first gap of "La <lune> brille dans le <ciel> noir." reads "La … brille dans le".
        ligne("trous", "trou(0)", A::EditableText, "Trous 1 : La \u2026 brille dans le", false);
        ligne("trous", "trou(1)", A::EditableText, "Trous 2 : brille dans le \u2026 noir.", false);
        ligne("trous", "Etiqu_bil(3)", A::StaticText, "Trous : 2", false);
        ligne("trous", "Etiqu_bil(4)", A::StaticText, "Justes : 0", false);
        ligne("trous", "btn_vérifier", A::Button, "21", true);
        // The palette keys read the character they type, here the one at index 3.
        ligne("trous", "btn_car(3)", A::Button, "ñ", true);
        ligne("paramètres", "btn_ajouter", A::Button, "265", true);
        ligne("paramètres", "btn_retirer", A::Button, "266", true);
        ligne("paramètres", "btn_ok", A::Button, "245", true);
        ligne("paramètres", "btn_nouveau", A::Button, "336", true);
        ligne("paramètres", "btn_effacer", A::Button, "19", true);
        ligne("paramètres", "Btn_imprimer", A::Button, "24", true);
        ligne("paramètres", "Liste_source", A::List, "250", false);
        // The sort arrows read the shared caption with their column's heading appended.
        ligne("bilan", "btn_trier(0)", A::Button, "Trier les lignes sur cette colonne : Date", true);
        ligne("bilan", "btn_trier(3)", A::Button, "Trier les lignes sur cette colonne : Bien", true);
        ligne("bilan", "btn_quitter", A::Button, "323", true);
        ligne("bilan", "btn_effacer", A::Button, "19", true);
        ligne("bilan", "liste_bilan", A::List, "313", false);
        ligne("boîte_saisie", "", A::Dialog, "800", false);
        ligne("splash", "etiq", A::Link,
              "Découvrez les autres productions de l'auteur sur le site https://www.velm-exerciseurs.fr/", true);
    }
    void accessibilityTable()
    {
        QFETCH(QString, fenetre);
        QFETCH(QString, controle);
        QFETCH(int, role);
        QFETCH(QString, nom);
        QFETCH(bool, presse);
        Poste p(fenetre);
        QAccessibleInterface *i = interface(p.fenetre.get(), controle);
        QVERIFY(i);
        bool numero = false;
        // toInt succeeds only for digits: "148" becomes caption 148, while "Hugo" or "ñ" fail and
        // are compared as written.
        const int legende = nom.toInt(&numero);
        QCOMPARE(int(i->role()), role);
        QCOMPARE(i->text(QAccessible::Name), numero ? p.etat.libelle(legende) : nom);
        QCOMPARE(actions(i).contains(kPresser), presse);
    }

    // The hint line is read as its window's status bar, named by the hint
    // it shows: empty at first, then the hint of the control under the mouse.
    void hintLineIsTheStatusBar_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("legende");
        QTest::newRow("Choix_elv") << "Choix_elv" << "btn_quitter" << 148;
        QTest::newRow("ouvrir") << "ouvrir" << "btn_annuler" << 302;
        QTest::newRow("paramètres") << "paramètres" << "Liste_source" << 259;
        QTest::newRow("bilan") << "bilan" << "btn_imprimer" << 321;
    }
    void hintLineIsTheStatusBar()
    {
        QFETCH(QString, fenetre);
        QFETCH(QString, controle);
        QFETCH(int, legende);
        Poste p(fenetre);
        // The hint line is found by its object name, which the four windows in the data share.
        auto *ligne = p.fenetre->findChild<QLabel *>(QStringLiteral("Etiqu_conseil"));
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(ligne);
        QCOMPARE(i->role(), QAccessible::StatusBar);
        QCOMPARE(i->text(QAccessible::Name), QString());
        auto *w = p.fenetre->findChild<QWidget *>(controle);
        // A move to (2, 2) inside the control, with its global position mapped from there, is sent
        // straight to the control, which makes the hint line take that control's hint.
        QMouseEvent survol(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        // sendEvent delivers at once, so the name can be read on the next line without waiting for
        // the event loop.
        QApplication::sendEvent(w, &survol);
        QCOMPARE(i->text(QAccessible::Name), p.etat.libelle(legende));
    }

    // A slot is read as the pupil it holds and says whether it is chosen;
    // pressing it through the screen reader chooses it, as a click does.
    void nameSlotsAreSelectableButtons()
    {
        Poste p(QStringLiteral("Choix_elv"));
        auto *f = static_cast<Choix_elv *>(p.fenetre.get());
        // Slot 1 is the one that holds "Hugo", per the accessibility table; it starts unchosen.
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(f->btn_nom[1]);
        QVERIFY(i->state().selectable);
        QVERIFY(!i->state().selected);
        // The press goes through the accessibility action, not a click, and must set num_eleve
        // like a click does.
        i->actionInterface()->doAction(kPresser);
        QCOMPARE(f->num_eleve, 1);
        QVERIFY(i->state().selected);
        // Choosing slot 1 leaves slot 0 unchosen.
        QVERIFY(!QAccessible::queryAccessibleInterface(f->btn_nom[0])->state().selected);
    }

    // List entries are read as title and file name, result lines field by
    // field, without the padding.
    void listEntriesReadWithoutPadding()
    {
        // Open-list items read the title, then the file name in capitals, in the order lune then
        // chat; the padding the entries carry on screen is not read.
        Poste p(QStringLiteral("ouvrir"));
        QAccessibleInterface *liste = interface(p.fenetre.get(), QStringLiteral("Liste_disponibles"));
        QStringList lus;
        for (QAccessibleInterface *i : arbre(liste)) {
            if (i->role() == QAccessible::ListItem)
                lus << i->text(QAccessible::Name);
        }
        QCOMPARE(lus, (QStringList{"La lune, LUNE.TRO", "Le chat, CHAT.TRO"}));

        // The settings window's source list must read its entries the same way as the open list.
        Poste r(QStringLiteral("paramètres"));
        QStringList source;
        for (QAccessibleInterface *i : arbre(interface(r.fenetre.get(), QStringLiteral("Liste_source")))) {
            if (i->role() == QAccessible::ListItem)
                source << i->text(QAccessible::Name);
        }
        QCOMPARE(source, (QStringList{"La lune, LUNE.TRO", "Le chat, CHAT.TRO"}));

        // A result line: each field after its heading.
        Poste b(QStringLiteral("bilan"));
        QStringList resultats;
        for (QAccessibleInterface *i : arbre(interface(b.fenetre.get(), QStringLiteral("liste_bilan")))) {
            if (i->role() == QAccessible::ListItem)
                resultats << i->text(QAccessible::Name);
        }
        // The single line written by Poste, field by field after its heading, with the title's
        // padding gone.
        QCOMPARE(resultats, QStringList{"Date 26-01-05, Exercice La lune, Trou 2, Bien 2, Aide 0, Faux 0, Sec. 12"});
    }

    // The score bar speaks its values with their headings as they change.
    void scoreBarFollowsTheGame()
    {
        Poste p(QStringLiteral("trous"));
        auto *t = static_cast<trous *>(p.fenetre.get());
        // The clock is stopped first so nothing changes under the test while it types and checks.
        t->chrono->stop();
        // One gap right out of two, so after checking the "right" counter reads 1.
        taper(t->trou[0], QStringLiteral("lune"));
        t->btn_verifier->click();
        QCOMPARE(QAccessible::queryAccessibleInterface(t->Etiqu_bil[4])->text(QAccessible::Name),
                 QStringLiteral("Justes : 1"));
    }

    // Space, Return and Enter press a focused label button, as does the
    // screen reader's press action; other keys do not.
    void labelButtonKeys_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("presse");
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        // Zero stands for no key: that row presses through the accessibility action instead.
        QTest::newRow("press action") << 0 << true;
        QTest::newRow("letter") << int(Qt::Key_X) << false;
    }
    void labelButtonKeys()
    {
        QFETCH(int, touche);
        QFETCH(bool, presse);
        Poste p(QStringLiteral("ouvrir"));
        auto *o = static_cast<ouvrir *>(p.fenetre.get());
        // The cancel button is reached with Tab but takes no focus on a click.
        QVERIFY(o->btn_annuler->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(o->btn_annuler->focusPolicy() & Qt::ClickFocus)); // a click leaves the focus where it is
        // A key code is sent as a key click on the button; zero goes through the press action
        // instead.
        if (touche)
            QTest::keyClick(o->btn_annuler, Qt::Key(touche));
        else
            QAccessible::queryAccessibleInterface(o->btn_annuler)->actionInterface()->doAction(kPresser);
        // A press closes the dialog as rejected; a key that does not press leaves it open with
        // result 0, the value before any close.
        QCOMPARE(o->isVisible(), !presse);
        QCOMPARE(o->result(), presse ? int(QDialog::Rejected) : 0);
    }

    // Tab goes through every control of each window, each once, and never
    // stops on one that cannot be used.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("attendus");
        // The expected lists are not the full order: each only has to be reached, so the first and
        // last slots stand for the grid and the ends of the palette for its keys.
        QTest::newRow("Choix_elv") << "Choix_elv"
                                   << QStringList{"dessin_logo", "Liste_classes", "btn_ClasseSuivante", "Etiqu_classe",
                                                  "btn_quitter", "btn_nom(0)", "btn_nom(43)"};
        QTest::newRow("trous") << "trous"
                               << QStringList{"trou(0)", "trou(1)", "btn_abandonner", "btn_vérifier", "btn_car(1)",
                                              "btn_car(5)"};
        QTest::newRow("paramètres") << "paramètres"
                                    << QStringList{"Liste_source", "btn_ajouter", "btn_retirer", "Liste_retenus",
                                                   "btn_nouveau", "btn_effacer", "Btn_imprimer",
                                                   "Btn_ImprimerSélection", "btn_ok", "Saisie_NomGroupe",
                                                   "Coche_son"};
        QTest::newRow("bilan") << "bilan"
                               << QStringList{"btn_quitter", "btn_trier(0)", "btn_trier(6)", "liste_bilan",
                                              "btn_imprimer", "btn_effacer"};
        QTest::newRow("ouvrir") << "ouvrir" << QStringList{"Liste_disponibles", "btn_annuler"};
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, nom);
        QFETCH(QStringList, attendus);
        Poste p(nom);
        p.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.fenetre.get()));
        QStringList vus;
        // Up to 200 Tab presses; the walk ends when a focus comes back to an object name already
        // seen, so two widgets sharing a name would end it early.
        for (int k = 0; k < 200; ++k) {
            QWidget *w = QApplication::focusWidget();
            // Losing the focus altogether fails the test.
            QVERIFY(w);
            if (vus.contains(w->objectName()))
                break;
            // Each stop must be visible and enabled: Tab may never land on a control that cannot
            // be used.
            QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
            vus << w->objectName();
            // The key goes to the widget that holds the focus, so focus chains that the window
            // handles itself are followed.
            QTest::keyClick(w, Qt::Key_Tab);
        }
        for (const QString &a : attendus)
            QVERIFY2(vus.contains(a), qPrintable(a + QStringLiteral(" not reached: ") + vus.join(u' ')));
    }

    // The ring shows once a key is pressed, two pixels wide all round, in a
    // colour that stands out at least 3:1 from the ground around it; a mouse
    // press hides it again.
    void focusRing_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("controle");
        // One row per kind of control that draws its focus differently, each tagged by that kind.
        QTest::newRow("name slot") << "Choix_elv" << "btn_nom(5)";
        QTest::newRow("label button on grey") << "Choix_elv" << "btn_quitter";
        QTest::newRow("group list") << "Choix_elv" << "Liste_classes";
        QTest::newRow("gap box") << "trous" << "trou(1)";
        QTest::newRow("palette key") << "trous" << "btn_car(2)";
        QTest::newRow("push button") << "trous" << "btn_vérifier";
        QTest::newRow("sort arrow") << "bilan" << "btn_trier(2)";
        QTest::newRow("settings arrow") << "paramètres" << "btn_ajouter";
    }
    void focusRing()
    {
        QFETCH(QString, nom);
        QFETCH(QString, controle);
        Poste p(nom);
        p.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.fenetre.get()));
        // A mouse press first puts the window in mouse mode, so the check below starts with no
        // ring shown.
        QTest::mousePress(p.fenetre.get(), Qt::LeftButton, {}, QPoint(1, 1));
        auto *w = p.fenetre->findChild<QWidget *>(controle);
        // Focus set by code with no key pressed must not show the ring.
        w->setFocus(Qt::OtherFocusReason);
        QVERIFY(!anneau_focus_de(w)); // not before a key
        // Shift alone is enough to switch to keyboard mode, without moving the focus or typing
        // anything.
        QTest::keyClick(w, Qt::Key_Shift);
        QWidget *anneau = anneau_focus_de(w);
        QVERIFY(anneau);
        const QRect r = anneau->geometry(), c = w->geometry();
        // The ring must lie at least two pixels outside the control on every side; on failure both
        // rectangles are printed.
        QVERIFY2(c.left() - r.left() >= 2 && r.right() - c.right() >= 2 && c.top() - r.top() >= 2
                     && r.bottom() - c.bottom() >= 2,
                 qPrintable(disposition::texte_rect(r) + u' ' + disposition::texte_rect(c)));
        // Each row saves its picture in the working directory, named after the row tag with spaces
        // as dashes, for example anneau-name-slot.png.
        anneau->parentWidget()->grab().save(QStringLiteral("anneau-%1.png").arg(QString(QTest::currentDataTag()).replace(u' ', u'-')));
        const Echantillon e = echantillonner(anneau);
        // Each of the six sampled ring pixels must reach 3:1 against the ground just outside the
        // ring.
        for (const QColor &a : e.anneau)
            QVERIFY2(contrastRatio(a, e.fond) >= 3.0,
                     qPrintable(a.name() + QStringLiteral(" on ") + e.fond.name()));

        // A mouse press anywhere in the window hides the ring again.
        QTest::mousePress(p.fenetre.get(), Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!anneau_focus_de(w));
    }

    // The palette types into the gap that had the focus last, also when the
    // key was reached with Tab, and the focus goes back to that gap.
    void paletteTypesIntoTheLastGap()
    {
        Poste p(QStringLiteral("trous"));
        auto *t = static_cast<trous *>(p.fenetre.get());
        t->chrono->stop();
        t->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t));
        // Focus given with TabFocusReason, as when the gap is reached with Tab, and two letters
        // are typed there.
        t->trou[1]->setFocus(Qt::TabFocusReason);
        taper(t->trou[1], QStringLiteral("ci"));
        t->btn_car[3]->setFocus(Qt::TabFocusReason);
        // Space on the palette key at index 3 types "ñ" into the gap that last had the focus, and
        // that gap gets the focus back.
        QTest::keyClick(t->btn_car[3], Qt::Key_Space);
        QCOMPARE(t->trou[1]->text(), QStringLiteral("ciñ"));
        QCOMPARE(QApplication::focusWidget(), t->trou[1]);
        // A mouse click on key 1 then appends "á" to the same gap; the first gap stays empty
        // throughout.
        QTest::mouseClick(t->btn_car[1], Qt::LeftButton);
        QCOMPARE(t->trou[1]->text(), QStringLiteral("ciñá"));
        QCOMPARE(t->trou[0]->text(), QString());
    }

    // The (text, ground) pairs the windows paint, each against its
    // threshold: 4.5:1 for text.
    void contrastTable_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("fond"); // empty: the control's own ground
        QTest::addColumn<double>("seuil");
        const auto ligne = [](const char *f, const char *t, const char *g) {
            // Every row uses the text threshold, 4.5:1.
            QTest::addRow("%s %s", f, t) << QString::fromUtf8(f) << QString::fromUtf8(t) << QString::fromUtf8(g) << 4.5;
        };
        ligne("Choix_elv", "Etiqu_titre(1)", "Choix_elv");
        ligne("Choix_elv", "Etiqu_conseil", "support_noms");
        ligne("Choix_elv", "btn_quitter", "support_noms");
        ligne("Choix_elv", "btn_ClasseSuivante", "support_noms");
        ligne("Choix_elv", "Liste_classes", "");
        ligne("trous", "Etiqu_titre(1)", "trous");
        ligne("trous", "Etiqu_b(4)", "Image2");
        ligne("trous", "Etiqu_bil(4)", "Image2");
        ligne("trous", "texte(0)", "support_exo");
        ligne("trous", "trou(0)", "");
        ligne("trous", "btn_car(1)", "support_exo");
        ligne("ouvrir", "Liste_disponibles", "");
        ligne("ouvrir", "Etiqu_conseil", "ouvrir");
        ligne("ouvrir", "btn_annuler", "ouvrir");
        ligne("paramètres", "Liste_source", "");
        ligne("paramètres", "Etiqu_conseil", "paramètres");
        ligne("paramètres", "btn_ajouter", "paramètres");
        ligne("bilan", "Etiqu_titre(1)", "bilan");
        ligne("bilan", "Etiqu_nom", "Support_bilan");
        ligne("bilan", "Etiqu_conseil", "Support_bilan");
        ligne("bilan", "btn_trier(1)", "Support_bilan");
        ligne("bilan", "btn_imprimer", "Support_bilan");
        ligne("bilan", "liste_bilan", "");
        ligne("boîte_saisie", "Etiqu_comment", "boîte_saisie");
        ligne("boîte_saisie", "saisie_texte", "");
    }
    void contrastTable()
    {
        QFETCH(QString, fenetre);
        QFETCH(QString, texte);
        QFETCH(QString, fond);
        QFETCH(double, seuil);
        Poste p(fenetre);
        // Input boxes, scrolled views and combo boxes paint their text on Base; any other widget
        // paints on Window.
        const auto boite = [](const QWidget *w) {
            return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
                   || qobject_cast<const QComboBox *>(w);
        };
        const QWidget *t = p.fenetre->findChild<QWidget *>(texte);
        // An empty ground means the control's own; a ground named like the window is the window
        // itself, since findChild searches children only; otherwise a child found by name.
        const QWidget *g = fond.isEmpty() ? t : fond == p.fenetre->objectName() ? p.fenetre.get()
                                                                                 : p.fenetre->findChild<QWidget *>(fond);
        QVERIFY(t && g);
        // The text colour is taken from the Active palette group: Text inside a box, WindowText
        // elsewhere.
        const QColor encre = t->palette().color(QPalette::Active, boite(t) ? QPalette::Text : QPalette::WindowText);
        // The ground's colour comes from the same group, Base for a box and Window otherwise, so
        // each pair compares what the widget paints together.
        const QColor sol = g->palette().color(QPalette::Active, boite(g) ? QPalette::Base : QPalette::Window);
        QVERIFY2(contrastRatio(encre, sol) >= seuil,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(encre.name(), sol.name()).arg(contrastRatio(encre, sol))));
    }

    // The name slots in every state, as they paint their two colours; a free
    // slot and an empty gap box have an outline 3:1 against the panel.
    void slotsAndOutlines()
    {
        Poste p(QStringLiteral("Choix_elv"));
        auto *f = static_cast<Choix_elv *>(p.fenetre.get());
        // Three pairs of colour indexes, ground then text, each required to reach 4.5:1.
        for (const auto &[fond, texte] : {std::pair{1, 15}, {11, 1}, {4, 14}})
            QVERIFY2(contrastRatio(qbColor(texte), qbColor(fond)) >= 4.5, qPrintable(QString::number(fond)));
        const QColor panneau = f->support_noms->palette().color(QPalette::Window);
        // Slot 5 is free, and its ground index is 8.
        QCOMPARE(f->btn_nom[5]->fond(), 8);
        const QImage libre = f->btn_nom[5]->grab().toImage();
        // The middle pixels of the slot's left and top edges are its outline, each required to
        // reach 3:1 against the panel behind the slots.
        QVERIFY(contrastRatio(libre.pixelColor(0, libre.height() / 2), panneau) >= 3.0);
        QVERIFY(contrastRatio(libre.pixelColor(libre.width() / 2, 0), panneau) >= 3.0);

        Poste q(QStringLiteral("trous"));
        auto *t = static_cast<trous *>(q.fenetre.get());
        const QColor sol = t->support_exo->palette().color(QPalette::Window);
        // The gap's parent is grabbed so the pixels one step outside each side of the gap box can
        // be read.
        const QImage zone = t->trou[0]->parentWidget()->grab().toImage();
        const QRect r = t->trou[0]->geometry();
        for (const QPoint &bord : {QPoint(r.left() - 1, r.center().y()), QPoint(r.center().x(), r.top() - 1),
                                   QPoint(r.right() + 1, r.center().y()), QPoint(r.center().x(), r.bottom() + 1)})
            QVERIFY2(contrastRatio(zone.pixelColor(bord), sol) >= 3.0, qPrintable(zone.pixelColor(bord).name()));
        // The box's own ground does not reach 3:1 against the panel, so without the outline the
        // box's edge could not be told from the panel.
        QVERIFY(contrastRatio(t->trou[0]->palette().color(QPalette::Base), sol) < 3.0); // why the outline is there
        zone.save(QStringLiteral("trous-contours.png"));
    }

    // After a give-up the wrong gaps show the expected word underlined, and
    // screen readers hear which is which: not by colour alone.
    void giveUpMarksWrongGaps()
    {
        Poste p(QStringLiteral("trous"));
        auto *t = static_cast<trous *>(p.fenetre.get());
        t->chrono->stop();
        // The first gap gets the right word and the second a wrong one before giving up.
        taper(t->trou[0], QStringLiteral("lune"));
        taper(t->trou[1], QStringLiteral("mer"));
        t->btn_abandonner->click();
        // After giving up the wrong gap shows the expected word, "ciel", underlined; the right gap
        // keeps its text without underline.
        QCOMPARE(t->trou[1]->text(), QStringLiteral("ciel"));
        QVERIFY(t->trou[1]->font().underline());
        QVERIFY(!t->trou[0]->font().underline());
        // Each gap's description also tells right from wrong, with caption 854 for a right gap and
        // 856 for a wrong one, so colour is not the only sign.
        QCOMPARE(t->trou[0]->accessibleDescription(), p.etat.libelle(854));
        QCOMPARE(t->trou[1]->accessibleDescription(), p.etat.libelle(856));
        // Whatever state each gap is left in, its text must still reach 4.5:1 on its own ground.
        for (QLineEdit *g : t->trou)
            QVERIFY(contrastRatio(g->palette().color(QPalette::Text), g->palette().color(QPalette::Base)) >= 4.5);
        t->grab().save(QStringLiteral("trous-abandon.png"));
    }

    // The editor's menus and their entries have access keys, one per
    // letter in each menu; the texts shown are still the captions.
    void editorMenusHaveMnemonics()
    {
        Poste p(QStringLiteral("Editeur"));
        auto *e = static_cast<Editeur *>(p.fenetre.get());
        // Each non-separator entry must have an access key; the letter after its first '&',
        // lower-cased, may appear only once in the same list.
        const auto verifier = [](const QList<QAction *> &liste) {
            QSet<QChar> lettres;
            for (const QAction *a : liste) {
                if (a->isSeparator())
                    continue;
                const QKeySequence touche = QKeySequence::mnemonic(a->text());
                QVERIFY2(!touche.isEmpty(), qPrintable(a->text()));
                const QChar c = a->text().at(a->text().indexOf(u'&') + 1).toLower();
                QVERIFY2(!lettres.contains(c), qPrintable(a->text()));
                lettres.insert(c);
            }
        };
        // The menu bar's own entries are checked as one list, then each menu's entries separately,
        // so a letter may repeat across menus.
        verifier(e->barre_menus->actions());
        for (QMenu *m : {e->Menu_Fichier, e->M_Edition, e->M_Police})
            verifier(m->actions());
        // Once the access key is stripped, the texts are still the captions: 350 for the File menu
        // and 377 for the first font button.
        QCOMPARE(sans_mnemonique(e->Menu_Fichier->title()), p.etat.libelle(350));
        QCOMPARE(sans_mnemonique(e->btn_police[0]->text()), p.etat.libelle(377));
    }
};

VELM_TEST_FENETRES(TestAccessibilite)
#include "tst_accessibilite.moc"
