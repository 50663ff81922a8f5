// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace velm {

// A private folder of the user's inside the system's temporary folder, made
// on first use (mode 0700 where that means something), ending with "/".
// Empty when no such folder can be made or a stranger's folder holds its name.
QString privateTempDir();

} // namespace velm
