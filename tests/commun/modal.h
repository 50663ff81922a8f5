// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers modal windows in window tests: waits until one is shown, then hands
// it to the given function. The function should close the window first and
// only then check, so that a failed check never leaves it open.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// With a name, waits for the modal window of that object name. Deleting the
// returned timer withdraws a wait that is no longer wanted.
inline QPointer<QTimer> quand_modal(std::function<void(QWidget *)> action, const QString &nom = {})
{
    auto *attente = new QTimer;
    auto horloge = std::make_shared<QElapsedTimer>();
    horloge->start();
    attente->setInterval(5);
    QObject::connect(attente, &QTimer::timeout, [attente, horloge, action, nom] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && !nom.isEmpty() && w->objectName() != nom)
            w = nullptr;
        if (!w && horloge->elapsed() < 10000)
            return;
        attente->stop();
        attente->deleteLater();
        if (w)
            action(w);
    });
    attente->start();
    return attente;
}

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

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

// Types into the open input box and presses OK or Cancel.
inline void repondre_saisie(const QString &texte, bool ok, QString *invite = nullptr)
{
    quand_modal([=](QWidget *w) {
        auto *saisie = w->findChild<QLineEdit *>(QStringLiteral("saisie_texte"));
        if (invite)
            *invite = w->findChild<QLabel *>(QStringLiteral("Etiqu_comment"))->text();
        if (saisie)
            taper(saisie, texte);
        w->findChild<QPushButton *>(ok ? QStringLiteral("btn_ok") : QStringLiteral("btn_annuler"))->click();
    });
}

// Answers modal windows one after the other, each action once its window
// is there.
inline void enchainer(QList<std::function<void(QWidget *)>> actions)
{
    if (actions.isEmpty())
        return;
    const auto premiere = actions.takeFirst();
    quand_modal([premiere, actions](QWidget *w) {
        enchainer(actions);
        premiere(w);
    });
}

// Actions for enchainer: a message box button, or an input box answer.
inline std::function<void(QWidget *)> bouton(QMessageBox::StandardButton b, QString *texte = nullptr)
{
    return [b, texte](QWidget *w) {
        auto *boite = qobject_cast<QMessageBox *>(w);
        if (texte)
            *texte = boite ? boite->text() : QString();
        if (boite)
            boite->button(b)->click();
        else
            w->close();
    };
}

inline std::function<void(QWidget *)> saisie(const QString &texte)
{
    return [texte](QWidget *w) {
        if (auto *s = w->findChild<QLineEdit *>(QStringLiteral("saisie_texte")))
            taper(s, texte);
        if (auto *ok = w->findChild<QPushButton *>(QStringLiteral("btn_ok")))
            ok->click();
        else
            w->close();
    };
}

#include <QEvent>

// While it lives, every question with this text is answered No as soon as it
// shows: windows started on an empty groups folder, or that create a group,
// first offer the new group's settings, which most tests do not want.
class RepondreNon final : public QObject {
public:
    explicit RepondreNon(QString texte) : texte_(std::move(texte)) { qApp->installEventFilter(this); }
    ~RepondreNon() override { qApp->removeEventFilter(this); }
    int fois = 0; // questions answered

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *boite = qobject_cast<QMessageBox *>(o);
        if (e->type() == QEvent::Show && boite && boite->text() == texte_) {
            ++fois;
            QPointer<QMessageBox> b(boite);
            QMetaObject::invokeMethod(
                this, [b] { if (b) b->button(QMessageBox::No)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString texte_;
};
