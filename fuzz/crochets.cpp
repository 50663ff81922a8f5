// SPDX-License-Identifier: GPL-3.0-or-later
// The bracket text reader on any bytes: never crashes, and what it gives fits a VELM file.
#include "echange.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    verifier_import(velm::lire_crochets(octets(data, size)));
    return 0;
}
