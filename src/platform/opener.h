// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a document or a web address to the program the desktop associates
// with it, never through a shell. Tests replace the opener to record calls.
#include <QUrl>

#include <functional>

namespace velm {

using Opener = std::function<bool(const QUrl &)>;

// True when the associated program could be started.
bool openUrl(const QUrl &url);
// Replaces the opener; an empty function restores the desktop's. Returns the
// previous one.
Opener replaceOpener(Opener opener);

} // namespace velm
