// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/disposition.h"

#include "foundation/global.h"

#include <cmath>

namespace velm {
namespace {

constexpr int kMarge = 100;
constexpr int kHaut = 900;
constexpr int kSautParagraphe = 40;

} // namespace

int pas_de_ligne(int hauteur_trou)
{
    return int(std::lround(hauteur_trou * 9 / 8.0));
}

Disposition disposer_texte(QStringView texte, int largeur_panneau, int largeur_trou, int hauteur_trou, int bas,
                           const Mesure &largeur, int pas_profil)
{
    Disposition d;
    const int pas = pas_profil > 0 ? pas_profil : pas_de_ligne(hauteur_trou);
    const int limite = largeur_panneau - kMarge;
    int x = kMarge, y = kHaut;
    QString mot;
    qsizetype debut = 0; // of the word being read

    // Anything that would pass the right margin starts a new line first.
    const auto placer = [&](int w) {
        if (x + w > limite) {
            x = kMarge;
            y += pas;
        }
        const QPoint p(x, y);
        x += w;
        return p;
    };
    const auto placer_mot = [&] {
        const int w = largeur(mot);
        const QPoint p = placer(w);
        if (p.y() < bas)
            d.mots.append({mot, p, w, debut});
        mot.clear();
    };

    for (qsizetype k = 0; k < texte.size(); ++k) {
        if (y >= bas) {
            // Out of sight: a giant text costs no more than what shows, and
            // every gap still gets its box for the check.
            mot.clear();
            for (qsizetype g = texte.indexOf(u'<', k); g >= 0;) {
                d.trous.append(QPoint(kMarge, y));
                const qsizetype fin = texte.indexOf(u'>', g);
                g = fin < 0 ? -1 : texte.indexOf(u'<', fin);
            }
            break;
        }
        const QChar c = texte[k];
        if (mot.isEmpty())
            debut = k;
        if (c == u' ') {
            mot += c;
            placer_mot();
        } else if (c == u'<') {
            if (!mot.isEmpty())
                placer_mot();
            const qsizetype fin = texte.indexOf(u'>', k);
            k = fin < 0 ? texte.size() : fin;
            d.trous.append(placer(largeur_trou));
        } else if (c == u'\r') {
            placer_mot();
            x = kMarge;
            y += pas + kSautParagraphe;
            if (k + 1 < texte.size() && texte[k + 1] == u'\n')
                ++k;
        } else {
            mot += c;
        }
    }
    if (!mot.isEmpty())
        placer_mot();
    return d;
}

QStringList entourage_des_trous(QStringView texte, int mots)
{
    // Only the few words beside each gap are read, so a text of megabytes
    // with a gap costs what its gaps do. A gap runs from "<" to its ">"
    // (or the end); between two gaps are words, split at white space.
    struct Trou {
        qsizetype debut, fin; // at "<", just past ">"
    };
    QList<Trou> trous;
    for (qsizetype k = texte.indexOf(u'<'); k >= 0;) {
        const qsizetype f = texte.indexOf(u'>', k);
        const qsizetype fin = f < 0 ? texte.size() : f + 1;
        trous.append({k, fin});
        k = texte.indexOf(u'<', fin);
    }
    const QString ellipse = QStringLiteral("\u2026");
    const auto blanc = [&](qsizetype i) { return texte[i].isSpace(); };
    // Words of texte[a, b), taken from its end or from its start, until
    // `reste` is spent.
    const auto mots_de = [&](qsizetype a, qsizetype b, bool depuis_la_fin, int &reste, QStringList &pris) {
        while (reste > 0) {
            if (depuis_la_fin) {
                while (b > a && blanc(b - 1))
                    --b;
                qsizetype d = b;
                while (d > a && !blanc(d - 1))
                    --d;
                if (d == b)
                    return;
                pris.prepend(texte.sliced(d, b - d).toString());
                b = d;
            } else {
                while (a < b && blanc(a))
                    ++a;
                qsizetype f = a;
                while (f < b && !blanc(f))
                    ++f;
                if (f == a)
                    return;
                pris.append(texte.sliced(a, f - a).toString());
                a = f;
            }
            --reste;
        }
    };
    QStringList r;
    r.reserve(trous.size());
    for (qsizetype i = 0; i < trous.size(); ++i) {
        QStringList autour{ellipse};
        int reste = mots;
        for (qsizetype j = i; reste > 0; --j) {
            mots_de(j > 0 ? trous[j - 1].fin : 0, trous[j].debut, true, reste, autour);
            if (reste == 0 || j == 0)
                break;
            autour.prepend(ellipse);
            --reste;
        }
        reste = mots;
        for (qsizetype j = i; reste > 0; ++j) {
            mots_de(trous[j].fin, j + 1 < trous.size() ? trous[j + 1].debut : texte.size(), false, reste, autour);
            if (reste == 0 || j + 1 == trous.size())
                break;
            autour.append(ellipse);
            --reste;
        }
        r.append(autour.join(u' '));
    }
    return r;
}

Verdict juger(QStringView tapee, QStringView reponse)
{
    const QStringView t = sans_espaces(tapee);
    if (t.isEmpty())
        return Verdict::Vide;
    return t == reponse ? Verdict::Juste : Verdict::Faux;
}

} // namespace velm
