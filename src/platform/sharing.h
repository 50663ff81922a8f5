// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accounts of a class computer share the rosters and results through a
// common group: what the program creates, the group reads and writes, and
// other accounts cannot read (settings and rosters hold passwords).
#include <QString>

namespace velm {

// From now on, files the program makes are 0660 and folders 0770, whatever
// the user's own creation mask.
void shareNewFilesWithGroup();

// Makes a folder (and its missing parents); a new folder gets the
// set-group-ID bit, so what is made in it belongs to its group. False when
// it could not be made.
bool makeSharedFolder(const QString &path);

} // namespace velm
