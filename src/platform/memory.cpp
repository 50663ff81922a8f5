// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velm {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // A text of a few megabytes comes from the heap rather than a mapping of
    // its own, and up to 64 MB of free heap stay with the process.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace velm
