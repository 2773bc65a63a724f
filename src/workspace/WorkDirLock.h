#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Context.h"
#include "platform/FileLock.h"

namespace kov {

/// How long a run waits for another run to leave the work folder.
inline constexpr int kWorkDirLockWaitMs = 3000;

/// Refuses a path inside WorkDir, which every open empties and every run deletes: throws
/// KovError ("<what> <path> lies inside the work folder <WorkDir>, ...") when the path,
/// however written, names WorkDir or something below it. `what` names the file's role.
void RequireOutsideWorkDir(const Context& ctx, const std::string& path, std::string_view what);

/// The claim of one run on WorkDir, held for the object's lifetime through the lock file
/// WorkDir's name with ".lock" ("temp.lock"), beside WorkDir, which is deleted and created
/// anew.
class WorkDirLock {
 public:
  /// Takes the claim, waiting up to waitMs for another run to give it up. Throws KovError
  /// ("The work folder ... is in use by another KOV PV run; ...") when it is still held,
  /// or naming the lock file when that cannot be created; nothing is touched then.
  explicit WorkDirLock(const Context& ctx, int waitMs = kWorkDirLockWaitMs);

  /// The lock file's path for a program folder.
  static std::string LockPathFor(const Context& ctx);

 private:
  std::unique_ptr<FileLock> lock_;
};

}  // namespace kov
