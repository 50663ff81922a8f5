#include "platform/sync.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace velm {

bool syncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    int r;
    do
        r = ::fdatasync(file.handle());
    while (r != 0 && errno == EINTR);
    return r == 0;
#else
    return file.flush();
#endif
}

} // namespace velm
