#include "ClassSources.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/Error.h"

namespace kov::tool {
namespace {

namespace fs = std::filesystem;

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool EndsWith(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != tail[i]) return false;
  }
  return true;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw KovError("Cannot open file \"" + path + "\"");
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle OpenArchive(const std::string& path) {
  int error = 0;
  ZipHandle archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) throw KovError("Cannot open archive \"" + path + "\"");
  return archive;
}

// No class file comes near this; a larger declared size is a forged entry, not memory to take.
constexpr zip_uint64_t kMaxClassSize = 64u << 20;

/// The whole content of the entry, which must hold exactly its declared size.
std::string ReadEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                      const std::string& path) {
  const std::string entryName = stat.name;
  if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaxClassSize) {
    throw KovError("\"" + entryName + "\" in \"" + path + "\" declares no usable size");
  }
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) throw KovError("Cannot read \"" + entryName + "\" in \"" + path + "\"");
  std::string bytes(stat.size, '\0');
  if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
    throw KovError("Cannot read \"" + entryName + "\" in \"" + path + "\"");
  }
  return bytes;
}

void ForEachJarClass(const std::string& path,
                     const std::function<void(const ClassSource&)>& visit) {
  const ZipHandle archive = OpenArchive(path);
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || stat.name == nullptr) continue;
    if (!IsClassName(stat.name)) continue;
    visit(ClassSource{path + "!" + stat.name, ReadEntry(archive.get(), index, stat, path)});
  }
}

}  // namespace

bool IsClassName(std::string_view name) { return EndsWith(name, ".class"); }

bool IsPngName(std::string_view name) { return EndsWith(name, ".png"); }

std::vector<JarEntry> ReadJarEntries(const std::string& path) {
  const ZipHandle archive = OpenArchive(path);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<JarEntry> entries;
  entries.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || stat.name == nullptr) {
      throw KovError("Cannot read entry " + std::to_string(i) + " of \"" + path + "\"");
    }
    JarEntry entry{stat.name, stat.size, stat.crc, {}};
    if (IsClassName(entry.name) || IsPngName(entry.name)) {
      entry.bytes = ReadEntry(archive.get(), index, stat, path);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void ForEachClass(const std::vector<std::string>& paths,
                  const std::function<void(const ClassSource&)>& visit) {
  for (const std::string& path : paths) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
      std::vector<std::string> files;
      for (const auto& item : fs::recursive_directory_iterator(path, error)) {
        if (item.is_regular_file() && EndsWith(item.path().string(), ".class")) {
          files.push_back(item.path().string());
        }
      }
      std::sort(files.begin(), files.end());
      for (const std::string& file : files) visit(ClassSource{file, ReadWhole(file)});
    } else if (EndsWith(path, ".jar") || EndsWith(path, ".zip")) {
      ForEachJarClass(path, visit);
    } else if (fs::is_regular_file(path, error)) {
      visit(ClassSource{path, ReadWhole(path)});
    } else {
      throw KovError("No such class file, archive or folder: \"" + path + "\"");
    }
  }
}

}  // namespace kov::tool
