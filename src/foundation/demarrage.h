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

// Prepares the shared state for the program whose folder is given. On failure
// nothing has been written but the folders that could be made.
EchecDemarrage preparer_demarrage(EtatPartage &etat, const QString &dossier_programme);

} // namespace velm
