#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Error.h"

namespace kov {

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& lockPath, int waitMs) {
  int descriptor = -1;
  do {
    descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) throw KovError(SystemError("Cannot open the lock file", lockPath));

  // Owning the descriptor at once closes it on every way out below.
  auto lock = std::make_unique<FileLock>(Key(), descriptor, lockPath);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw KovError(SystemError("Cannot lock the file", lockPath));
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return nullptr;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kRetryPause, deadline - now));
  }
}

FileLock::FileLock(Key, int descriptor, std::string path)
    : descriptor_(descriptor), path_(std::move(path)) {}

FileLock::~FileLock() {
  // Closing the last descriptor of the open file releases the lock. The file stays: deleting
  // it would let a waiting run lock a file that a newcomer no longer sees.
  ::close(descriptor_);
}

}  // namespace kov
