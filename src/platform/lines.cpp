#include "platform/lines.h"

#include "platform/codepage.h"
#include "platform/fsnames.h"

#include <QFile>

namespace velm {

bool LineReader::next(QByteArrayView &line)
{
    if (pos_ >= data_.size())
        return false;
    const char *begin = data_.data() + pos_;
    const qsizetype rest = data_.size() - pos_;
    const void *cr = memchr(begin, '\r', size_t(rest));
    if (!cr) {
        line = QByteArrayView(begin, rest);
        pos_ = data_.size();
        return true;
    }
    const qsizetype length = static_cast<const char *>(cr) - begin;
    line = QByteArrayView(begin, length);
    pos_ += length + 1;
    if (pos_ < data_.size() && data_[pos_] == '\n')
        ++pos_;
    return true;
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> readFirstLine(const QString &path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    QByteArray line;
    char chunk[4096];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n <= 0)
            return line;
        if (const void *cr = memchr(chunk, '\r', size_t(n))) {
            line.append(chunk, static_cast<const char *>(cr) - chunk);
            return line;
        }
        line.append(chunk, n);
    }
}

QStringList decodeLines(QByteArrayView data)
{
    QStringList lines;
    LineReader reader(data);
    QByteArrayView line;
    while (reader.next(line))
        lines.append(fromCp1252(line));
    return lines;
}

} // namespace velm
