// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private servers for reading aloud: a PulseAudio with a null sink "nul" and
// a speech-dispatcher with the espeak-ng voice, with their own sockets in a
// temporary folder that the process's environment points to; and a
// recorder of what the null sink plays.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

class ServeursVoix {
public:
    // Empty when both run; else why they cannot, for a skip.
    QString demarrer()
    {
        for (const char *p : {"pulseaudio", "pactl", "parec", "speech-dispatcher", "spd-say"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
                return QStringLiteral("no %1 here").arg(QString::fromLatin1(p));
        if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
            return QStringLiteral("no espeak-ng module for speech-dispatcher here");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossier_.path()));
        qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(dossier_.filePath(QStringLiteral("pulse"))));
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(socket()));
        qunsetenv("PULSE_SERVER");

        pulse_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pulse_.start(QStringLiteral("pulseaudio"),
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                      "--load=module-null-sink sink_name=nul", "--load=module-native-protocol-unix"});
        if (!pulse_.waitForStarted())
            return QStringLiteral("PulseAudio does not start here");
        if (!attendre([] {
                QProcess pactl;
                pactl.start(QStringLiteral("pactl"), {"stat"});
                return pactl.waitForFinished() && pactl.exitCode() == 0;
            }))
            return QStringLiteral("PulseAudio does not answer here");

        const QString conf = dossier_.filePath(QStringLiteral("speechd"));
        QDir().mkpath(conf + QStringLiteral("/modules"));
        QFile::copy(QStringLiteral("/etc/speech-dispatcher/modules/espeak-ng.conf"),
                    conf + QStringLiteral("/modules/espeak-ng.conf"));
        QFile f(conf + QStringLiteral("/speechd.conf"));
        if (!f.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the speech-dispatcher configuration");
        f.write("CommunicationMethod \"unix_socket\"\nSocketPath \"" + QFile::encodeName(socket())
                + "\"\nAudioOutputMethod \"pulse\"\nDefaultModule espeak-ng\nDefaultLanguage \"fr\"\n"
                  "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nLogDir \""
                + QFile::encodeName(dossier_.path()) + "\"\n");
        f.close();
        dispatcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server and its command-line client stop when the test's locale
        // is not installed (a run in another language): theirs does not
        // matter, the program says which language each text is in.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        dispatcher_.setProcessEnvironment(env);
        dispatcher_.start(QStringLiteral("speech-dispatcher"), {"-s", "-t", "0", "-C", conf});
        if (!dispatcher_.waitForStarted())
            return QStringLiteral("speech-dispatcher does not start here");
        if (!attendre([this] { return QFile::exists(socket()) || dispatcher_.state() != QProcess::Running; })
            || !QFile::exists(socket()))
            return QStringLiteral("speech-dispatcher opened no socket here");
        // The socket comes before the voice: once a text has been said, the
        // server is ready.
        QProcess dire;
        dire.setProcessEnvironment(env);
        dire.start(QStringLiteral("spd-say"), {"-w", "-l", "fr", "prêt"});
        if (!dire.waitForFinished(15000) || dire.exitCode() != 0)
            return QStringLiteral("speech-dispatcher says nothing here");
        return {};
    }

    ~ServeursVoix()
    {
        dispatcher_.kill();
        dispatcher_.waitForFinished();
        pulse_.terminate();
        pulse_.waitForFinished();
    }

    QProcess &dispatcher() { return dispatcher_; }

private:
    QString socket() const { return dossier_.filePath(QStringLiteral("speechd.sock")); }
    template <typename F>
    static bool attendre(F pret)
    {
        QElapsedTimer t;
        t.start();
        while (!pret()) {
            if (t.elapsed() > 10000)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    QTemporaryDir dossier_;
    QProcess pulse_, dispatcher_;
};

// What the null sink plays, from the moment it is made: 16-bit mono.
class Enregistreur {
public:
    static constexpr int kTaux = 22050;
    static constexpr qsizetype kBloc = kTaux / 100 * 2; // 10 ms, in bytes

    Enregistreur()
    {
        parec_.start(QStringLiteral("parec"), {"-d", "nul.monitor", "--format=s16le", "--channels=1",
                                               "--rate=" + QString::number(kTaux), "--latency-msec=10"});
        parec_.waitForStarted();
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput,
                         [this] { son_ += parec_.readAllStandardOutput(); });
    }
    ~Enregistreur()
    {
        parec_.terminate();
        parec_.waitForFinished();
    }
    qsizetype position() const { return son_.size() / kBloc * kBloc; }
    // Seconds of sound since `depuis`: the 10 ms blocks that are not silent.
    double entendu(qsizetype depuis = 0) const
    {
        int blocs = 0;
        for (qsizetype b = depuis; b + kBloc <= son_.size(); b += kBloc)
            blocs += sonore(b);
        return blocs / 100.0;
    }
    bool son_depuis(qsizetype depuis) const { return entendu(depuis) > 0; }
    // Milliseconds until a sound comes after `depuis`, events running; -1
    // when none comes within `limite`.
    qint64 attendre_son(qsizetype depuis, const QElapsedTimer &depart, int limite = 5000)
    {
        while (!son_depuis(depuis)) {
            if (depart.elapsed() > limite)
                return -1;
            parec_.waitForReadyRead(5);
            QCoreApplication::processEvents();
        }
        return depart.elapsed();
    }

private:
    bool sonore(qsizetype debut) const
    {
        const auto *s = reinterpret_cast<const qint16 *>(son_.constData() + debut);
        for (qsizetype i = 0; i < kBloc / 2; ++i)
            if (std::abs(int(s[i])) > 300)
                return true;
        return false;
    }

    QProcess parec_;
    QByteArray son_;
};
