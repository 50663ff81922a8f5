#pragma once
// Durable writes: what has been written reaches the disk before the program
// says it is recorded, so a power cut right after cannot take it back.
class QFileDevice;

namespace velm {

// Waits until the open file's data is on the disk; false when the system
// says it could not be.
bool syncToDisk(QFileDevice &file);

} // namespace velm
