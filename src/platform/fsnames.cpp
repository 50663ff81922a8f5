// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fsnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace velm {
namespace {

// The names in a folder that `kept` asks for. On Unix the folder's entries
// tell files from folders themselves: no stat per entry, which a folder of
// thousands of exercises on a file server feels.
QStringList folderEntries(const QString &folder, Entries kept)
{
#ifdef Q_OS_UNIX
    QStringList names;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR *d = ::opendir(encoded.constData());
    if (!d)
        return names;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        bool keep = kept == Entries::All || e->d_type == DT_REG
                    || (kept == Entries::NotFolders && e->d_type != DT_DIR);
        if (kept == Entries::Files && (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)) {
            struct stat st;
            const QByteArray path = encoded + '/' + e->d_name;
            keep = ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (keep)
            names.append(QFile::decodeName(e->d_name));
    }
    ::closedir(d);
    return names;
#else
    return QDir(folder).entryList((kept == Entries::All ? QDir::AllEntries : QDir::Files) | QDir::Hidden
                                      | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
#endif
}

} // namespace

QString resolveCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    return resolveMissingCase(path);
}

QString resolveMissingCase(const QString &path)
{
    if (path.isEmpty())
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    if (name.isEmpty())
        return path;
    // The name itself first: it may be there and only refuse to open.
    QString found = path;
    for (const QString &entry : folderEntries(folder, Entries::All)) {
        if (entry == name)
            return path;
        if (found == path && entry.compare(name, Qt::CaseInsensitive) == 0)
            found = slash < 0 ? entry : folder + entry;
    }
    return found;
}

bool openForReading(QFile &file, const QString &path)
{
    // Unbuffered: every reader takes the bytes in large reads of its own.
    constexpr QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    file.setFileName(path);
    if (file.open(mode))
        return true;
    // Refused for another reason (a right), the name itself is listed and
    // found again.
    const QString found = resolveMissingCase(path);
    if (found == path)
        return false;
    file.setFileName(found);
    return file.open(mode);
}

bool wildcardMatch(QStringView name, QStringView pattern)
{
    // Iterative match with one backtrack point for the last '*'.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QStringList listMatching(const QString &folder, QStringView pattern, Entries kept)
{
    const QStringList all = folderEntries(folder, kept);
    // Sorted once, here, on names folded once each.
    std::vector<std::pair<QString, QString>> keyed; // folded name, name
    keyed.reserve(size_t(all.size()));
    for (const QString &name : all) {
        if (wildcardMatch(name, pattern))
            keyed.emplace_back(name.toCaseFolded(), name);
    }
    std::sort(keyed.begin(), keyed.end());
    QStringList names;
    names.reserve(qsizetype(keyed.size()));
    for (auto &k : keyed)
        names.append(std::move(k.second));
    return names;
}

} // namespace velm
