#pragma once
// The accounts of a class computer share the rosters and results through a
// common group: what the program creates, the group may write too.

namespace velm {

// From now on, files and folders the program makes are writable by their
// group as by their owner (the rest of the creation mask is kept).
void shareNewFilesWithGroup();

} // namespace velm
