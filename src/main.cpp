// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/echange_ui.h"
#include "exercise/feuille_ui.h"
#include "foundation/anneau_focus.h"
#include "foundation/attente_ui.h"
#include "foundation/demarrage.h"
#include "foundation/messages.h"
#include "foundation/mot_passe_maitre.h"
#include "platform/memory.h"
#include "platform/screen.h"
#include "platform/sharing.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"
#include "signin/splash.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace velm;

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("velm " VELM_VERSION "\n"
                   "Copyright 2026 The VELM developers\n"
                   "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n",
                   stdout);
        return 0;
    }
    keepFreedMemory();
    // The administrator's one command; everything else is done in the windows.
    if (argc == 2 && std::strcmp(argv[1], "--set-master-password") == 0) {
        QCoreApplication app(argc, argv);
        return commande_mot_passe_maitre(QCoreApplication::applicationDirPath() + QStringLiteral("/ressourc/velm.ini"));
    }
    // Worksheets from the command line need no display.
    if (argc >= 2 && std::strcmp(argv[1], "--fiche") == 0) {
#ifdef Q_OS_LINUX
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        QGuiApplication app(argc, argv);
        return commande_feuille(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(2));
    }
    // Exchange with other programs works on files alone.
    if (argc >= 2 && (std::strcmp(argv[1], "--exporter") == 0 || std::strcmp(argv[1], "--importer") == 0)) {
        QCoreApplication app(argc, argv);
        const QStringList mots = QCoreApplication::arguments().mid(2);
        const QString dossier = QCoreApplication::applicationDirPath();
        return std::strcmp(argv[1], "--exporter") == 0 ? commande_exporter(dossier, mots)
                                                       : commande_importer(dossier, mots);
    }
#ifdef Q_OS_LINUX
    // Say plainly what is missing instead of the toolkit's abort.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("velm: no display found; start it from a desktop session, or without one: xvfb-run -a velm\n",
                   stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
#ifdef VELM_FIN_AU_PREMIER_ACCUEIL
    // Benchmark builds only: asked to, the process ends once the welcome
    // window's first paint has reached the display server, so that a start
    // can be timed by its length.
    struct Fin : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("splash"))
                QMetaObject::invokeMethod(qApp, [] { QGuiApplication::sync(); std::_Exit(0); }, Qt::QueuedConnection);
            return false;
        }
    } fin;
    if (qEnvironmentVariableIsSet("VELM_FIN_AU_PREMIER_ACCUEIL"))
        app.installEventFilter(&fin);
#endif
    // Through a pixmap: a QIcon made from a file name asks every image plugin
    // whether it can read it, which loads them all at start.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/velm.png"))));
    installer_anneau_focus();

    shareNewFilesWithGroup();
    EtatPartage etat;
    lire_installation(etat, QCoreApplication::applicationDirPath());
    traduire_qt(etat.langue);
    // The data folders may lie on a share that does not answer: said by a
    // note after a second rather than a start that shows nothing.
    const DossiersDonnees dossiers =
        attendre_partage(etat, nullptr, [chemin = etat.chemin_appli] { return assurer_dossiers(chemin); });
    if (const EchecDemarrage echec = dossiers.echec; !prendre_dossiers(etat, dossiers)) {
        // Nothing could be recorded: stop before anything is written.
        const QString texte = echec == EchecDemarrage::DossierGroupes ? etat.libelle(585) : etat.libelle(900);
        message(nullptr, texte, etat.libelle(800), Icone::Erreur);
        return 1;
    }
    // Every window takes the scale of this screen; the desktop's own scale
    // is already in its size.
    setDisplayScale(chooseDisplayScale(screenArea().size(), etat.echelle));
    if (displayScale() != 1) {
        QFont police = QApplication::font();
        police.setPointSizeF(police.pointSizeF() * displayScale());
        QApplication::setFont(police);
    }
    // Long before the first exercise, without holding anything up.
    QTimer::singleShot(500, &prepareSound);
    // The welcome window first: the main window, far more work, is built
    // behind it while the pupils already see it. On a first start the group
    // set-up asks its question first, and the welcome window comes last.
    splash accueil(etat);
    if (!attendre_partage(etat, nullptr, [&etat = std::as_const(etat)] { return lister_groupes(etat); }).isEmpty())
        accueil.montrer();
    Choix_elv fenetre(etat);
    fenetre.demarrer(accueil);
    return app.exec();
}
