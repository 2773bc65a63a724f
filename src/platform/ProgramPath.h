#pragma once

#include <string>

namespace kov {

/// `ProgramDir` of the running program: the folder of its executable with a trailing "/".
/// Throws KovError when the executable's path cannot be found.
std::string ProgramFolder();

/// Whether standard input is a terminal, so that questions can be asked on it.
bool StandardInputIsTerminal();

/// Whether standard output or standard error is a terminal (colours and redrawn lines).
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace kov
