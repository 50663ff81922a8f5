// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/liste_eleves.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"


namespace velm {

bool Fiche::vide() const
{
    return sans_espaces(nom).isEmpty();
}

namespace {

QString sans_blancs(QByteArrayView octets)
{
    // Decoded from Windows-1252, then stripped of surrounding spaces.
    return sans_espaces(fromCp1252(octets)).toString();
}

} // namespace

std::optional<Fiches> lire_liste_eleves(const QString &chemin)
{
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit);
    if (!contenu)
        return std::nullopt;
    return lire_liste_eleves_depuis(*contenu);
}

Fiches lire_liste_eleves_depuis(QByteArrayView octets)
{
    Fiches fiches;
    // Record k starts at k × 18; a short file stops the loop, leaving the later slots empty. With
    // 100 bytes, record 5 starts at 90 and holds only 10 bytes, all read as the name, with no
    // password; record 6 would start at 108, so reading ends.
    for (int k = 0; k < kCases; ++k) {
        const qsizetype debut = qsizetype(k) * kTailleFiche;
        if (debut >= octets.size())
            break;
        const QByteArrayView f = octets.sliced(debut, qMin<qsizetype>(kTailleFiche, octets.size() - debut));
        const QString nom = sans_blancs(f.first(qMin<qsizetype>(15, f.size())));
        // A record without a name is an empty slot, whatever else it holds.
        if (!nom.isEmpty())
            fiches[k] = {nom, f.size() > 15 ? sans_blancs(f.sliced(15)) : QString()};
    }
    return fiches;
}

QByteArray octets_fiche(QStringView nom, QStringView mot_passe)
{
    return toCp1252(cadrer_gauche(nom, 15) + cadrer_gauche(mot_passe, 3));
}

bool ecrire_fiche(const QString &chemin, int k, QStringView nom, QStringView mot_passe, Echec *pourquoi)
{
    // Out-of-range slots are refused before the file is touched.
    if (k < 0 || k >= kCases)
        return false;
    // The offset is computed in 64 bits, and the expected file size of 792 bytes is passed along
    // with it.
    return ecrire_en_place(chemin, kTailleListe, qint64(k) * kTailleFiche, octets_fiche(nom, mot_passe), pourquoi);
}

bool creer_liste_eleves(const QString &chemin)
{
    return remplacer_fichier(chemin, QByteArray(kTailleListe, ' '));
}

QByteArray liste_exemple(const EtatPartage &etat)
{
    QByteArray octets(kTailleListe, ' ');
    // Each sample record gets an empty password, so its last three bytes are spaces.
    for (int i = 0; i < 5; ++i)
        octets.replace(qsizetype(i) * kTailleFiche, kTailleFiche, octets_fiche(etat.libelle_fichier(200 + i), u""));
    return octets;
}

} // namespace velm
