// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exercise text as a pupil's reading profile shows it: the profile's
// font, size and spacing, lines or syllables in alternating colours on its
// ground. The layer draws the words itself (a long text costs what is
// painted) and holds the gap boxes as children; the exercise window and the
// profiles window's preview both use it.
#include "exercise/disposition.h"
#include "exercise/profils.h"

#include <QFont>
#include <QWidget>

class QPainter;

namespace velm {

class Coupeur;

// The profile's font on the exercise's: its family when installed (else the
// exercise's, without a word), its size, its spacing. A character the family
// lacks is drawn from Arial.
QFont police_profil(const ProfilLecture &p, const QFont &exercice);

// The outline just outside each visible box of `zone` that meets `rect`, so
// that an empty white box stands out from the ground.
void peindre_contours_des_trous(QPainter &p, const QWidget *zone, const QRect &rect);

class TexteProfil final : public QWidget {
public:
    // `coupeur`: the syllables of the "syllables" colours; none leaves the
    // text in one colour.
    TexteProfil(const ProfilLecture &profil, const QFont &exercice, const Coupeur *coupeur, QWidget *parent);

    // Lays the text out `largeur` twips wide, every line of it, and takes
    // the height it needs. The boxes' places come back in twips on this
    // layer; the words are drawn by the layer.
    Disposition disposer(QStringView texte, int largeur, int largeur_trou, int hauteur_trou);

    const ProfilLecture &profil() const { return profil_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Mot {
        QString texte;
        QRect place; // pixels
        int ligne = 0;
        QList<qsizetype> syllabes; // starts; found when its line is first painted
        int premiere = 0;          // rank of its first syllable on its line
    };
    struct Ligne {
        int premier_mot = 0;
        bool coupee = false; // its words' syllables found
    };
    void couper_ligne(int ligne);

    ProfilLecture profil_;
    const Coupeur *coupeur_;
    QList<Mot> mots_;
    QList<Ligne> lignes_;
};

} // namespace velm
