#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kov::tool {

/// One class file found under a path argument.
struct ClassSource {
  std::string name;   ///< the file path, or "archive.jar!entry/Name.class"
  std::string bytes;  ///< its whole content
};

/// Calls `visit` for every class file under the paths, in order: a .class file itself, the
/// .class entries of a JAR or ZIP (read with libzip), or every .class file below a folder
/// (sorted by path). Throws KovError for a path that is none of these or cannot be read.
void ForEachClass(const std::vector<std::string>& paths,
                  const std::function<void(const ClassSource&)>& visit);

}  // namespace kov::tool
