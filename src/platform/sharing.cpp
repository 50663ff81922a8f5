#include "platform/sharing.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace velm {

void shareNewFilesWithGroup()
{
#ifdef Q_OS_UNIX
    const mode_t masque = ::umask(0);
    ::umask(masque & ~mode_t(S_IWGRP));
#endif
}

} // namespace velm
