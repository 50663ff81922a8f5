// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through a real sound server: a private PulseAudio with a null sink,
// whose monitor is recorded, so that what was played can be measured.
#include "platform/sound.h"
#include "platform/wave.h"
#include "platform/lines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace velm;

namespace {

constexpr int kTaux = 44100; // the recording: mono, 16 bits

// Seconds of sound in a recording: the 10 ms blocks that are not silent.
double secondes_entendues(const QByteArray &enregistrement)
{
    const auto *e = reinterpret_cast<const qint16 *>(enregistrement.constData());
    const qsizetype n = enregistrement.size() / 2, bloc = kTaux / 100;
    int blocs = 0;
    for (qsizetype debut = 0; debut + bloc <= n; debut += bloc) {
        int crete = 0;
        for (qsizetype i = debut; i < debut + bloc; ++i)
            crete = qMax(crete, std::abs(int(e[i])));
        blocs += crete > 300;
    }
    return blocs / 100.0;
}

} // namespace

class TestSon : public QObject {
    Q_OBJECT
    QProcess serveur_;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            QSKIP("no PulseAudio here");
        serveur_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        serveur_.start(QStringLiteral("pulseaudio"),
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                        "--load=module-null-sink sink_name=nul", "--load=module-native-protocol-unix"});
        QVERIFY(serveur_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute(QStringLiteral("pactl"), {"info"}) == 0, 10000);
    }

    void cleanupTestCase()
    {
        serveur_.terminate();
        serveur_.waitForFinished();
    }

    // Five right answers in a row: each sound whole, one after the other,
    // the next one starting as soon as the last has ended.
    void soundsPlayWholeOneAfterAnother()
    {
        const QString bravo = QStringLiteral(VELM_DATA_DIR "/ressourc/BRAVO.WAV");
        const double longueur = readWave(*readWholeFile(bravo, 1 << 20))->durationMs() / 1000.0;
        QProcess enregistreur;
        enregistreur.start(QStringLiteral("parec"), {"-d", "nul.monitor", "--format=s16le", "--channels=1",
                                                      "--rate=" + QString::number(kTaux), "--latency-msec=20"});
        QVERIFY(enregistreur.waitForStarted());
        prepareSound(); // as the program does at start
        QTest::qWait(2500);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 5; ++i)
            playWave(bravo);
        const double duree = t.elapsed() / 1000.0;
        QTest::qWait(300);
        enregistreur.terminate();
        QVERIFY(enregistreur.waitForFinished());
        const double entendu = secondes_entendues(enregistreur.readAllStandardOutput());
        qInfo("5 sounds of %.2f s: %.2f s heard, calls took %.2f s", longueur, entendu, duree);
        QVERIFY2(entendu >= 5 * longueur * 0.9, "a sound was cut");
        QVERIFY2(duree <= 5 * (longueur + 0.15), "a sound kept the pupil waiting");
    }

    // Without a server every call returns at once, silently.
    void silentWithoutServer()
    {
        serveur_.terminate();
        QVERIFY(serveur_.waitForFinished());
        QElapsedTimer t;
        t.start();
        playWave(QStringLiteral(VELM_DATA_DIR "/ressourc/BRAVO.WAV"));
        QVERIFY(t.elapsed() < 1500);
    }
};

int main(int argc, char *argv[])
{
    // A private server for this run only.
    QTemporaryDir dossier;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossier.path()));
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(dossier.path() + QStringLiteral("/pulse")));
    QApplication app(argc, argv);
    TestSon t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_son.moc"
