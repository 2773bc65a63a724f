#pragma once

#include <string>
#include <vector>

namespace kov {

/// How an external program ended.
struct ExternalResult {
  bool started = false;   ///< the process could be started
  bool finished = false;  ///< it ended within the time-out
  int exitCode = 0;       ///< its exit code (128 + signal when a signal ended it); 0 when it
                          ///< did not start or did not finish
};

/// `RunExternal`: starts the program with the arguments (no shell, no window, standard
/// streams on /dev/null) in the working folder (the current one when empty) and waits for it
/// at most timeoutMs (without limit when negative). A program named without "/" is looked up
/// on PATH. A process still running after the time-out is killed with its process group and
/// reaped, so it cannot write into a work folder that has moved on. Not started: a missing
/// or non-executable program, or a missing working folder.
ExternalResult RunExternal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, int timeoutMs);

/// The full path of a program: the path itself when it names an executable file, else the
/// first executable of that name on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace kov
