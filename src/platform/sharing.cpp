// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sharing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace velm {

void shareNewFilesWithGroup()
{
#ifdef Q_OS_UNIX
    ::umask(S_IRWXO);
#endif
}

bool makeSharedFolder(const QString &path)
{
    const bool existed = QFileInfo::exists(path);
    if (!QDir().mkpath(path))
        return false;
    if (existed)
        return true; // its owner's mode stays
#ifdef Q_OS_UNIX
    // The mode, not the mask: the mask never sets the set-group-ID bit.
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) == 0)
        ::chmod(name.constData(), (status.st_mode & 0777) | S_ISGID);
#endif
    return true;
}

} // namespace velm
