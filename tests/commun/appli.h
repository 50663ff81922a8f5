// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary installation: the shipped resource folder copied into an
// application folder inside a fresh temporary folder, prepared as at start-up.
#include "foundation/demarrage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

struct AppliTemporaire {
    QTemporaryDir racine;
    velm::EtatPartage etat;

    AppliTemporaire()
    {
        const QString appli = racine.filePath(QStringLiteral("velm"));
        QDir().mkpath(appli + QStringLiteral("/ressourc"));
        const QDir source(QStringLiteral(VELM_DATA_DIR "/ressourc"));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cible = appli + QStringLiteral("/ressourc/") + source.relativeFilePath(it.next());
            QDir().mkpath(QFileInfo(cible).path());
            QFile::copy(it.filePath(), cible);
        }
        if (velm::preparer_demarrage(etat, appli) != velm::EchecDemarrage::Aucun)
            qFatal("cannot prepare a temporary application folder");
    }
};

// A caption of the shipped catalogue in the language a start would choose,
// for checks made before any installation exists.
inline QString legende_livree(int numero)
{
    const QString ressources = QStringLiteral(VELM_DATA_DIR "/ressourc/");
    velm::Catalogue c;
    velm::charger_catalogue(c, ressources, velm::langue_installation(ressources, velm::Reglages(ressources + QStringLiteral("velm.ini"))));
    return c.libelle(numero);
}
