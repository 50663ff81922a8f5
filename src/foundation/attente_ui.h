// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting on the share without freezing the window. A lock held by another
// computer can hold a write for seconds, a share that does not answer far
// longer: the call runs on a thread of its own while the window keeps
// painting, and clicks and keys are dropped meanwhile, Escape too, so nothing
// is left half done.
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

class QWidget;

namespace velm {

struct EtatPartage;

// Waits for `fini` (given how long it may wait, true once the call is over)
// with the window painting; after half a second the hourglass shows and the
// hint line of `fenetre`'s window, when it shows one, says why it waits;
// with no such line, a small note of its own says it. All is put back
// before it returns.
void patienter(const EtatPartage &etat, QWidget *fenetre,
               const std::function<bool(std::chrono::milliseconds)> &fini);

// Runs `tache` on one of the threads kept for calls to the share: most
// calls last microseconds, less than starting a thread of their own.
void lancer_a_cote(std::function<void()> tache);

// Runs `appel` on another thread and returns its result once it is over.
// It must touch no widget. It may read the shared state by reference: no
// input reaches the windows meanwhile, and only their handlers change it.
template <typename F>
std::invoke_result_t<F> attendre_partage(const EtatPartage &etat, QWidget *fenetre, F appel)
{
    auto tache = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(appel));
    auto resultat = tache->get_future();
    lancer_a_cote([tache] { (*tache)(); });
    patienter(etat, fenetre, [&resultat](std::chrono::milliseconds duree) {
        return resultat.wait_for(duree) == std::future_status::ready;
    });
    return resultat.get();
}

} // namespace velm
