#pragma once
// A temporary installation: the shipped resource folder copied into an
// application folder inside a fresh temporary folder, prepared as at start-up.
#include "foundation/demarrage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct AppliTemporaire {
    QTemporaryDir racine;
    velm::EtatPartage etat;

    AppliTemporaire()
    {
        const QString appli = racine.filePath(QStringLiteral("velm"));
        QDir().mkpath(appli + QStringLiteral("/ressourc"));
        const QDir source(QStringLiteral(VELM_DATA_DIR "/ressourc"));
        for (const QString &nom : source.entryList(QDir::Files))
            QFile::copy(source.filePath(nom), appli + QStringLiteral("/ressourc/") + nom);
        if (velm::preparer_demarrage(etat, appli) != velm::EchecDemarrage::Aucun)
            qFatal("cannot prepare a temporary application folder");
    }
};

// A caption of the shipped catalogue, for checks made before any
// installation exists.
inline QString legende_livree(int numero)
{
    velm::Catalogue c;
    c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/VELM.TXT"));
    c.charger_libelles(QStringLiteral(VELM_DATA_DIR "/ressourc/MIV.TXT"));
    return c.libelle(numero);
}
