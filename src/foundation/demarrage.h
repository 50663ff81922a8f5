// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of start-up that needs no window: folder paths, the caption
// catalogue, the settings and the data folders.
#include "foundation/etat_partage.h"

namespace velm {

enum class EchecDemarrage {
    Aucun,
    DossierGroupes, // the groups folder cannot be made or written
    DossierBilan,   // the results folder cannot be made or written
};

// The language of the catalogues: the installation's setting when given,
// else the first non-empty locale of `locales` (LC_ALL, LC_MESSAGES, LANG),
// reduced to its language code ("en_GB.UTF-8" gives "en"). A language not
// among `disponibles` gives French, "fr".
QString choisir_langue(QStringView reglage, const QStringList &locales, const QStringList &disponibles);

// The languages whose catalogues lie in a folder of the resource folder,
// named by their code (ressourc/en/VELM.TXT).
QStringList langues_disponibles(const QString &chemin_ressources);

// The language of the installation whose resource folder is given: its
// velm.ini setting "language", else the user's locale.
QString langue_installation(const QString &chemin_ressources, const Reglages &reglages);

// Adds a language's catalogue pair, VELM.TXT then MIV.TXT, to the catalogue.
// French lies in the resource folder itself, every other language in the
// folder of its code.
void charger_catalogue(Catalogue &catalogue, const QString &chemin_ressources, const QString &langue);

// The folder paths, the catalogues and the settings of the program whose
// folder is given; writes nothing.
void lire_installation(EtatPartage &etat, const QString &dossier_programme);

// The data folders of an installation, made where missing: the part of
// start-up that may wait on a share, and touches no shared state.
struct DossiersDonnees {
    EchecDemarrage echec = EchecDemarrage::Aucun;
    QString groupes, bilan; // with their final "/"
};
DossiersDonnees assurer_dossiers(const QString &chemin_appli);
// Takes them into the shared state; false, the state unchanged, on failure.
bool prendre_dossiers(EtatPartage &etat, const DossiersDonnees &dossiers);

// Prepares the shared state for the program whose folder is given. On failure
// nothing has been written but the folders that could be made.
EchecDemarrage preparer_demarrage(EtatPartage &etat, const QString &dossier_programme);

} // namespace velm
