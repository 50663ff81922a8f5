// SPDX-License-Identifier: GPL-3.0-or-later
// The wave reader on any bytes: a wave it accepts has a playable format and
// samples taken from the data, never beyond it.
#include "platform/wave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView octets(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<velm::Wave> wave = velm::readWave(octets);
    if (!wave)
        return 0;
    if (wave->channels < 1 || wave->channels > 2 || (wave->bitsPerSample != 8 && wave->bitsPerSample != 16)
        || wave->samples.isEmpty() || wave->durationMs() < 0
        || !octets.contains(wave->samples))
        std::abort();
    return 0;
}
