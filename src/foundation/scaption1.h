// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caption catalogue: every text the program shows, and a few names it
// uses as data, by number. Loaded once at start-up from the catalogue files
// of the resource folder, read-only afterwards.
#include <QString>
#include <QStringList>

#include <array>

namespace velm {

// Case-insensitive order of the catalogue and of every list searched with
// chercher_cle: characters compared after case folding, then by length.
int comparer_sans_casse(QStringView a, QStringView b);

// Binary search on prefixes of a sorted list, with the exact probe sequence
// that decides which of several equal entries is found. `entry(i)` gives the
// i-th entry; the list must be sorted case-insensitively. A length of 0 means
// the key's length, -1 means 99. Returns the index found or -1.
template <class Entry>
int chercher_cle(qsizetype count, Entry entry, QStringView cle, int longueur)
{
    if (longueur == 0)
        longueur = int(cle.size());
    else if (longueur == -1)
        longueur = 99;
    if (count <= 0)
        return -1;
    qsizetype lo = -1, hi = count;
    for (;;) {
        const qsizetype mid = lo + (hi - lo) / 2; // floor((lo + hi) / 2), lo >= -1
        const QStringView candidate = entry(mid);
        const int c = comparer_sans_casse(cle, candidate.left(qMax(longueur, 0)));
        if (c == 0)
            return int(mid);
        if (c < 0)
            hi = mid;
        else
            lo = mid;
        if (hi - 1 == lo)
            return -1;
    }
}

int chercher_cle(const QStringList &liste, QStringView cle, int longueur);

// The text with every occurrence of `cherche` replaced, searching again from
// just before each replacement as a restart from the beginning would.
QString remplacer_tout(QString texte, QStringView cherche, QStringView remplace);

class Catalogue {
public:
    // Adds the captions of a catalogue file; a missing file adds nothing.
    void charger_libelles(const QString &chemin);
    // Adds the captions of a catalogue file's content.
    void ajouter_contenu(QByteArrayView contenu);
    // Takes from `autre` each caption that this catalogue lacks or leaves
    // blank, as `autre` gives it.
    void completer_par(const Catalogue &autre);
    // The caption's text with "/" turned into CR LF; empty when undefined.
    QString libelle(int numero) const;
    // Entries as "nnn text", sorted case-insensitively.
    const QStringList &entrees() const { return entrees_; }

private:
    void ajouter(const QString &entree);
    void indexer();

    QStringList entrees_;
    QStringList textes_; // the ready text of each entry, same order
    // What chercher_cle finds for each number, worked out once per file, so
    // that a lookup costs no search.
    std::array<int, 1000> trouve_ = [] {
        std::array<int, 1000> rien;
        rien.fill(-1);
        return rien;
    }();
};

} // namespace velm
