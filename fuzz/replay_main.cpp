// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once over every file of the folders or files given.
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>

// Defined by the fuzz target linked with this main.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList files{path};
        // A folder is replaced by every file beneath it, subfolders included. Any other path is
        // taken as a single file.
        if (QFileInfo(path).isDir()) {
            files.clear();
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
        }
        for (const QString &file : files) {
            QFile f(file);
            // A file that cannot be opened ends the run at once with code 2.
            if (!f.open(QIODevice::ReadOnly))
                return 2;
            const QByteArray data = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // Exits with 1 when nothing was replayed, for example when only empty folders were given.
    return count > 0 ? 0 : 1;
}
