// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speech.h"

#include <QCoreApplication>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

namespace velm {

void Speaker::setStatus(Status s)
{
    if (status_ == s)
        return;
    status_ = s;
    emit statusChanged();
}

namespace {

// Lives on the speech thread; every call into the engine, which may block
// on a server that does not answer, is made there.
class Engine final : public QObject {
    Q_OBJECT
public:
    void open()
    {
        if (std::exchange(opened_, true))
            return;
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            tts_ = new QTextToSpeech(this);
            connect(tts_, &QTextToSpeech::stateChanged, this, &Engine::changed);
        }
        emit reported(int(status()));
    }

    void say(quint64 number, const QString &text, const QLocale &language, bool slow)
    {
        open();
        if (status() != Speaker::Status::Ready) {
            emit reported(int(status()));
            return;
        }
        if (tts_->locale() != language)
            tts_->setLocale(language);
        tts_->setRate(slow ? -0.35 : 0.0);
        current_ = number;
        begun_ = false;
        tts_->say(text);
    }

    void stop()
    {
        current_ = 0;
        if (tts_ && tts_->state() == QTextToSpeech::Speaking)
            tts_->stop();
    }

signals:
    void reported(int status);
    void finished(quint64 number);

private:
    Speaker::Status status() const
    {
        if (!tts_)
            return Speaker::Status::NoEngine;
        return tts_->state() == QTextToSpeech::Error ? Speaker::Status::Failed : Speaker::Status::Ready;
    }

    void changed(QTextToSpeech::State s)
    {
        // The end of a text cut short may come after the next text was
        // sent: a text ends only once it has begun.
        if (s == QTextToSpeech::Error) {
            emit reported(int(Speaker::Status::Failed));
        } else if (s == QTextToSpeech::Speaking) {
            begun_ = true;
        } else if (s == QTextToSpeech::Ready && begun_ && current_) {
            begun_ = false;
            emit finished(std::exchange(current_, 0));
        }
    }

    bool opened_ = false;
    QTextToSpeech *tts_ = nullptr;
    quint64 current_ = 0;
    bool begun_ = false;
};

class QtSpeaker final : public Speaker {
public:
    QtSpeaker()
    {
        thread_.setObjectName(QStringLiteral("speech"));
        engine_->moveToThread(&thread_);
        connect(&thread_, &QThread::finished, engine_, &QObject::deleteLater);
        connect(engine_, &Engine::reported, this, [this](int s) {
            if (Status(s) == Status::Ready) {
                if (status() == Status::Starting)
                    setStatus(Status::Ready);
                return;
            }
            setStatus(Status(s));
            if (current_)
                end();
        });
        connect(engine_, &Engine::finished, this, [this](quint64 n) {
            if (status() == Status::NotAnswering)
                setStatus(Status::Ready);
            if (n == current_)
                end();
        });
        watchdog_.setSingleShot(true);
        connect(&watchdog_, &QTimer::timeout, this, [this] {
            setStatus(Status::NotAnswering);
            end();
        });
        thread_.start();
    }

    void prepare() override
    {
        QMetaObject::invokeMethod(engine_, &Engine::open);
    }

    void say(const QString &text, const QLocale &language, bool slow) override
    {
        current_ = ++count_;
        QMetaObject::invokeMethod(engine_, [e = engine_, n = current_, text, language, slow] {
            e->say(n, text, language, slow);
        });
        // Far longer than the slowest voice takes, and the first text may
        // wait for the server to start.
        watchdog_.start(5000 + int(text.size()) * (slow ? 300 : 150));
    }

    void stop() override
    {
        QMetaObject::invokeMethod(engine_, &Engine::stop);
        if (current_)
            end();
    }

    // At the program's end, the engine goes with its thread unless a server
    // that does not answer holds it.
    void close()
    {
        thread_.quit();
        thread_.wait(QDeadlineTimer(2000));
    }

private:
    void end()
    {
        current_ = 0;
        watchdog_.stop();
        emit ended();
    }

    QThread thread_;
    Engine *engine_ = new Engine;
    QTimer watchdog_;
    quint64 count_ = 0, current_ = 0;
};

Speaker *&replacement()
{
    static Speaker *s = nullptr;
    return s;
}

QtSpeaker &qtSpeaker()
{
    // Never deleted: its thread may be stuck in a call to a server that
    // does not answer, and must not be waited for.
    static QtSpeaker *q = [] {
        auto *p = new QtSpeaker;
        qAddPostRoutine([] { qtSpeaker().close(); });
        return p;
    }();
    return *q;
}

} // namespace

Speaker &speaker()
{
    Speaker *s = replacement();
    return s ? *s : qtSpeaker();
}

Speaker *replaceSpeaker(Speaker *s)
{
    return std::exchange(replacement(), s);
}

} // namespace velm

#include "speech.moc"
