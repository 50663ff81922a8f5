// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading profiles: how a pupil with a reading accommodation sees an
// exercise (font, size, spacing, colours) and whether it is read aloud, kept
// per group in GROUPEnn.LEC beside the roster. One line per pupil who has a
// profile, keyed by the slot as the result files are, and one line for the
// group:
//
//   groupe voix=non
//   07 police=andika taille=24 lettres=35 interligne=200 couleurs=syllabes fond=creme voix=oui debit=lent
//
// A line that does not read whole is ignored; the other lines are kept.
#include "foundation/c_fic.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace velm {

struct EtatPartage;

enum class PoliceProfil { Exercice, Arial, Andika, OpenDyslexic, Ecolier };
enum class CouleursProfil { Aucune, Lignes, Syllabes };
enum class FondProfil { Gris, Creme };
enum class DebitLecture { Normal, Lent };

struct ProfilLecture {
    PoliceProfil police = PoliceProfil::Exercice;
    int taille = 0;       // points; 0 keeps the exercise's own
    int lettres = 0;      // letter spacing added, in percent of the font's size: 0, 12 or 35
    int interligne = 100; // line step in percent: 100, 150 or 200
    CouleursProfil couleurs = CouleursProfil::Aucune;
    FondProfil fond = FondProfil::Gris;
    bool voix = true; // read aloud
    DebitLecture debit = DebitLecture::Normal;

    bool operator==(const ProfilLecture &) const = default;
    // The exercise window as every other pupil sees it.
    bool par_defaut() const { return *this == ProfilLecture{}; }
};

// The choices the window offers, in its order.
inline constexpr std::array kTaillesProfil{0, 14, 16, 20, 24};
inline constexpr std::array kLettresProfil{0, 12, 35};
inline constexpr std::array kInterlignesProfil{100, 150, 200};

inline constexpr int kElevesProfils = 44; // the roster's slots

struct ProfilsGroupe {
    bool voix_groupe = true; // false: nothing is read aloud in this group
    std::array<std::optional<ProfilLecture>, kElevesProfils> eleves;
    bool operator==(const ProfilsGroupe &) const = default;
};

// Colours as 0xRRGGBB: the ground and the two text colours that alternate
// (lines or syllables; with no colours, the first alone).
quint32 couleur_fond(FondProfil fond);
std::array<quint32, 2> couleurs_texte(CouleursProfil couleurs);

// One line without its end: the profile, or nothing when it does not read.
std::optional<std::pair<int, ProfilLecture>> lire_ligne_profil(QStringView ligne);
QString ligne_profil(int eleve, const ProfilLecture &p);

ProfilsGroupe lire_profils_depuis(QByteArrayView contenu);
// Nothing read (a missing, refused or oversized file) is a group without
// profiles.
ProfilsGroupe lire_profils(const QString &chemin);
// The group line, then a line per pupil with a profile that is not the
// default one, in slot order.
QByteArray octets_profils(const ProfilsGroupe &g);

QString fichier_profils(const EtatPartage &etat, int num);
// Far above the 45 lines written.
inline constexpr qint64 kBorneProfils = 64 << 10;

// Under the file's lock, on what the file holds then: each slot of `changes`
// set, or removed (a profile equal to the default is removed), and the
// group's read-aloud switch. A file holding nothing to keep is not created.
struct ChangementsProfils {
    std::array<bool, kElevesProfils> changes{};
    ProfilsGroupe valeurs;
    bool voix_groupe_change = false;
};
bool ecrire_profils(const QString &chemin, const ChangementsProfils &c, Echec *pourquoi = nullptr);
// A pupil deleted from the roster leaves no profile for the next one in the
// slot; true when there was nothing to remove.
bool retirer_profil(const QString &chemin, int eleve, Echec *pourquoi = nullptr);

// Whether the pupil's exercise may be read aloud, and at which rate.
std::optional<DebitLecture> lecture_permise(const ProfilsGroupe &g, int eleve);

} // namespace velm
