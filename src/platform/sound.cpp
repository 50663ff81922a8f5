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

void playWave(const QString &path)
{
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
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&loop](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            loop.quit();
    });
    QTimer::singleShot(wave->durationMs() + 3000, &loop, &QEventLoop::quit);
    sink.start(&buffer);
    // The pupil's clicks wait until the sound has ended, as with a
    // synchronous call; paints still happen.
    if (sink.state() == QAudio::ActiveState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
}

} // namespace velm
