// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sync.h"

#include <cerrno>
#include <unistd.h>

namespace velm {

bool syncToDisk(int fd)
{
    int r;
    // A call cut short by a signal (EINTR) is retried; any other failure returns false.
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

} // namespace velm
