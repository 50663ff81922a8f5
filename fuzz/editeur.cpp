// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's reader on any bytes, as DOS text or not: never crashes, its
// marks always name menu items, and what it loaded saves and loads back the
// same.
#include "exercise/exercice.h"
#include "foundation/global.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool oem = data[0] & 1;
    const QByteArrayView contenu(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    velm::ExerciceEdite depart;
    depart.police = 0;
    depart.gras = true;
    depart.taille = 1;
    const velm::ExerciceEdite x = velm::lire_exercice_edite(contenu, oem, depart);
    if (!x.police || *x.police < 0 || *x.police > 2 || !x.taille || *x.taille < 0 || *x.taille > 2)
        std::abort();
    const velm::ExerciceEdite y = velm::lire_exercice_edite(velm::octets_exercice(x), false, depart);
    if (y.titre != velm::sans_espaces(x.titre) || y.texte != x.texte || y.police != x.police || y.gras != x.gras
        || y.taille != x.taille || y.langues != x.langues)
        std::abort();
    if (!velm::sans_espaces(x.aide).isEmpty() && y.aide != x.aide)
        std::abort();
    return 0;
}
