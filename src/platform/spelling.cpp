// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/spelling.h"

#include <QFileInfo>

#include <hunspell/hunspell.hxx>

#include <utility>

namespace velm {
namespace {

// Wraps one Hunspell engine opened on an .aff/.dic pair. Every word going into Hunspell is
// converted to the dictionary's own encoding, and every result is converted back.
class HunspellDictionary final : public Dictionary {
public:
    // utf8_ is declared after hunspell_, so the engine is already built when its encoding is read.
    // Any encoding name other than "UTF-8" is handled as Latin-1.
    HunspellDictionary(const QString &aff, const QString &dic)
        : hunspell_(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()),
          utf8_(hunspell_.get_dict_encoding() == "UTF-8")
    {
    }

    bool knows(const QString &word) override { return hunspell_.spell(encode(word)); }

    QStringList suggestions(const QString &word, int most) override
    {
        QStringList out;
        for (const std::string &s : hunspell_.suggest(encode(word))) {
            // Hunspell builds its whole suggestion list first; this loop keeps only the first
            // `most` entries, so a `most` of 0 or less gives an empty list.
            if (out.size() >= most)
                break;
            out << decode(s);
        }
        return out;
    }

    QStringList analyses(const QString &word) override
    {
        QStringList out;
        for (const std::string &s : hunspell_.analyze(encode(word)))
            out << decode(s).trimmed();
        return out;
    }

    void accept(const QString &word) override { hunspell_.add(encode(word)); }

private:
    // Dictionaries are UTF-8 or, in older ones, ISO 8859-1.
    std::string encode(const QString &s) const
    {
        const QByteArray b = utf8_ ? s.toUtf8() : s.toLatin1();
        return b.toStdString();
    }
    QString decode(const std::string &s) const
    {
        return utf8_ ? QString::fromUtf8(s.data(), qsizetype(s.size()))
                     : QString::fromLatin1(s.data(), qsizetype(s.size()));
    }

    Hunspell hunspell_;
    const bool utf8_;
};

// QFileInfo follows links, so a link to a readable regular file passes. A folder, a dangling link
// or an unreadable file does not.
bool plainReadable(const QString &path)
{
    const QFileInfo info(path); // follows the system's own links
    return info.isFile() && info.isReadable();
}

DictionaryOpener &replacement()
{
    // Built on first use. While it holds an empty function, openDictionary searches the folders
    // itself.
    static DictionaryOpener opener;
    return opener;
}

} // namespace

DictionaryOpener replaceDictionaryOpener(DictionaryOpener opener)
{
    // Installs the new opener and hands back the one it displaces in a single step.
    return std::exchange(replacement(), std::move(opener));
}

std::unique_ptr<Dictionary> openDictionary(const QString &language)
{
    // A non-empty opener decides alone: the folders are not searched, even when it returns null.
    if (replacement())
        return replacement()(language);
    // Colon-separated, with empty pieces dropped, so "a::b" gives two folders. DICPATH folders
    // come before the system ones, and the first folder holding both files wins.
    QStringList folders = qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
    for (const QString &folder : folders) {
        // For example, "fr_FR" in /usr/share/hunspell gives /usr/share/hunspell/fr_FR.aff and
        // /usr/share/hunspell/fr_FR.dic.
        const QString base = folder + u'/' + language;
        const QString aff = base + QStringLiteral(".aff"), dic = base + QStringLiteral(".dic");
        // Both files must be in the same folder; an .aff in one folder never pairs with a .dic in
        // another.
        if (plainReadable(aff) && plainReadable(dic))
            return std::make_unique<HunspellDictionary>(aff, dic);
    }
    return nullptr;
}

} // namespace velm
