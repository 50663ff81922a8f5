#pragma once
// The one line reader for every text file of the program. Files are opened
// without QIODevice::Text: a line ends at CR LF or at a lone CR, a lone LF
// stays inside its line, and the last line may lack its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace velm {

class LineReader {
public:
    explicit LineReader(QByteArrayView data) : data_(data) {}
    // The next line without its end, or false when every line has been read.
    bool next(QByteArrayView &line);

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

// The whole content of a file, found without regard to the case of its name;
// nothing when it cannot be opened for reading. Read through to the end, not
// to the length a network client may have cached.
std::optional<QByteArray> readWholeFile(const QString &path);
// What the open file holds from that offset to its end.
QByteArray readToEnd(int fd, qint64 from);

// The first line of a file, without its end, read no further than needed;
// nothing when the file cannot be opened for reading.
std::optional<QByteArray> readFirstLine(const QString &path);

// Every line of Windows-1252 bytes, decoded.
QStringList decodeLines(QByteArrayView data);

} // namespace velm
