// Feeds text, as a canvas descriptor of the program folder (key/*.map), to the canvas
// catalogue: the load, the canvas chosen with its picture and options, the touch maps of
// its screen; the second part of the input (after a line "#-8<-#") is a touch map of both
// grids (touchmap/3x4/ and touchmap/3x5/), chosen, applied and saved. Then the descriptor's
// places drive the patch of a copy of the helper canvas class. Errors must be KovErrors; a
// patch that answers false leaves the class as it was, one that answers true keeps its size.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "adapt/FullCnPatch.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "classfile/NumConvert.h"
#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace {

using kov::fuzz::Check;

int CanvasIndex(const kov::WindowModel& model, const std::string& file) {
  for (std::size_t i = 0; i < model.canvases.size(); ++i) {
    if (model.canvases[i].file == file) return static_cast<int>(i);
  }
  return -1;
}

int TouchMapIndex(const kov::WindowModel& model) {
  for (std::size_t i = 0; i < model.touchMapPaths.size(); ++i) {
    if (model.touchMapPaths[i].ends_with("/Fuzz.ini")) return static_cast<int>(i);
  }
  return -1;
}

void PatchHelperCanvas(kov::Context& ctx, const kov::WindowModel& model, const std::string& prog) {
  const std::string work = kov::fuzz::FreshFolder("prog/temp");
  const std::string fullCn = work + "FullCn.class";
  const std::string original = kov::ReadFileBytes(prog + "key/FullCnT35.class");
  kov::fuzz::WriteFile(fullCn, original);
  std::array<std::string, kov::kKeyRows> source;
  std::array<std::string, kov::kKeyRows> target;
  for (std::size_t i = 0; i < kov::kKeyRows; ++i) {
    source[i] = kov::SignedHex4(std::to_string(-6 - static_cast<int>(i)));
    target[i] = i % 5 == 4 ? "0000" : kov::Hex4(static_cast<long long>(i) * 3);
  }
  std::array<std::string, kov::kMaxTouchCodes> touch;
  touch.fill("0035");
  try {
    const std::vector<std::string> codes = kov::TouchCodes(model);
    for (std::size_t i = 0; i < codes.size() && i < touch.size(); ++i) touch[i] = codes[i];
  } catch (const kov::KovError&) {
  }
  kov::FullCnSettings settings;
  settings.targetWidth = 240;
  settings.targetHeight = 320;
  settings.touchCount = model.touchGrid.rows == 4 ? 12 : 15;
  settings.keysActive = true;
  settings.touchActive = true;
  const bool patched = kov::PatchFullCn(ctx, prog + "key/Fuzz.map", fullCn, settings, source,
                                        target, touch);
  const std::string after = kov::ReadFileBytes(fullCn);
  if (!patched) Check(after == original, "a patch that fails leaves the class as it was");
  if (patched) Check(after.size() == original.size(), "a patch keeps the class's size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = kov::fuzz::SplitParts(kov::fuzz::AsText(data, size), 2);
  const std::string prog = kov::fuzz::ProgramFolder("prog");
  kov::fuzz::WriteFile(prog + "key/Fuzz.map", parts[0]);
  for (const char* grid : {"touchmap/3x4/Fuzz.ini", "touchmap/3x5/Fuzz.ini"}) {
    if (parts[1].empty()) {
      kov::fuzz::Remove(prog + grid);
    } else {
      kov::fuzz::WriteFile(prog + grid, parts[1]);
    }
  }

  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  kov::Context ctx(prog, progress, notifier);
  kov::WindowModel model(ctx);
  model.profileEditMode = true;  // touch maps are editable without an open JAR
  kov::LoadKeyLayouts(model);
  kov::FillKeyNames(model);
  kov::ChooseTargetLayout(model, 0);
  kov::ChooseSourceLayout(model, 0);
  kov::LoadCanvasCatalogue(model);
  try {
    kov::ChooseCanvas(model, CanvasIndex(model, "Fuzz.map"));
  } catch (const kov::KovError&) {
  }
  Check(model.touchGrid.rows == 4 || model.touchGrid.rows == 5, "the touch grid has 4 or 5 rows");
  if (kov::CanvasHasTouchKeys(model)) {
    const int map = TouchMapIndex(model);
    if (map >= 0) {
      kov::ChooseTouchMap(model, map);
      kov::ApplyTouchMap(model);
    }
    kov::SaveTouchMap(model);
    kov::fuzz::Remove(prog + "touchmap/3x4/StandartEx.ini");
    kov::fuzz::Remove(prog + "touchmap/3x5/StandartEx.ini");
  }
  PatchHelperCanvas(ctx, model, prog);
  return 0;
}
