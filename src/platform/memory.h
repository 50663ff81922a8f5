// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the process keeps the memory it frees.

namespace velm {

// Keeps freed memory for the next large text instead of handing it back to
// the system at once: opening a large exercise again then costs no fresh
// pages. Called once at start; where the C library has no such setting,
// nothing.
void keepFreedMemory();

} // namespace velm
