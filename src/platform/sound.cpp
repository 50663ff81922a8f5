// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include "platform/lines.h"
#include "platform/wave.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <dlfcn.h>
#include <pulse/simple.h>

namespace velm {
namespace {

WavePlayer &currentPlayer()
{
    static WavePlayer player;
    return player;
}

// The sound server's client library, opened at the first sound rather than
// linked: loading it and all it brings would hold up every start.
struct Pulse {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_free) close = nullptr;
};

const Pulse *pulse()
{
    static const Pulse loaded = [] {
        Pulse p;
        void *library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return p;
        p.open = reinterpret_cast<decltype(p.open)>(dlsym(library, "pa_simple_new"));
        p.write = reinterpret_cast<decltype(p.write)>(dlsym(library, "pa_simple_write"));
        p.drain = reinterpret_cast<decltype(p.drain)>(dlsym(library, "pa_simple_drain"));
        p.close = reinterpret_cast<decltype(p.close)>(dlsym(library, "pa_simple_free"));
        return p;
    }();
    return loaded.open && loaded.write && loaded.drain && loaded.close ? &loaded : nullptr;
}

// Plays the samples on the default output and returns once they have been
// heard to the end; at once when there is no sound server. Blocking: run
// it off the window thread.
void playSamples(const Wave &wave)
{
    const Pulse *p = pulse();
    if (!p)
        return;
    pa_sample_spec sampleFormat{};
    sampleFormat.format = wave.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sampleFormat.rate = quint32(wave.sampleRate);
    sampleFormat.channels = quint8(wave.channels);
    int error = 0;
    pa_simple *stream =
        p->open(nullptr, "VELM", PA_STREAM_PLAYBACK, nullptr, "VELM", &sampleFormat, nullptr, nullptr, &error);
    if (!stream)
        return;
    if (p->write(stream, wave.samples.constData(), size_t(wave.samples.size()), &error) == 0)
        p->drain(stream, &error);
    p->close(stream);
}

} // namespace

WavePlayer replaceWavePlayer(WavePlayer player)
{
    return std::exchange(currentPlayer(), std::move(player));
}

void prepareSound()
{
    // A tenth of a second of silence, left to play on its own.
    Wave silence;
    silence.channels = 1;
    silence.sampleRate = 22050;
    silence.bitsPerSample = 16;
    silence.samples = QByteArray(2 * 2205, 0);
    QThread *worker = QThread::create([silence] { playSamples(silence); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void playWave(const QString &path)
{
    if (const WavePlayer &player = currentPlayer()) {
        player(path);
        return;
    }
    const std::optional<QByteArray> content = readWholeFile(path, 16 << 20);
    const std::optional<Wave> wave = content ? readWave(*content) : std::nullopt;
    if (!wave) {
        QApplication::beep();
        return;
    }
    QThread *worker = QThread::create([sound = *wave] { playSamples(sound); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The pupil's clicks wait until the sound has ended, as with a
    // synchronous call; paints still happen. A server that stops answering
    // keeps nobody waiting longer than the sound and three seconds.
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(wave->durationMs() + 3000, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velm
