// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// French syllables through libhyphen and the patterns of hyphen-fr.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

namespace velm {

// Where words are cut; callers hold one, so tests give them their own.
class Coupeur {
public:
    virtual ~Coupeur() = default;
    // For a word in lower case, letters and "'" only: appends `decalage` +
    // each place (1 to size - 1) where a new syllable starts.
    virtual void couper(QStringView mot, QList<qsizetype> &debuts, qsizetype decalage) const = 0;
};

// Where Debian puts the French patterns.
inline constexpr char kMotifsFrancais[] = "/usr/share/hyphen/hyph_fr.dic";

// Typographic patterns made to mark every written syllable: the minimums of
// one letter each side, without the patterns that only forbid a cut at a
// word's start or end (a lone first vowel, a final mute syllable: "é-co-le",
// "ta-ble"), and "ill" cut before its "ll" ("fi-lle").
QByteArray motifs_syllabes(QByteArrayView motifs);

// The French syllables of the installed patterns, loaded once; nothing when
// they are missing (the text then shows in one colour).
const Coupeur *coupeur_francais();
// From a patterns file, for tests; nothing when it cannot be read.
std::unique_ptr<Coupeur> ouvrir_coupeur(const QString &chemin);

} // namespace velm
