// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder platform/: what the program takes from the operating system, written
// here once: code pages, the line reader, file names found without regard to
// case, the private temporary folder, twips, colours and fonts, wave files,
// opening documents. It calls Qt only, never the rest of the program.
//
// Files are bytes in Windows-1252; in memory every text is a QString. These
// are the only conversions between the two, plus the DOS code page 850 used
// by imported text files.
#include <QByteArray>
#include <QString>

namespace velm {

// Unicode character of a Windows-1252 byte. The five bytes the code page leaves
// undefined map to the C1 control of the same value, so every byte round-trips.
char16_t cp1252ToUnicode(unsigned char byte);
// Windows-1252 byte of a character, or -1 when the code page cannot hold it.
int unicodeToCp1252(char16_t ch);
// Unicode character of a code page 850 byte.
char16_t cp850ToUnicode(unsigned char byte);

QString fromCp1252(QByteArrayView bytes);
// Decodes onto the end of a text, without a text of its own in between.
void appendCp1252(QString &text, QByteArrayView bytes);
// Characters the code page cannot hold become '?'; input boxes prevent them.
QByteArray toCp1252(QStringView text);
bool representableInCp1252(QStringView text);

// Converts a code page 850 text to Windows-1252; characters that Windows-1252
// cannot hold (box drawing, shades) become '?'.
QByteArray oemtoansi(QByteArrayView oem);

} // namespace velm
