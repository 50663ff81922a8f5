// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spelling dictionaries installed on the system (Hunspell): whether a
// word is known, suggestions, and the morphological analyses that give a
// word's classes. Callers hold a Dictionary, so tests give them one of their
// own without any dictionary installed.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velm {

class Dictionary {
public:
    virtual ~Dictionary() = default;
    virtual bool knows(const QString &word) = 0;
    // At most `most` spellings the dictionary proposes, best first.
    virtual QStringList suggestions(const QString &word, int most) = 0;
    // One string per reading of the word, as Hunspell's analyze() gives
    // it: "st:manger po:v1_it_x__a po:ifut po:3pl".
    virtual QStringList analyses(const QString &word) = 0;
    // Known from now on, for this dictionary's life.
    virtual void accept(const QString &word) = 0;
};

// The installed dictionary of a language given as Hunspell names its files
// ("fr_FR", "en_GB", "de_DE", "es_ES"), looked for in the folders of the
// DICPATH variable, then in the system's; null when none is there or its
// files are not plain readable files.
// Safe to call from any thread.
std::unique_ptr<Dictionary> openDictionary(const QString &language);

using DictionaryOpener = std::function<std::unique_ptr<Dictionary>(const QString &language)>;
// Replaces what openDictionary does (tests give no dictionary, or their
// own); an empty function restores the system's. Returns the previous one.
// Set it while no dictionary is being opened.
DictionaryOpener replaceDictionaryOpener(DictionaryOpener opener);

} // namespace velm
