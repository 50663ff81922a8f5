// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/texte_profil.h"

#include "exercise/syllabes.h"
#include "foundation/formes.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>

namespace velm {
namespace {

constexpr int kHautTexte = 900; // where disposer_texte starts its first line
// disposer shifts every word and box up by kHautTexte minus this, so the first line sits this many
// twips below the layer's top; the same margin is added again below the lowest word or box.
constexpr int kMargeHaut = 60;
// A text far longer than any exercise stops being laid out there; its
// remaining gaps still get boxes, at the left margin of that line.
constexpr int kLignesMax = 5000;

// The value is read in Qt's QRgb layout, with red in bits 16 to 23, and fromRgb ignores the alpha
// byte, so the colour is always opaque.
QColor rgb(quint32 c)
{
    return QColor::fromRgb(QRgb(c));
}

// Exercice maps to the empty name, which makes police_profil keep the exercise's own family.
QString famille(PoliceProfil p)
{
    switch (p) {
    case PoliceProfil::Arial: return QStringLiteral("Arial");
    case PoliceProfil::Andika: return QStringLiteral("Andika");
    case PoliceProfil::OpenDyslexic: return QStringLiteral("OpenDyslexic");
    case PoliceProfil::Ecolier: return QStringLiteral("Ecolier_court");
    case PoliceProfil::Exercice: break;
    }
    return {};
}

} // namespace

QFont police_profil(const ProfilLecture &p, const QFont &exercice)
{
    QFont f = exercice;
    QString nom = famille(p.police);
    // Arial is a name fontconfig maps to its metric twin; the others must be
    // installed, or the exercise's own font stays.
    if (nom.isEmpty() || (p.police != PoliceProfil::Arial && !QFontDatabase::hasFamily(nom)))
        nom = exercice.family();
    // The list sets the fallback order for missing characters: the chosen family, then Arial, then
    // Liberation Sans.
    f.setFamilies({nom, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // A size of zero or less keeps the exercise's size; otherwise the profile's points are
    // multiplied by displayScale().
    if (p.taille > 0)
        f.setPointSizeF(p.taille * displayScale());
    if (p.lettres > 0) {
        // A share of the font's size, between letters and as much again
        // between words.
        const qreal extra = QFontInfo(f).pixelSize() * p.lettres / 100.0;
        // For example, lettres = 10 on a 20-pixel font adds 2 pixels between letters and 2 more
        // between words.
        f.setLetterSpacing(QFont::AbsoluteSpacing, extra);
        f.setWordSpacing(extra);
    }
    return f;
}

void peindre_contours_des_trous(QPainter &p, const QWidget *zone, const QRect &rect)
{
    const int e = epaisseur();
    for (const QObject *o : zone->children()) {
        const auto *t = qobject_cast<const QLineEdit *>(o);
        // The outline is tested with the same e-wide margin it is drawn with, so a box just
        // outside `rect` whose outline reaches into it is still painted.
        if (t && t->isVisible() && t->geometry().adjusted(-e, -e, e, e).intersects(rect)) {
            // For a 50×20 box at (10,10) with e = 2, r is 54×24 at (8,8): the top bar covers y
            // 8–9, the bottom bar y 30–31, and the right bar x 60–61.
            const QRect r = t->geometry().adjusted(-e, -e, e, e);
            p.fillRect(r.left(), r.top(), r.width(), e, boxOutline());
            p.fillRect(r.left(), r.bottom() - e + 1, r.width(), e, boxOutline());
            p.fillRect(r.left(), r.top(), e, r.height(), boxOutline());
            p.fillRect(r.right() - e + 1, r.top(), e, r.height(), boxOutline());
        }
    }
}

TexteProfil::TexteProfil(const ProfilLecture &profil, const QFont &exercice, const Coupeur *coupeur, QWidget *parent)
    : QWidget(parent), profil_(profil), coupeur_(coupeur)
{
    setObjectName(QStringLiteral("zone_texte"));
    setFont(police_profil(profil, exercice));
    setBackgroundColor(this, rgb(couleur_fond(profil.fond)));
}

Disposition TexteProfil::disposer(QStringView texte, int largeur, int largeur_trou, int hauteur_trou)
{
    const QFontMetrics fm(font());
    // This is the box-height line step scaled by the profile's interligne percent: 150 turns a
    // 300-twip step into 450.
    const int pas = pas_de_ligne(hauteur_trou) * profil_.interligne / 100;
    // Every line is measured, not only those in view: a text repeats its
    // words, each measured once.
    QHash<QString, int> largeurs;
    // Layout begins at kHautTexte, so this limit leaves room for kLignesMax lines of step pas.
    Disposition d = velm::disposer_texte(
        texte, largeur, largeur_trou, hauteur_trou, kHautTexte + kLignesMax * pas,
        [&fm, &largeurs](QStringView mot) {
            const QString m = mot.toString();
            auto i = largeurs.constFind(m);
            if (i == largeurs.cend())
                i = largeurs.insert(m, pixelsToTwips(fm.horizontalAdvance(m)));
            return *i;
        },
        pas);
    // This moves everything from the layout's start at 900 twips to the 60-twip margin: 60 − 900 =
    // −840.
    const int decalage = kMargeHaut - kHautTexte;
    mots_.clear();
    mots_.reserve(d.mots.size());
    lignes_.clear();
    // y starts at −1 so the first word opens a line; each later change of y opens the next line,
    // which relies on the words coming in reading order.
    int y = -1, bas = 0;
    for (MotPlace &m : d.mots) {
        m.place.ry() += decalage;
        if (m.place.y() != y) {
            y = m.place.y();
            lignes_.append({int(mots_.size()), false});
        }
        // The rectangle is in pixels: x, y and width are converted from twips, and the height
        // comes from the font. Syllables stay empty until the line is painted.
        Mot mot{m.texte, QRect(twips(m.place.x()), twips(m.place.y()), twips(m.largeur), fm.height()),
                int(lignes_.size()) - 1, {}, 0};
        bas = qMax(bas, mot.place.bottom());
        mots_.append(std::move(mot));
    }
    // The boxes get the same shift, so the returned points match the words, and their bottoms also
    // set the layer's height.
    for (QPoint &t : d.trous) {
        t.ry() += decalage;
        bas = qMax(bas, twips(t.y() + hauteur_trou));
    }
    resize(twips(largeur), bas + twips(kMargeHaut));
    update();
    return d;
}

void TexteProfil::couper_ligne(int ligne)
{
    // The colours start again on each line, so only the lines painted are
    // cut.
    lignes_[ligne].coupee = true;
    // A line ends at the next line's first word, or at the last word if it is the last line.
    const int fin = ligne + 1 < lignes_.size() ? lignes_[ligne + 1].premier_mot : int(mots_.size());
    int rang = 0;
    for (int i = lignes_[ligne].premier_mot; i < fin; ++i) {
        Mot &m = mots_[i];
        m.syllabes = debuts_syllabes(m.texte, *coupeur_);
        // If "la", " " and "maison" are cut as [0], [0] and [0,2], their premiere values are 0, 1
        // and 1, so "la" takes colour 0, "mai" colour 1 and "son" colour 0.
        m.premiere = rang;
        // A lone space is no syllable.
        if (!m.texte.trimmed().isEmpty())
            rang += int(m.syllabes.size());
    }
}

void TexteProfil::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const std::array<quint32, 2> couleurs = couleurs_texte(profil_.couleurs);
    const QRect zone = event->rect();
    // Without a coupeur, or with other colours, words keep empty syllables and each word takes its
    // line's colour.
    const bool syllabes = profil_.couleurs == CouleursProfil::Syllabes && coupeur_;
    for (const Mot &m : std::as_const(mots_)) {
        if (!m.place.intersects(zone))
            continue;
        // A line is cut the first time any of its words is painted.
        if (syllabes && !lignes_[m.ligne].coupee)
            couper_ligne(m.ligne);
        const int base = m.place.top() + fm.ascent();
        if (m.syllabes.isEmpty()) {
            // The line's parity picks the colour, so even lines use the first colour and odd lines
            // the second.
            p.setPen(rgb(couleurs[size_t(m.ligne % 2)]));
            p.drawText(QPoint(m.place.left(), base), m.texte);
            continue;
        }
        int x = m.place.left();
        for (qsizetype i = 0; i < m.syllabes.size(); ++i) {
            const qsizetype debut = m.syllabes[i];
            // Each piece runs from its start to the next start, or to the word's end, and x
            // advances by the width of each piece drawn.
            const qsizetype fin = i + 1 < m.syllabes.size() ? m.syllabes[i + 1] : m.texte.size();
            const QString morceau = m.texte.sliced(debut, fin - debut);
            p.setPen(rgb(couleurs[size_t((m.premiere + i) % 2)]));
            p.drawText(QPoint(x, base), morceau);
            x += fm.horizontalAdvance(morceau);
        }
    }
    // The outlines are drawn after the words, limited to the area being repainted.
    peindre_contours_des_trous(p, this, zone);
}

} // namespace velm
