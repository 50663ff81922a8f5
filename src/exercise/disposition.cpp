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
                           const Mesure &largeur)
{
    Disposition d;
    const int pas = pas_de_ligne(hauteur_trou);
    const int limite = largeur_panneau - kMarge;
    int x = kMarge, y = kHaut;
    QString mot;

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
            d.mots.append({mot, p, w});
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
    const QString trou = QStringLiteral("\u2026");
    QStringList jetons; // words, and a null string for each gap
    QList<qsizetype> trous;
    QString mot;
    const auto finir = [&] {
        if (!mot.isEmpty())
            jetons.append(mot);
        mot.clear();
    };
    for (qsizetype k = 0; k < texte.size(); ++k) {
        const QChar c = texte[k];
        if (c == u'<') {
            finir();
            trous.append(jetons.size());
            jetons.append(QString());
            const qsizetype fin = texte.indexOf(u'>', k);
            k = fin < 0 ? texte.size() : fin;
        } else if (c.isSpace()) {
            finir();
        } else {
            mot += c;
        }
    }
    finir();
    const auto lu = [&](qsizetype i) { return jetons[i].isNull() ? trou : jetons[i]; };
    QStringList r;
    r.reserve(trous.size());
    for (const qsizetype p : std::as_const(trous)) {
        QStringList autour{trou};
        for (qsizetype i = p - 1; i >= 0 && i >= p - mots; --i)
            autour.prepend(lu(i));
        for (qsizetype i = p + 1; i < jetons.size() && i <= p + mots; ++i)
            autour.append(lu(i));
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
