// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of an exercise's text, as the gap maker and the spelling check
// both read them. Positions are UTF-16 indexes into the text, from 0.
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace velm {

struct Mot {
    qsizetype debut = 0;
    qsizetype longueur = 0;
    int lettres = 0;           // letters only, hyphens not counted
    bool nombre = false;       // holds a digit
    bool debut_phrase = false; // first of the text, of a line or after . ! ? …
    bool reponse = false;      // inside "<" and ">": a gap's answer
};

// The words of a text, in order. After an elision ("l'école", "qu’il") the
// word is what follows the apostrophe; hyphens and other apostrophes join
// ("peut-être", "va-t-il", "aujourd'hui"); punctuation is never part of a
// word. What lies between "<" and ">" (or after a "<" never closed) is an
// existing gap: its words are given only when `reponses` is true.
struct Decoupage {
    QList<Mot> mots;
    int trous_existants = 0;
};
Decoupage decouper(QStringView texte, bool reponses = false);

// The same word whichever apostrophe was typed.
QString forme(QStringView mot);

// The index of the word that holds position `pos` (or ends at it), if any.
std::optional<qsizetype> mot_a(const QList<Mot> &mots, qsizetype pos);

} // namespace velm
