// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <functional>

namespace velm {

// Plays a PCM wave file and returns when it has ended (at most its length
// plus 3 seconds). Without an output device it returns at once; a missing or
// unreadable file gives the system beep.
void playWave(const QString &path);

// What plays the wave files; tests replace it to record the sounds asked
// for. An empty function restores the sound device; returns the previous
// one.
using WavePlayer = std::function<void(const QString &path)>;
WavePlayer replaceWavePlayer(WavePlayer player);

// Opens the way to the sound server without waiting, so that the first sound
// starts as soon as the others: the first stream of a run takes the server
// over a second to start.
void prepareSound();

} // namespace velm
