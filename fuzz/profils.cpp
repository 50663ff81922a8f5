// SPDX-License-Identifier: GPL-3.0-or-later
// The reading profiles reader on any bytes: what it reads, written back by
// the writer, reads the same and is written the same.
#include "exercise/profils.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const velm::ProfilsGroupe g =
        velm::lire_profils_depuis(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray octets = velm::octets_profils(g);
    const velm::ProfilsGroupe relu = velm::lire_profils_depuis(octets);
    if (!(relu == g) || velm::octets_profils(relu) != octets)
        std::abort();
    return 0;
}
