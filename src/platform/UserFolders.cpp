#include "platform/UserFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Error.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace kov {
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string base;
  if (value != nullptr && value[0] == '/') {
    base = value;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      throw KovError(std::string("Neither ") + variable + " nor HOME names a folder for " +
                     "the program's settings and work");
    }
    base = std::string(home) + "/" + fallback;
  }
  if (base.back() != '/') base += '/';
  return base;
}

bool IsInstalledProgramFolder(const std::string& programDir) {
  if (access(programDir.c_str(), W_OK) != 0) return true;
  const fs::path folder = fs::path(programDir).lexically_normal().parent_path();
  std::error_code error;
  return folder.filename() == "kov-pv" && folder.parent_path().filename() == "lib" &&
         fs::is_regular_file(folder.parent_path().parent_path() / "bin" / "kov", error);
}

bool UseUserFolders(Context& context) {
  if (!IsInstalledProgramFolder(context.ProgramDir())) return false;
  const std::string cache = XdgFolder("XDG_CACHE_HOME", ".cache") + "kov-pv/";
  const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config") + "kov-pv/";
  for (const std::string& folder : {cache, config}) {
    if (!CreateFolders(folder)) throw KovError("Cannot create the folder " + folder);
  }
  // The user's settings start as the program's; later package updates of KOV.ini do not
  // overwrite what the user chose.
  // A copy, never a link: the user's file is written, the program's must stay.
  const std::string kovIni = config + "KOV.ini";
  const std::string shipped = context.ProgramDir() + "KOV.ini";
  if (!FileExists(kovIni) && FileExists(shipped)) {
    std::error_code error;
    fs::copy_file(shipped, kovIni, fs::copy_options::skip_existing, error);
    if (error) throw KovError("Cannot copy the settings to " + kovIni + ": " + error.message());
  }
  context.SetUserFolders(cache, config);
  return true;
}

}  // namespace kov
