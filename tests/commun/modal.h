#pragma once
// Answers modal windows in window tests: waits until one is shown, then hands
// it to the given function. The function should close the window first and
// only then check, so that a failed check never leaves it open.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void quand_modal(std::function<void(QWidget *)> action)
{
    auto *attente = new QTimer;
    auto *horloge = new QElapsedTimer;
    horloge->start();
    attente->setInterval(5);
    QObject::connect(attente, &QTimer::timeout, [attente, horloge, action] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w && horloge->elapsed() < 10000)
            return;
        attente->stop();
        attente->deleteLater();
        delete horloge;
        if (w)
            action(w);
    });
    attente->start();
}

#include <QKeyEvent>
#include <QAbstractButton>
#include <QMessageBox>

// Types any text, accents and all, into a widget (QTest::keyClicks takes
// Latin-1 only).
inline void taper(QWidget *w, const QString &texte)
{
    for (QChar c : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &appui);
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &relache);
    }
}

// Answers the next message box with the given button, keeping its text and
// title; any other modal window is closed.
inline void repondre_message(QMessageBox::StandardButton bouton, QString *texte = nullptr, QString *titre = nullptr)
{
    quand_modal([=](QWidget *w) {
        auto *boite = qobject_cast<QMessageBox *>(w);
        if (!boite) {
            w->close();
            return;
        }
        if (texte)
            *texte = boite->text();
        if (titre)
            *titre = boite->windowTitle();
        boite->button(bouton)->click();
    });
}
