// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise reader on any bytes: never crashes, and every gap it hands to
// the window lies inside the text, in order, within the limit; an exercise
// the window accepts lays out one box per gap.
#include "exercise/disposition.h"
#include "exercise/exercice.h"
#include "foundation/scaption1.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const velm::Catalogue polices = [] {
        velm::Catalogue c;
        c.ajouter_contenu("377 Arial\r\n378 Times New Roman\r\n379 Courier New\r\n");
        return c;
    }();
    const velm::Exercice e =
        velm::lire_exercice_depuis(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), polices);
    if (e.trous.size() > velm::kTrousMax)
        std::abort();
    qsizetype apres = 0;
    for (const velm::Trou &t : e.trous) {
        if (t.ouvre < apres || t.ferme <= t.ouvre || t.ferme >= e.texte.size() || e.texte[t.ouvre] != u'<'
            || e.texte[t.ferme] != u'>')
            std::abort();
        apres = t.ferme;
    }
    if (e.defaut == velm::DefautExercice::Aucun) {
        // Every gap gets its box, also below the panel's bottom.
        const velm::Disposition d = velm::disposer_texte(e.texte, 9315, 400, 240, 6075,
                                                         [](QStringView mot) { return int(mot.size()) * 90; });
        if (d.trous.size() != e.trous.size())
            std::abort();
    }
    if (e.taille != 8.25 && e.taille != 9.75 && e.taille != 12)
        std::abort();
    return 0;
}
