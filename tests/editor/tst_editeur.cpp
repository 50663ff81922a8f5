// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/editeur.h"
#include "editor/ouvre.h"
#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/formes.h"
#include "foundation/label_bouton.h"
#include "foundation/validateur.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

using namespace velm;

namespace {

// An installation with an empty exercise folder.
struct Poste : AppliTemporaire {
    // The exercise folder of the temporary installation, derived from its shared state and created
    // by the constructor, so that saves and file lookups find it.
    QString exercices;
    Poste()
    {
        // mkpath creates the folder and any missing parents, and succeeds if it already exists.
        exercices = dossier_exercices(etat);
        QDir().mkpath(exercices);
    }
    // Joins with '/' only: no check that the file exists, and the name keeps its case, so
    // fichier("ESSAI.TRO") gives the folder followed by "/ESSAI.TRO".
    QString fichier(const QString &nom) const { return exercices + u'/' + nom; }
    // A folder of its own beside the installation, made.
    QString dossier(const QString &nom) const
    {
        // The folder lies under the temporary root, not under the exercise folder, so the editor
        // sees files there as coming from elsewhere.
        const QString d = racine.filePath(nom);
        QDir().mkpath(d);
        return d;
    }
};

// Opens a menu as a click on the bar would, so it prepares its items.
void ouvrir_menu(QMenu *menu)
{
    // Popping the menu up runs whatever it does on opening, which is where the File and Edit menus
    // set their items' enabled states. It is hidden again so it does not stay over later steps.
    menu->popup(QPoint(0, 0));
    // QTRY_VERIFY runs the event loop until the menu is visible, or fails after its timeout.
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
}

// The visible palette characters, in order.
QString palette(const Editeur &e)
{
    // Each slot is checked up to Editeur::kCaracteres. A slot's button and frame must show and
    // hide together; if they differ, an error string is returned so the QCOMPARE prints it.
    QString vus;
    for (int i = 0; i < Editeur::kCaracteres; ++i) {
        // isVisibleTo measures against the editor, so the result holds even in tests that never
        // show the window.
        if (e.btn_car[i]->isVisibleTo(&e) != e.cadre_car[i]->isVisibleTo(&e))
            return QStringLiteral("frame and character differ at %1").arg(i);
        // Visible texts join in slot order. With German and French marked this gives "ßæœ«»",
        // because ß's slot comes first.
        if (e.btn_car[i]->isVisibleTo(&e))
            vus += e.btn_car[i]->text();
    }
    return vus;
}

// A left click with no modifier at the widget's centre, as a user would make.
void cliquer(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Answers the save-as dialog with a name typed key by key.
std::function<void(QWidget *)> nommer(const QString &nom)
{
    // The name is captured by value because the closure runs later, once the modal dialog is open.
    return [nom](QWidget *w) {
        auto *saisie = w->findChild<QLineEdit *>(QStringLiteral("saisie_nom"));
        // selectAll makes the typed name replace whatever name the dialog proposes.
        saisie->selectAll();
        // Typing key by key lets the box's own per-key handling see each character, unlike
        // setText.
        QTest::keyClicks(saisie, nom);
        w->findChild<QPushButton *>(QStringLiteral("btn_ok"))->click();
    };
}

// Answers the open and import dialog: the folder, the file, conversion.
std::function<void(QWidget *)> choisir(const QString &dossier, const QString &nom, bool convertir)
{
    // Everything is captured by value: the closure outlives the call that made it.
    return [=](QWidget *w) {
        // Assumes the modal it is given is the ouvre dialog; a different widget would make the
        // cast null.
        qobject_cast<ouvre *>(w)->aller(dossier);
        auto *fichiers = w->findChild<QListWidget *>(QStringLiteral("liste_fichiers"));
        // The filter is widened to "*" before the search, so files of any extension, such as
        // dos.txt, can be found.
        w->findChild<QLineEdit *>(QStringLiteral("saisie_filtre"))->setText(QStringLiteral("*"));
        const QList<QListWidgetItem *> trouves = fichiers->findItems(nom, Qt::MatchExactly);
        // If the name is not listed, no item is chosen and OK acts on whatever the dialog holds.
        if (!trouves.isEmpty())
            fichiers->setCurrentItem(trouves.first());
        w->findChild<QCheckBox *>(QStringLiteral("Coche_convertir"))->setChecked(convertir);
        w->findChild<QPushButton *>(QStringLiteral("btn_ok"))->click();
        // If OK left the dialog open, for instance with no file chosen, it is closed so the test
        // cannot hang on a modal.
        if (w->isVisible())
            w->close();
    };
}

// The caption is the label, " : ", then the whole path with native separators in upper case. For
// example, label 330 with ".../ESSAI.TRO" gives that label followed by " : " and the path
// upper-cased.
QString titre_attendu(const EtatPartage &etat, int legende, const QString &chemin)
{
    return etat.libelle(legende) + QStringLiteral(" : ") + QDir::toNativeSeparators(chemin).toUpper();
}

} // namespace

// Each private slot is a Qt test. A slot ending in _data fills the rows that its namesake runs
// once each.
class TestEditeur : public QObject {
    Q_OBJECT
private slots:
    // Each row names a child widget by object name and gives the geometry it must have, written in
    // twips and converted by twipsRect. Indexed widgets are named with their slot in parentheses,
    // such as "btn_car(0)".
    void places_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::newRow("title label") << "Etiqu_titre" << twipsRect(480, 240, 2535, 255);
        QTest::newRow("title") << "Saisie_titre" << twipsRect(3120, 180, 5535, 375);
        QTest::newRow("explanation") << "Etiqu_explic" << twipsRect(300, 600, 8055, 435);
        QTest::newRow("text") << "Saisie_exo" << twipsRect(120, 1080, 8535, 4455);
        QTest::newRow("help label") << "Etiqu_aide" << twipsRect(300, 4080, 1095, 1455);
        QTest::newRow("help") << "saisie_aide" << twipsRect(1440, 3960, 7215, 1575);
        QTest::newRow("help box") << "coche_aide" << twipsRect(5880, 5700, 2775, 315);
        // The palette characters sit at fixed slots: ß is slot 0, á slot 1, ¿ slot 7 and » slot
        // 11. The frame shares its button's x and width but is 375 twips high against the button's
        // 315.
        QTest::newRow("ß") << "btn_car(0)" << twipsRect(120, 5640, 315, 315);
        QTest::newRow("ß frame") << "cadre_car(0)" << twipsRect(120, 5640, 315, 375);
        QTest::newRow("á") << "btn_car(1)" << twipsRect(600, 5700, 315, 315);
        QTest::newRow("¿ frame") << "cadre_car(7)" << twipsRect(2760, 5640, 315, 375);
        QTest::newRow("»") << "btn_car(11)" << twipsRect(4320, 5700, 315, 315);
    }
    // Besides the widget's own rectangle, each row checks the support panel. It must be 8835 by
    // 6135 twips, placed 120 twips from the left and 120 twips below the menu bar.
    void places()
    {
        QFETCH(QString, nom);
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        QWidget *w = e.findChild<QWidget *>(nom);
        QVERIFY(w);
        QTEST(w->geometry(), "place");
        QCOMPARE(e.support_editeur->size(), twipsRect(0, 0, 8835, 6135).size());
        QCOMPARE(e.support_editeur->x(), twips(120));
        // The panel's y counts the menu bar, so its height is subtracted before comparing with the
        // 120-twip margin.
        QCOMPARE(e.support_editeur->y() - e.barre_menus->height(), twips(120));
    }

    // Captions, menus in order with their separators, the marks after load:
    // font 0, bold, size 1, no language, and no palette.
    void captionsAndMenus()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        const EtatPartage &t = p.etat;
        QCOMPARE(e.Etiqu_titre->text(), t.libelle(335));
        QCOMPARE(e.Etiqu_explic->text(), t.libelle(870) + "\n" + t.libelle(871));
        QCOMPARE(e.coche_aide->text(), t.libelle(334));
        QCOMPARE(e.Etiqu_aide->text(), t.libelle(331));
        // The texts without their access keys' marks.
        const auto sans = [](QString texte) { return texte.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1")); };
        // The menu title comes first, then one entry per action: separators as "-", and checked
        // items suffixed with "*".
        const auto legendes = [&sans](const QMenu *m) {
            QStringList l{sans(m->title())};
            for (const QAction *a : m->actions())
                l << (a->isSeparator() ? QStringLiteral("-") : sans(a->text())) + (a->isChecked() ? "*" : "");
            return l;
        };
        const auto c = [&t](int n) { return t.libelle(n); };
        QCOMPARE(legendes(e.Menu_Fichier), (QStringList{c(350), c(351), c(356), c(355), "-", c(352), c(353), c(450), "-", c(354)}));
        QCOMPARE(legendes(e.M_Edition), (QStringList{c(360), c(361), c(362), "-", c(363), c(364), c(410)}));
        // In the Font menu, labels 377 to 379 are the three fonts, 380 is bold, 371 to 373 are the
        // three sizes and 374 to 376 the languages. After a load only font 0, bold and size 1 are
        // checked.
        QCOMPARE(legendes(e.M_Police), (QStringList{c(370), c(377) + "*", c(378), c(379), "-", c(380) + "*", "-",
                                                    c(371), c(372) + "*", c(373), "-", c(374), c(375), c(376)}));
        QCOMPARE(e.btn_couper->shortcut(), QKeySequence(QKeySequence::Cut));
        QCOMPARE(e.Btn_Copier->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(e.btn_Coller->shortcut(), QKeySequence(QKeySequence::Paste));
        QCOMPARE(e.btn_trous->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(palette(e), QString());
        QVERIFY(!e.saisie_aide->isVisibleTo(&e));
        // Only the family is compared, through the same windowsFont lookup, because the system may
        // substitute another face for the named one.
        QCOMPARE(e.Saisie_exo->font().family(), windowsFont(c(377), 9.75).family());
        QCOMPARE(e.Saisie_exo->font().pointSizeF(), 9.75);
        QVERIFY(e.Saisie_exo->font().bold());
        QCOMPARE(e.Saisie_titre->font().pointSizeF(), 9.75);
        QCOMPARE(e.saisie_aide->font().pointSizeF(), 8.25);
        // The screenshot is only written to the working folder; nothing compares it.
        e.show();
        e.grab().save(QStringLiteral("editeur-nouveau.png"));
    }

    // A teacher writes an exercise from nothing through the real widgets and
    // saves it under a name typed in lower case; the file holds exactly the
    // lines the pupil's window reads back.
    void writeSaveAndReadBack()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        // New proposes a path in the exercise folder but writes nothing until a save.
        const QString nouveau = e.chemin();
        QVERIFY(nouveau.startsWith(p.exercices + u'/'));
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 330, nouveau));
        QVERIFY(!QFileInfo::exists(nouveau)); // made by Save only

        e.Saisie_titre->setFocus();
        // The two leading spaces typed here do not survive into the saved file, whose first line
        // starts at "Au".
        QTest::keyClicks(e.Saisie_titre, "  Au march");
        // Language actions toggle. French and German are marked here, which brings ß into slot 0;
        // triggering German a second time later unmarks it.
        e.btn_francais->trigger();
        e.btn_allemand->trigger();
        QTest::keyClicks(e.Saisie_titre, "e ");
        // A palette click inserts into the box that had the focus, here the title.
        cliquer(e.btn_car[0]);
        QCOMPARE(e.Saisie_titre->text(), QStringLiteral("  Au marche ß"));

        e.Saisie_exo->setFocus();
        QTest::keyClicks(e.Saisie_exo, "Le chat <boit> du lait ");
        cliquer(e.btn_car[10]);
        QTest::keyClick(e.Saisie_exo, Qt::Key_Return);
        QTest::keyClicks(e.Saisie_exo, "et la <c");
        cliquer(e.btn_car[8]);
        QTest::keyClicks(e.Saisie_exo, "te>.");
        // Showing the help box shrinks the text box from 4455 to 2580 twips so both fit.
        cliquer(e.coche_aide);
        QCOMPARE(e.Saisie_exo->height(), twips(2580));
        VERIFIER_DISPOSITION(&e);
        e.saisie_aide->setFocus();
        QTest::keyClicks(e.saisie_aide, "Boire");
        QTest::keyClick(e.saisie_aide, Qt::Key_Return);
        QTest::keyClicks(e.saisie_aide, "Le c");
        cliquer(e.btn_car[8]);
        QTest::keyClicks(e.saisie_aide, "te");
        e.grab().save(QStringLiteral("editeur-aide.png"));
        // Language marks, then the display options through the menu.
        e.btn_allemand->trigger();
        // German is now unmarked, so only French's characters remain in the palette.
        QCOMPARE(palette(e), QStringLiteral("æœ«»"));
        e.btn_police[2]->trigger();
        e.btn_gras->trigger();
        e.btn_taille[2]->trigger();
        // Sizes are exclusive: choosing the checked size again leaves it checked and no other size
        // checked.
        e.btn_taille[2]->trigger(); // selecting it again keeps it
        QVERIFY(e.btn_taille[2]->isChecked() && !e.btn_taille[1]->isChecked());
        // Size index 2 is 12 points, and the default size 1 is 9.75. Bold was toggled off just
        // before.
        QCOMPARE(e.Saisie_exo->font().pointSizeF(), 12.0);
        QVERIFY(!e.Saisie_exo->font().bold());
        // The font choice reaches the title too: font index 2 resolves to the Courier New family.
        QCOMPARE(e.Saisie_titre->font().family(), windowsFont("Courier New", 9.75).family());

        // The Save as state is only set when the menu opens, so the menu is opened before the
        // check.
        ouvrir_menu(e.Menu_Fichier);
        QVERIFY(e.Btn_Enregistrersous->isEnabled());
        // The answer is queued before the trigger because the dialog is modal and the trigger
        // returns only once it closes.
        enchainer({nommer("essai.tro")});
        e.Btn_Enregistrersous->trigger();
        // The name was typed in lower case; the path comes back in upper case.
        const QString chemin = p.fichier("ESSAI.TRO");
        QCOMPARE(e.chemin(), chemin);
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 330, chemin));
        // The file layout is the title line, then the text lines, then one "@A" line per help
        // line, then @P font, @G bold, @T size and @L with one letter per language. Every line
        // ends in CR LF.
        QCOMPARE(lire(chemin), QByteArray("Au marche \xdf\r\n"
                                          "Le chat <boit> du lait \xab\r\n"
                                          "et la <c\xe6te>.\r\n"
                                          "@ABoire\r\n@ALe c\xe6te\r\n"
                                          "@P2\r\n@G0\r\n@T2\r\n@LF\r\n"));
        // The name proposed by New was never created, since Save as wrote elsewhere.
        QVERIFY(!QFileInfo::exists(nouveau));

        // The pupil's window reads what was typed.
        const std::optional<Exercice> x = lire_exercice(chemin, p.etat.libelles);
        QVERIFY(x);
        QCOMPARE(x->titre, QStringLiteral("Au marche ß"));
        QCOMPARE(x->texte, e.Saisie_exo->texte());
        QCOMPARE(x->aide, std::optional<QString>(QStringLiteral("Boire\r\nLe cæte")));
        QCOMPARE(x->police, p.etat.libelle(379));
        QCOMPARE(x->taille, 12.0);
        QVERIFY(!x->gras);
        QCOMPARE(x->langues, Langues(Langue::Francais));
        // Angle brackets mark the gaps: "<boit>" and "<cæte>" give two, and the second's answer is
        // the text between its brackets.
        QCOMPARE(x->trous.size(), 2);
        QCOMPARE(x->trous[1].reponse, QStringLiteral("cæte"));

        // Opened again to edit: every box and mark back.
        Editeur f(p.etat, ModeEditeur::Modifier, chemin);
        QCOMPARE(f.chemin(), chemin);
        QCOMPARE(f.windowTitle(), titre_attendu(p.etat, 330, chemin));
        QCOMPARE(f.Saisie_titre->text(), x->titre);
        QCOMPARE(f.Saisie_exo->texte(), x->texte);
        QCOMPARE(f.saisie_aide->texte(), *x->aide);
        // Loading a help text fills the help box but leaves it hidden.
        QVERIFY(!f.coche_aide->isChecked()); // loading help does not show it
        QVERIFY(f.btn_police[2]->isChecked() && !f.btn_police[0]->isChecked());
        QVERIFY(!f.btn_gras->isChecked());
        QVERIFY(f.btn_taille[2]->isChecked() && !f.btn_taille[1]->isChecked());
        QVERIFY(f.btn_francais->isChecked() && !f.btn_allemand->isChecked() && !f.btn_espagnol->isChecked());
        QCOMPARE(palette(f), QStringLiteral("æœ«»"));
        // Saved again unchanged, byte for byte.
        const QByteArray avant = lire(chemin);
        // Saving the reloaded exercise unchanged must reproduce the same bytes, which proves
        // loading loses nothing the format stores.
        QVERIFY(f.enregistrer_exercice());
        QCOMPARE(lire(chemin), avant);
    }

    // Option lines in any order; digits that name no menu item are ignored.
    void optionLines_data()
    {
        QTest::addColumn<QByteArray>("lignes");
        QTest::addColumn<int>("police");
        QTest::addColumn<bool>("gras");
        QTest::addColumn<int>("taille");
        QTest::addColumn<QString>("caracteres");
        // With no option lines the editor keeps its defaults: font 0, bold, size 1, and no
        // language.
        QTest::newRow("none: the editor's defaults") << QByteArray() << 0 << true << 1 << "";
        QTest::newRow("any order") << QByteArray("@T2\r\n@G0\r\n@P1\r\n@LE\r\n") << 1 << false << 2 << "áíñóú¡¿";
        // @P7 and @T5 leave font 0 and size 1, and @LX adds no language, but @G9 still turns bold
        // off.
        QTest::newRow("unknown digits") << QByteArray("@P7\r\n@T5\r\n@G9\r\n@LX\r\n") << 0 << false << 1 << "";
        // The last @P and @G win, while @L letters accumulate. A repeated A adds nothing, and A
        // with F gives "ßæœ«»".
        QTest::newRow("last wins, languages add")
            << QByteArray("@P2\r\n@P1\r\n@G0\r\n@G1\r\n@LA\r\n@LF\r\n@LA\r\n") << 1 << true << 1 << "ßæœ«»";
        // A missing or non-digit value reads as 0: "@T" alone selects size 0.
        QTest::newRow("no digit counts as 0") << QByteArray("@Px\r\n@T\r\n") << 0 << true << 0 << "";
    }
    void optionLines()
    {
        QFETCH(QByteArray, lignes);
        Poste p;
        ecrire(p.fichier("OPT.TRO"), "Titre\r\nTexte\r\n" + lignes);
        Editeur e(p.etat, ModeEditeur::Modifier, p.fichier("OPT.TRO"));
        // -1 means none is checked and 9 means more than one is, so a row fails on zero checks as
        // on several.
        int police = -1, taille = -1;
        for (int i = 0; i < 3; ++i) {
            if (e.btn_police[i]->isChecked())
                police = police < 0 ? i : 9;
            if (e.btn_taille[i]->isChecked())
                taille = taille < 0 ? i : 9;
        }
        QTEST(police, "police");
        QTEST(e.btn_gras->isChecked(), "gras");
        QTEST(taille, "taille");
        QTEST(palette(e), "caracteres");
        QTEST(e.Saisie_exo->font().bold(), "gras");
        // taille_points turns the checked size index into points, so the text font must follow the
        // menu.
        QCOMPARE(e.Saisie_exo->font().pointSizeF(), taille_points(taille));
    }

    // Viewing: only Quit in the File menu, the boxes disabled, the help box
    // still usable, Quit without a question.
    void viewOnly()
    {
        Poste p;
        ecrire(p.fichier("VU.TRO"), "Vu\r\nUn texte bien long\r\n@AAide\r\n@LE\r\n");
        Editeur e(p.etat, ModeEditeur::Consulter, p.fichier("VU.TRO"));
        e.show();
        QCOMPARE(e.chemin(), p.fichier("VU.TRO"));
        // The view mode uses label 332 in the caption where editing uses 330.
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 332, p.fichier("VU.TRO")));
        // The two-line explanation is replaced by an empty first line and label 872.
        QCOMPARE(e.Etiqu_explic->text(), "\n" + p.etat.libelle(872));
        QVERIFY(!e.M_Edition->menuAction()->isVisible() && !e.M_Police->menuAction()->isVisible());
        QStringList visibles;
        for (const QAction *a : e.Menu_Fichier->actions())
            if (a->isVisible())
                visibles << a->objectName();
        // An exercise only looked at can still be printed as a worksheet.
        QCOMPARE(visibles, (QStringList{"btn_feuille", "btn_Quitter"}));
        // Every text box is disabled, yet the palette still shows the file's Spanish characters.
        QVERIFY(!e.Saisie_titre->isEnabled() && !e.Saisie_exo->isEnabled() && !e.saisie_aide->isEnabled());
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("Un texte bien long"));
        QCOMPARE(palette(e), QStringLiteral("áíñóú¡¿"));
        cliquer(e.coche_aide);
        QVERIFY(e.saisie_aide->isVisible());
        // With every text box disabled none can hold the focus, so a palette click changes
        // nothing.
        cliquer(e.btn_car[1]); // no text box can have the focus
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("Un texte bien long"));
        e.grab().save(QStringLiteral("editeur-consultation.png"));
        // No message answer is queued, so any question here would block the test.
        e.btn_Quitter->trigger(); // a question would wait here for ever
        QVERIFY(!e.isVisible());
    }

    // Edit mode on a file that cannot be written: Save goes to the same name
    // in the exercise folder.
    void editReadOnlyElsewhere()
    {
        Poste p;
        const QString ailleurs = p.dossier("ailleurs") + "/LU.TRO";
        ecrire(ailleurs, "Lu\r\nTexte\r\n");
        // The file is made read-only so the editor cannot save it in place.
        QVERIFY(QFile::setPermissions(ailleurs, QFile::ReadOwner | QFile::ReadUser));
        Editeur e(p.etat, ModeEditeur::Modifier, ailleurs);
        QCOMPARE(e.Saisie_titre->text(), QStringLiteral("Lu"));
        // The editor redirects the path to the same name in the exercise folder, and the caption
        // follows.
        QCOMPARE(e.chemin(), p.fichier("LU.TRO"));
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 330, p.fichier("LU.TRO")));
        QVERIFY(e.enregistrer_exercice());
        // The saved copy gains the default option lines, with no @L since no language is marked.
        // The read-only original stays untouched.
        QCOMPARE(lire(p.fichier("LU.TRO")), QByteArray("Lu\r\nTexte\r\n@P0\r\n@G1\r\n@T1\r\n"));
        QCOMPARE(lire(ailleurs), QByteArray("Lu\r\nTexte\r\n"));
    }

    // New asks from 6 characters on; declined, nothing changes. A new name
    // has the shape of the generated names.
    void newAsksFromSixCharacters()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        // montrer fills the box directly. "12345" counts 5 characters, below the threshold for
        // asking.
        e.Saisie_exo->montrer("12345");
        e.Saisie_titre->setText("T");
        e.btn_espagnol->trigger();
        e.btn_taille[0]->trigger();
        // New resets title, text, languages and size without a question: size goes back to index
        // 1.
        e.btn_Nouveau->trigger(); // 5 characters: no question
        QCOMPARE(e.Saisie_exo->texte(), QString());
        QCOMPARE(e.Saisie_titre->text(), QString());
        QCOMPARE(palette(e), QString());
        QVERIFY(e.btn_taille[1]->isChecked());

        // "12\r\n34" counts 6 because CR LF counts two, so New now asks with label 341.
        e.Saisie_exo->montrer("12\r\n34"); // a line break counts two
        const QString courant = e.chemin();
        // Both No and Cancel leave the text and the proposed path as they were.
        for (const auto reponse : {QMessageBox::No, QMessageBox::Cancel}) {
            QString texte;
            repondre_message(reponse, &texte);
            e.btn_Nouveau->trigger();
            QCOMPARE(texte, p.etat.libelle(341));
            QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("12\r\n34"));
            QCOMPARE(e.chemin(), courant);
        }
        repondre_message(QMessageBox::Yes);
        e.btn_Nouveau->trigger();
        QCOMPARE(e.Saisie_exo->texte(), QString());

        // A generated name is four letters, alternating a consonant and a vowel (with Y among the
        // vowels), followed by ".TRO".
        QVERIFY(QRegularExpression("^[B-DF-HJ-NP-TV-XZ][AEIOUY][B-DF-HJ-NP-TV-XZ][AEIOUY]\\.TRO$")
                    .match(nom_de_fichier(e.chemin()))
                    .hasMatch());
    }

    // Save as with a name typed without extension: the exercise gets the
    // exercises' one, and the group settings list it.
    void saveAsAddsTheExtension()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.Saisie_titre->setText("Sans extension");
        e.Saisie_exo->montrer("Un <texte>");
        enchainer({nommer("sansext")});
        e.Btn_Enregistrersous->trigger();
        // ".TRO" is appended and the name upper-cased; no file without the extension is left.
        QCOMPARE(e.chemin(), p.fichier("SANSEXT.TRO"));
        QCOMPARE(lire(p.fichier("SANSEXT.TRO")), QByteArray("Sans extension\r\nUn <texte>\r\n@P0\r\n@G1\r\n@T1\r\n"));
        QVERIFY(!QFileInfo::exists(p.fichier("SANSEXT")));
        // Saving also registers the exercise: the group settings list exactly one entry, built
        // from its title and file name.
        QCOMPARE(lignes(lister_entrees(p.etat)), QStringList{entree_exercice(u"Sans extension", u"SANSEXT.TRO")});
    }

    // Save as onto an existing name: No and Cancel keep everything.
    void saveAsOntoExisting()
    {
        Poste p;
        ecrire(p.fichier("PRIS.TRO"), "Ancien\r\n");
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.Saisie_titre->setText("Nouveau");
        e.Saisie_exo->montrer("Un texte");
        const QString courant = e.chemin();
        const QString titre = e.windowTitle();
        for (const auto reponse : {QMessageBox::No, QMessageBox::Cancel}) {
            QString question;
            enchainer({nommer("PRIS.TRO"), bouton(reponse, &question)});
            e.Btn_Enregistrersous->trigger();
            // The question is the native path, a space, then label 342.
            QCOMPARE(question, QDir::toNativeSeparators(p.fichier("PRIS.TRO")) + " " + p.etat.libelle(342));
            QCOMPARE(e.chemin(), courant);
            QCOMPARE(e.windowTitle(), titre);
            QCOMPARE(lire(p.fichier("PRIS.TRO")), QByteArray("Ancien\r\n"));
        }
        // Only Yes overwrites the existing file and moves the caption to it.
        enchainer({nommer("PRIS.TRO"), bouton(QMessageBox::Yes)});
        e.Btn_Enregistrersous->trigger();
        QCOMPARE(lire(p.fichier("PRIS.TRO")), QByteArray("Nouveau\r\nUn texte\r\n@P0\r\n@G1\r\n@T1\r\n"));
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 330, p.fichier("PRIS.TRO")));
        // Cancelled: the old path back.
        enchainer({[](QWidget *w) { w->findChild<QPushButton *>("btn_annuler")->click(); }});
        e.Btn_Enregistrersous->trigger();
        QCOMPARE(e.chemin(), p.fichier("PRIS.TRO"));
    }

    // A save that cannot be made says so, writes nothing, and keeps the
    // window with everything typed.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("legende");
        // A read-only target reports with label 347; every other failure reports with 909.
        QTest::newRow("read-only file") << "lecture seule" << 347;
        QTest::newRow("a folder in place of the file") << "dossier" << 909;
        QTest::newRow("no exercise folder") << "sans dossier" << 909;
        QTest::newRow("full disk") << "disque plein" << 909;
        QTest::newRow("unwritable folder") << "dossier interdit" << 909;
    }
    void saveFailures()
    {
        QFETCH(QString, cas);
        Poste p;
        const QString chemin = p.fichier("VIEUX.TRO");
        // The old file holds 4000 bytes and the new text 8000, so a 1000-byte limit stops the
        // write partway through.
        const QByteArray ancien = "Vieux\r\n" + QByteArray(4000, 'v') + "\r\n";
        ecrire(chemin, ancien);
        Editeur e(p.etat, ModeEditeur::Modifier, chemin);
        e.show();
        e.Saisie_titre->setText("Neuf");
        e.Saisie_exo->montrer(QString(8000, u'n'));
        // The limit exists only in the full-disk case and lives from here to the reset just after
        // the save.
        std::unique_ptr<LimiteTaille> limite;
        QString lieu = chemin;
        if (cas == "lecture seule") {
            QVERIFY(QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ReadUser));
        } else if (cas == "dossier") {
            lieu = p.fichier("DOSSIER.TRO");
            QDir().mkpath(lieu);
        } else if (cas == "sans dossier") {
            // The folder "PARTI" does not exist, and the save must not create it.
            lieu = p.racine.filePath("velm/PARTI/X.TRO");
        } else if (cas == "disque plein") {
            limite = std::make_unique<LimiteTaille>(1000);
        } else if (geteuid() == 0) {
            lieu = QStringLiteral("/proc/VELM.TRO"); // not even root may create files there
        } else {
            QVERIFY(QFile::setPermissions(p.exercices, QFile::ReadOwner | QFile::ExeOwner));
        }
        QString texte, titre;
        // Answers the error message with OK, capturing its text and its title.
        repondre_message(QMessageBox::Ok, &texte, &titre);
        const bool fait = e.enregistrer_vers(lieu);
        limite.reset();
        // Write permission is restored before any check can return, so the temporary installation
        // can still be removed.
        QFile::setPermissions(p.exercices, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!fait);
        QFETCH(int, legende);
        // The message names the file that failed after a CR LF.
        QCOMPARE(texte, p.etat.libelle(legende) + kCrLf + lieu); // which file failed
        QCOMPARE(titre, p.etat.libelle(348));
        QVERIFY(e.isVisible());
        QCOMPARE(e.Saisie_titre->text(), QStringLiteral("Neuf"));
        QCOMPARE(e.Saisie_exo->longueur(), 8000);
        QCOMPARE(lire(chemin), ancien);
        // Hidden files are listed too, so a temporary file left behind by the save would fail
        // this.
        QCOMPARE(QDir(p.exercices).entryList(QDir::Files | QDir::Hidden), QStringList{"VIEUX.TRO"});
        QVERIFY(!QFileInfo::exists(p.racine.filePath("velm/PARTI")));
    }

    // Quit asks when there is text to lose; Escape and a close from the
    // system differ: Escape never asks.
    void quitAndEscape()
    {
        Poste p;
        {
            Editeur e(p.etat, ModeEditeur::Nouveau);
            e.show();
            // "Six ca" counts 6 characters, enough for Quit to ask.
            e.Saisie_exo->montrer("Six ca");
            repondre_message(QMessageBox::Cancel);
            e.btn_Quitter->trigger();
            QVERIFY(e.isVisible());
            repondre_message(QMessageBox::No);
            // A close that does not come from the menu asks as well; No keeps the window open.
            e.close(); // as from the system: asks too
            QVERIFY(e.isVisible());
            repondre_message(QMessageBox::Yes);
            e.btn_Quitter->trigger();
            QVERIFY(!e.isVisible());
        }
        // From each of these widgets, Escape closes without a question and writes nothing.
        for (const char *nom : {"Saisie_exo", "Saisie_titre", "coche_aide"}) {
            Editeur e(p.etat, ModeEditeur::Nouveau);
            e.show();
            const QString chemin = e.chemin();
            e.Saisie_exo->montrer("Un long texte");
            auto *w = e.findChild<QWidget *>(nom);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(!e.isVisible(), nom);
            QVERIFY(!QFileInfo::exists(chemin));
        }
    }

    void fileMenuEnabling_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("offert");
        // The save items are offered only with a non-empty title and at least 6 characters of
        // text, CR LF counting two. A title of spaces counts as present.
        QTest::newRow("five characters") << "T" << "12345" << false;
        QTest::newRow("six characters") << "T" << "123456" << true;
        QTest::newRow("a line break counts two") << "T" << "123\r\n4" << true;
        QTest::newRow("no title") << "" << "123456" << false;
        QTest::newRow("a title of spaces") << " " << "123456" << true;
    }
    void fileMenuEnabling()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QFETCH(bool, offert);
        // Starting from the opposite state proves the items are recomputed on each opening rather
        // than left as before.
        e.Saisie_titre->setText(offert ? "" : "x"); // the opposite state first
        e.Saisie_exo->montrer("123456");
        ouvrir_menu(e.Menu_Fichier);
        QCOMPARE(e.Btn_Enregistrer->isEnabled(), !offert);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        e.Saisie_titre->setText(titre);
        e.Saisie_exo->montrer(texte);
        ouvrir_menu(e.Menu_Fichier);
        QCOMPARE(e.Btn_Enregistrer->isEnabled(), offert);
        QCOMPARE(e.Btn_Enregistrersous->isEnabled(), offert);
    }

    // The Edit menu's items as it opens: selections in any box, the focus,
    // the clipboard.
    void editMenuStates_data()
    {
        QTest::addColumn<QString>("selection"); // box holding a selection
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("presse_papiers");
        QTest::addColumn<bool>("couper");
        QTest::addColumn<bool>("coller");
        QTest::addColumn<bool>("inserer");
        // Cut and Copy follow a selection in any box, whatever has the focus. Paste needs
        // clipboard text and the focus in a box; insertion needs only the focus in a box.
        QTest::newRow("nothing anywhere") << "" << "Saisie_exo" << false << false << false << true;
        QTest::newRow("selection elsewhere") << "Saisie_exo" << "Saisie_titre" << true << true << true << true;
        QTest::newRow("selection in title") << "Saisie_titre" << "Saisie_titre" << false << true << false << true;
        QTest::newRow("selection in help") << "saisie_aide" << "Saisie_exo" << false << true << false << true;
        QTest::newRow("focus off the boxes") << "Saisie_exo" << "coche_aide" << true << true << false << false;
    }
    void editMenuStates()
    {
        QFETCH(QString, selection);
        QFETCH(QString, focus);
        QFETCH(bool, presse_papiers);
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.Saisie_titre->setText("Titre");
        e.Saisie_exo->montrer("Texte");
        e.saisie_aide->montrer("Aide");
        // The help box is shown so it can hold a selection.
        e.coche_aide->setChecked(true);
        if (selection == "Saisie_titre")
            e.Saisie_titre->selectAll();
        else if (!selection.isEmpty())
            e.findChild<TexteCp1252 *>(selection)->selectAll();
        e.findChild<QWidget *>(focus)->setFocus();
        if (presse_papiers)
            QGuiApplication::clipboard()->setText("collé");
        else
            QGuiApplication::clipboard()->clear();
        ouvrir_menu(e.M_Edition);
        QTEST(e.btn_couper->isEnabled(), "couper");
        // Copy is checked against the same column as Cut.
        QTEST(e.Btn_Copier->isEnabled(), "couper");
        QTEST(e.btn_Coller->isEnabled(), "coller");
        QTEST(e.btn_importer->isEnabled(), "inserer");
    }

    // Copy and Cut act on the box with the focus; Paste replaces its
    // selection. The window's shortcuts run the same commands.
    void clipboard()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.Saisie_titre->setText("Titre");
        e.Saisie_exo->montrer("Un\r\ndeux");
        // The title keeps a selection, but Copy must take the focused text box's selection
        // instead.
        e.Saisie_titre->setSelection(0, 3);
        e.Saisie_exo->setFocus();
        e.Saisie_exo->selectAll();
        e.Btn_Copier->trigger();
        // The clipboard gets CR LF as held in the box.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Un\r\ndeux"));
        e.Saisie_titre->setFocus();
        e.Saisie_titre->setSelection(0, 3);
        e.btn_couper->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Tit"));
        QCOMPARE(e.Saisie_titre->text(), QStringLiteral("re"));
        e.Saisie_exo->setFocus();
        QTextCursor c = e.Saisie_exo->textCursor();
        // Position 2 is just after "Un", so the paste lands before the line break.
        c.setPosition(2);
        e.Saisie_exo->setTextCursor(c);
        e.btn_Coller->trigger();
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("UnTit\r\ndeux"));
        // What the code page cannot hold never reaches the file.
        QGuiApplication::clipboard()->setText(QStringLiteral("a→b\tc€"));
        e.btn_Coller->trigger();
        // The arrow and the tab are dropped while € is kept: only what the code page holds is
        // inserted.
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("UnTitabc€\r\ndeux"));
        // Typed text is filtered the same way: the arrow disappears and ñ stays.
        taper(e.Saisie_exo, QStringLiteral("→ñ"));
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("UnTitabc€ñ\r\ndeux"));
        e.coche_aide->setFocus();
        // With the focus on the check box, Paste changes nothing.
        e.btn_Coller->trigger();
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("UnTitabc€ñ\r\ndeux"));
    }

    // Pasted into the one-line title, any line end becomes a space and the
    // last one goes, through Paste as through the box's own keys.
    void pasteIntoTitle_data()
    {
        QTest::addColumn<QString>("presse");
        QTest::addColumn<QString>("titre");
        QTest::newRow("LF") << "Les\nanimaux\n" << "Les animaux";
        QTest::newRow("CR LF") << "Les\r\nanimaux\r\n" << "Les animaux";
        QTest::newRow("CR") << "Les\ranimaux\r" << "Les animaux";
        // A blank line yields two spaces: each line end becomes one space.
        QTest::newRow("blank line") << "Les\n\nanimaux" << "Les  animaux";
        // When the clipboard holds a character outside the code page, nothing of the paste reaches
        // the title.
        QTest::newRow("not in the code page") << "Les\n→" << "";
    }
    void pasteIntoTitle()
    {
        QFETCH(QString, presse);
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.Saisie_titre->setFocus();
        QGuiApplication::clipboard()->setText(presse);
        e.btn_Coller->trigger();
        QTEST(e.Saisie_titre->text(), "titre");
        // Ctrl+V through the box's own keys must give the same title as the menu's Paste.
        e.Saisie_titre->clear();
        QTest::keyClick(e.Saisie_titre, Qt::Key_V, Qt::ControlModifier);
        QTEST(e.Saisie_titre->text(), "titre");
    }

    // Palette characters go into the box with the focus, over its selection.
    void paletteTyping()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.btn_espagnol->trigger();
        QCOMPARE(palette(e), QStringLiteral("áíñóú¡¿"));
        e.btn_allemand->trigger();
        // German and French are now on and Spanish off, so the palette shows German then French
        // characters.
        e.btn_francais->trigger();
        e.btn_espagnol->trigger();
        QCOMPARE(palette(e), QStringLiteral("ßæœ«»"));
        VERIFIER_DISPOSITION(&e);
        // Spanish is turned on again, so all three languages are shown and slot 3 holds ñ.
        e.btn_espagnol->trigger();
        e.grab().save(QStringLiteral("editeur-palette.png"));
        e.Saisie_exo->montrer("ano");
        e.Saisie_exo->setFocus();
        QTextCursor c = e.Saisie_exo->textCursor();
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);
        e.Saisie_exo->setTextCursor(c);
        // The first click replaces the selected "n" and the second inserts after it: "ano" becomes
        // "añño", with the caret at 3.
        cliquer(e.btn_car[3]);
        cliquer(e.btn_car[3]);
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("añño"));
        QCOMPARE(e.Saisie_exo->textCursor().position(), 3);
        e.coche_aide->setFocus();
        // With the focus off the text boxes the click reaches no box: neither the text nor the
        // title changes.
        cliquer(e.btn_car[0]);
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("añño"));
        QCOMPARE(e.Saisie_titre->text(), QString());
    }

    // The help box twice on and off: the text box back to its height.
    void helpBox()
    {
        Poste p;
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        // Two rounds prove the heights go back and forth, not just once.
        for (int i = 0; i < 2; ++i) {
            cliquer(e.coche_aide);
            QCOMPARE(e.Saisie_exo->height(), twips(2580));
            QVERIFY(e.saisie_aide->isVisible());
            QVERIFY(e.Etiqu_aide->isVisible());
            cliquer(e.coche_aide);
            QCOMPARE(e.Saisie_exo->height(), twips(4455));
            QVERIFY(!e.saisie_aide->isVisible());
        }
        // The check box keeps its state across New.
        cliquer(e.coche_aide);
        e.btn_Nouveau->trigger();
        QVERIFY(e.coche_aide->isChecked() && e.saisie_aide->isVisible());
    }

    // A DOS text imported as a new exercise, converted and not: every byte
    // from 0x80 to 0xFF compared.
    void importDosText_data()
    {
        QTest::addColumn<bool>("convertir");
        QTest::newRow("converted") << true;
        QTest::newRow("as Windows text") << false;
    }
    void importDosText()
    {
        QFETCH(bool, convertir);
        Poste p;
        const QString documents = p.dossier("docs");
        QByteArray hauts;
        // Every byte from 0x80 to 0xFF goes into one line, so each can be compared on its own.
        for (int b = 0x80; b <= 0xFF; ++b)
            hauts += char(b);
        // The first line becomes the title, the second the text and the @A line the help.
        ecrire(documents + "/dos.txt", "Cr\x88pes \x85 la cr\x8A" "me\r\n" + hauts + "\r\n@A\x87" "a\r\n");
        Editeur e(p.etat, ModeEditeur::Nouveau);
        enchainer({choisir(documents, "dos.txt", convertir)});
        e.btn_import->trigger();
        QString attendu;
        // The expected text is built with the same conversions, byte by byte: through oemtoansi
        // when converting, straight from the code page otherwise.
        for (const char b : std::as_const(hauts))
            attendu += convertir ? fromCp1252(oemtoansi(QByteArray(1, b))) : fromCp1252(QByteArray(1, b));
        QCOMPARE(e.Saisie_exo->texte().size(), attendu.size());
        for (qsizetype i = 0; i < attendu.size(); ++i)
            QVERIFY2(e.Saisie_exo->texte()[i] == attendu[i], qPrintable(QString::number(0x80 + i, 16)));
        QCOMPARE(e.Saisie_titre->text(), convertir ? QStringLiteral("Crêpes à la crème") : fromCp1252("Cr\x88pes \x85 la cr\x8A" "me"));
        QCOMPARE(e.saisie_aide->texte(), convertir ? QStringLiteral("ça") : fromCp1252("\x87" "a"));
        if (convertir) {
            // Two known conversions are pinned so the table cannot drift unnoticed.
            QCOMPARE(attendu.mid(0x82 - 0x80, 1), QStringLiteral("é"));
            QCOMPARE(attendu.mid(0x9C - 0x80, 1), QStringLiteral("£"));
        }
        // Only read: the new exercise keeps the name New gave.
        QCOMPARE(QFileInfo(e.chemin()).path(), p.exercices);
        QVERIFY(!QFileInfo::exists(e.chemin()));
        QCOMPARE(e.windowTitle(), titre_attendu(p.etat, 330, e.chemin()));
    }

    // Open a file from another folder: the caption shows that folder, and
    // Save writes back there.
    void openElsewhere()
    {
        Poste p;
        const QString ailleurs = p.dossier("cle");
        // The file sets only @T0; Save fills in @P0 and @G1 and keeps size 0.
        ecrire(ailleurs + "/VIEUX.TRO", "Vieux\r\nUn texte\r\n@T0\r\n");
        Editeur e(p.etat, ModeEditeur::Nouveau);
        const QString ici = QDir::currentPath();
        enchainer({choisir(ailleurs, "VIEUX.TRO", false)});
        e.btn_ouvrir->trigger();
        // Browsing to another folder in the dialog must not change the process's working folder.
        QCOMPARE(QDir::currentPath(), ici); // the dialog leaves the process's folder alone
        QCOMPARE(e.chemin(), ailleurs + "/VIEUX.TRO");
        // The caption upper-cases the folder, while the file name appears as it was read.
        QCOMPARE(e.windowTitle(), p.etat.libelle(330) + " : " + QDir::toNativeSeparators(ailleurs).toUpper()
                                      + QDir::separator() + "VIEUX.TRO");
        QVERIFY(e.btn_taille[0]->isChecked());
        e.Saisie_titre->setText("Vieux revu");
        QVERIFY(e.enregistrer_exercice());
        QCOMPARE(lire(ailleurs + "/VIEUX.TRO"), QByteArray("Vieux revu\r\nUn texte\r\n@P0\r\n@G1\r\n@T0\r\n"));

        // Declined question: Open stops there.
        e.Saisie_exo->montrer("Encore un texte");
        // If the question is declined, Open must not show its dialog. The closer armed for it then
        // never fires, so it is deleted by hand; QPointer makes that delete a no-op if it is
        // already gone.
        QPointer<QTimer> attente = quand_modal([](QWidget *w) { w->close(); }, QStringLiteral("ouvre"));
        repondre_message(QMessageBox::No);
        e.btn_ouvrir->trigger();
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("Encore un texte"));
        delete attente.data();
    }

    // A two-line file inserted in the middle of the text, at the caret.
    void insertFile()
    {
        Poste p;
        const QString documents = p.dossier("docs");
        // The last line has no CR LF, yet insertion adds one before the following text.
        ecrire(documents + "/deux.txt", "Ligne \x82un\r\nLigne deux");
        Editeur e(p.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.Saisie_exo->montrer("début fin");
        e.Saisie_exo->setFocus();
        QTextCursor c = e.Saisie_exo->textCursor();
        // Position 6 is after "début ", so the file goes between the two words.
        c.setPosition(6);
        e.Saisie_exo->setTextCursor(c);
        enchainer({choisir(documents, "deux.txt", true)});
        e.btn_importer->trigger();
        QCOMPARE(e.Saisie_exo->texte(), QStringLiteral("début Ligne éun\r\nLigne deux\r\nfin"));
        // Into the title, one line.
        e.Saisie_titre->setFocus();
        enchainer({choisir(documents, "deux.txt", false)});
        e.btn_importer->trigger();
        // Into the one-line title the lines join with a space and, unconverted, the byte stays as
        // the code page reads it.
        QCOMPARE(e.Saisie_titre->text(), fromCp1252("Ligne \x82un Ligne deux"));
    }

    // Any bytes open without a crash.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("title only") << QByteArray("@G1");
        // The length is given explicitly so the leading NUL and the rest are kept.
        QTest::newRow("binary") << QByteArray("\0\x01\xff\r\r\n\n@\r\n@L\r\n@A\r\n@T\xff\r\n", 24);
        QTest::newRow("1 MB line") << QByteArray("T\r\n") + QByteArray(1 << 20, 'x');
        QTest::newRow("1 MB title") << QByteArray(1 << 20, 't');
        QByteArray chiffres;
        for (char c = '0'; c <= '9'; ++c)
            chiffres += QByteArray("@P") + c + "\r\n@T" + c + "\r\n@G" + c + "\r\n@L" + c + "\r\n";
        QTest::newRow("any digits") << "T\r\n" + chiffres;
    }
    void badFiles()
    {
        QFETCH(QByteArray, contenu);
        Poste p;
        ecrire(p.fichier("MAL.TRO"), contenu);
        // Each content is opened both to view and to edit.
        for (const char *mode : {"0", "1"}) {
            Editeur e(p.etat, *mode == '0' ? ModeEditeur::Consulter : ModeEditeur::Modifier, p.fichier("MAL.TRO"));
            e.show();
            QVERIFY(QTest::qWaitForWindowExposed(&e));
            // Whatever the bytes, exactly one size must be checked: the three bools summed must
            // equal 1.
            QVERIFY(e.btn_taille[0]->isChecked() + e.btn_taille[1]->isChecked() + e.btn_taille[2]->isChecked() == 1);
        }
    }
};

VELM_TEST_FENETRES(TestEditeur)
#include "tst_editeur.moc"
