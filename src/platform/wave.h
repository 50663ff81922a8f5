// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of PCM wave files, enough for the program's own sounds.
#include <QByteArray>
#include <optional>

namespace velm {

struct Wave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray samples; // interleaved PCM frames as stored
    int durationMs() const;
};

// Nothing when the data is not an uncompressed PCM wave of 8 or 16 bits.
std::optional<Wave> readWave(QByteArrayView data);

} // namespace velm
