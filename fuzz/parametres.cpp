// SPDX-License-Identifier: GPL-3.0-or-later
// The group settings reader on any bytes: what it reads, written back by the
// writer, reads the same.
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "groups/reglages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const velm::EtatPartage etat;
    const velm::ParametresGroupe p =
        velm::lire_parametres_depuis(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const velm::ParametresGroupe relu = velm::lire_parametres_depuis(velm::octets_parametres(etat, 7, p));
    if (relu.protege != p.protege || relu.mot_passe != p.mot_passe || relu.mots_passe_eleves != p.mots_passe_eleves)
        std::abort();
    if (velm::sans_espaces(relu.nom).isEmpty())
        std::abort();
    return 0;
}
