// SPDX-License-Identifier: GPL-3.0-or-later
// The GIFT reader on any bytes: never crashes, and what it gives fits a VELM file.
#include "echange.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    verifier_import(velm::lire_gift(octets(data, size)));
    return 0;
}
