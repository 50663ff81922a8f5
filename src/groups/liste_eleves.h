// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class roster file of a group: 44 records of 18 bytes, one per slot of
// the name grid, a 15-character name and a 3-character pupil password.
#include "foundation/c_fic.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace velm {

struct EtatPartage;

inline constexpr int kCases = 44;
inline constexpr int kTailleFiche = 18;
inline constexpr int kTailleListe = kCases * kTailleFiche;

struct Fiche {
    QString nom;       // without leading and trailing spaces; empty slot when empty
    QString mot_passe; // without spaces

    // A slot holds no pupil when the name is blank.
    bool vide() const;
};
using Fiches = std::array<Fiche, kCases>;

// The 44 records; records beyond the end of a short file read as empty.
Fiches lire_liste_eleves_depuis(QByteArrayView contenu);
// The same from a file; nothing when it cannot be opened for reading.
std::optional<Fiches> lire_liste_eleves(const QString &chemin);

// The 18 bytes of a record: the name cut or padded to 15, the password to 3.
QByteArray octets_fiche(QStringView nom, QStringView mot_passe);

// Writes record k in place; a file shorter than 792 bytes is first extended
// with spaces. False when it could not be written.
bool ecrire_fiche(const QString &chemin, int k, QStringView nom, QStringView mot_passe, Echec *pourquoi = nullptr);

// A new roster file of 792 spaces.
bool creer_liste_eleves(const QString &chemin);

// A roster of 792 spaces but for the five sample names of captions 200 to
// 204 in records 0 to 4.
QByteArray liste_exemple(const EtatPartage &etat);

} // namespace velm
