// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace velm {

// Opens a web address in the browser, provided the local page that stands
// for the browser's association exists. Silent in every case.
void ouvrir_site(const QString &adresse, const QString &page_locale);

} // namespace velm
