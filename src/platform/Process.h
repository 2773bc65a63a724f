#pragma once

#include <string>
#include <vector>

namespace kov {

/// How an external program ended.
struct ExternalResult {
  bool started = false;   ///< the process could be started
  bool finished = false;  ///< it ended within the time-out
  int exitCode = 0;       ///< its exit code; 0 when it did not start or did not finish
};

/// `RunExternal`: starts the program with the arguments (no shell, no window) in the
/// working folder and waits for it at most timeoutMs. A process still running after the
/// time-out is stopped, so it cannot write into a work folder that has moved on.
ExternalResult RunExternal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, int timeoutMs);

/// The full path of a program: the path itself when it names an executable file, else the
/// first executable of that name on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace kov
