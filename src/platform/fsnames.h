// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names found as Windows finds them: without regard to case. Every open,
// probe, delete and listing goes through here, so a file written as
// "abcd.tro" answers to "ABCD.TRO" on a case-sensitive file system.
#include <QString>

class QFile;
#include <QStringList>

namespace velm {

// The path itself when it exists; otherwise the same path with its last
// component replaced by an entry of the folder that differs only in case;
// otherwise the path unchanged.
QString resolveCase(const QString &path);
// The same, for a path that just failed to open as "no such file": its
// folder is listed at once, without asking again whether it exists (on a
// share each question waits for the server).
QString resolveMissingCase(const QString &path);

// Opens the file for reading, found without regard to case; the exact name
// is tried first, so the usual case costs no folder lookup.
bool openForReading(QFile &file, const QString &path);

// Does the name match a pattern of '*' and '?', without regard to case?
bool wildcardMatch(QStringView name, QStringView pattern);

// Which entries of a folder a listing keeps.
enum class Entries {
    All,
    // Files alone; an entry whose type the listing does not give (a link, or
    // a network client's cached listing) is probed: one call each.
    Files,
    // Every entry not marked as a folder, without a call per entry: for a
    // caller that opens or probes what it keeps anyway, which tells.
    NotFolders,
};

// Names of the entries of a folder that match the pattern (files alone
// unless told), in name order compared without regard to case.
QStringList listMatching(const QString &folder, QStringView pattern, Entries kept = Entries::Files);

} // namespace velm
