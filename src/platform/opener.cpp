#include "platform/opener.h"

#include <QDesktopServices>

namespace velm {
namespace {

Ouvreur &ouvreur_courant()
{
    static Ouvreur ouvreur;
    return ouvreur;
}

} // namespace

bool ouvrir_url(const QUrl &url)
{
    const Ouvreur &o = ouvreur_courant();
    return o ? o(url) : QDesktopServices::openUrl(url);
}

Ouvreur remplacer_ouvreur(Ouvreur ouvreur)
{
    return std::exchange(ouvreur_courant(), std::move(ouvreur));
}

} // namespace velm
