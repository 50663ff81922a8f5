// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a secret typed at a terminal, without showing it.
#include <QString>

#include <optional>

namespace velm {

// Shows the prompt on the terminal and reads one line; the keys typed are not
// echoed when standard input is a terminal. Nothing at end of input.
std::optional<QString> readSecretLine(const char *prompt);

// Whether standard input is a terminal.
bool stdinIsTerminal();

} // namespace velm
