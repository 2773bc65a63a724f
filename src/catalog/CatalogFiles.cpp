#include "catalog/CatalogFiles.h"

#include <algorithm>

namespace kov {

int BoundedCount(const IniFile& ini, std::string_view section, std::string_view key, int roomy) {
  const int count = ini.ReadInt(section, key, 0);
  const int keys = static_cast<int>(ini.Keys(section).size());
  return std::clamp(count, 0, std::max(roomy, keys));
}

std::string BelowProgramDir(const std::string& programDir, std::string_view relative) {
  std::string path = programDir;
  if (!path.empty() && path.back() == '/' && !relative.empty() && relative.front() == '/') {
    relative.remove_prefix(1);
  }
  path += relative;
  return path;
}

}  // namespace kov
