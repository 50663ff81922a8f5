// SPDX-License-Identifier: GPL-3.0-or-later
// The H5P reader, on archives and bare content.json alike on any bytes: never crashes, and what it gives fits a VELM file.
#include "echange.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    verifier_import(velm::lire_h5p(octets(data, size), QStringLiteral("x.h5p")));
    return 0;
}
