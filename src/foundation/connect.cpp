// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/connect.h"

#include "foundation/c_fic.h"
#include "platform/opener.h"

namespace velm {

void ouvrir_site(const QString &adresse, const QString &page_locale)
{
    // The local page's presence stands for the browser's association; the result of openUrl is
    // ignored.
    if (!fichier_existe(page_locale))
        return;
    openUrl(QUrl(adresse));
}

} // namespace velm
