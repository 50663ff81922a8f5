#include "foundation/demarrage.h"
#include "foundation/messages.h"
#include "signin/choix_elv.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

using namespace velm;

int main(int argc, char *argv[])
{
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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velm.png")));
    traduire_qt();

    EtatPartage etat;
    const EchecDemarrage echec = preparer_demarrage(etat, QCoreApplication::applicationDirPath());
    if (echec != EchecDemarrage::Aucun) {
        // Nothing could be recorded: stop before anything is written.
        const QString texte = echec == EchecDemarrage::DossierGroupes ? etat.libelle(585) : etat.libelle(900);
        message(nullptr, texte, etat.libelle(800), Icone::Erreur);
        return 1;
    }
    Choix_elv fenetre(etat);
    fenetre.demarrer();
    return app.exec();
}
