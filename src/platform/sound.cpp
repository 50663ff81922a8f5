#include "platform/sound.h"

#include "platform/lines.h"
#include "platform/wave.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace velm {
namespace {

// What the server still holds when the sink has handed it everything.
constexpr int kTail = 60;

WavePlayer &currentPlayer()
{
    static WavePlayer player;
    return player;
}

} // namespace

WavePlayer replaceWavePlayer(WavePlayer player)
{
    return std::exchange(currentPlayer(), std::move(player));
}

void prepareSound()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setChannelCount(1);
    format.setSampleRate(22050);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // A tenth of a second of silence, left to play on its own.
    auto *sink = new QAudioSink(device, format, qApp);
    auto *silence = new QBuffer(sink);
    silence->setData(QByteArray(format.bytesForDuration(100000), 0));
    silence->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state != QAudio::ActiveState)
            sink->deleteLater();
    });
    sink->start(silence);
}

void playWave(const QString &path)
{
    if (const WavePlayer &player = currentPlayer()) {
        player(path);
        return;
    }
    const std::optional<QByteArray> content = readWholeFile(path);
    const std::optional<Wave> wave = content ? readWave(*content) : std::nullopt;
    if (!wave) {
        QApplication::beep();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setChannelCount(wave->channels);
    format.setSampleRate(wave->sampleRate);
    format.setSampleFormat(wave->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;

    QByteArray samples = wave->samples;
    QBuffer buffer(&samples);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    QEventLoop loop;
    // The sink is idle once the server has every sample, not once it has
    // played them all: stopping then would cut the end. It stops once the
    // sound's own length has passed as well.
    bool played = false;
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (played && state != QAudio::ActiveState)
            loop.quit();
    });
    QTimer::singleShot(wave->durationMs() + kTail, &loop, [&] {
        played = true;
        if (sink.state() != QAudio::ActiveState)
            loop.quit();
    });
    QTimer::singleShot(wave->durationMs() + 3000, &loop, &QEventLoop::quit);
    sink.start(&buffer);
    // The pupil's clicks wait until the sound has ended, as with a
    // synchronous call; paints still happen.
    if (sink.state() == QAudio::ActiveState || sink.state() == QAudio::IdleState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
}

} // namespace velm
