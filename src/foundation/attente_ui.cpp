// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/attente_ui.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "platform/twips.h"
#include "platform/screen.h"
#include "platform/palette.h"
#include "foundation/accessible.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace velm {
namespace {

using namespace std::chrono_literals;

// Most calls are over at once: those run no event loop, so nothing else can
// run in the middle of the command that made them.
constexpr auto kSansBoucle = 50ms;
constexpr qint64 kSablierMs = 500;
constexpr qint64 kSansReponseMs = 1000;
constexpr auto kSuivi = 50ms;

// While it lives, what the user does to any window of the program is
// dropped; paints, timers and the window system's own events go on.
class SaisieIgnoree final : public QObject {
public:
    SaisieIgnoree() { qApp->installEventFilter(this); }
    ~SaisieIgnoree() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool saisie = event->isInputEvent() || event->type() == QEvent::Shortcut
                            || (event->type() == QEvent::Close && event->spontaneous());
        if (saisie)
            event->ignore(); // a close from the window manager is refused, not done
        return saisie;
    }
};

// A small window of its own that says why the program waits, for a wait
// with no window shown, as at start, or a window without a hint line.
std::unique_ptr<QLabel> note_attente(const QString &texte)
{
    auto note = std::make_unique<QLabel>(texte);
    note->setObjectName(QStringLiteral("note_attente"));
    note->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    note->setFrameShape(QFrame::Box);
    note->setMargin(twips(240));
    note->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    lire_en_ligne_d_etat(note.get());
    note->adjustSize();
    note->move(screenArea().center() - note->rect().center());
    note->show();
    return note;
}

} // namespace

void lancer_a_cote(std::function<void()> tache)
{
    // Calls that hang on a frozen share each hold a thread: never make a
    // later call wait behind them.
    static QThreadPool *const reserve = [] {
        auto *r = new QThreadPool;
        r->setMaxThreadCount(256);
        return r;
    }();
    reserve->start(std::move(tache));
}

void patienter(const EtatPartage &etat, QWidget *fenetre,
               const std::function<bool(std::chrono::milliseconds)> &fini)
{
    QElapsedTimer montre;
    montre.start();
    if (fini(kSansBoucle))
        return;
    const SaisieIgnoree ignoree;
    // A window not shown yet (a wait while it is being built) cannot say it.
    const QPointer<QLabel> ligne = fenetre && fenetre->window()->isVisible()
                                       ? fenetre->window()->findChild<QLabel *>(QStringLiteral("Etiqu_conseil"))
                                       : nullptr;
    const QString avant = ligne ? ligne->text() : QString();
    std::optional<Sablier> sablier;
    std::unique_ptr<QLabel> note; // says it where no hint line can
    QEventLoop boucle;
    QTimer suivi;
    QObject::connect(&suivi, &QTimer::timeout, &boucle, [&] {
        if (fini(0ms)) {
            boucle.quit();
            return;
        }
        if (montre.elapsed() < kSablierMs)
            return;
        if (!sablier)
            sablier.emplace();
        // A lock another computer holds, or a call that hangs with no lock
        // in sight: a share that does not answer.
        const int legende = verrous_attendus() > 0 ? 980 : montre.elapsed() > kSansReponseMs ? 981 : 0;
        if (legende == 0)
            return;
        if (ligne)
            ligne->setText(etat.libelle(legende));
        else if (!note)
            note = note_attente(etat.libelle(legende));
        else
            note->setText(etat.libelle(legende));
    });
    suivi.start(kSuivi);
    boucle.exec();
    if (ligne)
        ligne->setText(avant);
}

} // namespace velm
