// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one line reader for every text file of the program. Files are opened
// without QIODevice::Text: a line ends at CR LF or at a lone CR, a lone LF
// stays inside its line, and the last line may lack its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringList>
#include <limits>
#include <optional>

namespace velm {

// The line end of every text the program writes; kCrLf.data() for bytes.
inline constexpr QLatin1StringView kCrLf("\r\n");

class LineReader {
public:
    // Where a lone LF counts as a line end too: a file of one entry per
    // line that may have been edited on another system.
    enum class LoneLf { InsideLine, EndsLine };

    explicit LineReader(QByteArrayView data, LoneLf loneLf = LoneLf::InsideLine) : data_(data), loneLf_(loneLf) {}
    // The next line without its end, or false when every line has been read.
    bool next(QByteArrayView &line);

private:
    QByteArrayView data_;
    LoneLf loneLf_;
    qsizetype pos_ = 0;
};

// Why readWholeFile gave nothing.
enum class ReadRefusal {
    None,
    Missing,    // no such file, or it cannot be opened
    NotAFile,   // a folder, a pipe, a device, or a link to one
    TooLarge,   // more than the bound given
};

// The whole content of a plain file, found without regard to the case of its
// name, at most `limit` bytes; nothing when it cannot be opened for reading,
// is no plain file (a pipe never blocks the open, a device is never read) or
// holds more than the limit. Read through to the end, not to the length a
// network client may have cached.
std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit, ReadRefusal *why = nullptr);
// What the open file holds from that offset to its end, or to `limit` bytes
// past it (then one more, so a caller can tell the file was longer).
QByteArray readToEnd(int fd, qint64 from, qint64 limit = std::numeric_limits<qint64>::max());

// How much of a first line is read at most: a title longer than any window
// can show is cut, so a huge file costs no more than a short one.
constexpr qsizetype kFirstLineLimit = 4096;

// What tells whether a file changed since it was read: its modification time
// and size. Unknown when none could be taken, or when the file was written so
// lately that a change within the time's resolution would leave both alike.
struct FileStamp {
    qint64 modified = 0; // milliseconds since the epoch; 0: unknown
    qint64 size = 0;
    bool known() const { return modified != 0; }
    bool operator==(const FileStamp &) const = default;
};
// One status call; unknown when it fails.
FileStamp fileStamp(const QString &path);

// The first line of a file, without its end, read no further than needed
// and at most kFirstLineLimit bytes of it; nothing when the file cannot be
// opened for reading or is no file (a folder, a pipe). `stamp` is taken once
// the file is open, before it is read.
std::optional<QByteArray> readFirstLine(const QString &path, FileStamp *stamp = nullptr);
// readFirstLine of folder + each name, in the names' order, with the stamps
// when asked for. Several files are read at once: on a network share each
// open and read waits for the server, and thousands of them in a row are
// seconds.
QList<std::optional<QByteArray>> readFirstLines(const QString &folder, const QStringList &names,
                                                QList<FileStamp> *stamps = nullptr);

// Every line of Windows-1252 bytes, decoded.
QStringList decodeLines(QByteArrayView data);

} // namespace velm
