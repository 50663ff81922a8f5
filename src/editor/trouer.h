// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making gaps for the teacher: the words of a French text, which of them
// become gaps (every nth word, words of a list, word classes from the
// dictionary's analyses), and the text with "<" and ">" put around them.
// Positions are UTF-16 indexes into the text, counted from 0.
#include "editor/mots.h"
#include "exercise/exercice.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velm {

class Dictionary;


struct OptionsRythme {
    int n = 7;                    // one word in n
    int depuis = 7;               // the first gap is this word, counted from 1
    int lettres_min = 3;          // shorter words are passed over
    bool sauter_noms_propres = true;
    bool sauter_nombres = true;
};
// Words passed over are not counted.
QList<bool> choisir_rythme(QStringView texte, const QList<Mot> &mots, const OptionsRythme &o);

// The words of a list typed by the teacher, split at spaces, commas and
// semicolons.
QStringList lire_liste(QStringView saisie);
QList<bool> choisir_liste(QStringView texte, const QList<Mot> &mots, const QStringList &liste, bool casse_exacte);

enum class Classe : unsigned {
    Verbe = 1,
    Nom = 2,
    Adjectif = 4,
    Determinant = 8,
    Pronom = 16,
    Preposition = 32,
    Adverbe = 64,
    Autre = 128, // conjunctions, interjections: never chosen, but they make a word ambiguous
};
Q_DECLARE_FLAGS(Classes, Classe)
Q_DECLARE_OPERATORS_FOR_FLAGS(Classes)

enum class Temps : unsigned {
    Present = 1,
    Imparfait = 2,
    Futur = 4,
    PasseSimple = 8,
    ParticipePasse = 16,
};
Q_DECLARE_FLAGS(JeuTemps, Temps)
Q_DECLARE_OPERATORS_FOR_FLAGS(JeuTemps)

// What a word's readings say: every class some reading gives, and the
// tenses of its verb readings.
struct Analyse {
    Classes classes;
    JeuTemps temps;
    bool ambigu() const { return classes != Classes() && (unsigned(classes) & (unsigned(classes) - 1)) != 0; }
};
// From the readings as Dictionary::analyses() gives them ("st:manger
// po:v1_it_x__a po:ifut po:3pl"). A reading with a verb field is a verb
// only, even where it adds "po:adj" (a past participle).
Analyse analyser(const QStringList &lectures);

// Analyses each distinct word once.
class Analyseur {
public:
    explicit Analyseur(Dictionary &dictionnaire) : dictionnaire_(dictionnaire) {}
    const Analyse &analyse(const QString &mot);

private:
    Dictionary &dictionnaire_;
    QHash<QString, Analyse> deja_;
};

struct OptionsClasses {
    Classes classes = Classe::Verbe;
    std::optional<Temps> temps; // for verbs; none: every form
};
enum class Marque : unsigned char { Rien, Trou, Ambigu };
// A word is a gap when its only class is a chosen one (and, for a verb, one
// of its readings has the tense asked); ambiguous when it has several
// classes, a chosen one among them.
QList<Marque> choisir_classes(QStringView texte, const QList<Mot> &mots, const OptionsClasses &o,
                              Analyseur &analyseur);

// The text with "<" before and ">" after each chosen word, every other
// character as it was; none when the gaps there and the new ones would
// pass kTrousMax. `total` receives their number either way.
std::optional<QString> inserer_trous(QStringView texte, const Decoupage &d, const QList<bool> &choisis,
                                     int *total = nullptr);

} // namespace velm
