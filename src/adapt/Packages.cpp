#include "adapt/Packages.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "workspace/Archive.h"

namespace kov {

void RemoveMelodies(Context& ctx, bool music, std::vector<std::string>& melodyList) {
  melodyList.clear();
  if (!music) return;
  const std::string workDir = ctx.WorkDir();
  for (const char* mask : kMelodyMasks) {
    ListFiles(workDir, mask, melodyList, true, false, 1);
  }
  for (const std::string& path : melodyList) {
    DeleteOneFile(path);
    ctx.GetProgress().Pump();
  }
  if (melodyList.empty()) {
    ctx.LogMessage(13);
  } else {
    ctx.LogMessage(14, std::to_string(melodyList.size()));
  }
}

void AddApiPackages(Context& ctx, bool addApi, const CheckListControl& packages,
                    const std::vector<std::string>& packagePaths) {
  if (!addApi) return;
  for (std::size_t i = 0; i < packages.entries.size(); ++i) {
    if (!packages.Checked(i)) continue;
    const std::string archive = i < packagePaths.size()
                                    ? IniFile::Load(packagePaths[i]).ReadString("Main", "File", "")
                                    : std::string();
    const std::string path = ctx.ProgramDir() + "/API/" + archive;
    const bool extracted = UnZip(ctx, path);
    ctx.LogMessage(extracted ? 15 : 16, packages.entries[i]);
    // A package that is there but could not be extracted whole may have left part of its
    // classes: a JAR packed now would be neither with the package nor without it.
    if (!extracted && FileExists(path)) {
      throw KovError("The API package " + packages.entries[i] + " (" + path +
                     ") could not be added whole");
    }
  }
}

}  // namespace kov
