#include "workspace/Backup.h"

#include <filesystem>

#include "platform/Error.h"
#include "platform/Files.h"
#include "workspace/Archive.h"
#include "workspace/Jad.h"

namespace kov {

namespace {

constexpr const char* kLogHeader = "$KOV 1.0.0.3";

}  // namespace

std::string BackupName(const std::string& jarPath) { return jarPath + ".bak"; }

BackupOutcome ApplyBackupRule(const std::string& jarPath, bool bak) {
  if (!bak) return BackupOutcome::kNone;
  const std::string backup = BackupName(jarPath);
  if (LinkOrCopyNoReplace(jarPath, backup)) return BackupOutcome::kMade;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(backup, error))) {
    return BackupOutcome::kKept;
  }
  throw KovError("Cannot keep the backup " + backup + ": " + jarPath + " is left as it was");
}

void RestoreJar(Context& ctx, const std::string& jarPath) {
  ctx.GetProgress().SetOverall(0);
  Log& log = ctx.GetLog();
  log.Clear();
  log.Append(kLogHeader);
  log.Append(" ");
  if (!FileExists(jarPath)) {
    ctx.LogMessage(38);
    return;
  }
  const std::string backup = BackupName(jarPath);
  if (FileExists(backup)) {
    if (DeleteOneFile(jarPath) && RenameNoReplace(backup, jarPath)) {
      ctx.LogMessage(69, FileNameOf(jarPath));
    }
    ctx.LogMessage(28);
  } else {
    ctx.LogMessage(70);
  }
  ctx.GetProgress().SetOverall(100);
}

bool CloseJarFiles(Context& ctx, const std::string& jarPath, bool bak, bool jad) {
  ctx.GetProgress().SetOverall(80);
  const bool packed = PackWorkDir(ctx, jarPath, [&] { ApplyBackupRule(jarPath, bak); });
  ctx.LogMessage(packed ? 23 : 24);
  if (jad) WriteJadBeside(ctx, jarPath);
  ctx.GetProgress().SetOverall(98);
  ctx.LogMessage(27);
  DeleteTree(ctx.WorkDir());
  ctx.LogMessage(28);
  return packed;
}

}  // namespace kov
