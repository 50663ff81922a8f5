// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/trouer.h"

#include "platform/spelling.h"

#include <QSet>

#include <algorithm>

namespace velm {
// Words are counted only when they pass the filters below, so a skipped word never shifts the
// rhythm. Counted word k becomes a gap when k >= depuis and (k - depuis) is a multiple of n. With
// n = 7 and depuis = 7, counted words 7, 14, 21 and so on are chosen.
QList<bool> choisir_rythme(QStringView texte, const QList<Mot> &mots, const OptionsRythme &o)
{
    QList<bool> choisis(mots.size(), false);
    // An n of 0 or below would make the modulo below divide by zero; it is raised to 1, which
    // chooses every counted word from `depuis` on.
    const int n = std::max(o.n, 1);
    int compte = 0;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const Mot &m = mots[i];
        // A proper name is taken to be a capitalised word that does not start a sentence, so a
        // capital after a full stop is still counted.
        if (m.lettres < o.lettres_min || (o.sauter_nombres && m.nombre)
            || (o.sauter_noms_propres && !m.debut_phrase && texte[m.debut].isUpper()))
            continue;
        ++compte;
        choisis[i] = compte >= o.depuis && (compte - o.depuis) % n == 0;
    }
    return choisis;
}

// The words are whatever decouper() finds in the typed entry, so the separators are the characters
// it does not put in words.
QStringList lire_liste(QStringView saisie)
{
    QStringList liste;
    for (const Mot &m : decouper(saisie).mots)
        liste << saisie.sliced(m.debut, m.longueur).toString();
    return liste;
}

// Each list word and each text word is reduced to the same key through forme(), case-folded unless
// the case must match. The keys go into a set, so duplicates in the list collapse and each text
// word costs one lookup. An empty list chooses nothing.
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

// Only "po:" fields are read. Each reading is classified on its own, and the results of all
// readings are joined.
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
            // A field such as "v1_it_x__a" ("v" then a digit from 0 to 3) marks the whole reading
            // as a verb.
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
        // A verb reading adds only Verbe and its tenses, and its other classes are dropped.
        // "po:v1… po:ppas po:adj" gives Verbe with ParticipePasse, not Adjectif. Other readings
        // add every class they name.
        if (verbe) {
            a.classes |= Classe::Verbe;
            a.temps |= temps;
        } else {
            a.classes |= classes;
        }
    }
    return a;
}

// Results are kept by the exact string, so "Chat" and "chat" are analysed once each. The returned
// reference points into the cache.
const Analyse &Analyseur::analyse(const QString &mot)
{
    auto it = deja_.constFind(mot);
    if (it == deja_.cend())
        it = deja_.insert(mot, analyser(dictionnaire_.analyses(mot)));
    return *it;
}

// A word's classes are narrowed to the chosen ones. With no chosen class left, the word stays
// Rien. Otherwise it is Ambigu when the word has more than one class in all, even unchosen ones. A
// word that is Nom and Verbe, with Verbe chosen, is Ambigu.
QList<Marque> choisir_classes(QStringView texte, const QList<Mot> &mots, const OptionsClasses &o,
                              Analyseur &analyseur)
{
    QList<Marque> marques(mots.size(), Marque::Rien);
    // The string is declared once, so its buffer is reused from word to word.
    QString mot;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        mot = texte.sliced(mots[i].debut, mots[i].longueur).toString();
        const Analyse &a = analyseur.analyse(mot);
        Classes voulues = a.classes & o.classes;
        // A tense was asked and no verb reading carries it: the verb class no longer counts for
        // this word.
        if (voulues.testFlag(Classe::Verbe) && o.temps && !a.temps.testFlag(*o.temps))
            voulues &= ~Classes(Classe::Verbe);
        if (voulues == Classes())
            continue;
        marques[i] = a.ambigu() ? Marque::Ambigu : Marque::Trou;
    }
    return marques;
}

// The total is written before the limit is checked, so the caller can report the count even when
// nothing is produced. Spans between chosen words are copied as they stand. With "le chat dort"
// and only the second word chosen, the result is "le <chat> dort".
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
    // Each new gap adds exactly two characters.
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

} // namespace velm
