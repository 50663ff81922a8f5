// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/feuille.h"

#include "foundation/c_fic.h"
#include "platform/fsnames.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace velm {

// Gathers every non-empty answer, drops exact duplicates, then sorts the rest with a French
// collator that tells case apart; no answers gives an empty list.
QStringList banque_de_mots(const QList<Trou> &trous)
{
    QStringList mots;
    for (const Trou &t : trous) {
        if (!t.reponse.isEmpty())
            mots.append(t.reponse);
    }
    // Only a word spelt the same is dropped, before the collator sees any:
    // "cote" and "côte" only differ at a level some collators ignore, and a
    // text often asks for the same word many times.
    std::sort(mots.begin(), mots.end());
    mots.erase(std::unique(mots.begin(), mots.end()), mots.end());
    QCollator ordre{QLocale(QLocale::French, QLocale::France)};
    ordre.setCaseSensitivity(Qt::CaseSensitive);
    std::sort(mots.begin(), mots.end(), [&ordre](const QString &a, const QString &b) {
        const int c = ordre.compare(a, b);
        // When the collator ranks two different spellings equal, plain code-unit order decides, so
        // the result never depends on the order of the blanks.
        return c != 0 ? c < 0 : a < b;
    });
    return mots;
}

// Takes the blanks in the order given, each replacing the text from its `ouvre` through its
// `ferme` character inclusive; the text between blanks becomes runs, and blanks are numbered 1, 2,
// 3… in that order.
Feuille faire_feuille(const Exercice &exercice, const OptionsFeuille &options)
{
    Feuille f;
    f.titre = exercice.titre;
    f.police = exercice.police;
    f.gros = options.gros;
    QStringList reponses;
    // Empty answers count too; with no blanks this stays 0, which the clamp below lifts to
    // kLargeurMin.
    qsizetype plus_longue = 0;
    for (const Trou &t : exercice.trous)
        plus_longue = std::max(plus_longue, t.reponse.size());
    // Clamps a length into [min, kLargeurMax]: with the same width for all, a longest answer of 3
    // gives 6 and one of 40 gives 30; with `largeur_reponse` an answer of 3 gives 3 and an empty
    // one gives 1.
    const auto borner = [](qsizetype n, int min) { return int(std::clamp<qsizetype>(n, min, kLargeurMax)); };
    qsizetype depuis = 0;
    for (const Trou &t : exercice.trous) {
        // Two blanks side by side, or a blank at the very start, add no empty run.
        if (t.ouvre > depuis)
            f.morceaux.append({exercice.texte.sliced(depuis, t.ouvre - depuis)});
        const int largeur = options.largeur_reponse ? borner(t.reponse.size(), 1) : borner(plus_longue, kLargeurMin);
        reponses.append(t.reponse);
        // The size right after the append is the blank's 1-based number, which is also its
        // answer's index + 1 in `corrige`.
        f.morceaux.append({{}, int(reponses.size()), largeur});
        depuis = t.ferme + 1;
    }
    if (depuis < exercice.texte.size())
        f.morceaux.append({exercice.texte.sliced(depuis)});
    if (options.banque)
        f.banque = banque_de_mots(exercice.trous);
    // Help is printed only when both the option asks for it and the exercise has some; outer white
    // space is dropped.
    if (options.aide && exercice.aide)
        f.aide = exercice.aide->trimmed();
    if (options.corrige)
        f.corrige = reponses;
    return f;
}

// A word is an exercise when it does not start with '-', is "-" alone, or follows "--"; a later
// "-o" replaces an earlier one. An unknown option stops parsing at once and is returned, and a
// missing output is reported before missing exercises.
std::variant<CommandeFeuille, ErreurFeuille> lire_commande_feuille(const QStringList &arguments)
{
    CommandeFeuille c;
    bool options_finies = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (options_finies || !a.startsWith(u'-') || a.size() == 1) {
            c.exercices.append(a);
        } else if (a == u"--") {
            options_finies = true;
        } else if (a == u"-o") {
            // The next word is taken as the output even when it starts with '-'.
            if (++i == arguments.size())
                return ErreurFeuille{ErreurCommande::SansSortie, {}};
            c.sortie = arguments[i];
        } else if (a == u"--banque") {
            c.options.banque = true;
        } else if (a == u"--corrige") {
            c.options.corrige = true;
        } else if (a == u"--gros") {
            c.options.gros = true;
        } else if (a == u"--aide") {
            c.options.aide = true;
        } else if (a == u"--longueur") {
            c.options.largeur_reponse = true;
        } else {
            return ErreurFeuille{ErreurCommande::OptionInconnue, a};
        }
    }
    if (c.sortie.isEmpty())
        return ErreurFeuille{ErreurCommande::SansSortie, {}};
    if (c.exercices.isEmpty())
        return ErreurFeuille{ErreurCommande::SansExercice, {}};
    return c;
}

QString chemin_exercice(const QString &argument, const QString &dossier_exercices)
{
    // Anything the system finds under the name, a folder or a pipe too: the
    // reader then refuses it by its name rather than by an exercise's.
    if (QFileInfo::exists(argument) || !nom_nu(argument))
        return argument;
    // Otherwise the bare name is joined to the exercise folder and resolved through resolveCase.
    return resolveCase(dossier_exercices + u'/' + argument);
}

} // namespace velm
