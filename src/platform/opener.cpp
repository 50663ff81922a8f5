// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/opener.h"

#include <QDesktopServices>

namespace velm {
namespace {

// The one opener that openUrl reads and replaceOpener swaps, made at first use and empty until
// replaced, so the desktop opens every link.
Opener &currentOpener()
{
    static Opener opener;
    return opener;
}

} // namespace

bool openUrl(const QUrl &url)
{
    const Opener &o = currentOpener();
    return o ? o(url) : QDesktopServices::openUrl(url);
}

Opener replaceOpener(Opener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

} // namespace velm
