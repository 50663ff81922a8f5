// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on today's screens: run once per screen (CTest hands the
// offscreen platform a screen of 1024×768, 1920×1080, 3840×2160, and
// 1024×768 at a desktop scale of 200 %). The scale chosen for the screen
// makes the main and exercise panels span about the share of the width they
// had on 1024×768, and nothing leaves the screen.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "groups/parametres.h"
#include "platform/twips.h"
#include "signin/choix_elv.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace velm;

namespace {

// Everything a window shows lies on the screen: the window, and each of its
// visible children inside it (the layout checker sees to the rest).
QStringList hors_ecran(const QWidget *fenetre)
{
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    QStringList hors;
    if (!ecran.contains(fenetre->frameGeometry()))
        hors << fenetre->objectName();
    for (const QWidget *w : fenetre->findChildren<const QWidget *>()) {
        if (w->isVisibleTo(fenetre) && !w->isWindow() && w->objectName() != u"zone_texte"
            && !fenetre->rect().contains(QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size())))
            hors << w->objectName();
    }
    return hors;
}

double part(const QWidget *panneau)
{
    return double(panneau->width()) / QGuiApplication::primaryScreen()->geometry().width();
}

} // namespace

class TestEchelle : public QObject {
    Q_OBJECT
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase()
    {
        non_ = std::make_unique<RepondreNon>(legende_livree(164));
        setDisplayScale(chooseDisplayScale(QGuiApplication::primaryScreen()->geometry().size()));
    }
    void cleanupTestCase() { setDisplayScale(1); }

    // Steps of a quarter; the screen's width sets the scale unless the
    // height is too short for the tallest window; velm.ini wins.
    void chosenScale_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<double>("fixe");
        QTest::addColumn<double>("echelle");
        QTest::newRow("1024x768") << QSize(1024, 768) << 0.0 << 1.0;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 0.0 << 1.25;
        QTest::newRow("1366x768") << QSize(1366, 768) << 0.0 << 1.25;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 0.0 << 1.75;
        QTest::newRow("2560x1080 wide") << QSize(2560, 1080) << 0.0 << 2.0;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 0.0 << 3.75;
        QTest::newRow("1024x768 at 200%") << QSize(512, 384) << 0.0 << 0.5;
        QTest::newRow("tiny") << QSize(200, 150) << 0.0 << 0.25;
        QTest::newRow("velm.ini") << QSize(3840, 2160) << 1.5 << 1.5;
    }
    void chosenScale()
    {
        QFETCH(QSize, ecran);
        QFETCH(double, fixe);
        QTEST(chooseDisplayScale(ecran, fixe), "echelle");
    }

    // velm.ini fixes the scale, with a point or a comma; nonsense is left
    // to the screen.
    void scaleFromIni_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<double>("echelle");
        QTest::newRow("point") << QByteArray("scale=1.5") << 1.5;
        QTest::newRow("comma") << QByteArray("scale=2,25") << 2.25;
        QTest::newRow("none") << QByteArray() << 0.0;
        QTest::newRow("word") << QByteArray("scale=grand") << 0.0;
        QTest::newRow("absurd") << QByteArray("scale=40") << 0.0;
    }
    void scaleFromIni()
    {
        QFETCH(QByteArray, ligne);
        AppliTemporaire a;
        const QString ini = a.etat.chemin_ressources + QStringLiteral("velm.ini");
        ecrire(ini, lire(ini) + ligne + "\r\n");
        EtatPartage etat;
        QCOMPARE(preparer_demarrage(etat, a.etat.chemin_appli), EchecDemarrage::Aucun);
        QTEST(etat.echelle, "echelle");
        QVERIFY(etat.mot_passe_maitre.accepte(u"PLUDEX")); // the other settings still read
    }

    // The main window, the exercise window and the settings window at the
    // scale of this screen.
    void windowsFitTheScreen()
    {
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        const QString nom = QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height());
        // On screens as wide as 1920 the panels fill more than half the width.
        const double part_min = ecran.width() >= 1920 ? 0.55 : 0.5;

        AppliTemporaire a;
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        VERIFIER_DISPOSITION(&f);
        QVERIFY2(hors_ecran(&f).isEmpty(), qPrintable(hors_ecran(&f).join(u' ')));
        QVERIFY2(part(f.support_noms) >= part_min, qPrintable(QString::number(part(f.support_noms))));
        QVERIFY(f.support_titre->y() >= 0);
        f.grab().save(QStringLiteral("echelle-%1-choix_elv.png").arg(nom));

        const QString d = dossier_exercices(a.etat);
        QDir().mkpath(d);
        ecrire(d + QStringLiteral("/long.tro"),
               "Un long texte\r\n" + QByteArray("Le <chat> dort sur le tapis du salon pendant que la <pluie> tombe. ")
                                         .repeated(6)
                   + "\r\n@LE\r\n");
        const auto e = lire_exercice(d + QStringLiteral("/long.tro"), a.etat.libelles);
        QVERIFY(e);
        trous t(a.etat, *e);
        t.chrono->stop();
        t.setWindowState(Qt::WindowMaximized);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        VERIFIER_DISPOSITION(&t);
        QVERIFY2(hors_ecran(&t).isEmpty(), qPrintable(hors_ecran(&t).join(u' ')));
        QVERIFY2(part(t.support_exo) >= part_min, qPrintable(QString::number(part(t.support_exo))));
        // The gaps and words keep their places in twips: the first gap sits
        // after "Le " wherever the scale puts it.
        QCOMPARE(t.trou[0]->y(), t.texte[0]->y());
        QVERIFY(t.trou[0]->x() >= t.texte[0]->geometry().right());
        t.grab().save(QStringLiteral("echelle-%1-trous.png").arg(nom));

        parametres p(a.etat);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        VERIFIER_DISPOSITION(&p);
        QVERIFY2(hors_ecran(&p).isEmpty(), qPrintable(hors_ecran(&p).join(u' ')));
        p.grab().save(QStringLiteral("echelle-%1-parametres.png").arg(nom));
    }
};

VELM_TEST_FENETRES(TestEchelle)
#include "tst_echelle.moc"
