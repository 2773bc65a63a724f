#include "workspace/WorkDirLock.h"

#include "platform/Error.h"

namespace kov {

std::string WorkDirLock::LockPathFor(const Context& ctx) { return ctx.ProgramDir() + "temp.lock"; }

WorkDirLock::WorkDirLock(const Context& ctx, int waitMs)
    : lock_(FileLock::Acquire(LockPathFor(ctx), waitMs)) {
  if (!lock_) {
    throw KovError("The work folder " + ctx.WorkDir() +
                   " is in use by another KOV PV run; try again when it has finished.");
  }
}

}  // namespace kov
