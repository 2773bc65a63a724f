#pragma once

#include <cstdint>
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

/// One entry of a JAR: its name, size and CRC, and the content of a class entry.
struct JarEntry {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  std::string bytes;  ///< the content of a class or PNG entry; empty for every other entry
};

/// Every entry of the JAR (or ZIP) in archive order, each read once; class and PNG entries
/// come with their content, the others with their size and CRC only. Throws KovError when
/// the archive or an entry it reads cannot be read.
std::vector<JarEntry> ReadJarEntries(const std::string& path);

/// Whether the entry or file name ends in ".class" (any case).
bool IsClassName(std::string_view name);

/// Whether the entry or file name ends in ".png" (any case).
bool IsPngName(std::string_view name);

/// Calls `visit` for every class file under the paths, in order: a .class file itself, the
/// .class entries of a JAR or ZIP (read with libzip), or every .class file below a folder
/// (sorted by path). Throws KovError for a path that is none of these or cannot be read.
void ForEachClass(const std::vector<std::string>& paths,
                  const std::function<void(const ClassSource&)>& visit);

}  // namespace kov::tool
