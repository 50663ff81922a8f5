// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads texts aloud through Qt TextToSpeech. The engine lives on a thread of
// its own: a speech server that hangs or dies never holds the windows, and
// a text not reported ended in a time bound is taken as ended. Tests replace
// the speaker to record what is said.
#include <QLocale>
#include <QObject>
#include <QString>

namespace velm {

class Speaker : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Starting,     // the engine is being opened; texts wait for it
        Ready,
        NoEngine,     // no Qt TextToSpeech plugin
        Failed,       // the engine could not start or broke
        NotAnswering, // a text was not reported ended in time
    };
    Q_ENUM(Status)

    using QObject::QObject;

    // Says one text, cutting short what is being said; ended() follows.
    virtual void say(const QString &text, const QLocale &language, bool slow) = 0;
    // Cuts short what is being said; ended() follows at once.
    virtual void stop() = 0;
    // Opens the engine ahead of the first text.
    virtual void prepare() {}

    Status status() const { return status_; }
    // Whether say() can be tried.
    bool usable() const { return status_ != Status::NoEngine && status_ != Status::Failed; }

signals:
    void statusChanged();
    // The last text said has ended, was stopped or was given up on.
    void ended();

protected:
    void setStatus(Status s);

private:
    Status status_ = Status::Starting;
};

// The process's speaker: the replacement if there is one, else Qt's.
Speaker &speaker();
// Puts `s` (not owned) in place of Qt's speaker; nullptr puts it back.
// Returns the replacement it takes over from.
Speaker *replaceSpeaker(Speaker *s);

} // namespace velm
