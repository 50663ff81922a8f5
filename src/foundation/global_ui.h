// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The prompts, the sound, the hourglass and the window furniture shared by
// the windows: the full-screen panel, the shadowed title, dialog centring.
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace velm {

struct EtatPartage;

// A yes/no question when the group has no teacher password; otherwise a
// password prompt that accepts the group's password or the master password,
// without regard to case. Reports nothing on a wrong answer.
bool confirmer(EtatPartage &etat, QWidget *parent, const QString &question);

// Plays a wave file and waits for its end, when the group's sound option is on.
void jouer_son(const EtatPartage &etat, const QString &chemin);

// The hourglass while a command works. Pending paints run when it appears
// and when it goes; clicks and keys wait, so no other command can start in
// the middle of this one.
class Sablier {
public:
    Sablier();
    ~Sablier();
    Sablier(const Sablier &) = delete;
    Sablier &operator=(const Sablier &) = delete;
};

// Makes `fenetre` cover the whole screen and returns its panel `nom`:
// `largeur` by `hauteur` twips, centred across, with the share `part` of the
// free height above it.
QWidget *panneau_plein_ecran(QWidget *fenetre, const QString &nom, int largeur, int hauteur, double part);

// The support_titre of a full-screen window, 300 twips right of the panel's
// left edge and 800 above it, holding the program's title in white at (x, y)
// twips over its black shadow 60 twips lower and to the right;
// etiquettes[0] is the shadow.
QWidget *support_titre(QWidget *fenetre, const QWidget *panneau, const QString &texte, int x, int y,
                       QLabel *etiquettes[2]);

// Sizes a label to its text, ink included: an italic or round last letter
// may reach past the text's advance.
void ajuster_au_texte(QLabel *etiquette);

// Moves a label's text up or down so that the ink of its glyphs, not the
// font's line box, sits in the middle: a large glyph in a small label.
void centrer_encre(QLabel *etiquette);

// Runs `suite` once, right after the window's first paint (never, when the
// window goes before it paints).
void apres_premiere_peinture(QWidget *fenetre, std::function<void()> suite);

// Moves a top-level window to the middle of the screen across, with the
// share `part` of the free height above it.
void centrer_sur_ecran(QWidget *fenetre, double part = 0.5);

} // namespace velm
