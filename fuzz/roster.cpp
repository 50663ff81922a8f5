// SPDX-License-Identifier: GPL-3.0-or-later
// The roster reader on any bytes: 44 records, names and passwords trimmed and
// within their fields, and each record written back reads the same.
#include "groups/liste_eleves.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const velm::Fiches fiches =
        velm::lire_liste_eleves_depuis(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const velm::Fiche &f : fiches) {
        if (f.nom.size() > 15 || f.mot_passe.size() > 3 || f.nom.startsWith(u' ') || f.nom.endsWith(u' ')
            || (f.nom.isEmpty() && !f.mot_passe.isEmpty()))
            std::abort();
        const QByteArray octets = velm::octets_fiche(f.nom, f.mot_passe);
        if (octets.size() != velm::kTailleFiche)
            std::abort();
        const velm::Fiche relue = velm::lire_liste_eleves_depuis(octets)[0];
        if (relue.nom != f.nom || (!f.nom.isEmpty() && relue.mot_passe != f.mot_passe))
            std::abort();
    }
    return 0;
}
