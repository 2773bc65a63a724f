#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/Files.h"

extern char** environ;

namespace kov {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

/// posix_spawn attributes and file actions, released however the start ends.
class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawnattr_init(&attributes_);
    ::posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t* Attributes() { return &attributes_; }
  posix_spawn_file_actions_t* Actions() { return &actions_; }

 private:
  posix_spawnattr_t attributes_{};
  posix_spawn_file_actions_t actions_{};
};

/// Waits for the child until the deadline; the wait status when it ended.
std::optional<int> WaitUntil(pid_t pid,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    // Only a reaped child (SIGCHLD ignored) gives another error: it has ended, status unknown.
    if (done < 0 && errno != EINTR) return 0;
    const auto now = std::chrono::steady_clock::now();
    if (deadline && now >= *deadline) return std::nullopt;
    auto sleep = pause;
    if (deadline) {
      sleep = std::min(sleep, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now));
    }
    std::this_thread::sleep_for(sleep);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace

ExternalResult RunExternal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, int timeoutMs) {
  ExternalResult result;
  // The child changes to the working folder before it starts the program, so a relative
  // path is made absolute here, and a bare name is looked up on PATH.
  std::string path = program;
  if (program.find('/') == std::string::npos) {
    path = FindProgram(program);
    if (path.empty()) return result;
  } else if (program.front() != '/') {
    char* current = ::getcwd(nullptr, 0);
    if (current == nullptr) return result;
    path = std::string(current) + "/" + program;
    std::free(current);
  }

  SpawnSetup setup;
  // Standard streams go nowhere: the program runs unattended, without a console.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    ::posix_spawn_file_actions_addopen(setup.Actions(), fd, "/dev/null",
                                       fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  if (!workingFolder.empty()) {
    ::posix_spawn_file_actions_addchdir_np(setup.Actions(), workingFolder.c_str());
  }
  // Its own process group, so that a time-out stops whatever it started too; default signal
  // handling and an empty signal mask whatever this process has set.
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(setup.Attributes(), &all);
  ::posix_spawnattr_setsigmask(setup.Attributes(), &none);
  ::posix_spawnattr_setpgroup(setup.Attributes(), 0);
  ::posix_spawnattr_setflags(
      setup.Attributes(), POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // glibc reports a failed chdir or exec in the child as the return value.
  if (::posix_spawn(&pid, path.c_str(), setup.Actions(), setup.Attributes(), argv.data(),
                    environ) != 0) {
    return result;
  }
  result.started = true;

  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (timeoutMs >= 0)
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::optional<int> status = WaitUntil(pid, deadline);
  if (!status) {
    // Unlike the Windows original, which left a late program running, the program and its
    // process group are killed and reaped: a late write could otherwise land in a work
    // folder the run has already moved on from (or packed).
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return result;
  }
  result.finished = true;
  if (WIFEXITED(*status)) {
    result.exitCode = WEXITSTATUS(*status);
  } else if (WIFSIGNALED(*status)) {
    result.exitCode = 128 + WTERMSIG(*status);  // as a shell reports it
  }
  return result;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* variable = std::getenv("PATH");
  const std::string searchPath = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = searchPath.find(':', start);
    std::string_view folder =
        std::string_view(searchPath).substr(start, end == std::string::npos ? end : end - start);
    if (folder.empty()) folder = ".";  // an empty entry means the current folder
    std::string candidate(folder);
    if (candidate.back() != '/') candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

std::optional<ChildProcess> StartChild(
    const std::function<int(const std::function<void(std::string_view)>& say)>& work) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    const int out = ends[1];
    const auto say = [out](std::string_view text) {
      for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = write(out, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
      }
    };
    // The child shares the parent's buffers and handlers: it leaves without running them.
    _exit(work(say));
  }
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return std::nullopt;
  }
  return ChildProcess{pid, ends[0]};
}

std::optional<ChildEnd> WaitForAnyChild() {
  while (true) {
    int raw = 0;
    const pid_t pid = waitpid(-1, &raw, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (WIFSIGNALED(raw)) return ChildEnd{pid, true, WTERMSIG(raw)};
    if (WIFEXITED(raw)) return ChildEnd{pid, false, WEXITSTATUS(raw)};
  }
}

std::string ReadPipeToEnd(int pipe) {
  std::string text;
  ReadToEnd(pipe, text);  // a child that could not say all has said what came through
  close(pipe);
  return text;
}

}  // namespace kov
