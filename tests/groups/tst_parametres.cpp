// SPDX-License-Identifier: GPL-3.0-or-later
// The group settings window in the real window and from the main window, on
// a temporary application folder, checking every file byte for byte.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/editeur.h"
#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/formes.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "groups/parametres.h"
#include "groups/profils_ui.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/opener.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"
#include "signin/ouvrir.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>

using namespace velm;

namespace {

// The RTF header that both reports start with, compared byte for byte in prints.
const QByteArray kPrologue = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                             "Arial;}{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}{\\f2\\fnil\\fcharset0 Times New "
                             "Roman;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

// Six exercises; in list order: Addition, Conjugaison, La lune, Le chat,
// Les zèbres, Verbes.
struct Poste : AppliTemporaire {
    // The exercise folder with a trailing slash, so file names can be appended to it directly.
    QString exercices;
    // The six exercises have files in mixed case, in single-byte text with the title on the first
    // line. The list shows them sorted by title, with file names in capitals (zebre.tro appears as
    // ZEBRE.TRO).
    Poste()
    {
        exercices = dossier_exercices(etat) + u'/';
        QDir().mkpath(exercices);
        ecrire(exercices + "CHAT.TRO", "Le chat\r\nLe <chat> dort.\r\n");
        ecrire(exercices + "zebre.tro", "Les z\xe8""bres\r\nLe <z\xe8""bre> a des rayures.\r\n");
        // The quotes around this title are dropped in the list, which shows "La lune".
        ecrire(exercices + "LUNE.TRO", "\"La lune\"\r\nLa <lune> brille.\r\n");
        ecrire(exercices + "CONJ.TRO", "Conjugaison\r\nNous <chantons>.\r\n");
        ecrire(exercices + "ADD.TRO", "Addition\r\nDeux et deux font <quatre>.\r\n");
        ecrire(exercices + "VERBES.TRO", "Verbes\r\nIl <court>.\r\n");
        // Group 2 uses GROUPE02.PAR and EXO_02.LST, and a new group 2 is offered the name "Groupe
        // 03".
        etat.num_groupe = 2;
    }
    QString reglages() const { return etat.chemin_groupes + "GROUPE02.PAR"; }
    QString liste() const { return etat.chemin_bilan + "EXO_02.LST"; }
};

// Builds a row as the list shows it: the title padded to 45 columns, then the file name. For
// example "Addition" gets 37 spaces before "ADD.TRO". The prints and badInput rows show that
// longer titles are cut to 45.
QString entree(const char *titre, const char *fichier)
{
    return cadrer_gauche(QString::fromUtf8(titre), 45) + QString::fromLatin1(fichier);
}

const QStringList kTout = {entree("Addition", "ADD.TRO"),  entree("Conjugaison", "CONJ.TRO"),
                           entree("La lune", "LUNE.TRO"),  entree("Le chat", "CHAT.TRO"),
                           entree("Les zèbres", "ZEBRE.TRO"), entree("Verbes", "VERBES.TRO")};

// The row texts in model order, which is the order on screen.
QStringList textes(const QAbstractItemView *l)
{
    QStringList t;
    for (int i = 0; i < l->model()->rowCount(); ++i)
        t << l->model()->index(i, 0).data().toString();
    return t;
}

int lignes(const QAbstractItemView *l)
{
    return l->model()->rowCount();
}

// Clicks aim at the middle of the row's visual rectangle, so the row has to be scrolled into view.
QPoint centre_ligne(const QAbstractItemView *l, int ligne)
{
    return l->visualRect(l->model()->index(ligne, 0)).center();
}

// A double click on a row as the desktop sends it: a click, then the
// second press as a double click.
void double_clic(QAbstractItemView *l, int ligne)
{
    const QPoint centre = centre_ligne(l, ligne);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
}

// A click on a row, with Ctrl to add it to the selection.
void cliquer_ligne(QAbstractItemView *l, int ligne, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    const QPoint centre = centre_ligne(l, ligne);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, m, centre);
}

// The bytes of a list file: the options line, then one row per entry, each line ended by CR LF and
// encoded as code page 1252. The first option digit is sound and the second is the journal: "10"
// loads with Sons ticked and the journal unticked.
QByteArray octets_liste(const QByteArray &options, const QStringList &entrees)
{
    QByteArray b = options + "\r\n";
    for (const QString &e : entrees)
        b += toCp1252(e) + "\r\n";
    return b;
}

// Counts the settings windows shown and closes each with Escape.
class FermeReglages final : public QObject {
public:
    // The filter is installed on the whole application, so it also sees settings windows created
    // after it. The destructor removes it.
    FermeReglages() { qApp->installEventFilter(this); }
    ~FermeReglages() override { qApp->removeEventFilter(this); }
    int fois = 0;
    QString nom; // the name box of the last one

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The window is recognised by its object name.
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("paramètres")) {
            ++fois;
            auto *p = static_cast<parametres *>(o);
            nom = p->Saisie_NomGroupe->text();
            // The reject is queued, so it runs after this Show event has been handled rather than
            // in the middle of it.
            QMetaObject::invokeMethod(p, "reject", Qt::QueuedConnection);
        }
        // Returning false lets every event go on to its target.
        return false;
    }
};

// The text colour of a widget at each of its paints.
class PeinturesEnCouleur final : public QObject {
public:
    // The colour is recorded at each paint, so a colour that lasts only while a button works is
    // caught even if it is reset before the click returns.
    explicit PeinturesEnCouleur(QWidget *w) { w->installEventFilter(this); }
    QList<QColor> vues;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            vues << static_cast<QWidget *>(o)->palette().color(QPalette::WindowText);
        return false;
    }
};

} // namespace

// Each slot builds a Poste or an AppliTemporaire and answers every modal window through
// quand_modal, enchainer or repondre_message. Each of these is set up before the click that opens
// the window.
class TestParametres : public QObject {
    Q_OBJECT
private slots:
    // Places are given in twips and converted. Check boxes are checked only by position, with a
    // fixed 16 by 16 size.
    void places_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::newRow("print") << "Btn_imprimer" << twipsRect(300, 180, 1875, 315);
        QTest::newRow("print selection") << "Btn_ImprimerSélection" << twipsRect(2340, 180, 1875, 315);
        QTest::newRow("erase") << "btn_effacer" << twipsRect(4380, 180, 1395, 315);
        QTest::newRow("new") << "btn_nouveau" << twipsRect(5940, 180, 1395, 315);
        QTest::newRow("ok") << "btn_ok" << twipsRect(7800, 150, 435, 315);
        QTest::newRow("source") << "Liste_source" << twipsRect(300, 660, 7935, 1710);
        QTest::newRow("name caption") << "Etiqu_NomGroupe" << twipsRect(360, 2490, 2535, 195);
        QTest::newRow("name") << "Saisie_NomGroupe" << twipsRect(420, 2730, 2415, 285);
        QTest::newRow("source count") << "etiqu_source" << twipsRect(3000, 2490, 3375, 255);
        QTest::newRow("chosen count") << "Etiqu_retenus" << twipsRect(3000, 2790, 3375, 255);
        QTest::newRow("glyph 1") << "Etiquette1" << twipsRect(6420, 2370, 375, 315);
        QTest::newRow("glyph 2") << "Etiquette2" << twipsRect(6420, 2790, 375, 315);
        QTest::newRow("down") << "btn_ajouter" << twipsRect(7080, 2580, 315, 375);
        QTest::newRow("up") << "btn_retirer" << twipsRect(7680, 2580, 315, 375);
        QTest::newRow("chosen") << "Liste_retenus" << twipsRect(300, 3150, 7935, 1710);
        QTest::newRow("journal box") << "Coche_impression" << QRect(twipsPoint(2220, 4980), QSize(16, 16));
        QTest::newRow("journal") << "Etiqu_cocheImpression" << twipsRect(2460, 4980, 3795, 195);
        QTest::newRow("reading profiles") << "Btn_profils" << twipsRect(6420, 4935, 1815, 285);
        QTest::newRow("export") << "Btn_exporter" << twipsRect(300, 5640, 1815, 285);
        QTest::newRow("password") << "saisie_motPasse" << twipsRect(300, 5280, 1455, 315);
        QTest::newRow("password arrow") << "etiqu_motPasse" << twipsRect(1800, 5220, 375, 315);
        QTest::newRow("password box") << "Coche_motPasse" << QRect(twipsPoint(2220, 5280), QSize(16, 16));
        QTest::newRow("password caption") << "Etiqu_Coche_MotPasse" << twipsRect(2460, 5310, 3795, 195);
        QTest::newRow("sound box") << "Coche_son" << QRect(twipsPoint(6420, 5280), QSize(16, 16));
        QTest::newRow("sound") << "Etiqu_Coche_Son" << twipsRect(6660, 5310, 1515, 195);
        QTest::newRow("pupils box") << "Coche_MotPasseElève" << QRect(twipsPoint(2220, 5580), QSize(16, 16));
        QTest::newRow("pupils") << "Etiqu_Coche_MotPasseElève" << twipsRect(2460, 5640, 5715, 195);
        QTest::newRow("hint") << "Etiqu_conseil" << twipsRect(60, 5940, 8415, 255);
    }
    void places()
    {
        QFETCH(QString, nom);
        Poste p;
        parametres f(p.etat);
        // Each control is found by its object name; geometry is checked without showing the
        // window.
        QWidget *w = f.findChild<QWidget *>(nom);
        QVERIFY(w);
        QTEST(w->geometry(), "place");
    }

    // "Profils de lecture…" opens the profiles window; turning reading
    // aloud off for the group writes the profiles file alone, at once.
    void readingProfiles()
    {
        Poste p;
        parametres f(p.etat);
        f.show();
        QString titre;
        // The handler is registered for the modal window with this object name and runs when that
        // window opens from the click below.
        quand_modal(
            [&](QWidget *w) {
                auto *r = static_cast<profils_lecture *>(w);
                titre = r->windowTitle();
                // Ticking this box turns reading aloud off for the group, as the bytes checked
                // below show.
                r->Coche_voix_groupe->setChecked(true);
                r->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            },
            QStringLiteral("profils_lecture"));
        QTest::mouseClick(f.Btn_profils, Qt::LeftButton);
        QCOMPARE(titre, p.etat.libelle(521));
        QCOMPARE(lire(p.etat.chemin_groupes + "GROUPE02.LEC"), QByteArray("groupe voix=non\r\n"));
        // The profiles window writes only its own file. The group settings are not written.
        QVERIFY(!QFile::exists(p.reglages()));
    }

    // A new group: default name, no password, both options ticked, an empty
    // chosen list and every exercise in the source list.
    void opensNewGroup()
    {
        Poste p;
        // A value no file would set, so any change made by opening the window would show.
        p.etat.option_son = 7;
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.objectName(), QStringLiteral("paramètres"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Réglages du groupe"));
        QCOMPARE(f.size(), QSize(twips(8580), twips(6630)));
        // Group 2 is offered the name "Groupe 03".
        QCOMPARE(f.Saisie_NomGroupe->text(), QStringLiteral("Groupe 03"));
        QVERIFY(!f.Coche_motPasse->isChecked());
        // While the password box is unticked, all four password controls stay hidden.
        for (QWidget *w : std::initializer_list<QWidget *>{f.saisie_motPasse, f.etiqu_motPasse, f.Coche_MotPasseEleve,
                                                           f.Etiqu_Coche_MotPasseEleve})
            QVERIFY(!w->isVisible());
        QVERIFY(f.Coche_son->isChecked() && f.Coche_impression->isChecked());
        QCOMPARE(p.etat.option_son, 7); // no list file: the options stay
        QCOMPARE(textes(f.Liste_source), kTout);
        QCOMPARE(lignes(f.Liste_retenus), 0);
        QCOMPARE(f.etiqu_source->text(), QStringLiteral("Exercices disponibles (6)"));
        QCOMPARE(f.Etiqu_retenus->text(), QStringLiteral("Exercices proposés (0)"));
        const QStringList legendes = {f.Btn_imprimer->text(), f.Btn_ImprimerSelection->text(), f.btn_effacer->text(),
                                      f.btn_nouveau->text(), f.Etiqu_NomGroupe->text(),
                                      f.Etiqu_Coche_MotPasse->text(), f.Etiqu_Coche_Son->text(),
                                      f.Etiqu_cocheImpression->text()};
        QCOMPARE(legendes, (QStringList{"Imprimer la liste", "Imprimer la sélection", "Effacer", "Nouveau",
                                        "Nom du groupe", "Protéger le groupe par un mot de passe", "Sons",
                                        "Noter les résultats dans le journal du jour"}));
        QCOMPARE(f.btn_ok->text(), QStringLiteral("x"));
        QCOMPARE(f.btn_ajouter->text(), QStringLiteral("⇩"));
        QCOMPARE(f.btn_retirer->text(), QStringLiteral("⇧"));
        // Colours are given to bgrColor as blue-green-red integers.
        QCOMPARE(f.Liste_source->palette().color(QPalette::Text), bgrColor(0x00800000));
        QCOMPARE(f.Liste_source->palette().color(QPalette::Base), bgrColor(0x00C0C0C0));
        QCOMPARE(f.Liste_source->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(f.Etiqu_conseil->palette().color(QPalette::WindowText), bgrColor(0x00000080));
        QStringList decor;
        for (const QWidget *w : f.findChildren<QWidget *>())
            if (w->objectName().startsWith(u"Forme") || w->objectName().startsWith(u"Ligne"))
                decor << w->objectName();
        // 11 frames (the worksheet, profiles and export buttons' too), 5 pairs of
        // lines under the buttons, 2 by each arrow.
        QCOMPARE(decor.size(), 11 + 14);
        // The picture is saved in the working folder to be looked at.
        f.grab().save(QStringLiteral("parametres-nouveau.png"));

        // Hints from the table, cleared over the background.
        const QList<QPair<QWidget *, int>> conseils = {
            {f.Liste_source, 259}, {f.Liste_retenus, 260}, {f.Etiqu_Coche_MotPasse, 262},
            {f.Etiqu_Coche_Son, 264}, {f.btn_ajouter, 265}, {f.btn_retirer, 266},
            {f.Etiqu_cocheImpression, 268}, {f.btn_nouveau, 270}, {f.Btn_imprimer, 271},
            {f.Btn_ImprimerSelection, 272}, {f.Etiqu_NomGroupe, 243}, {f.btn_ok, 245}, {f.btn_effacer, 344},
            {f.Btn_exporter, 649}};
        // An Enter event on each control puts that caption's text in the hint label.
        for (const auto &[w, legende] : conseils) {
            QEvent entree(QEvent::Enter);
            QApplication::sendEvent(w, &entree);
            QCOMPARE(f.Etiqu_conseil->text(), p.etat.libelle(legende));
        }
        // The pointer is moved onto the window's own background before the Enter event, which
        // empties the hint.
        QTest::mouseMove(&f, QPoint(2, f.height() - 2));
        QEvent fond(QEvent::Enter);
        QApplication::sendEvent(&f, &fond);
        QVERIFY(f.Etiqu_conseil->text().isEmpty());
    }

    // A protected group with pupil passwords; its list file names a deleted
    // exercise and a path out of the folder, both dropped.
    void opensProtectedGroup()
    {
        Poste p;
        // The settings file holds the name with its leading spaces, the scrambled password and the
        // option " 1 ", which ticks the pupil box.
        ecrire(p.reglages(), "  CM1 Lilas\r\n" + toCp1252(brouiller(u"Été 2", 1)) + "\r\n 1 \r\n");
        // The list file order is Le chat, a missing file, a path leading out of the folder, then
        // Addition. Only Addition and Le chat are kept, shown in title order.
        ecrire(p.liste(), "10\r\n" + toCp1252(kTout[3]) + "\r\n" + toCp1252(entree("Parti", "PARTI.TRO")) + "\r\n"
                              + toCp1252(entree("Dehors", "../GROUPE02.PAR")) + "\r\n" + toCp1252(kTout[0]) + "\r\n");
        parametres f(p.etat);
        f.show();
        QCOMPARE(f.Saisie_NomGroupe->text(), QStringLiteral("  CM1 Lilas"));
        QVERIFY(f.Coche_motPasse->isChecked() && f.Coche_MotPasseEleve->isChecked());
        QVERIFY(f.saisie_motPasse->isVisible() && f.etiqu_motPasse->isVisible());
        QVERIFY(f.Etiqu_Coche_MotPasseEleve->isVisible());
        QCOMPARE(f.saisie_motPasse->text(), QStringLiteral("Été 2"));
        // Hidden from the class until the teacher edits it.
        QCOMPARE(f.saisie_motPasse->displayText(), QString(5, QChar(f.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter))));
        QVERIFY(f.Coche_son->isChecked() && !f.Coche_impression->isChecked());
        // Opening the window loads the options "10" into the shared state: sound 1, journal 0.
        QCOMPARE(p.etat.option_son, 1);
        QCOMPARE(p.etat.option_journal, 0);
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[0], kTout[3]}));
        QCOMPARE(textes(f.Liste_source), (QStringList{kTout[1], kTout[2], kTout[4], kTout[5]}));
        QCOMPARE(f.etiqu_source->text(), QStringLiteral("Exercices disponibles (4)"));
        QCOMPARE(f.Etiqu_retenus->text(), QStringLiteral("Exercices proposés (2)"));
        f.grab().save(QStringLiteral("parametres-protege.png"));

        // Cleared: the pupil box goes too, and the password is not written;
        // ticked again, the pupil box is empty.
        QTest::mouseClick(f.Etiqu_Coche_MotPasse, Qt::LeftButton);
        QVERIFY(!f.Coche_motPasse->isChecked() && !f.Coche_MotPasseEleve->isChecked());
        QVERIFY(!f.saisie_motPasse->isVisible() && !f.Coche_MotPasseEleve->isVisible());
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // An unticked password is written as "-" with the pupil flag " 0 ".
        QCOMPARE(lire(p.reglages()), QByteArray("CM1 Lilas\r\n-\r\n 0 \r\n")); // written trimmed
        // The kept entries are written in their shown order, under the options read in.
        QCOMPARE(lire(p.liste()), octets_liste("10", {kTout[0], kTout[3]}));

        // A second window reads back what OK wrote: "-" means no password, so ticking shows an
        // empty password and an unticked pupil box.
        parametres g(p.etat);
        g.show();
        QVERIFY(!g.Coche_motPasse->isChecked());
        QTest::mouseClick(g.Coche_motPasse, Qt::LeftButton);
        QVERIFY(g.saisie_motPasse->isVisible() && g.Coche_MotPasseEleve->isVisible());
        QVERIFY(!g.Coche_MotPasseEleve->isChecked());
        QVERIFY(g.saisie_motPasse->text().isEmpty());
        VERIFIER_DISPOSITION(&g);
    }

    // What OK writes for each state of the password controls.
    void writesSettings_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("coche");
        QTest::addColumn<QString>("mot_passe");
        QTest::addColumn<bool>("eleves");
        QTest::addColumn<bool>("decoche");
        QTest::addColumn<QByteArray>("octets");
        // "Ours" scrambled: each code 7 lower.
        QTest::newRow("password and pupils") << "CE2" << true << "Ours" << true << false
                                             << QByteArray("CE2\r\nHnkl\r\n 1 \r\n");
        QTest::newRow("password only") << "CE2" << true << "Ours" << false << false
                                       << QByteArray("CE2\r\nHnkl\r\n 0 \r\n");
        // A ticked box with an empty password writes an empty line, not "-", and keeps the pupil
        // flag.
        QTest::newRow("empty password") << "CE2" << true << "" << true << false << QByteArray("CE2\r\n\r\n 1 \r\n");
        QTest::newRow("ticked then cleared") << "CE2" << true << "Ours" << true << true
                                             << QByteArray("CE2\r\n-\r\n 0 \r\n");
        // A blank name falls back to the default name of group 2.
        QTest::newRow("blank name") << "   " << false << "" << false << false
                                    << QByteArray("Groupe 03\r\n-\r\n 0 \r\n");
    }
    void writesSettings()
    {
        QFETCH(QString, nom);
        QFETCH(bool, coche);
        QFETCH(QString, mot_passe);
        QFETCH(bool, eleves);
        QFETCH(bool, decoche);
        Poste p;
        parametres f(p.etat);
        f.show();
        // Selecting everything first makes typing replace the default name.
        f.Saisie_NomGroupe->selectAll();
        taper(f.Saisie_NomGroupe, nom);
        if (coche)
            QTest::mouseClick(f.Coche_motPasse, Qt::LeftButton);
        // The password is typed even when its box is unticked: in the "ticked then cleared" row it
        // is typed and then dropped.
        taper(f.saisie_motPasse, mot_passe);
        if (eleves)
            QTest::mouseClick(f.Etiqu_Coche_MotPasseEleve, Qt::LeftButton);
        if (decoche)
            QTest::mouseClick(f.Coche_motPasse, Qt::LeftButton);
        // Sounds start ticked, so this click turns them off, which gives the options line "01".
        QTest::mouseClick(f.Etiqu_Coche_Son, Qt::LeftButton);
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QTEST(lire(p.reglages()), "octets");
        // With nothing chosen, the list file holds only its options line.
        QCOMPARE(lire(p.liste()), QByteArray("01\r\n"));
    }

    // Non-adjacent selections move whole, none twice, each in its sorted
    // place; Escape afterwards writes nothing.
    void movesEntries()
    {
        Poste p;
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The first click, without Ctrl, starts a new selection; the following Ctrl clicks add
        // rows 2 and 4 to it.
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier);
        cliquer_ligne(f.Liste_source, 2);
        cliquer_ligne(f.Liste_source, 4);
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[0], kTout[2], kTout[4]}));
        QCOMPARE(textes(f.Liste_source), (QStringList{kTout[1], kTout[3], kTout[5]}));
        // retenus() returns the same rows as the view.
        QCOMPARE(f.retenus(), textes(f.Liste_retenus));
        QCOMPARE(f.etiqu_source->text(), QStringLiteral("Exercices disponibles (3)"));
        QCOMPARE(f.Etiqu_retenus->text(), QStringLiteral("Exercices proposés (3)"));
        // Once the move is done, the arrow's text is back to the qbColor(1) colour.
        QCOMPARE(f.btn_ajouter->palette().color(QPalette::WindowText), qbColor(1));
        f.grab().save(QStringLiteral("parametres-deplaces.png"));

        // Into a list that holds entries: between them, in order.
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier);
        cliquer_ligne(f.Liste_source, 2);
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[0], kTout[1], kTout[2], kTout[4], kTout[5]}));
        QCOMPARE(textes(f.Liste_source), (QStringList{kTout[3]}));
        // Back up: two non-adjacent ones, the first and the last.
        cliquer_ligne(f.Liste_retenus, 0, Qt::NoModifier);
        cliquer_ligne(f.Liste_retenus, 4);
        QTest::mouseClick(f.btn_retirer, Qt::LeftButton);
        QCOMPARE(textes(f.Liste_source), (QStringList{kTout[0], kTout[3], kTout[5]}));
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[1], kTout[2], kTout[4]}));
        QCOMPARE(f.source(), textes(f.Liste_source));
        // Nothing selected: nothing moves.
        f.Liste_source->clearSelection();
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QCOMPARE(lignes(f.Liste_source), 3);

        // Escape closes the window without writing the list or the settings.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QVERIFY(!QFile::exists(p.liste()));
        QVERIFY(!QFile::exists(p.reglages()));
    }

    // Yes deletes the selected files but a read-only one, reported; a file
    // gone meanwhile is skipped; No and Cancel delete nothing. The chosen
    // list and its file stay as they are.
    void erases_data()
    {
        QTest::addColumn<int>("reponse");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
    }
    void erases()
    {
        QFETCH(int, reponse);
        Poste p;
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // After Verbes leaves, the source rows are Addition, Conjugaison, La lune, Le chat and Les
        // zèbres, so rows 0, 2, 3 and 4 below are the four named in the next comment.
        cliquer_ligne(f.Liste_source, 5, Qt::NoModifier); // Verbes: chosen first
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        // Addition, La lune (read-only), Le chat (gone), Les zèbres.
        QVERIFY(QFile::setPermissions(p.exercices + "LUNE.TRO", QFile::ReadOwner | QFile::ReadGroup));
        for (int i : {0, 2, 3, 4})
            cliquer_ligne(f.Liste_source, i);
        // The file is removed after it has been listed, so deleting it finds nothing there.
        QVERIFY(QFile::remove(p.exercices + "CHAT.TRO"));
        QString question, titre, protege;
        // Answers the confirmation with the row's button. Any window that is not a message box is
        // closed, so the test cannot hang.
        QList<std::function<void(QWidget *)>> reponses = {[&](QWidget *w) {
            auto *b = qobject_cast<QMessageBox *>(w);
            question = b ? b->text() : QString();
            titre = w->windowTitle();
            if (b)
                b->button(QMessageBox::StandardButton(reponse))->click();
            else
                w->close();
        }};
        // Only Yes leads to the second message, which reports the read-only file and is answered
        // with OK.
        if (reponse == QMessageBox::Yes)
            reponses << bouton(QMessageBox::Ok, &protege);
        enchainer(reponses);
        QTest::mouseClick(f.btn_effacer, Qt::LeftButton);
        // Permissions are restored before the checks, so a failed comparison does not leave a
        // read-only file in the temporary folder.
        QFile::setPermissions(p.exercices + "LUNE.TRO", QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(question, p.etat.libelle(345));
        QCOMPARE(titre, p.etat.libelle(240));
        const QStringList restent = QDir(p.exercices).entryList(QDir::Files, QDir::Name);
        if (reponse == QMessageBox::Yes) {
            // The report is caption 346, " - ", then the full path of the file that stayed.
            QCOMPARE(protege, p.etat.libelle(346) + " - " + p.exercices + "LUNE.TRO");
            QCOMPARE(restent, (QStringList{"CONJ.TRO", "LUNE.TRO", "VERBES.TRO"}));
            // The deleted and vanished entries leave the source list. The read-only one stays.
            QCOMPARE(textes(f.Liste_source), (QStringList{kTout[1], kTout[2]}));
            QCOMPARE(f.etiqu_source->text(), QStringLiteral("Exercices disponibles (2)"));
        } else {
            QCOMPARE(restent, (QStringList{"ADD.TRO", "CONJ.TRO", "LUNE.TRO", "VERBES.TRO", "zebre.tro"}));
            QCOMPARE(lignes(f.Liste_source), 5); // the vanished one stays until a refresh
        }
        QCOMPARE(textes(f.Liste_retenus), QStringList{kTout[5]});
        QVERIFY(!QFile::exists(p.liste()));
        QTest::keyClick(&f, Qt::Key_Escape);
    }

    // Both reports byte for byte, handed to the desktop from the private
    // temporary folder.
    void prints()
    {
        Poste p;
        // A 75-character title with braces and a backslash, help, comment,
        // option and empty lines.
        ecrire(p.exercices + "long.tro",
               "{Titre} \\ \"tr\xe8s\" long, bien plus long que les soixante-dix colonnes permises!!\r\n"
               "@G1\r\n@P0\r\nPremi\xe8re ligne avec {accolades} et \\ barre.\r\n\r\n@AUne aide\r\n"
               "@C Un commentaire\r\n@a minuscule\r\nDerni\xe8re <ligne>.\r\n");
        QList<QUrl> ouverts;
        // Opened URLs are collected instead of going to the desktop. The opener in use before is
        // kept so it can be put back at the end.
        const Opener avant = replaceOpener([&](const QUrl &u) { ouverts << u; return true; });
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // In the list the quotes are gone and the title is cut at 45 columns. Starting with a
        // brace, it sorts after every letter and so comes last, as row 6.
        QCOMPARE(textes(f.Liste_source).value(6),
                 cadrer_gauche(u"{Titre} \\ très long, bien plus long que les soixante-dix colonnes", 45)
                     + "LONG.TRO");
        const QString rapport = dossier_temp() + "VELM_Sortie.rtf";

        // The selection: the long one, Addition, and one unreadable by then.
        cliquer_ligne(f.Liste_source, 6, Qt::NoModifier);
        cliquer_ligne(f.Liste_source, 0);
        cliquer_ligne(f.Liste_source, 3);
        QVERIFY(QFile::remove(p.exercices + "CHAT.TRO"));
        QTest::mouseClick(f.Btn_ImprimerSelection, Qt::LeftButton);
        // Forty copies of one byte separate the exercises in the report.
        const QByteArray tirets(40, '\x97');
        // In the report title, braces become parentheses and the backslash becomes '|'. Titles are
        // padded or cut to 70 columns: "Addition" has 8 characters plus 62 spaces.
        const QByteArray titre70 = "(Titre) | \"tr\xe8s\" long, bien plus long que les soixante-dix colonnes pe";
        QCOMPARE(titre70.size(), 70);
        QCOMPARE(lire(rapport),
                 kPrologue + "\r\n"
                 "\\viewkind4\\uc1\\pard\\b\\f0\\fs24 Addition" + QByteArray(62, ' ') + "\\b0 ADD.TRO\r\n"
                 "\\pard\\par\\li852\\fs20 \\f1 Deux et deux font <quatre>.\\f0\\par\r\n" + tirets + "\\par\r\n"
                 "\\viewkind4\\uc1\\pard\\b\\f0\\fs24 Le chat" + QByteArray(63, ' ') + "\\b0 CHAT.TRO\r\n"
                 "\\pard\\par\\li852\\fs20 \\i Le fichier de l'exercice ne peut pas \xea""tre lu.\\i0\\par\r\n"
                 + tirets + "\\par\r\n"
                 "\\viewkind4\\uc1\\pard\\b\\f0\\fs24 " + titre70 + "\\b0 LONG.TRO\r\n"
                 "\\pard\\par\\li852\\fs20 \\f1 Premi\xe8re ligne avec (accolades) et | barre.\\f0\\par\r\n"
                 "\\i Une aide\\i0\\par\r\n\\i  Un commentaire\\i0\\par\r\n\\f1 Derni\xe8re <ligne>.\\f0\\par\r\n"
                 + tirets + "\\par\r\n}\r\n");
        // The selection report was opened once, by its file URL.
        QCOMPARE(ouverts, QList<QUrl>{QUrl::fromLocalFile(rapport)});
        // Kept in the build folder to be looked at.
        QFile::remove(QStringLiteral("parametres-selection.rtf"));
        QFile::copy(rapport, QStringLiteral("parametres-selection.rtf"));

        // The list: every entry of the source list, the one gone included
        // until the list is refreshed.
        PeinturesEnCouleur couleurs(f.Btn_imprimer);
        QTest::mouseClick(f.Btn_imprimer, Qt::LeftButton);
        QVERIFY(couleurs.vues.contains(qbColor(13))); // while it works
        QCOMPARE(f.Btn_imprimer->palette().color(QPalette::WindowText), qbColor(1));
        // The list report is one header, then every row of the source list escaped by
        // proteger_rtf, each on its own paragraph.
        QByteArray attendu = kPrologue + "\\viewkind4\\uc1\\pard\\b\\f0\\fs24 VELM\\b0\\pard\\par\\li852\\f1\\fs20 ";
        for (const QString &e : f.source())
            attendu += toCp1252(proteger_rtf(e)) + "\\par\r\n";
        attendu += "\r\n}\r\n";
        // The list row carries the title cut at 45 columns, with the same brace and backslash
        // replacements.
        QVERIFY(attendu.contains("(Titre) | tr\xe8s long, bien plus long que les sLONG.TRO\\par\r\n"));
        QCOMPARE(lire(rapport), attendu);
        // The list report makes a second call to the opener.
        QCOMPARE(ouverts.size(), 2);
        QFile::remove(QStringLiteral("parametres-liste.rtf"));
        QFile::copy(rapport, QStringLiteral("parametres-liste.rtf"));
        replaceOpener(avant);
        QTest::keyClick(&f, Qt::Key_Escape);
    }

    // Nothing to print: the list does nothing at all, the selection says
    // so; a report that cannot be written says so and opens nothing.
    void printsNothing()
    {
        Poste p;
        // An empty exercise folder, so there is nothing to print.
        for (const QString &n : QDir(p.exercices).entryList(QDir::Files))
            QFile::remove(p.exercices + n);
        int ouverts = 0;
        const Opener avant = replaceOpener([&](const QUrl &) { ++ouverts; return true; });
        const QString rapport = dossier_temp() + "VELM_Sortie.rtf";
        QFile::remove(rapport);
        {
            parametres f(p.etat);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // Not even the colour of a working button.
            PeinturesEnCouleur couleurs(f.Btn_imprimer);
            QTest::mouseClick(f.Btn_imprimer, Qt::LeftButton);
            QVERIFY(!couleurs.vues.contains(qbColor(13)));
            QVERIFY(!QFile::exists(rapport));
            QString texte;
            // Registers the answer to the next message box and captures its text.
            repondre_message(QMessageBox::Ok, &texte);
            QTest::mouseClick(f.Btn_ImprimerSelection, Qt::LeftButton);
            QCOMPARE(texte, p.etat.libelle(317));
        }
        ecrire(p.exercices + "A.TRO", "A\r\n");
        // A folder at the report's path makes writing the report fail.
        QVERIFY(QDir().mkpath(rapport)); // a folder in its place: the save fails
        {
            parametres f(p.etat);
            f.show();
            QString texte;
            repondre_message(QMessageBox::Ok, &texte);
            QTest::mouseClick(f.Btn_imprimer, Qt::LeftButton);
            QCOMPARE(texte, p.etat.libelle(920));
        }
        // The folder is removed and the opener put back before the count is checked.
        QDir().rmdir(rapport);
        replaceOpener(avant);
        QCOMPARE(ouverts, 0);
    }

    // A read-only settings or list file at OK: a message names it and its
    // folder, nothing lost on disk, the window stays with what was set.
    void readOnlyFilesAtOk_data()
    {
        QTest::addColumn<bool>("reglages");
        QTest::newRow("settings") << true;
        QTest::newRow("list") << false;
    }
    void readOnlyFilesAtOk()
    {
        QFETCH(bool, reglages);
        Poste p;
        // The files before OK: settings named "Ancien" and a list with options "11" and
        // Conjugaison.
        const QByteArray avantR = "Ancien\r\n-\r\n 0 \r\n", avantL = octets_liste("11", {kTout[1]});
        ecrire(p.reglages(), avantR);
        ecrire(p.liste(), avantL);
        const QString protege = reglages ? p.reglages() : p.liste();
        QVERIFY(QFile::setPermissions(protege, QFile::ReadOwner | QFile::ReadGroup));
        parametres f(p.etat);
        f.show();
        f.Saisie_NomGroupe->selectAll();
        taper(f.Saisie_NomGroupe, "Nouveau");
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier);
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QString texte;
        // Registered before the click, because the message appears during the click.
        repondre_message(QMessageBox::Ok, &texte);
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        // Which file failed, and where.
        QCOMPARE(texte, p.etat.libelle(970).arg(reglages ? u"GROUPE02.PAR"_qs : u"EXO_02.LST"_qs,
                                                QDir::toNativeSeparators(QFileInfo(protege).absolutePath())));
        // The window stays open and keeps what was typed.
        QVERIFY(f.isVisible());
        QCOMPARE(f.Saisie_NomGroupe->text(), QStringLiteral("Nouveau"));
        QCOMPARE(lire(protege), reglages ? avantR : avantL);
        // Once the file is writable again, a second OK succeeds.
        QFile::setPermissions(protege, QFile::ReadOwner | QFile::WriteOwner);
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(lire(p.reglages()), QByteArray("Nouveau\r\n-\r\n 0 \r\n"));
        // Addition sorts before Conjugaison in the written list.
        QCOMPARE(lire(p.liste()), octets_liste("11", {kTout[0], kTout[1]}));
    }

    // When the list file cannot be written before New or an edit, the
    // message names it and its folder, and the window keeps its lists as the
    // teacher left them.
    void movesKeptWhenTheListCannotBeWritten_data()
    {
        QTest::addColumn<bool>("nouveau");
        QTest::newRow("new") << true;
        QTest::newRow("edit") << false;
    }
    void movesKeptWhenTheListCannotBeWritten()
    {
        QFETCH(bool, nouveau);
        Poste p;
        // The list holds Conjugaison, and the file is made read-only.
        const QByteArray avant = octets_liste("11", {kTout[1]});
        ecrire(p.liste(), avant);
        QVERIFY(QFile::setPermissions(p.liste(), QFile::ReadOwner | QFile::ReadGroup));
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Addition goes down; the chosen list is then Addition and Conjugaison, and row 1
        // (Conjugaison) goes back up.
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier); // Addition
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        cliquer_ligne(f.Liste_retenus, 1, Qt::NoModifier); // Conjugaison
        QTest::mouseClick(f.btn_retirer, Qt::LeftButton);
        QString texte;
        // Escape closes the editor unchanged.
        const auto editeur = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); };
        if (nouveau) {
            // With New the message comes before the editor opens. With an edit the editor comes
            // first and the write fails only after it closes.
            enchainer({bouton(QMessageBox::Ok, &texte), editeur});
            QTest::mouseClick(f.btn_nouveau, Qt::LeftButton);
        } else {
            enchainer({editeur, bouton(QMessageBox::Ok, &texte)});
            // The source rows are now Conjugaison, La lune, Le chat and so on, so row 2 is Le
            // chat.
            double_clic(f.Liste_source, 2); // Le chat
        }
        // Permissions are restored before the checks, so the folder can be cleaned up even if a
        // check fails.
        QFile::setPermissions(p.liste(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(lire(p.liste()), avant);
        QCOMPARE(textes(f.Liste_retenus), QStringList{kTout[0]});
        QCOMPARE(textes(f.Liste_source), (QStringList{kTout[1], kTout[2], kTout[3], kTout[4], kTout[5]}));
        QCOMPARE(f.Etiqu_retenus->text(), QStringLiteral("Exercices proposés (1)"));
        // The folder is named without its trailing slash.
        QCOMPARE(texte, p.etat.libelle(970).arg(u"EXO_02.LST"_qs, QDir::toNativeSeparators(p.etat.chemin_bilan.chopped(1))));
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // Once the file is writable again, OK writes the moves that were kept.
        QCOMPARE(lire(p.liste()), octets_liste("11", {kTout[0]}));
    }

    // A list file edited on another system, with LF line ends, shows its
    // entries, and OK writes them back with CR LF.
    void listFileWithLfLineEnds()
    {
        Poste p;
        ecrire(p.liste(), "01\n" + toCp1252(kTout[3]) + "\n" + toCp1252(kTout[0]) + "\n");
        parametres f(p.etat);
        f.show();
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[0], kTout[3]}));
        // The options "01" turn sounds off and the journal on.
        QVERIFY(!f.Coche_son->isChecked() && f.Coche_impression->isChecked());
        QTest::mouseClick(f.btn_ok, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(lire(p.liste()), octets_liste("01", {kTout[0], kTout[3]}));
    }

    // Two files whose names differ only in case: each entry acts on the
    // file it was listed from.
    void namesDifferingInCase()
    {
        Poste p;
        // A second file whose name differs only in case. Both show as CHAT.TRO, and "Un chat"
        // sorts as row 5, between Les zèbres and Verbes.
        ecrire(p.exercices + "chat.TRO", "Un chat\r\nLe <minou> dort.\r\n");
        const QString petit = entree("Un chat", "CHAT.TRO");
        QList<QUrl> ouverts;
        const Opener avant = replaceOpener([&](const QUrl &u) { ouverts << u; return true; });
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(textes(f.Liste_source).value(5), petit);
        QCOMPARE(textes(f.Liste_source).value(3), kTout[3]);

        cliquer_ligne(f.Liste_source, 5, Qt::NoModifier);
        QTest::mouseClick(f.Btn_ImprimerSelection, Qt::LeftButton);
        const QByteArray rapport = lire(dossier_temp() + "VELM_Sortie.rtf");
        QVERIFY(rapport.contains("minou"));
        QVERIFY(!rapport.contains("Le <chat> dort"));
        replaceOpener(avant);

        QString edite;
        quand_modal(
            [&](QWidget *w) {
                edite = static_cast<Editeur *>(w)->chemin();
                QTest::keyClick(w, Qt::Key_Escape);
            },
            QStringLiteral("Editeur"));
        double_clic(f.Liste_source, 5);
        // The editor opens the exact file of the row, not its namesake.
        QCOMPARE(edite, p.exercices + "chat.TRO");

        cliquer_ligne(f.Liste_source, 5, Qt::NoModifier);
        // Only chat.TRO is deleted; CHAT.TRO keeps its bytes and the list goes back to the six
        // exercises.
        repondre_message(QMessageBox::Yes);
        QTest::mouseClick(f.btn_effacer, Qt::LeftButton);
        QVERIFY(!QFile::exists(p.exercices + "chat.TRO"));
        QCOMPARE(lire(p.exercices + "CHAT.TRO"), QByteArray("Le chat\r\nLe <chat> dort.\r\n"));
        QCOMPARE(textes(f.Liste_source), kTout);
        QTest::keyClick(&f, Qt::Key_Escape);
    }

    // A line end in pasted text becomes a space in the one-line name box.
    void pasteIntoGroupName_data()
    {
        QTest::addColumn<QString>("presse");
        QTest::newRow("LF") << "CM1\nLilas\n";
        QTest::newRow("CR LF") << "CM1\r\nLilas\r\n";
        QTest::newRow("CR") << "CM1\rLilas\r";
    }
    void pasteIntoGroupName()
    {
        QFETCH(QString, presse);
        Poste p;
        parametres f(p.etat);
        f.show();
        // The window has to be active for the focus and the paste shortcut to reach the name box.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Saisie_NomGroupe->setFocus();
        f.Saisie_NomGroupe->selectAll();
        QGuiApplication::clipboard()->setText(presse);
        QTest::keyClick(f.Saisie_NomGroupe, Qt::Key_V, Qt::ControlModifier);
        // Inner line ends become spaces, and the final one leaves no trailing space.
        QCOMPARE(f.Saisie_NomGroupe->text(), QStringLiteral("CM1 Lilas"));
        QTest::keyClick(&f, Qt::Key_Escape);
    }

    // A current row that is not selected looks like any other row: the
    // list shows exactly what the selection commands act on.
    void currentRowIsNotShownSelected()
    {
        Poste p;
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Giving the list focus sets a current row without selecting it.
        f.Liste_source->setFocus();
        QVERIFY(f.Liste_source->currentIndex().isValid());
        QVERIFY(!selection_presente(*f.Liste_source));
        const QImage image = f.Liste_source->viewport()->grab().toImage();
        image.save(QStringLiteral("parametres-ligne-courante.png"));
        // Eight pixels from the right edge, past the end of any row's text.
        const int x = f.Liste_source->viewport()->width() - 8;
        const QRect courante = f.Liste_source->visualRect(f.Liste_source->currentIndex());
        // Compared with row 1 when the current row is at the top, otherwise with row 0.
        const QRect autre = f.Liste_source->visualRect(f.Liste_source->model()->index(courante.y() == 0 ? 1 : 0, 0));
        // The grabbed image is in device pixels, so each point is scaled by this ratio.
        const qreal r = f.Liste_source->devicePixelRatioF();
        // Past the end of the text, within each row.
        QCOMPARE(image.pixelColor(int(x * r), int(courante.center().y() * r)),
                 image.pixelColor(int(x * r), int(autre.center().y() * r)));
        QString texte;
        // The current row alone counts as nothing selected: the selection print gives the same
        // message 317 as an empty folder.
        repondre_message(QMessageBox::Ok, &texte);
        QTest::mouseClick(f.Btn_ImprimerSelection, Qt::LeftButton);
        QCOMPARE(texte, p.etat.libelle(317));
    }

    // Files of any content open the window; a folder with unreadable
    // files, folders named like exercises and giant first lines lists
    // cleanly.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<QByteArray>("liste");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        // The length is passed, so the NUL bytes are kept.
        QTest::newRow("binary") << QByteArray("\0\xff\r\r\n\x81", 6) << QByteArray("\0\0\0\r\n\x9d", 6);
        QTest::newRow("short") << QByteArray("Nom\r\nxyz") << QByteArray("9");
        // Lone CRs with no LF, and a line of 45 spaces.
        QTest::newRow("lone cr") << QByteArray("\r\r\r\r") << QByteArray("\r\r" + QByteArray(45, ' ') + "\r");
        QTest::newRow("long lines") << QByteArray(100000, 'n') + "\r\n" + QByteArray(300, 'p')
                                    << "1" + QByteArray(100000, '1') + "\r\n" + QByteArray(100000, 'x');
    }
    void badInput()
    {
        QFETCH(QByteArray, reglages);
        QFETCH(QByteArray, liste);
        Poste p;
        ecrire(p.reglages(), reglages);
        ecrire(p.liste(), liste);
        // A folder named like an exercise, and a link to nothing, are both left out of the list.
        QVERIFY(QDir().mkpath(p.exercices + "DOSSIER.TRO"));
        QVERIFY(QFile::link(p.exercices + "absent", p.exercices + "CASSE.TRO")); // cannot be opened
        // A 5 MiB first line. It shows as 45 g's and sorts between Conjugaison and La lune, so the
        // sort ignores case.
        ecrire(p.exercices + "GEANT.TRO", QByteArray(5 << 20, 'g') + "\r\nTexte\r\n");
        const disposition::Pause pause; // a giant name or password cannot fit its box
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList attendu = kTout;
        attendu.insert(2, QString(45, u'g') + "GEANT.TRO");
        QCOMPARE(textes(f.Liste_source), attendu);
        QCOMPARE(lignes(f.Liste_retenus), 0);
        QTest::keyClick(&f, Qt::Key_Escape);
        // Escape leaves the settings file exactly as it was, whatever it held.
        QCOMPARE(lire(p.reglages()), reglages);
    }

    // A double click in Liste_source edits the exercise, then writes the
    // list and reloads: the new title shows in Liste_source, while a stale
    // entry of the same file in Liste_retenus keeps its stored title. A
    // double click in Liste_retenus only shows the exercise.
    void editsAndViews()
    {
        Poste p;
        // The list names CHAT.TRO under an older title. The source list still shows the file under
        // its current title, Le chat.
        const QString ancien = entree("Le vieux chat", "CHAT.TRO");
        ecrire(p.liste(), octets_liste("11", {ancien}));
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(textes(f.Liste_retenus), QStringList{ancien});
        QCOMPARE(textes(f.Liste_source).value(3), kTout[3]);
        // Addition moves down without being saved, which makes Le chat row 2 of the source list.
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier); // Addition, moved but not saved
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QCOMPARE(textes(f.Liste_source).value(2), kTout[3]);

        QString mode, titre_fenetre, titre_lu;
        bool lecture_seule = true;
        QByteArray liste_pendant;
        quand_modal(
            [&](QWidget *w) {
                auto *e = static_cast<Editeur *>(w);
                titre_fenetre = e->windowTitle();
                mode = e->chemin();
                lecture_seule = e->mode() == ModeEditeur::Consulter;
                titre_lu = e->Saisie_titre->text();
                // The list file is read while the editor is open, to show that it is written only
                // afterwards.
                liste_pendant = lire(p.liste());
                e->Saisie_titre->setText(QStringLiteral("Le chat noir"));
                e->enregistrer_exercice();
                QTest::keyClick(e, Qt::Key_Escape);
            },
            QStringLiteral("Editeur"));
        double_clic(f.Liste_source, 2);
        QCOMPARE(titre_lu, QStringLiteral("Le chat"));
        QCOMPARE(mode, p.exercices + "CHAT.TRO");
        QVERIFY(!lecture_seule);
        QVERIFY(titre_fenetre.startsWith(p.etat.libelle(330)));
        // Before the editor the list still held only the old entry. After it, the unsaved Addition
        // move is written too.
        QCOMPARE(liste_pendant, octets_liste("11", {ancien})); // written after the editor
        QCOMPARE(lire(p.liste()), octets_liste("11", {kTout[0], ancien}));
        QCOMPARE(textes(f.Liste_retenus), (QStringList{kTout[0], ancien}));
        QCOMPARE(textes(f.Liste_source),
                 (QStringList{kTout[1], kTout[2], entree("Le chat noir", "CHAT.TRO"), kTout[4], kTout[5]}));
        QCOMPARE(f.etiqu_source->text(), QStringLiteral("Exercices disponibles (5)"));

        // View only: nothing is written or reloaded afterwards.
        cliquer_ligne(f.Liste_source, 0, Qt::NoModifier);
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        // Reset first, so a true value proves the second editor set it.
        lecture_seule = false;
        quand_modal(
            [&](QWidget *w) {
                auto *e = static_cast<Editeur *>(w);
                titre_fenetre = e->windowTitle();
                lecture_seule = e->mode() == ModeEditeur::Consulter && !e->Saisie_titre->isEnabled();
                titre_lu = e->Saisie_titre->text();
                QTest::keyClick(e, Qt::Key_Escape);
            },
            QStringLiteral("Editeur"));
        // The chosen list is Addition, Conjugaison and the old entry; row 0 is Addition.
        double_clic(f.Liste_retenus, 0);
        QVERIFY(lecture_seule);
        QCOMPARE(titre_lu, QStringLiteral("Addition"));
        QVERIFY(titre_fenetre.startsWith(p.etat.libelle(332)));
        // Viewing writes nothing, so the Conjugaison move stays unsaved.
        QCOMPARE(lire(p.liste()), octets_liste("11", {kTout[0], ancien}));
        QCOMPARE(lignes(f.Liste_retenus), 3);
        QTest::keyClick(&f, Qt::Key_Escape);
        // Escape does not write the unsaved move either.
        QCOMPARE(lire(p.liste()), octets_liste("11", {kTout[0], ancien}));
    }

    // New writes the list before the editor opens on a new exercise, then
    // lists the folder again.
    void newExercise()
    {
        Poste p;
        parametres f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        cliquer_ligne(f.Liste_source, 5, Qt::NoModifier);
        // The journal is unticked, so the options become "10".
        QTest::mouseClick(f.Coche_impression, Qt::LeftButton);
        QTest::mouseClick(f.btn_ajouter, Qt::LeftButton);
        QByteArray liste_pendant;
        // Starts as "?", so an empty result proves the editor's title was read.
        QString titre_lu = QStringLiteral("?"), fichier;
        QColor couleur;
        quand_modal(
            [&](QWidget *w) {
                auto *e = static_cast<Editeur *>(w);
                liste_pendant = lire(p.liste());
                titre_lu = e->Saisie_titre->text();
                // While the editor is open, the New button's text has the qbColor(13) colour.
                couleur = f.btn_nouveau->palette().color(QPalette::WindowText);
                fichier = e->chemin();
                e->Saisie_titre->setText(QStringLiteral("Nouvel exercice"));
                e->enregistrer_exercice();
                QTest::keyClick(e, Qt::Key_Escape);
            },
            QStringLiteral("Editeur"));
        QTest::mouseClick(f.btn_nouveau, Qt::LeftButton);
        QCOMPARE(liste_pendant, octets_liste("10", {kTout[5]}));
        QVERIFY(titre_lu.isEmpty());
        QCOMPARE(couleur, qbColor(13));
        QCOMPARE(f.btn_nouveau->palette().color(QPalette::WindowText), qbColor(1));
        QVERIFY(fichier.startsWith(p.exercices));
        // The new row pairs the saved title with the new file's name in capitals.
        const QString nouvelle = entree("Nouvel exercice", qPrintable(nom_de_fichier(fichier).toUpper()));
        QVERIFY(textes(f.Liste_source).contains(nouvelle));
        // The five exercises left in the source list plus the new one.
        QCOMPARE(lignes(f.Liste_source), 6);
        QCOMPARE(textes(f.Liste_retenus), QStringList{kTout[5]});
        QTest::keyClick(&f, Qt::Key_Escape);
        // Escape leaves the list as it was written before the editor.
        QCOMPARE(lire(p.liste()), octets_liste("10", {kTout[5]}));
    }

    // The first start in an empty folder offers group 00's settings before
    // the main window shows.
    void firstStart_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void firstStart()
    {
        QFETCH(bool, oui);
        AppliTemporaire a;
        QString question;
        bool principale_visible = true;
        int reglages = 0;
        QString nom;
        // Records the question and whether the main window was already showing when it appeared,
        // then answers it.
        enchainer({[&](QWidget *w) {
                       auto *b = qobject_cast<QMessageBox *>(w);
                       question = b ? b->text() : QString();
                       principale_visible = false;
                       for (QWidget *t : QApplication::topLevelWidgets())
                           principale_visible |= t->objectName() == "Choix_elv" && t->isVisible();
                       if (b)
                           b->button(oui ? QMessageBox::Yes : QMessageBox::No)->click();
                       else
                           w->close();
                   }});
        // Created before the main window, so it catches the settings window opened while that
        // window is being built.
        FermeReglages ferme;
        // Building the main window in an empty folder runs the first start, including the
        // question.
        Choix_elv f(a.etat);
        reglages = ferme.fois;
        nom = ferme.nom;
        QCOMPARE(question, a.etat.libelle(164));
        QVERIFY(!principale_visible);
        QCOMPARE(reglages, oui ? 1 : 0);
        // Group 0 is offered the name "Groupe 01".
        if (oui)
            QCOMPARE(nom, QStringLiteral("Groupe 01"));
        // Group 00's list is created whatever the answer. The settings window was rejected, so no
        // settings file is written.
        QVERIFY(QFile::exists(a.etat.chemin_groupes + "GROUPE00.DAT"));
        QVERIFY(!QFile::exists(a.etat.chemin_groupes + "GROUPE00.PAR"));
        QCOMPARE(f.Liste_classes->count(), 1);
        // The second name of the sample list.
        QCOMPARE(f.btn_nom[1]->text(), QStringLiteral("Hugo"));
        QVERIFY(f.support_noms->isVisibleTo(&f));
    }

    // The teacher's road from the main window to a pupil offered the chosen
    // exercises, with real clicks and keys.
    void teacherRoad()
    {
        Poste p;
        p.etat.num_groupe = 0;
        // Group 0 starts with the five sample names.
        QVERIFY(creer_groupe(p.etat, 0));
        Choix_elv f(p.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        QString question;
        bool noms_caches = false;
        QColor couleur;
        QStringList source_avant;
        // The question is answered Yes, then the settings window opens and is filled in.
        enchainer({bouton(QMessageBox::Yes, &question), [&](QWidget *w) {
                       auto *r = static_cast<parametres *>(w);
                       // The names are hidden while the settings window is open.
                       noms_caches = !f.support_noms->isVisible();
                       couleur = f.Etiqu_classe->palette().color(QPalette::WindowText);
                       source_avant = textes(r->Liste_source);
                       QTest::keyClick(r->Saisie_NomGroupe, Qt::Key_A, Qt::ControlModifier);
                       taper(r->Saisie_NomGroupe, QStringLiteral("CE2 Lilas"));
                       QTest::mouseClick(r->Etiqu_Coche_MotPasse, Qt::LeftButton);
                       taper(r->saisie_motPasse, QStringLiteral("Ours"));
                       QTest::mouseClick(r->Coche_MotPasseEleve, Qt::LeftButton);
                       QTest::mouseClick(r->Etiqu_Coche_Son, Qt::LeftButton); // sounds off
                       // Rows 1, 3 and 5 are Conjugaison, Le chat and Verbes. Verbes, row 2 of the
                       // chosen list, then goes back.
                       cliquer_ligne(r->Liste_source, 1, Qt::NoModifier);
                       cliquer_ligne(r->Liste_source, 3);
                       cliquer_ligne(r->Liste_source, 5);
                       QTest::mouseClick(r->btn_ajouter, Qt::LeftButton);
                       cliquer_ligne(r->Liste_retenus, 2, Qt::NoModifier); // Verbes goes back
                       QTest::mouseClick(r->btn_retirer, Qt::LeftButton);
                       QTest::mouseClick(r->btn_ok, Qt::LeftButton);
                   }});
        QTest::mouseClick(f.Etiqu_classe, Qt::LeftButton);
        QCOMPARE(question, p.etat.libelle(164));
        QVERIFY(noms_caches);
        QCOMPARE(couleur, qbColor(13));
        QCOMPARE(source_avant, kTout);
        QVERIFY(f.support_noms->isVisible());
        QCOMPARE(f.Etiqu_classe->palette().color(QPalette::WindowText), qbColor(1));
        // The scrambled password, with the pupil flag set.
        QCOMPARE(lire(p.etat.chemin_groupes + "GROUPE00.PAR"), QByteArray("CE2 Lilas\r\nHnkl\r\n 1 \r\n"));
        // Sounds off and journal on give "01".
        QCOMPARE(lire(p.etat.chemin_bilan + "EXO_00.LST"), octets_liste("01", {kTout[1], kTout[3]}));
        // The group list and the shared state both take the new name.
        QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("CE2 Lilas"));
        QCOMPARE(p.etat.nom_groupe, QStringLiteral("CE2 Lilas"));
        QCOMPARE(p.etat.niveau_mot_passe, 2);
        f.support_noms->grab().save(QStringLiteral("choix_elv-apres-reglages.png"));

        // The label now asks the password: wrong refused, right in any case
        // and the master password accepted.
        FermeReglages ferme;
        // A wrong password opens nothing; the right one in another case opens one window; the last
        // word opens a second.
        const QList<QPair<QString, int>> essais = {{"Faux", 0}, {"oURS", 1}, {"pludex", 2}};
        for (const auto &[reponse, fois] : essais) {
            QString invite;
            // Answers the next input dialog and captures its prompt.
            repondre_saisie(reponse, true, &invite);
            QTest::mouseClick(f.Etiqu_classe, Qt::LeftButton);
            // The prompt is caption 164, CR LF, then caption 120.
            QCOMPARE(invite, p.etat.libelle(164) + "\r\n" + p.etat.libelle(120));
            QCOMPARE(ferme.fois, fois);
        }

        // A pupil chooses a password, then signs in with it and is offered
        // the two chosen exercises, with the chosen options.
        p.etat.option_son = 1;
        p.etat.option_journal = 0;
        QStringList offerts;
        // Records the exercises offered in the open window, then closes whichever window appeared.
        const auto fermer_liste = [&](QWidget *w) {
            if (auto *o = qobject_cast<ouvrir *>(w))
                offerts = textes(o->Liste_disponibles);
            QTest::keyClick(w, Qt::Key_Escape);
        };
        // This pupil has no password yet, so the first prompt makes "abc" the pupil's password.
        enchainer({saisie(QStringLiteral("abc")), fermer_liste});
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        // The second record, at offset 18, now holds Hugo with "abc".
        QCOMPARE(lire(fichier_liste_eleves(p.etat, 0)).mid(18, 18), enregistrement("Hugo", "abc"));
        QCOMPARE(offerts, (QStringList{kTout[1], kTout[3]}));
        offerts.clear();
        // No pupil is selected after the exercise window closes.
        QCOMPARE(f.num_eleve, -1);
        // "ABC" is accepted for "abc": the pupil password is matched regardless of case.
        enchainer({saisie(QStringLiteral("ABC")), fermer_liste});
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        QCOMPARE(offerts, (QStringList{kTout[1], kTout[3]}));
        // Signing in loaded the list's options "01".
        QCOMPARE(p.etat.option_son, 0);
        QCOMPARE(p.etat.option_journal, 1);
    }
};

VELM_TEST_FENETRES(TestParametres)
#include "tst_parametres.moc"
