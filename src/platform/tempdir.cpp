// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace velm {

QString privateTempDir()
{
    QString name = QStringLiteral("velm");
#ifdef Q_OS_UNIX
    // The user id keeps each user's folder apart, for example "velm-1000".
    name += u'-' + QString::number(::getuid());
#endif
    const QString path = QDir(QDir::tempPath()).filePath(name);
    const QFileInfo info(path);
    if (!info.exists()) {
        // If making the folder fails, for instance because it appeared in the meantime, nothing is
        // returned.
        if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
    } else if (!info.isDir() || info.isSymLink()) {
        return {};
    }
#ifdef Q_OS_UNIX
    // A folder planted by someone else under our name must not receive reports.
    const QFileInfo made(path);
    if (made.ownerId() != ::getuid())
        return {};
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther;
    // If any group or other bit is set, the folder is narrowed to the owner; if that fails,
    // nothing is returned.
    if (made.permissions() & others) {
        if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
            return {};
    }
#endif
    // The trailing slash lets callers append a file name directly.
    return path + u'/';
}

} // namespace velm
