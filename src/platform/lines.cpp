// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lines.h"

#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/parallel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velm {

#ifdef Q_OS_UNIX
namespace {

// Opens for reading, found without regard to case, without blocking: a pipe
// planted under a file's name cannot hold the open.
int openNonBlocking(const QString &path)
{
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(QFile::encodeName(path).constData(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        const QString found = resolveMissingCase(path);
        if (found != path)
            fd = ::open(QFile::encodeName(found).constData(), kFlags);
    }
    return fd;
}

} // namespace
#endif

bool LineReader::next(QByteArrayView &line)
{
    if (pos_ >= data_.size())
        return false;
    const char *begin = data_.data() + pos_;
    const qsizetype rest = data_.size() - pos_;
    const char *end = static_cast<const char *>(memchr(begin, '\r', size_t(rest)));
    if (loneLf_ == LoneLf::EndsLine) {
        const char *lf = static_cast<const char *>(memchr(begin, '\n', size_t(end ? end - begin : rest)));
        if (lf)
            end = lf;
    }
    if (!end) {
        line = QByteArrayView(begin, rest);
        pos_ = data_.size();
        return true;
    }
    const qsizetype length = end - begin;
    line = QByteArrayView(begin, length);
    pos_ += length + 1;
    if (*end == '\r' && pos_ < data_.size() && data_[pos_] == '\n')
        ++pos_;
    return true;
}

std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit, ReadRefusal *why)
{
    ReadRefusal ignored;
    ReadRefusal &refusal = why ? *why : ignored;
    refusal = ReadRefusal::Missing;
#ifdef Q_OS_UNIX
    // Blocking again for the reads once it is known to be a file.
    const int fd = openNonBlocking(path);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal = ReadRefusal::NotAFile;
        return std::nullopt;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (st.st_size > limit) {
        refusal = ReadRefusal::TooLarge;
        return std::nullopt;
    }
#else
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const int fd = file.handle();
#endif
    QByteArray data = readToEnd(fd, 0, limit);
    if (data.size() > limit) {
        refusal = ReadRefusal::TooLarge;
        return std::nullopt;
    }
    refusal = ReadRefusal::None;
    return data;
}

QByteArray readToEnd(int fd, qint64 from, qint64 limit)
{
    // Room for the length the client knows and a little more: the read that
    // finds the end costs no second buffer.
    const qint64 most = limit < std::numeric_limits<qint64>::max() ? limit + 1 : limit;
    struct stat st {};
    const qint64 known = ::fstat(fd, &st) == 0 && st.st_size > from ? qint64(st.st_size - from) + 4096 : 4096;
    QByteArray data(qsizetype(qMin(known, qMax<qint64>(most, 1))), Qt::Uninitialized);
    qint64 got = 0;
    while (got < most) {
        if (got == data.size())
            data.resize(qsizetype(qMin(most, qint64(data.size()) * 2)));
        ssize_t n;
        do
            n = ::pread(fd, data.data() + got, size_t(data.size() - got), off_t(from + got));
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            break;
        got += n;
    }
    data.resize(qsizetype(got));
    return data;
}

namespace {

// Time stamps of network and old file systems go by up to two seconds: a
// file written within them may change again with the same stamp.
FileStamp stampOf(qint64 modified, qint64 size)
{
    if (modified > QDateTime::currentMSecsSinceEpoch() - 3000)
        return {};
    return {modified, size};
}

} // namespace

FileStamp fileStamp(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? stampOf(modified.toMSecsSinceEpoch(), info.size()) : FileStamp{};
}

std::optional<QByteArray> readFirstLine(const QString &path, FileStamp *stamp)
{
#ifdef Q_OS_UNIX
    // Listing an exercise folder reads thousands of these: open, read and
    // close, without the status call and the buffers of QFile. The listing
    // does not probe each name either: a folder fails at the read, and a
    // pipe neither blocks the open nor passes for a file.
    const int fd = openNonBlocking(path);
    if (fd < 0)
        return std::nullopt;
    const auto read = [fd](char *buffer, qsizetype size) {
        ssize_t n;
        do
            n = ::read(fd, buffer, size_t(size));
        while (n < 0 && errno == EINTR);
        return qint64(n);
    };
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (struct stat st; stamp && ::fstat(fd, &st) == 0)
        *stamp = stampOf(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, qint64(st.st_size));
#else
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    if (stamp)
        *stamp = stampOf(file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch(), file.size());
    const auto read = [&file](char *buffer, qsizetype size) { return file.read(buffer, size); };
#endif
    QByteArray line;
    char chunk[4096];
    for (bool first = true; line.size() < kFirstLineLimit; first = false) {
        const qint64 n = read(chunk, qMin(qsizetype(sizeof chunk), kFirstLineLimit - line.size()));
        if (n < 0 && first)
            return std::nullopt; // a folder, or unreadable
#ifdef Q_OS_UNIX
        struct stat st;
        if (n == 0 && first && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)))
            return std::nullopt; // nothing to read, and no file: a pipe or a device
#endif
        if (n <= 0)
            return line;
        if (const void *cr = memchr(chunk, '\r', size_t(n))) {
            line.append(chunk, static_cast<const char *>(cr) - chunk);
            return line;
        }
        line.append(chunk, n);
    }
    return line;
}

QList<std::optional<QByteArray>> readFirstLines(const QString &folder, const QStringList &names,
                                                QList<FileStamp> *stamps)
{
    QList<std::optional<QByteArray>> lines(names.size());
    std::optional<QByteArray> *out = lines.data(); // detached once, before the readers start
    FileStamp *stamped = nullptr;
    if (stamps) {
        stamps->resize(names.size());
        stamped = stamps->data();
    }
    forEachAtOnce(names.size(), kFileReaders,
                  [&](qsizetype i) { out[i] = readFirstLine(folder + names[i], stamped ? stamped + i : nullptr); });
    return lines;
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
