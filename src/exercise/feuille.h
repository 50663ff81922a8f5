// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A worksheet for paper: what one exercise prints as (its text with
// numbered blanks, the word bank, the help, the answer key), and the
// command line that makes a PDF of several. The PDF itself is drawn by
// exercise/feuille_pdf.h, which needs the GUI library.
#include "exercise/exercice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace velm {

struct OptionsFeuille {
    bool banque = false;          // the answers, sorted, each once
    bool corrige = false;         // the numbered answers, on a page of their own
    bool gros = false;            // large print
    bool aide = false;            // the help text at the foot
    bool largeur_reponse = false; // each blank as long as its answer; else all the same
};

// A run of text, or a blank (numero from 1) of `largeur` characters.
struct MorceauFeuille {
    QString texte;
    int numero = 0;
    int largeur = 0;
};

struct Feuille {
    QString titre;
    QString police; // the exercise's font
    bool gros = false;
    QList<MorceauFeuille> morceaux; // text runs keep their CR LF line ends
    QStringList banque;           // empty unless asked for
    QString aide;                 // empty unless asked for
    QStringList corrige;          // the answer of blank i + 1 at i; empty unless asked for
};

// Blanks of the same width are never narrower than kLargeurMin, so that a
// short answer still has room; no blank is wider than kLargeurMax, which a
// line of the page holds.
inline constexpr int kLargeurMin = 6;
inline constexpr int kLargeurMax = 30;

// The worksheet of an exercise the exercise window would accept (no
// `defaut`): blanks all as wide as the longest answer, or each as wide as
// its own with `largeur_reponse`; widths count characters.
Feuille faire_feuille(const Exercice &exercice, const OptionsFeuille &options);

// The answers sorted as a French dictionary sorts them (accents and case
// after the letters they decorate, "œ" as "oe"), each once.
QStringList banque_de_mots(const QList<Trou> &trous);

// The command line `velm --fiche [options] -o FICHE.pdf FICHIER.TRO...`,
// from the word after "--fiche".
struct CommandeFeuille {
    OptionsFeuille options;
    QString sortie;
    QStringList exercices;
};
enum class ErreurCommande { OptionInconnue, SansSortie, SansExercice };
struct ErreurFeuille {
    ErreurCommande erreur;
    QString mot; // the unknown option
};
std::variant<CommandeFeuille, ErreurFeuille> lire_commande_feuille(const QStringList &arguments);

// The file an argument names: a path to a file that exists as given, else
// a bare name in the exercise folder (found without regard to case).
QString chemin_exercice(const QString &argument, const QString &dossier_exercices);

} // namespace velm
