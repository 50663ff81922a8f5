// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <QtGlobal>

#include <cstdio>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace velm {

// Reads one line from standard input with echo turned off on a terminal, and restores the
// terminal's settings before returning.
bool stdinIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDIN_FILENO) == 1;
#else
    return false;
#endif
}

std::optional<QString> readSecretLine(const char *prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    termios avant{};
    // When the settings cannot be read, echo is left as it is and nothing is restored.
    const bool terminal = stdinIsTerminal() && ::tcgetattr(STDIN_FILENO, &avant) == 0;
    if (terminal) {
        termios muet = avant;
        muet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &muet);
    }
#endif
    std::string ligne;
    int c = 0;
    // Tells end of input with nothing read apart from an empty line.
    bool lu = false;
    while ((c = std::getchar()) != EOF) {
        lu = true;
        if (c == '\n')
            break;
        ligne.push_back(char(c));
    }
#ifdef Q_OS_UNIX
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
        std::fputc('\n', stderr);
    }
#endif
    if (!lu)
        return std::nullopt;
    // Drops the carriage return of a line ended by CR LF.
    if (!ligne.empty() && ligne.back() == '\r')
        ligne.pop_back();
    return QString::fromStdString(ligne);
}

} // namespace velm
