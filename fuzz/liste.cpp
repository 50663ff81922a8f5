// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise list reader on any bytes: options are single digits, and only
// entries standing for a bare file name are kept.
#include "foundation/c_fic.h"
#include "groups/reglages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const velm::ListeExercices l =
        velm::lire_liste_depuis(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)),
                         [](const QString &entree) { return velm::nom_nu(QStringView(entree).mid(45)); });
    if (l.options.son < 0 || l.options.son > 9 || l.options.journal < 0 || l.options.journal > 9)
        std::abort();
    for (const QString &e : l.entrees) {
        const QStringView nom = QStringView(e).mid(45);
        if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'\\') || nom.contains(u':') || nom == u"..")
            std::abort();
    }
    const velm::ListeExercices relue = velm::lire_liste_depuis(velm::octets_liste_exercices(l.options, l.entrees),
                                                        [](const QString &) { return true; });
    if (relue.entrees != l.entrees)
        std::abort();
    return 0;
}
