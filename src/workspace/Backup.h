#pragma once

#include <string>

#include "platform/Context.h"

namespace kov {

/// `BackupName`: the JAR's path with ".bak" appended ("/g/snake.jar" gives "/g/snake.jar.bak").
std::string BackupName(const std::string& jarPath);

/// What the backup rule did.
enum class BackupOutcome {
  kNone,  ///< bak is off
  kMade,  ///< the backup now holds the JAR as it was
  kKept,  ///< a backup was there already and stays as it was (it holds the oldest JAR)
};

/// The backup rule, run just before a new JAR replaces the old one. With bak the JAR gets
/// its backup as a second name of the same file (or a copy where the file system has no
/// links), so the JAR's path is never empty: the replacing rename swaps old for new in one
/// step, and a run killed at any moment leaves the old JAR or the new one. An existing
/// backup is kept. Without bak nothing happens. Throws KovError, so that the JAR is not
/// replaced, when bak is on and no backup can be made.
BackupOutcome ApplyBackupRule(const std::string& jarPath, bool bak);

/// `RestoreJar`: starts a fresh log and puts the backup of the JAR back in its place,
/// logging 38 (no JAR), 69 and 28 (restored), 28 (backup there but not restored) or 70 (no
/// backup). The progress ends at 100, or stays at 0 when there is no JAR.
void RestoreJar(Context& ctx, const std::string& jarPath);

/// The file part of `CloseJar`: packs WorkDir over the JAR (the backup rule applied only
/// once the new archive is complete), logs 23 or 24, writes the JAD when asked (25, or 81 when it
/// cannot be made: a warning), then deletes WorkDir (27, 28). Answers whether the pack succeeded.
bool CloseJarFiles(Context& ctx, const std::string& jarPath, bool bak, bool jad);

}  // namespace kov
