#include "workspace/WorkDirLock.h"

#include "platform/Error.h"
#include "platform/Files.h"

namespace kov {

void RequireOutsideWorkDir(const Context& ctx, const std::string& path, std::string_view what) {
  if (!IsInsideFolder(path, ctx.WorkDir())) return;
  throw KovError(std::string(what) + " " + path + " lies inside the work folder " + ctx.WorkDir() +
                 ", which each run empties; choose a place outside it.");
}

std::string WorkDirLock::LockPathFor(const Context& ctx) {
  std::string folder = ctx.WorkDir();
  folder.pop_back();
  return folder + ".lock";
}

WorkDirLock::WorkDirLock(const Context& ctx, int waitMs)
    : lock_(FileLock::Acquire(LockPathFor(ctx), waitMs)) {
  if (!lock_) {
    throw KovError("The work folder " + ctx.WorkDir() +
                   " is in use by another KOV PV run; try again when it has finished.");
  }
}

}  // namespace kov
