// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's road and the teacher's roster commands in the real main
// window, on a temporary application folder, checking the files it writes.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/formes.h"
#include "foundation/global.h"
#include "foundation/label_bouton.h"
#include "exercise/profils.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "groups/liste_eleves.h"
#include "signin/ouvrir.h"

#include <QComboBox>
#include <QScrollArea>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QTest>

using namespace velm;

namespace {

// Three exercises in the exercises folder.
void ecrire_exercices(const EtatPartage &etat)
{
    ::ecrire_exercices(etat, {{"zebre.tro", "Les z\xe8""bres\r\nLe <z\xe8""bre> a des rayures.\r\n"},
                              {"CHAT.TRO", "Le chat\r\nLe <chat> dort.\r\n"},
                              {"lune.tro", "\"La lune\"\r\nLa <lune> brille.\r\n"}});
}

// Answers the exercise window: types the answer, checks, quits.
void faire_exercice(const QString &reponse, QString *titre = nullptr)
{
    quand_modal(
        [=](QWidget *w) {
            auto *t = static_cast<trous *>(w);
            if (titre)
                *titre = t->Etiqu_bil[2]->text();
            t->chrono->stop();
            taper(t->trou[0], reponse);
            t->btn_verifier->click();
            t->btn_abandonner->click();
            t->btn_quitter->click();
        },
        QStringLiteral("trous"));
}

// Picks a row of the exercise list (or cancels with -1), keeping its entries.
void choisir_dans_la_liste(int ligne, QStringList *entrees = nullptr, QString *titre = nullptr)
{
    quand_modal(
        [=](QWidget *w) {
            auto *o = static_cast<ouvrir *>(w);
            if (entrees)
                for (int i = 0; i < o->Liste_disponibles->count(); ++i)
                    entrees->append(o->Liste_disponibles->item(i)->text());
            if (titre)
                *titre = o->windowTitle();
            if (ligne < 0)
                QTest::keyClick(o->Liste_disponibles, Qt::Key_Escape);
            else {
                o->Liste_disponibles->setCurrentRow(ligne);
                QTest::keyClick(o->Liste_disponibles, Qt::Key_Return);
            }
        },
        QStringLiteral("ouvrir"));
}

// Calls `vue` with the exercise list window as it is shown.
class PremiereVue : public QObject {
public:
    explicit PremiereVue(std::function<void(QObject *)> vue) : vue_(std::move(vue)) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("ouvrir"))
            vue_(o);
        return false;
    }

private:
    std::function<void(QObject *)> vue_;
};

struct Fenetre {
    AppliTemporaire appli;
    EtatPartage &etat = appli.etat;
    std::optional<Choix_elv> f;
    void demarrer()
    {
        f.emplace(etat);
        f->show();
    }
    CaseNom *c(int k) { return f->btn_nom[k]; }
    QString roster() const { return etat.chemin_groupes + QStringLiteral("GROUPE00.DAT"); }
    QByteArray fiche(int k) const { return lire(roster()).mid(k * 18, 18); }
    void clic(int k, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(f->btn_nom[k], b); }
};

// A roster command as a script run on the started window.
using Script = std::function<void(Fenetre &)>;

// The roster bytes for "slot:name:password" records over the sample group.
QByteArray roster_attendu(const QStringList &fiches)
{
    QByteArray r(kTailleListe, ' ');
    for (const QString &f : fiches) {
        const QStringList p = f.split(u':');
        r.replace(p[0].toInt() * 18, 18, enregistrement(toCp1252(p[1]), toCp1252(p.value(2))));
    }
    return r;
}

const QStringList kExemple = {"0:Léa", "1:Hugo", "2:Chloé", "3:Lucas", "4:Manon"};
// Result files of the fixture: Chloé's (slot 2 of group 00) are the first
// and the last.
const QStringList kResultats = {"EXO_0002.DAT", "EXO_0003.DAT", "EXO_0102.DAT", "VEL_0002.DAT"};

void touche(Fenetre &w, Qt::Key k)
{
    QWidget *cible = w.f->saisie_nom->isVisible() ? static_cast<QWidget *>(w.f->saisie_nom) : w.f->support_noms;
    QTest::keyClick(cible, k);
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestConnexion : public QObject {
    Q_OBJECT
    // The settings offered with each new group are refused here; the
    // settings window has its own suite.
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase() { non_ = std::make_unique<RepondreNon>(legende_livree(164)); }
    // From an empty folder to a recorded result.
    void pupilRoadFromAnEmptyFolder()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        w.demarrer();
        QByteArray exemple(kTailleListe, ' ');
        const QByteArray noms[] = {"L\xe9""a", "Hugo", "Chlo\xe9", "Lucas", "Manon"};
        for (int i = 0; i < 5; ++i)
            exemple.replace(i * 18, 18, enregistrement(noms[i]));
        QCOMPARE(lire(w.roster()), exemple);
        QCOMPARE(w.f->Liste_classes->count(), 1);
        QCOMPARE(w.f->Liste_classes->currentText(), QStringLiteral("Groupe 1"));
        QCOMPARE(w.etat.nom_groupe, QStringLiteral("Groupe 01"));
        QCOMPARE(w.c(1)->text(), QStringLiteral("Hugo"));
        QCOMPARE(w.c(1)->fond(), 1);
        QCOMPARE(w.c(5)->fond(), 8);
        w.f->grab().save(QStringLiteral("choix_elv-groupe.png"));

        w.clic(1);
        QCOMPARE(w.c(1)->fond(), 11);
        QCOMPARE(w.f->num_eleve, 1);
        QCOMPARE(w.etat.fichier_resultats, QStringLiteral("EXO_0001.DAT"));
        QCOMPARE(w.etat.nom_eleve, QStringLiteral("Hugo"));
        w.f->grab().save(QStringLiteral("choix_elv-selection.png"));

        w.etat.option_journal = 0;
        QStringList entrees;
        QString titreListe, titreExercice;
        choisir_dans_la_liste(0, &entrees, &titreListe);
        faire_exercice(QStringLiteral("lune"), &titreExercice);
        w.clic(1);
        QCOMPARE(titreListe, w.etat.libelle(300) + QStringLiteral(" - Hugo"));
        QCOMPARE(entrees, (QStringList{cadrer_gauche(u"La lune", 45) + "LUNE.TRO",
                                       cadrer_gauche(u"Le chat", 45) + "CHAT.TRO",
                                       cadrer_gauche(u"Les zèbres", 45) + "ZEBRE.TRO"}));
        QCOMPARE(titreExercice, QStringLiteral("\"La lune\""));
        const QString date = QDate::currentDate().toString(QStringLiteral("yy-MM-dd"));
        QCOMPARE(lire(w.etat.chemin_bilan + "EXO_0001.DAT"),
                 toCp1252(date + u'|' + cadrer_gauche(u"\"La lune\"", 45) + QStringLiteral("|   1|   1|   0|   0|   0|\r\n")));
        QVERIFY(w.f->support_noms->isVisible() && w.f->support_titre->isVisible());
        QCOMPARE(w.f->num_eleve, -1);
        QCOMPARE(w.c(1)->fond(), 1);
    }

    // A double click as the desktop sends it (Qt hands the second press
    // over as the double click alone) signs a name at rest in, once.
    void doubleClickSignsIn()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        w.demarrer();
        QVERIFY(QTest::qWaitForWindowExposed(&*w.f));
        auto fois = std::make_shared<int>(0);
        const auto annuler = [fois](QWidget *o) {
            ++*fois;
            QTest::keyClick(o, Qt::Key_Escape);
        };
        quand_modal(annuler, QStringLiteral("ouvrir"));
        QPointer<QTimer> seconde = quand_modal(annuler, QStringLiteral("ouvrir"));
        const QPoint centre = w.c(3)->mapTo(&*w.f, w.c(3)->rect().center());
        QTest::mouseDClick(w.f->windowHandle(), Qt::LeftButton, {}, centre);
        QTest::qWait(100);
        delete seconde;
        QCOMPARE(*fois, 1);
        QCOMPARE(w.f->num_eleve, -1);
        QCOMPARE(w.c(3)->fond(), 1);
    }

    // A list file naming one exercise starts it at once; a list file sets the
    // options; without one they stay.
    void exerciseListAtSignIn()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        ecrire(fichier_liste_exercices(w.etat, 0),
               "01\r\n" + toCp1252(cadrer_gauche(u"Le chat", 45)) + "CHAT.TRO\r\n"
                   + toCp1252(cadrer_gauche(u"Parti", 45)) + "GONE.TRO\r\n");
        w.demarrer();
        w.etat.option_son = 1;
        faire_exercice(QStringLiteral("chat"));
        w.clic(0);
        w.clic(0);
        QCOMPARE(w.etat.option_son, 0);
        QCOMPARE(w.etat.option_journal, 1);
        QVERIFY(lire(w.etat.chemin_bilan + "EXO_0000.DAT").contains("|   1|   1|   0|   0|"));
        QVERIFY(lire(w.etat.chemin_bilan + "BILAN.RTF").contains("\\b L\xe9""a \\b0"));

        // Without a list file every exercise is offered; the options stay.
        QVERIFY(QFile::remove(fichier_liste_exercices(w.etat, 0)));
        QStringList entrees;
        choisir_dans_la_liste(-1, &entrees);
        w.clic(2);
        w.clic(2);
        QCOMPARE(entrees.size(), 3);
        QCOMPARE(w.etat.option_journal, 1);
        QVERIFY(!QFile::exists(w.etat.chemin_bilan + "EXO_0002.DAT"));

        // A list file whose exercises are all gone offers the folder in the
        // window, even when it holds a single exercise.
        ecrire(fichier_liste_exercices(w.etat, 0), "11\r\n" + toCp1252(cadrer_gauche(u"Parti", 45)) + "GONE.TRO\r\n");
        for (const char *f : {"zebre.tro", "lune.tro"})
            QVERIFY(QFile::remove(dossier_exercices(w.etat) + u'/' + QLatin1StringView(f)));
        entrees.clear();
        choisir_dans_la_liste(-1, &entrees);
        w.clic(2);
        w.clic(2);
        QCOMPARE(entrees, QStringList{cadrer_gauche(u"Le chat", 45) + "CHAT.TRO"});
    }

    // The list is checked against one listing of the folder; an exercise
    // gone between the list and the pupil's choice starts nothing, since its
    // file is probed again before it opens.
    void exerciseGoneBeforeItOpens()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        ecrire(fichier_liste_exercices(w.etat, 0),
               "00\r\n" + toCp1252(cadrer_gauche(u"Le chat", 45)) + "CHAT.TRO\r\n"
                   + toCp1252(cadrer_gauche(u"Les zèbres", 45)) + "ZEBRE.TRO\r\n");
        w.demarrer();
        QStringList entrees;
        QPointer<QTimer> attente;
        bool autre_fenetre = false; // the exercise window, or a message
        quand_modal(
            [&](QWidget *fenetre) {
                auto *o = static_cast<ouvrir *>(fenetre);
                for (int i = 0; i < o->Liste_disponibles->count(); ++i)
                    entrees.append(o->Liste_disponibles->item(i)->text());
                QFile::remove(dossier_exercices(w.etat) + QStringLiteral("/zebre.tro"));
                o->Liste_disponibles->setCurrentRow(1);
                QTest::keyClick(o->Liste_disponibles, Qt::Key_Return);
                attente = quand_modal([&](QWidget *autre) {
                    autre_fenetre = true;
                    if (auto *d = qobject_cast<QDialog *>(autre))
                        d->reject();
                    else
                        autre->close();
                });
            },
            QStringLiteral("ouvrir"));
        w.clic(0);
        w.clic(0);
        delete attente;
        QCOMPARE(entrees, (QStringList{cadrer_gauche(u"Le chat", 45) + "CHAT.TRO",
                                       cadrer_gauche(u"Les zèbres", 45) + "ZEBRE.TRO"}));
        QVERIFY(!QFile::exists(dossier_exercices(w.etat) + QStringLiteral("/zebre.tro")));
        QVERIFY(!autre_fenetre);
        QVERIFY(!QFile::exists(w.etat.chemin_bilan + "EXO_0000.DAT"));
        QCOMPARE(w.f->num_eleve, -1);
        QVERIFY(w.f->support_noms->isVisible());
    }

    // The signed-in pupil's reading profile, and no other's, shapes the
    // exercise window.
    void readingProfileOfThePupilSignedIn()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        ecrire(fichier_profils(w.etat, 0), "01 taille=24 couleurs=lignes\r\n");
        w.demarrer();
        for (int eleve : {0, 1}) {
            bool profil = false, vue = false;
            choisir_dans_la_liste(0);
            quand_modal(
                [&](QWidget *fenetre) {
                    vue = true;
                    profil = fenetre->findChild<QScrollArea *>(QStringLiteral("défilement")) != nullptr;
                    static_cast<QDialog *>(fenetre)->reject();
                },
                QStringLiteral("trous"));
            w.clic(eleve);
            w.clic(eleve);
            QVERIFY(vue);
            QCOMPARE(profil, eleve == 1);
        }
    }

    void emptyFolderOpensAnEmptyList()
    {
        Fenetre w;
        w.demarrer();
        bool vu = false;
        quand_modal(
            [&](QWidget *o) {
                vu = true;
                QTest::keyClick(o, Qt::Key_Escape);
            },
            QStringLiteral("ouvrir"));
        w.clic(0);
        w.clic(0);
        QVERIFY(vu);
        QVERIFY(w.f->support_noms->isVisible());
    }

    void rosterCommands_data()
    {
        QTest::addColumn<int>("niveau");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QStringList>("fiches");
        QTest::addColumn<QStringList>("resultats"); // left in the results folder

        QTest::newRow("type a name and Enter") << 0 << Script([](Fenetre &w) {
            w.clic(5);
            QVERIFY(w.f->saisie_nom->isVisible());
            QCOMPARE(w.f->saisie_nom->pos(), w.c(5)->pos());
            taper(w.f->saisie_nom, QStringLiteral("Zoé Martin-Dupont"));
            touche(w, Qt::Key_Return);
            QVERIFY(!w.f->saisie_nom->isVisible());
            QCOMPARE(w.c(5)->fond(), 1);
        }) << kExemple + QStringList{"5:Zoé Martin-Dup"} << kResultats;

        // Through named and empty slots: each name passed is committed as it
        // stands and loses its password; Up from 2 wraps to 41 and back.
        QTest::newRow("arrows through the grid") << 0 << Script([](Fenetre &w) {
            QVERIFY(ecrire_fiche(w.roster(), 2, u"Chloé", u"pw"));
            w.f->choisir_groupe(0);
            w.clic(6);
            taper(w.f->saisie_nom, QStringLiteral("Ana"));
            touche(w, Qt::Key_Up);
            QCOMPARE(w.f->num_eleve, 2);
            QCOMPARE(w.f->saisie_nom->text(), QStringLiteral("Chloé"));
            QCOMPARE(w.f->saisie_nom->cursorPosition(), 5);
            touche(w, Qt::Key_Up);
            QCOMPARE(w.f->num_eleve, 41);
            taper(w.f->saisie_nom, QStringLiteral("Max"));
            touche(w, Qt::Key_Down);
            QCOMPARE(w.f->num_eleve, 2);
            touche(w, Qt::Key_Left);
            QCOMPARE(w.f->num_eleve, 1);
            touche(w, Qt::Key_Return);
            QVERIFY(!w.f->saisie_nom->isVisible());
            QCOMPARE(w.f->num_eleve, 1);
        }) << QStringList{"0:Léa", "1:Hugo", "2:Chloé", "3:Lucas", "4:Manon", "6:Ana", "41:Max"} << kResultats;

        QTest::newRow("arrows stop at the corners") << 0 << Script([](Fenetre &w) {
            w.clic(43);
            touche(w, Qt::Key_Down);
            touche(w, Qt::Key_Right);
            QCOMPARE(w.f->num_eleve, 43);
            w.clic(0);
            w.clic(0); // selected, then signed in: a cancelled list
            w.clic(40);
            touche(w, Qt::Key_Down);
            QCOMPARE(w.f->num_eleve, 1);
            touche(w, Qt::Key_Escape);
        }) << kExemple << kResultats;

        // A 15-character name written elsewhere passes through the box whole.
        QTest::newRow("a full-length name passes whole") << 0 << Script([](Fenetre &w) {
            QVERIFY(ecrire_fiche(w.roster(), 8, u"Marie-Charlotte", u""));
            w.f->choisir_groupe(0);
            w.clic(12);
            touche(w, Qt::Key_Up);
            QCOMPARE(w.f->saisie_nom->text(), QStringLiteral("Marie-Charlotte"));
            touche(w, Qt::Key_Up);
            touche(w, Qt::Key_Return);
        }) << kExemple + QStringList{"8:Marie-Charlotte"} << kResultats;

        QTest::newRow("an erased name stays") << 0 << Script([](Fenetre &w) {
            w.clic(8);
            touche(w, Qt::Key_Up);
            w.f->saisie_nom->clear();
            touche(w, Qt::Key_Return);
            QCOMPARE(w.c(4)->text(), QStringLiteral("Manon"));
            QCOMPARE(w.c(4)->fond(), 8);
            w.clic(1); // the next selection gives it its colour back
            QCOMPARE(w.c(4)->fond(), 1);
        }) << kExemple << kResultats;

        QTest::newRow("Delete with results, Yes") << 0 << Script([](Fenetre &w) {
            // The pupil's reading profile goes with the name; the others stay.
            const QString profils = fichier_profils(w.etat, 0);
            ecrire(profils, "groupe voix=oui\r\n02 taille=24\r\n03 taille=16\r\n");
            w.clic(2);
            enchainer({bouton(QMessageBox::Yes), bouton(QMessageBox::Yes)});
            touche(w, Qt::Key_Delete);
            QCOMPARE(w.c(2)->fond(), 8);
            QCOMPARE(w.f->num_eleve, -1);
            QCOMPARE(lire(profils), octets_profils(lire_profils_depuis("03 taille=16\r\n")));
        }) << QStringList{"0:Léa", "1:Hugo", "3:Lucas", "4:Manon"} << QStringList{"EXO_0003.DAT", "EXO_0102.DAT"};

        QTest::newRow("Delete with results, No") << 0 << Script([](Fenetre &w) {
            w.clic(2);
            QString texte;
            enchainer({bouton(QMessageBox::Yes), bouton(QMessageBox::No, &texte)});
            touche(w, Qt::Key_Delete);
            QCOMPARE(texte, w.etat.libelle(158));
        }) << QStringList{"0:Léa", "1:Hugo", "3:Lucas", "4:Manon"}
           << kResultats;

        QTest::newRow("Delete refused") << 0 << Script([](Fenetre &w) {
            const QByteArray profil = "02 taille=24\r\n";
            ecrire(fichier_profils(w.etat, 0), profil);
            w.clic(2);
            enchainer({bouton(QMessageBox::No)});
            touche(w, Qt::Key_Delete);
            QCOMPARE(w.c(2)->text(), QStringLiteral("Chloé"));
            QCOMPARE(lire(fichier_profils(w.etat, 0)), profil);
        }) << kExemple << kResultats;

        QTest::newRow("Delete in the edit box edits") << 0 << Script([](Fenetre &w) {
            w.clic(8);
            touche(w, Qt::Key_Up);
            touche(w, Qt::Key_Delete);
            touche(w, Qt::Key_Return);
        }) << kExemple << kResultats;

        QTest::newRow("F5 and F6 without passwords") << 0 << Script([](Fenetre &w) {
            w.clic(1);
            QString f5, f6;
            enchainer({bouton(QMessageBox::Cancel, &f5)});
            touche(w, Qt::Key_F5);
            enchainer({bouton(QMessageBox::Ok, &f6)});
            touche(w, Qt::Key_F6);
            QCOMPARE(f5, w.etat.libelle(169));
            QCOMPARE(f6, w.etat.libelle(168));
            QCOMPARE(w.c(1)->text(), QStringLiteral("Hugo"));
        }) << kExemple << kResultats;

        // Level 1: the group password shows the pupil password, F5 puts the
        // name back (still red), F6 erases the password.
        QTest::newRow("F5 and F6 with the group password") << 1 << Script([](Fenetre &w) {
            QVERIFY(ecrire_fiche(w.roster(), 1, u"Hugo", u"abc"));
            w.f->choisir_groupe(0);
            w.clic(1);
            enchainer({saisie(QStringLiteral("PROF"))});
            touche(w, Qt::Key_F5);
            QCOMPARE(w.c(1)->text(), QStringLiteral("abc"));
            QCOMPARE(w.c(1)->fond(), 4);
            QCOMPARE(w.c(1)->texte(), 14);
            VERIFIER_DISPOSITION(&*w.f);
            touche(w, Qt::Key_F5);
            QCOMPARE(w.c(1)->text(), QStringLiteral("Hugo"));
            QCOMPARE(w.c(1)->fond(), 4);
            QCOMPARE(w.c(1)->texte(), 15);
            enchainer({saisie(QStringLiteral("faux"))});
            touche(w, Qt::Key_F6);
            QCOMPARE(w.f->fiche(1).mot_passe, QStringLiteral("abc"));
            enchainer({saisie(QStringLiteral("prof"))});
            touche(w, Qt::Key_F6);
            QCOMPARE(w.f->fiche(1).mot_passe, QString());
        }) << kExemple << kResultats;

        // A shown password whose pupil has none still counts as a name.
        QTest::newRow("shown empty password is no empty slot") << 1 << Script([](Fenetre &w) {
            w.clic(3);
            enchainer({saisie(QStringLiteral("prof"))});
            touche(w, Qt::Key_F5);
            QCOMPARE(w.c(3)->text(), QString());
            w.clic(3);
            QVERIFY(!w.f->saisie_nom->isVisible());
            QCOMPARE(w.c(3)->text(), QStringLiteral("Lucas"));
            QCOMPARE(w.c(3)->fond(), 11);
        }) << kExemple << kResultats;
    }

    void rosterCommands()
    {
        QFETCH(int, niveau);
        QFETCH(Script, script);
        QFETCH(QStringList, fiches);
        Fenetre w;
        if (niveau)
            QVERIFY(ecrire_parametres_groupe(w.etat, 0, {QString(), true, QStringLiteral("prof"), false}));
        for (const QString &f : kResultats)
            ecrire(w.etat.chemin_bilan + f, "x\r\n");
        QPointer<QTimer> liste =
            quand_modal([](QWidget *o) { QTest::keyClick(o, Qt::Key_Escape); }, QStringLiteral("ouvrir"));
        w.demarrer();
        QCOMPARE(w.etat.niveau_mot_passe, niveau);
        script(w);
        delete liste;
        QCOMPARE(lire(w.roster()), roster_attendu(fiches));
        QTEST(QDir(w.etat.chemin_bilan).entryList(QDir::Files), "resultats");
    }

    // Groups 00, 01 and 03: numbers come from the file names, the arrows
    // follow the list, and the next arrow on the last group creates 02.
    void groupsWithAGap()
    {
        Fenetre w;
        QVERIFY(creer_groupe(w.etat, 0));
        for (int n : {1, 3})
            QVERIFY(creer_liste_eleves(fichier_liste_eleves(w.etat, n)));
        QVERIFY(ecrire_fiche(fichier_liste_eleves(w.etat, 3), 5, u"Inès", u""));
        QVERIFY(ecrire_parametres_groupe(w.etat, 3, {QStringLiteral("CM2"), false, QString(), false}));
        w.demarrer();
        Choix_elv &f = *w.f;
        QCOMPARE(f.Liste_classes->count(), 3);
        QVERIFY(!f.btn_classePrecedente->isEnabled());
        {
            // Disabled, the arrow is drawn in greys, with no navy tint.
            const QImage image = f.btn_classePrecedente->grab().toImage();
            bool dessinee = false, teintee = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    dessinee |= c.red() < 0xA0;
                    teintee |= c.blue() != c.red();
                }
            QVERIFY(dessinee && !teintee);
        }
        QVERIFY(f.Ligne1->isVisibleTo(&f) && f.Ligne2->isVisibleTo(&f));
        QVERIFY(f.btn_ClasseSuivante->isEnabled() && !f.Ligne3->isVisibleTo(&f));

        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(f.position_groupe(), 2);
        QCOMPARE(w.etat.num_groupe, 3);
        QCOMPARE(w.etat.nom_groupe, QStringLiteral("CM2"));
        QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("CM2"));
        QVERIFY(f.btn_classePrecedente->isEnabled() && !f.Ligne1->isVisibleTo(&f));
        w.clic(5);
        QCOMPARE(w.etat.fichier_resultats, QStringLiteral("EXO_0305.DAT"));
        QCOMPARE(w.etat.nom_eleve, QStringLiteral("Inès"));

        // Refused, then accepted: the new group takes the free number 02.
        enchainer({bouton(QMessageBox::No)});
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(w.etat.num_groupe, 3);
        QVERIFY(!QFile::exists(fichier_liste_eleves(w.etat, 2)));
        QString question;
        enchainer({bouton(QMessageBox::Yes, &question)});
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(question, w.etat.libelle(156));
        QCOMPARE(lire(fichier_liste_eleves(w.etat, 2)), QByteArray(kTailleListe, ' '));
        QCOMPARE(w.etat.num_groupe, 2);
        QCOMPARE(f.position_groupe(), 2);
        QCOMPARE(f.Liste_classes->count(), 4);
        QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("Groupe 3"));
        QCOMPARE(w.etat.nom_groupe, QStringLiteral("Groupe 03"));
        QCOMPARE(w.c(0)->fond(), 8);

        // A choice in the list loads that group.
        f.Liste_classes->setCurrentIndex(1);
        emit f.Liste_classes->activated(1);
        QCOMPARE(w.etat.num_groupe, 1);
        QTest::mouseClick(f.btn_classePrecedente, Qt::LeftButton);
        QCOMPARE(w.etat.num_groupe, 0);
        QCOMPARE(w.c(0)->text(), QStringLiteral("Léa"));
    }

    void lastPossibleGroup()
    {
        Fenetre w;
        QVERIFY(creer_liste_eleves(fichier_liste_eleves(w.etat, 98)));
        QVERIFY(creer_liste_eleves(fichier_liste_eleves(w.etat, 99)));
        w.demarrer();
        Choix_elv &f = *w.f;
        QCOMPARE(w.etat.num_groupe, 98);
        QVERIFY(f.btn_ClasseSuivante->isEnabled());
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(w.etat.num_groupe, 99);
        QVERIFY(!f.btn_ClasseSuivante->isEnabled());
        QVERIFY(f.Ligne3->isVisibleTo(&f) && f.Ligne4->isVisibleTo(&f));
        QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("Groupe 100"));
        QCOMPARE(w.etat.nom_groupe, QStringLiteral("Groupe 100"));
    }

    // A roster removed behind the program's back: the list is made again and
    // the first group shown.
    void vanishedRoster()
    {
        Fenetre w;
        QVERIFY(creer_groupe(w.etat, 0));
        QVERIFY(creer_liste_eleves(fichier_liste_eleves(w.etat, 1)));
        w.demarrer();
        Choix_elv &f = *w.f;
        QVERIFY(QFile::remove(fichier_liste_eleves(w.etat, 1)));
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(f.Liste_classes->count(), 1);
        QCOMPARE(w.etat.num_groupe, 0);
        QCOMPARE(w.c(1)->text(), QStringLiteral("Hugo"));
        // None left: group 00 is made again, as at start-up.
        QVERIFY(QFile::remove(fichier_liste_eleves(w.etat, 0)));
        f.choisir_groupe(0);
        QCOMPARE(f.Liste_classes->count(), 1);
        QCOMPARE(w.c(1)->text(), QStringLiteral("Hugo"));

        // A groups folder that has gone: group 00 cannot be made, which is
        // told, naming its roster and the folder; an empty grid, nothing
        // breaks.
        w.etat.chemin_groupes = w.etat.chemin_appli + QStringLiteral("parti/");
        const QString non_ecrit =
            w.etat.libelle(970).arg(u"GROUPE00.DAT"_qs, QDir::toNativeSeparators(w.etat.chemin_appli + u"parti"_qs));
        QString absent;
        enchainer({bouton(QMessageBox::Ok, &absent)});
        f.choisir_groupe(0);
        QCOMPARE(absent, non_ecrit);
        QCOMPARE(f.Liste_classes->count(), 0);
        QCOMPARE(w.c(1)->text(), QString());
        QVERIFY(f.btn_ClasseSuivante->isEnabled());
        w.clic(1);
        taper(f.saisie_nom, QStringLiteral("Tom"));
        QString erreur;
        enchainer({bouton(QMessageBox::Ok, &erreur)});
        touche(w, Qt::Key_Return);
        QCOMPARE(erreur, non_ecrit);
    }

    void exerciseListWindow()
    {
        AppliTemporaire a;
        a.etat.nom_eleve = QStringLiteral("Zoé");
        const QList<Entree> entrees = {entree_lue(cadrer_gauche(u"Le temps", 45) + "B.TRO"),
                                       entree_lue(cadrer_gauche(u"le chat", 45) + "Z.TRO"),
                                       entree_lue(cadrer_gauche(u"Le chat", 45) + "A.TRO")};
        ouvrir o(a.etat, entrees);
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QCOMPARE(o.windowTitle(), QStringLiteral("Exercices - Zoé"));
        QCOMPARE(o.size(), QSize(twips(7050), twips(5295)));
        QCOMPARE(o.Liste_disponibles->geometry(), twipsRect(120, 120, 6795, 4620));
        QCOMPARE(o.btn_annuler->geometry(), twipsRect(6480, 4860, 435, 315));
        QCOMPARE(o.Forme4->geometry(), twipsRect(6480, 4830, 435, 375));
        QCOMPARE(o.Etiqu_conseil->geometry(), twipsRect(600, 4920, 5835, 195));
        // Sorted on the whole entry without regard to case: equal titles by
        // file name.
        QCOMPARE(o.Liste_disponibles->item(0)->text().mid(45), QStringLiteral("A.TRO"));
        QCOMPARE(o.Liste_disponibles->item(1)->text().mid(45), QStringLiteral("Z.TRO"));
        QCOMPARE(o.Liste_disponibles->item(2)->text().mid(45), QStringLiteral("B.TRO"));
        QVERIFY(o.Liste_disponibles->selectedItems().isEmpty());

        for (const auto &[w, legende] : {std::pair<QWidget *, int>{o.Liste_disponibles, 301}, {o.btn_annuler, 302}}) {
            QEvent entree(QEvent::Enter);
            QApplication::sendEvent(w, &entree);
            QCOMPARE(o.Etiqu_conseil->text(), a.etat.libelle(legende));
        }
        o.grab().save(QStringLiteral("ouvrir.png"));

        // The first arrow goes to the first entry, the arrows browse without
        // starting anything, and Return starts the entry chosen.
        QTest::keyClick(o.Liste_disponibles, Qt::Key_Down);
        QCOMPARE(o.Liste_disponibles->currentRow(), 0);
        QTest::keyClick(o.Liste_disponibles, Qt::Key_Down);
        QTest::keyClick(o.Liste_disponibles, Qt::Key_Up);
        QVERIFY(o.isVisible());
        QCOMPARE(o.choix(), QString());
        QTest::keyClick(o.Liste_disponibles, Qt::Key_Return);
        QVERIFY(!o.isVisible());
        QCOMPARE(o.result(), int(QDialog::Accepted));
        QCOMPARE(o.choix(), QStringLiteral("A.TRO"));

        ouvrir annule(a.etat, entrees);
        annule.show();
        QTest::mouseClick(annule.btn_annuler, Qt::LeftButton);
        QVERIFY(!annule.isVisible());
        QCOMPARE(annule.choix(), QString());

        ouvrir clic(a.etat, entrees);
        clic.show();
        QTest::mouseClick(clic.Liste_disponibles->viewport(), Qt::LeftButton, {},
                          clic.Liste_disponibles->visualItemRect(clic.Liste_disponibles->item(2)).center());
        QCOMPARE(clic.choix(), QStringLiteral("B.TRO"));
    }

    // Without a list file the folder is offered, and an entry opens the file
    // it was listed from, even when another name differs only in case.
    void folderEntriesKeepTheirNames()
    {
        AppliTemporaire a;
        const QString d = dossier_exercices(a.etat) + u'/';
        QVERIFY(QDir().mkpath(d));
        ecrire(d + "CHAT.TRO", "Le chat\r\nLe <chat> dort.\r\n");
        ecrire(d + "chat.TRO", "Un chat\r\nLe <minou> dort.\r\n");
        QStringList vus;
        quand_modal([&](QWidget *w) {
            auto *o = static_cast<ouvrir *>(w);
            for (int i = 0; i < o->Liste_disponibles->count(); ++i)
                vus << o->Liste_disponibles->item(i)->text();
            o->Liste_disponibles->setCurrentRow(1);
            QTest::keyClick(o->Liste_disponibles, Qt::Key_Return);
        });
        LectureTitres lecture;
        QCOMPARE(ouvrir::choisir(a.etat, lecture, nullptr), QStringLiteral("chat.TRO"));
        QCOMPARE(vus, (QStringList{cadrer_gauche(u"Le chat", 45) + "CHAT.TRO",
                                   cadrer_gauche(u"Un chat", 45) + "CHAT.TRO"}));
    }

    // A later sign-in shows the titles read before at once: files added or
    // removed since show as they are, and a title changed in place is taken
    // when the folder has been read again behind the list, keeping the
    // pupil's choice; a pupil quicker than that reading still leaves its
    // titles for the next sign-in.
    void titlesReadAgainBehindTheList()
    {
        AppliTemporaire a;
        ::ecrire_exercices(a.etat, {{"chat.tro", "Le chat\r\n"}, {"lune.tro", "La lune\r\n"}});
        const QString d = dossier_exercices(a.etat) + u'/';
        const auto ligne = [](const char16_t *titre, const char *nom) {
            return cadrer_gauche(titre, 45) + QLatin1StringView(nom);
        };
        const auto entrees = [](ouvrir *o) {
            QStringList l;
            for (int i = 0; i < o->Liste_disponibles->count(); ++i)
                l << o->Liste_disponibles->item(i)->text();
            return l;
        };
        // What the window shows first, before anything read behind it comes
        // in (that waits for the event loop); `rang` is chosen right then.
        QStringList vus;
        int rang = -1;
        LectureTitres lecture;
        const auto voir = [&](const std::function<void(ouvrir *)> &pendant) {
            // As the main window does: a reading still under way is waited for.
            lecture.attendre(std::chrono::seconds(30));
            lecture.recevoir();
            PremiereVue premiere([&](QObject *o) {
                auto *fenetre = static_cast<ouvrir *>(o);
                vus = entrees(fenetre);
                if (rang >= 0)
                    fenetre->Liste_disponibles->setCurrentRow(rang);
            });
            quand_modal([&](QWidget *w) { pendant(static_cast<ouvrir *>(w)); }, QStringLiteral("ouvrir"));
            return ouvrir::choisir(a.etat, lecture, nullptr);
        };

        voir([](ouvrir *o) { o->reject(); });
        QCOMPARE(vus, (QStringList{ligne(u"La lune", "LUNE.TRO"), ligne(u"Le chat", "CHAT.TRO")}));

        ecrire(d + "chat.tro", "Un chat\r\n");
        ecrire(d + "zebre.tro", "Les z\xe8""bres\r\n");
        QVERIFY(QFile::remove(d + "lune.tro"));
        QStringList relus;
        rang = 1;
        const QString choix = voir([&](ouvrir *o) {
            QTRY_COMPARE(entrees(o).first(), ligne(u"Les zèbres", "ZEBRE.TRO"));
            relus = entrees(o);
            o->grab().save(QStringLiteral("ouvrir-relue.png"));
            QTest::keyClick(o->Liste_disponibles, Qt::Key_Return);
        });
        QCOMPARE(vus, (QStringList{ligne(u"Le chat", "CHAT.TRO"), ligne(u"Les zèbres", "ZEBRE.TRO")}));
        QCOMPARE(relus, (QStringList{ligne(u"Les zèbres", "ZEBRE.TRO"), ligne(u"Un chat", "CHAT.TRO")}));
        QCOMPARE(choix, QStringLiteral("zebre.tro"));

        rang = -1;
        ecrire(d + "chat.tro", "Le chat noir\r\n");
        voir([](ouvrir *o) { o->reject(); });
        voir([](ouvrir *o) { o->reject(); });
        QCOMPARE(vus, (QStringList{ligne(u"Le chat noir", "CHAT.TRO"), ligne(u"Les zèbres", "ZEBRE.TRO")}));
    }

    // A class chosen without an exercise list has its titles read ahead for
    // its first sign-in; with a list, or with titles known, nothing is read.
    void titlesReadAhead()
    {
        AppliTemporaire a;
        ::ecrire_exercices(a.etat, {{"chat.tro", "Le chat\r\n"}, {"lune.tro", "La lune\r\n"}});
        a.etat.num_groupe = 0;
        const auto en_avance = [&](const TitresLus &connus) {
            LectureTitres t;
            t.retenir(connus);
            t.lancer_en_avance(a.etat);
            t.recevoir();
            return t.titres();
        };
        QCOMPARE(en_avance({}), (TitresLus{{"chat.tro", "lune.tro"}, {"Le chat", "La lune"}, {}}));

        const TitresLus connus{{"chat.tro"}, {"Un chat"}, {}};
        QCOMPARE(en_avance(connus), connus);

        ecrire(fichier_liste_exercices(a.etat, 0), "01\r\n" + toCp1252(cadrer_gauche(u"Le chat", 45)) + "CHAT.TRO\r\n");
        QCOMPARE(en_avance({}), TitresLus{});
    }

    // The hint of a slot follows its state.
    void slotHints()
    {
        Fenetre w;
        w.demarrer();
        const auto hint = [&](int k) {
            QEvent entree(QEvent::Enter);
            QApplication::sendEvent(w.c(k), &entree);
            return w.f->Etiqu_conseil->text();
        };
        QCOMPARE(hint(1), w.etat.libelle(143));
        QCOMPARE(hint(7), w.etat.libelle(142));
        w.clic(1);
        QMouseEvent deplacement(QEvent::MouseMove, QPointF(3, 3), w.c(1)->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                                Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.c(1), &deplacement);
        QCOMPARE(w.f->Etiqu_conseil->text(), w.etat.libelle(144));
        w.clic(6);
        QVERIFY(w.f->saisie_nom->isVisible());
        taper(w.f->saisie_nom, QStringLiteral("Zoé"));
        w.f->grab().save(QStringLiteral("choix_elv-saisie.png"));

        // A slot left chosen without being the current one is selected again,
        // whatever the button.
        w.clic(0);
        w.c(3)->regler(EtatCase::Choisie);
        QTest::mouseClick(w.c(3), Qt::RightButton);
        QCOMPARE(w.f->num_eleve, 3);
        QCOMPARE(w.c(0)->fond(), 1);
    }

    // Pupil passwords at level 2, with settings written by their writer.
    void pupilPasswords()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        QVERIFY(ecrire_parametres_groupe(w.etat, 0, {QStringLiteral("CM1"), true, QStringLiteral("prof"), true}));
        w.demarrer();
        QCOMPARE(w.etat.niveau_mot_passe, 2);
        QCOMPARE(w.f->Liste_classes->currentText(), QStringLiteral("CM1"));

        // Cancelling the choice of a password: no sign-in, no password.
        repondre_saisie(QString(), false);
        w.clic(1);
        w.clic(1);
        QCOMPARE(w.fiche(1), enregistrement("Hugo"));

        // Hugo chooses one; it is stored and the list opens.
        QString invite;
        repondre_saisie(QStringLiteral("abc"), true, &invite);
        choisir_dans_la_liste(-1);
        w.clic(1);
        w.clic(1);
        QCOMPARE(invite, w.etat.libelle(161));
        QCOMPARE(w.fiche(1), enregistrement("Hugo", "abc"));

        // A wrong password stops silently: no list window. The list is
        // watched for from here on, so a wrongly accepted password fails
        // at once instead of waiting.
        bool liste = false;
        quand_modal([&](QWidget *o) { liste = true; o->close(); }, QStringLiteral("ouvrir"));
        repondre_saisie(QStringLiteral("xyz"), true, &invite);
        w.clic(1);
        w.clic(1);
        QTest::qWait(50);
        QVERIFY(!liste);
        QCOMPARE(invite, w.etat.libelle(159));
        QCOMPARE(w.f->num_eleve, -1);

        // The right one, in another case, opens it; the teacher's does not.
        repondre_saisie(QStringLiteral("prof"), true);
        w.clic(1);
        w.clic(1);
        QTest::qWait(50);
        QVERIFY(!liste);
        repondre_saisie(QStringLiteral("ABC"), true);
        w.clic(1);
        w.clic(1);
        QTRY_VERIFY(liste);
    }
};

VELM_TEST_FENETRES(TestConnexion)
#include "tst_connexion.moc"
