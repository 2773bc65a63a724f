#pragma once

#include <string>

#include "platform/Context.h"

namespace kov {

/// A base folder of the user: $VARIABLE when it is an absolute path (the base directory
/// rules ignore others), else HOME + "/" + `fallback`; ends with '/'. Throws KovError when
/// neither names a folder.
std::string XdgFolder(const char* variable, const char* fallback);

/// Whether the program folder is one to leave alone: one this user cannot write, or one
/// installed as PREFIX/lib/kov-pv/ with the launcher PREFIX/bin/kov beside it (a package's
/// files are the package manager's, even for root).
bool IsInstalledProgramFolder(const std::string& programDir);

/// For an installed program folder, moves the work folders to the user's cache folder
/// ($XDG_CACHE_HOME, else ~/.cache, then kov-pv/) and the settings to the user's
/// configuration folder ($XDG_CONFIG_HOME, else ~/.config, then kov-pv/), making both, and
/// copies the program's KOV.ini there as the user's first settings. A portable program
/// folder stays as it is. Answers whether the user's folders are in use; throws KovError
/// when they are needed and cannot be made.
bool UseUserFolders(Context& context);

}  // namespace kov
