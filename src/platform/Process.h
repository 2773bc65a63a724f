#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

/// A copy of this process running one piece of work: its id, and the read end of the pipe
/// on which the work says what it has to say.
struct ChildProcess {
  long pid = -1;
  int pipe = -1;
};

/// Starts a copy of this process (fork) that runs `work` and ends, without returning here,
/// with the status `work` answers; what `work` passes to its `say` argument reaches the
/// parent through ChildProcess::pipe. Nothing when no process or pipe could be made.
std::optional<ChildProcess> StartChild(
    const std::function<int(const std::function<void(std::string_view)>& say)>& work);

/// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  long pid = -1;
  bool signaled = false;
  int code = 0;  ///< the exit status, or the signal's number when signaled
};

/// Waits for any child of this process to end; nothing when none is left.
std::optional<ChildEnd> WaitForAnyChild();

/// Reads a child's pipe to its end and closes it.
std::string ReadPipeToEnd(int pipe);

}  // namespace kov
