// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview on any result file: every line is either an attempt or
// counted as damaged, every attempt lands in exactly the cells of its title,
// and the CSV and RTF are made without a fault.
#include "foundation/etat_partage.h"
#include "groups/reglages.h"
#include "platform/lines.h"
#include "results/vue_classe.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lignes = velm::decodeLines(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    velm::Fiches fiches;
    fiches[3].nom = QStringLiteral("Zoé");
    // The first title found becomes the list, twice.
    QStringList entrees;
    for (const QString &l : lignes) {
        if (const std::optional<velm::Essai> e = velm::lire_essai(l)) {
            entrees << velm::entree_exercice(e->titre(), u"A.TRO") << velm::entree_exercice(e->titre(), u"B.TRO");
            break;
        }
    }
    const velm::VueClasse v = velm::construire_vue_classe(fiches, entrees, [&](int k) {
        return k == 3 ? std::optional<QStringList>(lignes) : std::nullopt;
    });
    if (v.eleves.size() != 1 || v.eleves[0].essais.size() + v.illisibles != lignes.size())
        std::abort();
    qsizetype places = 0;
    for (int c = 0; c < v.colonnes.size(); ++c) {
        const velm::Cellule &cel = v.eleves[0].cellules[c];
        const QList<int> essais = v.eleves[0].essais_de(c);
        if (essais.size() != cel.nombre || (!cel.vide() && (cel.meilleur < 0 || !essais.contains(cel.meilleur))))
            std::abort();
        places += essais.size();
    }
    // Once per cell, twice for the title the list holds twice.
    const qsizetype doubles = v.colonnes.size() > 1 ? v.eleves[0].cellules[0].nombre : 0;
    if (places != v.eleves[0].essais.size() + doubles)
        std::abort();
    const velm::EtatPartage etat;
    const QList<int> ordre = velm::ordre_eleves(v, v.colonnes.isEmpty() ? -1 : 0, false);
    (void)velm::csv_classe(etat, v, ordre);
    (void)velm::rtf_classe(etat, v, ordre);
    (void)velm::progres_eleve_points(v.eleves[0]);
    return 0;
}
