// The pupil's road and the teacher's roster commands in the real main
// window, on a temporary application folder, checking the files it writes.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/trous.h"
#include "foundation/global.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "signin/liste_eleves.h"
#include "signin/ouvrir.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QTest>

using namespace velm;

namespace {

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray fiche_attendue(const QByteArray &nom, const QByteArray &mot_passe = {})
{
    return nom.leftJustified(15, ' ', true) + mot_passe.leftJustified(3, ' ', true);
}

// Three exercises in the exercises folder.
void ecrire_exercices(const EtatPartage &etat)
{
    const QString d = dossier_exercices(etat) + u'/';
    QDir().mkpath(d);
    ecrire(d + "zebre.tro", "Les z\xe8""bres\r\nLe <z\xe8""bre> a des rayures.\r\n");
    ecrire(d + "CHAT.TRO", "Le chat\r\nLe <chat> dort.\r\n");
    ecrire(d + "lune.tro", "\"La lune\"\r\nLa <lune> brille.\r\n");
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
            else
                o->Liste_disponibles->setCurrentRow(ligne);
        },
        QStringLiteral("ouvrir"));
}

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

} // namespace

class TestConnexion : public QObject {
    Q_OBJECT
private slots:
    // From an empty folder to a recorded result.
    void pupilRoadFromAnEmptyFolder()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        w.demarrer();
        QByteArray exemple(kTailleListe, ' ');
        const QByteArray noms[] = {"L\xe9""a", "Hugo", "Chlo\xe9", "Lucas", "Manon"};
        for (int i = 0; i < 5; ++i)
            exemple.replace(i * 18, 18, fiche_attendue(noms[i]));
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
        QCOMPARE(titreListe, QStringLiteral("Exercices - Hugo"));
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

    // A double click on a name at rest (press, release, press, double
    // click, release, as the desktop sends it) signs in once.
    void doubleClickSignsInOnce()
    {
        Fenetre w;
        ecrire_exercices(w.etat);
        w.demarrer();
        auto fois = std::make_shared<int>(0);
        const auto annuler = [fois](QWidget *o) {
            ++*fois;
            QTest::keyClick(o, Qt::Key_Escape);
        };
        quand_modal(annuler, QStringLiteral("ouvrir"));
        QPointer<QTimer> seconde = quand_modal(annuler, QStringLiteral("ouvrir"));
        QTest::mouseClick(w.c(3), Qt::LeftButton);
        QTest::mousePress(w.c(3), Qt::LeftButton);
        QMouseEvent double_clic(QEvent::MouseButtonDblClick, QPointF(5, 5), w.c(3)->mapToGlobal(QPointF(5, 5)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.c(3), &double_clic);
        QTest::mouseRelease(w.c(3), Qt::LeftButton);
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
        QCOMPARE(w.fiche(1), fiche_attendue("Hugo"));

        // Hugo chooses one; it is stored and the list opens.
        QString invite;
        repondre_saisie(QStringLiteral("abc"), true, &invite);
        choisir_dans_la_liste(-1);
        w.clic(1);
        w.clic(1);
        QCOMPARE(invite, w.etat.libelle(161));
        QCOMPARE(w.fiche(1), fiche_attendue("Hugo", "abc"));

        // A wrong password stops silently: no list window.
        bool liste = false;
        repondre_saisie(QStringLiteral("xyz"), true, &invite);
        w.clic(1);
        w.clic(1);
        quand_modal([&](QWidget *o) { liste = true; o->close(); }, QStringLiteral("ouvrir"));
        QTest::qWait(50);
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

QTEST_MAIN(TestConnexion)
#include "tst_connexion.moc"
