// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wave.h"

#include <QtEndian>

namespace velm {
namespace {

quint32 u32(QByteArrayView d, qsizetype at)
{
    // Callers check the bounds first: at + 8 ≤ size covers the chunk length, and available ≥ 16
    // covers the format fields.
    return qFromLittleEndian<quint32>(d.data() + at);
}

quint16 u16(QByteArrayView d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.data() + at);
}

} // namespace

int Wave::durationMs() const
{
    // For 22050 Hz, one channel and 16 bits, this is 44100 bytes per second, so 88200 bytes last
    // 2000 ms. A zero field, or fewer than 8 bits, gives 0 ms.
    const qint64 bytesPerSecond = qint64(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? int(qint64(samples.size()) * 1000 / bytesPerSecond) : 0;
}

std::optional<Wave> readWave(QByteArrayView data)
{
    // The four bytes after "RIFF" hold the overall size, which is not checked.
    if (data.size() < 12 || data.first(4) != "RIFF" || data.sliced(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qsizetype at = 12;
    // Each chunk is a 4-byte id, a 4-byte little-endian length, then the body.
    while (at + 8 <= data.size()) {
        const QByteArrayView id = data.sliced(at, 4);
        const qsizetype size = u32(data, at + 4);
        const qsizetype body = at + 8;
        // A chunk claiming more than the data holds is clipped, so a truncated data chunk still
        // yields the bytes that are present.
        const qsizetype available = std::min<qsizetype>(size, data.size() - body);
        if (id == "fmt " && available >= 16) {
            // Format code 1 is PCM; any other code rejects the whole file.
            if (u16(data, body) != 1) // PCM only
                return std::nullopt;
            wave.channels = u16(data, body + 2);
            wave.sampleRate = int(u32(data, body + 4));
            wave.bitsPerSample = u16(data, body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            wave.samples = data.sliced(body, available).toByteArray();
            break;
        }
        if (size > data.size() - body)
            break;
        // Chunks are padded to even lengths: a 17-byte chunk starting at 12 puts the next one at
        // 12 + 8 + 17 + 1 = 38.
        at = body + size + (size & 1);
    }
    const bool usable = haveFormat && !wave.samples.isEmpty() && wave.channels >= 1 && wave.channels <= 2
                        && wave.sampleRate >= 4000 && wave.sampleRate <= 192000
                        && (wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
    if (!usable)
        return std::nullopt;
    return wave;
}

} // namespace velm
