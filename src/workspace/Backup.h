#pragma once

#include <string>

#include "platform/Context.h"

namespace kov {

/// `BackupName`: the JAR's path with ".bak" appended ("/g/snake.jar" gives "/g/snake.jar.bak").
std::string BackupName(const std::string& jarPath);

/// The backup rule, run just before a new JAR replaces the old one: with bak, renames the JAR
/// to its backup, which fails (silently) when the backup exists, so the first backup is kept.
/// Without bak the old JAR is left for the replacing rename to overwrite in one step, so a
/// failure in between cannot lose it. Answers whether the JAR was moved to the backup.
bool ApplyBackupRule(const std::string& jarPath, bool bak);

/// `RestoreJar`: starts a fresh log and puts the backup of the JAR back in its place,
/// logging 38 (no JAR), 69 and 28 (restored), 28 (backup there but not restored) or 70 (no
/// backup). The progress ends at 100, or stays at 0 when there is no JAR.
void RestoreJar(Context& ctx, const std::string& jarPath);

/// The file part of `CloseJar`: packs WorkDir over the JAR (the backup rule applied only
/// once the new archive is complete), logs 23 or 24, writes the JAD when asked (25), then
/// deletes WorkDir (27, 28). Answers whether the pack succeeded. Throws KovError when the
/// JAD is asked for and the manifest is missing.
bool CloseJarFiles(Context& ctx, const std::string& jarPath, bool bak, bool jad);

}  // namespace kov
