// SPDX-License-Identifier: GPL-3.0-or-later
// The line reader on any bytes: every byte but the line ends comes back, in
// order, and no line holds a CR.
#include "platform/lines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    velm::LineReader reader(input);
    QByteArrayView line;
    QByteArray joined;
    while (reader.next(line)) {
        if (line.contains('\r'))
            std::abort();
        joined += line;
    }
    QByteArray expected = input.toByteArray();
    expected.replace("\r\n", "").replace("\r", "");
    if (joined != expected)
        std::abort();
    return 0;
}
