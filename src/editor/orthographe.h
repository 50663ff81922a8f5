// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor's spelling check decides, apart from any window: the words
// of a line of text, which of them the dictionary does not know, which are
// answers, the teacher's own word list and which dictionary an exercise uses.
#include "editor/mots.h"
#include "exercise/exercice.h"
#include "platform/spelling.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace velm {

// The words of a line the dictionary does not know, answers included and
// numbers left out: in "l'écolle" the unknown word is "écolle".
QList<Mot> mots_inconnus(Dictionary &dictionnaire, QStringView ligne);
// The same after an edit of `avant`, whose unknown words were `inconnus`:
// only the words the edit touched are looked up again, the others kept or
// moved by the length the edit added. Typing in a line of a megabyte then
// costs about what typing in a short one does. (Whether a word starts a
// sentence is not kept.)
QList<Mot> mots_inconnus_apres(Dictionary &dictionnaire, QStringView avant, const QList<Mot> &inconnus,
                               QStringView ligne);

// A dictionary that remembers each verdict: a line is checked again at each
// key typed in it, and most of its words were checked a moment before.
class VerdictsRetenus final : public Dictionary {
public:
    explicit VerdictsRetenus(std::unique_ptr<Dictionary> dictionnaire) : dictionnaire_(std::move(dictionnaire)) {}
    bool knows(const QString &word) override;
    QStringList suggestions(const QString &word, int most) override;
    QStringList analyses(const QString &word) override;
    void accept(const QString &word) override;

private:
    std::unique_ptr<Dictionary> dictionnaire_;
    QHash<QString, bool> verdicts_;
};

// The dictionaries for an exercise, preferred first: the language of its one
// language mark, else the language of the installation ("en": English,
// otherwise French).
QStringList dictionnaires_voulus(Langues marques, const QString &langue_installation);

// The teacher's own word list: a UTF-8 file in the user's configuration
// folder, one word a line.
QString fichier_mots_perso();
// Its words; none when it is missing, too large or not UTF-8.
QStringList lire_mots_perso(const QString &chemin);
// Adds a word at its end, making the file and its folder when missing;
// false when it could not be written, the file then as it was.
bool ajouter_mot_perso(const QString &chemin, const QString &mot);

} // namespace velm
