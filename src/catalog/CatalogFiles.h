#pragma once

#include <string>
#include <string_view>

#include "platform/Ini.h"

namespace kov {

/// How many numbered entries a count key announces ([API] N, [Screen] n, [Custom] N):
/// never below 0 and at most max(`roomy`, the number of keys in the section), so a damaged
/// count cannot make a table of millions of default entries.
int BoundedCount(const IniFile& ini, std::string_view section, std::string_view key,
                 int roomy = 20);

/// ProgramDir + relative path: the one way catalogue paths are built ("key/", "map/", ...).
std::string BelowProgramDir(const std::string& programDir, std::string_view relative);

}  // namespace kov
