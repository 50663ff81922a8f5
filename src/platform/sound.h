#pragma once
#include <QString>

namespace velm {

// Plays a PCM wave file and returns when it has ended (at most its length
// plus 3 seconds). Without an output device it returns at once; a missing or
// unreadable file gives the system beep.
void playWave(const QString &path);

// Opens the way to the sound server without waiting, so that the first sound
// starts as soon as the others: the first stream of a run takes the server
// over a second to start.
void prepareSound();

} // namespace velm
