// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/trouer.h"

#include "platform/spelling.h"

#include <QSet>

#include <algorithm>

namespace velm {
namespace {

bool dans_mot(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool fin_de_phrase(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u'\n' || c == u'\r' || c == u'\u2029';
}

// What French writes with an apostrophe before the next word.
bool elision(QStringView avant)
{
    static const char16_t *const kElisions[] = {u"l",  u"d",     u"j",      u"m",      u"n",     u"s", u"t",
                                                u"c",  u"\u00e7", u"qu",    u"jusqu", u"lorsqu", u"puisqu",
                                                u"quoiqu"};
    for (const char16_t *e : kElisions)
        if (avant.compare(QStringView(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The same word whichever apostrophe was typed.
QString forme(QStringView mot)
{
    QString s = mot.toString();
    s.replace(u'\u2019', u'\'');
    return s;
}

} // namespace

Decoupage decouper(QStringView t)
{
    Decoupage d;
    bool phrase = true;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        if (c == u'<') {
            ++d.trous_existants;
            const qsizetype q = t.indexOf(u'>', i + 1);
            i = q < 0 ? n : q + 1;
            phrase = false;
            continue;
        }
        if (!dans_mot(c)) {
            if (fin_de_phrase(c))
                phrase = true;
            ++i;
            continue;
        }
        // One token: word characters joined by hyphens, apostrophes, and
        // the comma or point of a number ("3,5").
        qsizetype debut = i, j = i + 1;
        while (j < n) {
            if (dans_mot(t[j])) {
                ++j;
            } else if (j + 1 < n && dans_mot(t[j + 1])
                       && (t[j] == u'-' || apostrophe(t[j])
                           || ((t[j] == u',' || t[j] == u'.') && t[j - 1].isDigit() && t[j + 1].isDigit()))) {
                if (apostrophe(t[j]) && elision(t.sliced(debut, j - debut)))
                    debut = j + 1;
                j += 2;
            } else {
                break;
            }
        }
        Mot m;
        m.debut = debut;
        m.longueur = j - debut;
        m.debut_phrase = phrase;
        for (QChar x : t.sliced(debut, j - debut)) {
            if (x.isLetterOrNumber())
                ++m.lettres;
            if (x.isDigit())
                m.nombre = true;
        }
        d.mots.append(m);
        phrase = false;
        i = j;
    }
    return d;
}

std::optional<qsizetype> mot_a(const QList<Mot> &mots, qsizetype pos)
{
    const auto apres = std::upper_bound(mots.cbegin(), mots.cend(), pos,
                                        [](qsizetype p, const Mot &m) { return p < m.debut; });
    if (apres == mots.cbegin())
        return std::nullopt;
    const Mot &m = *(apres - 1);
    if (pos > m.debut + m.longueur)
        return std::nullopt;
    return qsizetype(apres - mots.cbegin()) - 1;
}

QList<bool> choisir_rythme(QStringView texte, const QList<Mot> &mots, const OptionsRythme &o)
{
    QList<bool> choisis(mots.size(), false);
    const int n = std::max(o.n, 1);
    int compte = 0;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const Mot &m = mots[i];
        if (m.lettres < o.lettres_min || (o.sauter_nombres && m.nombre)
            || (o.sauter_noms_propres && !m.debut_phrase && texte[m.debut].isUpper()))
            continue;
        ++compte;
        choisis[i] = compte >= o.depuis && (compte - o.depuis) % n == 0;
    }
    return choisis;
}

QStringList lire_liste(QStringView saisie)
{
    QStringList liste;
    for (const Mot &m : decouper(saisie).mots)
        liste << saisie.sliced(m.debut, m.longueur).toString();
    return liste;
}

QList<bool> choisir_liste(QStringView texte, const QList<Mot> &mots, const QStringList &liste, bool casse_exacte)
{
    const auto cle = [casse_exacte](QStringView mot) {
        return casse_exacte ? forme(mot) : forme(mot).toCaseFolded();
    };
    QSet<QString> voulus;
    for (const QString &mot : liste)
        voulus.insert(cle(mot));
    QList<bool> choisis(mots.size(), false);
    for (qsizetype i = 0; i < mots.size(); ++i)
        choisis[i] = voulus.contains(cle(texte.sliced(mots[i].debut, mots[i].longueur)));
    return choisis;
}

Analyse analyser(const QStringList &lectures)
{
    Analyse a;
    for (const QString &lecture : lectures) {
        Classes classes;
        JeuTemps temps;
        bool verbe = false;
        for (QStringView champ : QStringView(lecture).split(u' ', Qt::SkipEmptyParts)) {
            if (!champ.startsWith(u"po:"))
                continue;
            QStringView po = champ.sliced(3);
            while (!po.isEmpty() && !po.back().isLetterOrNumber())
                po.chop(1); // "po:3pl!"
            if (po.size() >= 2 && po[0] == u'v' && po[1] >= u'0' && po[1] <= u'3')
                verbe = true;
            else if (po == u"ipre")
                temps |= Temps::Present;
            else if (po == u"iimp")
                temps |= Temps::Imparfait;
            else if (po == u"ifut")
                temps |= Temps::Futur;
            else if (po == u"ipsi")
                temps |= Temps::PasseSimple;
            else if (po == u"ppas")
                temps |= Temps::ParticipePasse;
            else if (po == u"nom" || po == u"npr" || po == u"prn" || po == u"patr" || po == u"titr")
                classes |= Classe::Nom;
            else if (po == u"adj")
                classes |= Classe::Adjectif;
            else if (po.startsWith(u"det"))
                classes |= Classe::Determinant;
            else if (po.startsWith(u"prep"))
                classes |= Classe::Preposition;
            else if (po.startsWith(u"pro"))
                classes |= Classe::Pronom;
            else if (po.startsWith(u"adv") || po == u"negadv")
                classes |= Classe::Adverbe;
            else if (po.startsWith(u"cj") || po == u"interj")
                classes |= Classe::Autre;
        }
        if (verbe) {
            a.classes |= Classe::Verbe;
            a.temps |= temps;
        } else {
            a.classes |= classes;
        }
    }
    return a;
}

const Analyse &Analyseur::analyse(const QString &mot)
{
    auto it = deja_.constFind(mot);
    if (it == deja_.cend())
        it = deja_.insert(mot, analyser(dictionnaire_.analyses(mot)));
    return *it;
}

QList<Marque> choisir_classes(QStringView texte, const QList<Mot> &mots, const OptionsClasses &o,
                              Analyseur &analyseur)
{
    QList<Marque> marques(mots.size(), Marque::Rien);
    QString mot;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        mot = texte.sliced(mots[i].debut, mots[i].longueur).toString();
        const Analyse &a = analyseur.analyse(mot);
        Classes voulues = a.classes & o.classes;
        if (voulues.testFlag(Classe::Verbe) && o.temps && !a.temps.testFlag(*o.temps))
            voulues &= ~Classes(Classe::Verbe);
        if (voulues == Classes())
            continue;
        marques[i] = a.ambigu() ? Marque::Ambigu : Marque::Trou;
    }
    return marques;
}

std::optional<QString> inserer_trous(QStringView texte, const Decoupage &d, const QList<bool> &choisis,
                                     int *total)
{
    const int nouveaux = int(std::count(choisis.cbegin(), choisis.cend(), true));
    const int tous = d.trous_existants + nouveaux;
    if (total)
        *total = tous;
    if (tous > kTrousMax)
        return std::nullopt;
    QString r;
    r.reserve(texte.size() + 2 * nouveaux);
    qsizetype fait = 0;
    for (qsizetype i = 0; i < d.mots.size() && i < choisis.size(); ++i) {
        if (!choisis[i])
            continue;
        const Mot &m = d.mots[i];
        r += texte.sliced(fait, m.debut - fait);
        r += u'<';
        r += texte.sliced(m.debut, m.longueur);
        r += u'>';
        fait = m.debut + m.longueur;
    }
    r += texte.sliced(fait);
    return r;
}

QString langue_dictionnaire(Langues marques, QStringView langue_appli)
{
    if (marques == Langues(Langue::Allemand))
        return QStringLiteral("de_DE");
    if (marques == Langues(Langue::Espagnol))
        return QStringLiteral("es_ES");
    if (marques == Langues(Langue::Francais))
        return QStringLiteral("fr_FR");
    return langue_appli == u"en" ? QStringLiteral("en_GB") : QStringLiteral("fr_FR");
}

} // namespace velm
