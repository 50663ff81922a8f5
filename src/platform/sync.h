// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Durable writes: what has been written reaches the disk before the program
// says it is recorded, so a power cut right after cannot take it back.
namespace velm {

// Waits until the data of the open descriptor is on the disk; false when the
// system says it could not be.
bool syncToDisk(int fd);

} // namespace velm
