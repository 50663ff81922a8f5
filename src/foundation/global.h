// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text services shared by the windows: fixed-width columns, character
// removal, RTF protection and the scrambling of stored passwords.
#include <QString>

namespace velm {

// Offset of brouiller: keeps every character a password can hold (codes 32 to
// 255) inside the code page, and never yields NUL, LF or CR (32 - 7 = 25).
inline constexpr int kDecalageBrouiller = 7;

// The text padded with spaces on the right and cut to exactly n characters.
QString cadrer_gauche(QStringView texte, int n);
// The text padded with spaces on the left, keeping its last n characters.
QString cadrer_droite(QStringView texte, int n);
// A number 0 to 99 in two digits, as file names hold group and pupil numbers.
QString deux_chiffres(int n);
// The value of an ASCII digit; anything else counts as 0.
int valeur_chiffre(QChar c);

// Leading and trailing spaces removed; other blanks are kept.
QStringView sans_espaces(QStringView texte);

QString oter_caractere(QStringView texte, QChar caractere);
// Braces and backslashes replaced, so the text opens no RTF group or command.
QString proteger_rtf(const QString &texte);
// Each character's Windows-1252 code shifted by the offset: subtracted when
// `sens` is non-zero (writing), added when it is 0 (reading).
QString brouiller(QStringView texte, int sens);

// Passwords match when they are equal apart from the case of each letter,
// as the prompts have always compared them ("ß" is no "SS").
bool memes_mots_de_passe(QStringView a, QStringView b);

// The first line of every RTF document the program writes, without its end.
QString prologue_rtf();

} // namespace velm
