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

void jouer_wave(const QString &chemin)
{
    const std::optional<QByteArray> contenu = readWholeFile(chemin);
    const std::optional<Wave> wave = contenu ? readWave(*contenu) : std::nullopt;
    if (!wave) {
        QApplication::beep();
        return;
    }
    const QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
    if (sortie.isNull())
        return;
    QAudioFormat format;
    format.setChannelCount(wave->channels);
    format.setSampleRate(wave->sampleRate);
    format.setSampleFormat(wave->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!sortie.isFormatSupported(format))
        return;

    QByteArray echantillons = wave->samples;
    QBuffer tampon(&echantillons);
    tampon.open(QIODevice::ReadOnly);
    QAudioSink sink(sortie, format);
    QEventLoop boucle;
    QObject::connect(&sink, &QAudioSink::stateChanged, &boucle, [&boucle](QAudio::State etat) {
        if (etat == QAudio::IdleState || etat == QAudio::StoppedState)
            boucle.quit();
    });
    QTimer::singleShot(wave->durationMs() + 3000, &boucle, &QEventLoop::quit);
    sink.start(&tampon);
    // The pupil's clicks wait until the sound has ended, as with a
    // synchronous call; paints still happen.
    if (sink.state() == QAudio::ActiveState)
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
}

} // namespace velm
