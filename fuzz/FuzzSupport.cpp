#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace kov::fuzz {
namespace {

constexpr std::string_view kPartSeparator = "\n#-8<-#\n";

void RemoveScratch() {
  std::error_code ignored;
  // A target may leave folders without write permission; they must not keep the rest.
  const std::string& root = ScratchRoot();
  for (auto it = fs::recursive_directory_iterator(root, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    std::error_code permission;
    if (!it->is_symlink(permission)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, permission);
    }
  }
  fs::remove_all(root, ignored);
}

std::string MakeScratch() {
  const char* base = std::getenv("KOV_FUZZ_SCRATCH");
  std::string pattern = (base != nullptr && *base != '\0')
                            ? std::string(base)
                            : fs::temp_directory_path().string();
  if (pattern.back() != '/') pattern += '/';
  std::error_code ignored;
  fs::create_directories(pattern, ignored);
  pattern += "kov-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("kov fuzz: cannot create the scratch folder");
    std::abort();
  }
  return pattern + "/";
}

}  // namespace

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "kov fuzz: property failed: %s\n", what);
  std::abort();
}

const std::string& ScratchRoot() {
  // Never destroyed: the exit handler that removes the folder runs after the destructors
  // of static objects.
  static const std::string* const root = [] {
    const auto* made = new std::string(MakeScratch());
    std::atexit(RemoveScratch);
    return made;
  }();
  return *root;
}

std::string FreshFolder(std::string_view name) {
  const std::string folder = ScratchRoot() + std::string(name) + "/";
  Remove(folder);
  std::error_code error;
  fs::create_directories(folder, error);
  Check(!error, "the scratch folder can be created");
  return folder;
}

void Remove(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
  if (!fs::exists(fs::symlink_status(path, ignored))) return;
  // A folder the run left without write permission.
  for (auto it = fs::recursive_directory_iterator(path, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    std::error_code permission;
    if (!it->is_symlink(permission)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, permission);
    }
  }
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path, ignored);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  const std::string temporary = path + ".fuzz-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "the input file can be written");
  }
  fs::rename(temporary, path, error);
  Check(!error, "the input file can be put in place");
}

std::string BuildProgramDir() { return KOV_FUZZ_PROGRAM_DIR; }

std::string ProgramFolder(std::string_view name) {
  static std::set<std::string> made;
  const std::string folder = ScratchRoot() + std::string(name) + "/";
  if (made.insert(folder).second) {
    Remove(folder);
    fs::create_directories(folder);
    const std::string from = BuildProgramDir();
    for (const char* entry : {"key", "map", "touchmap", "API", "lng", "img", "profile",
                              "Opcode.lst", "IntMasks.ini", "KOV.ini"}) {
      std::error_code error;
      fs::copy(from + entry, folder + entry, fs::copy_options::recursive, error);
      Check(!error, "the build's program data can be copied (build the kov_data target)");
    }
  }
  return folder;
}

std::vector<std::string_view> SplitParts(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t cut = bytes.find(kPartSeparator);
    if (cut == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + kPartSeparator.size());
  }
  parts.push_back(bytes);
  parts.resize(count);
  return parts;
}

}  // namespace kov::fuzz
