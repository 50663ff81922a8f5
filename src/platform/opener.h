#pragma once
// Hands a document or a web address to the program the desktop associates
// with it, never through a shell. Tests replace the opener to record calls.
#include <QUrl>

#include <functional>

namespace velm {

using Ouvreur = std::function<bool(const QUrl &)>;

// True when the associated program could be started.
bool ouvrir_url(const QUrl &url);
// Replaces the opener; an empty function restores the desktop's. Returns the
// previous one.
Ouvreur remplacer_ouvreur(Ouvreur ouvreur);

} // namespace velm
