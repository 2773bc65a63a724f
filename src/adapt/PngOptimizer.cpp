#include "adapt/PngOptimizer.h"

#include <filesystem>
#include <system_error>

#include "adapt/Images.h"
#include "adapt/PngRaster.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace kov {

namespace {

// Whether the optimiser left a picture we can take; a run cut short by the time-out may
// leave an empty or truncated file.
bool IsUsableOutput(const std::string& path) {
  try {
    return IsReadablePng(ReadFileBytes(path));
  } catch (const KovError&) {
    return false;
  }
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return !error;
}

}  // namespace

std::string FindPngOptimizer(const Context& ctx) {
  std::string program = FindProgram(ctx.ProgramDir() + "pngcrush");
  if (program.empty()) program = FindProgram("pngcrush");
  return program;
}

void OptimizePngs(Context& ctx, const CheckListControl& images) {
  const std::string program = FindPngOptimizer(ctx);
  for (const std::string& entry : images.entries) {
    const std::string relative = entry.starts_with('/') ? entry : "/" + entry;
    const std::string input = ImagePath(ctx, entry);
    const std::string output = input + "2";
    // A leftover of an earlier run must not be taken for this run's result.
    if (FileExists(output)) DeleteOneFile(output);
    if (!program.empty()) {
      // Paths relative to the folder that holds the work folder, whatever its name.
      std::string folder = ctx.WorkFolderName();
      folder.pop_back();
      RunExternal(program, {"./" + folder + relative, "./" + folder + relative + "2"},
                  ctx.StateDir(),
                  kPngOptimizerTimeoutMs);
    }
    const bool replaced =
        FileExists(output) && IsUsableOutput(output) && ReplaceFile(output, input);
    if (!replaced) {
      if (FileExists(output)) DeleteOneFile(output);
      ctx.LogMessage(73, entry);
    }
    ctx.GetProgress().Pump();
  }
}

}  // namespace kov
