// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the words and the gap boxes of an exercise text go on the exercise
// panel, in twips; the window only creates the labels and boxes.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace velm {

// The width of a text drawn in the exercise's font, in twips.
using Mesure = std::function<int(QStringView)>;

struct MotPlace {
    QString texte; // a word with the space that follows it, or one space
    QPoint place;
    int largeur = 0;
    qsizetype debut = 0; // where it starts in the text
};

struct Disposition {
    QList<MotPlace> mots;
    QList<QPoint> trous; // top left of each gap box, in text order
};

// The step between lines: the box height and one eighth of it.
int pas_de_ligne(int hauteur_trou);

// Lays the text out from (100, 900): words and gap boxes go left to right and
// wrap to a new line when they would pass the right margin; a line break
// moves down one step and 40 twips more. Nothing on a line starting at or
// below `bas` can be seen: such words are left out, unmeasured, and the gaps
// there all go to the left margin of the first such line. A reading profile
// gives its own step between lines (`pas`, twips; 0 for the usual one).
Disposition disposer_texte(QStringView texte, int largeur_panneau, int largeur_trou, int hauteur_trou, int bas,
                           const Mesure &largeur, int pas = 0);

// For each gap of the text, in order, the words around it: up to `mots`
// words before, an ellipsis for the gap, up to `mots` words after (another
// gap counts as a word and reads as an ellipsis too).
QStringList entourage_des_trous(QStringView texte, int mots = 3);

enum class Verdict { Vide, Faux, Juste };

// A typed answer is right when it equals the stored one once its leading and
// trailing spaces are removed; case, accents and inner spaces count.
Verdict juger(QStringView tapee, QStringView reponse);

} // namespace velm
