// Feeds text to the readers of the program's settings: a profile (*.jap), and in further
// parts of the input (each after a line "#-8<-#") KOV.ini, Options.ini and an API package's
// .inf file; an empty part keeps the shipped file. The start-up reads the settings with the
// catalogues, the profile is loaded as the console run loads it, then saved, loaded and
// saved again, which must give the same file. Errors must be KovErrors.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace {

using kov::fuzz::Check;

/// Puts the part in place of the program folder's file, or the shipped file back (none
/// when the build ships none).
void PlaceFile(const std::string& prog, const std::string& relative, std::string_view part) {
  const std::string shipped = kov::fuzz::BuildProgramDir() + relative;
  if (!part.empty()) {
    kov::fuzz::WriteFile(prog + relative, part);
  } else if (kov::FileExists(shipped)) {
    kov::fuzz::WriteFile(prog + relative, kov::ReadFileBytes(shipped));
  } else {
    kov::fuzz::Remove(prog + relative);
  }
}

void LoadAsBatch(kov::WindowModel& model, const std::string& path) {
  kov::LoadProfile(model, path);
  kov::SourceLayoutChanged(model);
  kov::CanvasChanged(model);
  kov::LoadProfile(model, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = kov::fuzz::SplitParts(kov::fuzz::AsText(data, size), 4);
  const std::string prog = kov::fuzz::ProgramFolder("prog");
  const std::string profile = prog + "profile/Fuzz.jap";
  kov::fuzz::WriteFile(profile, parts[0]);
  PlaceFile(prog, "KOV.ini", parts[1]);
  PlaceFile(prog, "Options.ini", parts[2]);
  PlaceFile(prog, "API/Fuzz.inf", parts[3]);
  kov::fuzz::Remove(prog + "profile/Saved.jap");
  kov::fuzz::Remove(prog + "profile/Again.jap");

  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  kov::Context ctx(prog, progress, notifier);
  {
    kov::WindowModel window(ctx);
    try {
      kov::FormCreate(window, kov::WindowArguments{});
    } catch (const kov::KovError&) {
    }
    try {
      kov::LoadProfileFromMenu(window, profile);
    } catch (const kov::KovError&) {
    }
    kov::FormDestroy(window);
  }

  kov::WindowModel model(ctx);
  try {
    kov::LoadCatalogues(model, false);
  } catch (const kov::KovError&) {
  }
  try {
    LoadAsBatch(model, profile);
  } catch (const kov::KovError&) {
    return 0;
  }
  kov::SaveProfile(model, prog + "profile/Saved.jap");
  const std::string saved = kov::ReadFileBytes(prog + "profile/Saved.jap");
  try {
    kov::LoadProfile(model, prog + "profile/Saved.jap");
  } catch (const kov::KovError&) {
    return 0;  // a size that the fuzzed KOV.ini lists, yet is none
  }
  kov::SaveProfile(model, prog + "profile/Again.jap");
  Check(kov::ReadFileBytes(prog + "profile/Again.jap") == saved,
        "a saved profile loads and saves to the same file");
  return 0;
}
