// Feeds text, as a key layout of the program folder (map/*.ini), to the layout catalogue:
// the load, the layout chosen as the target phone's and as the game's phone, the key grid
// and pick lists it fills, the touch grid filled from those picks, and the key codes the
// adaptation takes from the grid. Errors must be KovErrors; a chosen layout must leave a
// grid of 21 keys.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Progress.h"

namespace {

using kov::fuzz::Check;

int LayoutIndex(const kov::WindowModel& model, const kov::ListControl& list,
                const std::string& path) {
  std::string shown;
  for (const kov::WindowModel::LayoutEntry& layout : model.layouts) {
    if (layout.path == path) shown = layout.model;
  }
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    if (list.entries[i] == shown) return static_cast<int>(i);
  }
  return -1;
}

void ReadCodes(const kov::WindowModel& model) {
  try {
    Check(kov::SourceCodes(model).size() == 21, "21 source codes");
    Check(kov::TargetCodes(model).size() == 21, "21 target codes");
    kov::TouchCodes(model);
  } catch (const kov::KovError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string prog = kov::fuzz::ProgramFolder("prog");
  const std::string path = prog + "map/Fuzz.ini";
  kov::fuzz::WriteFile(path, kov::fuzz::AsText(data, size));

  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  kov::Context ctx(prog, progress, notifier);
  kov::WindowModel model(ctx);
  model.profileEditMode = true;  // the touch group is filled without an open JAR
  kov::LoadCanvasCatalogue(model);
  kov::ChooseCanvas(model, 1);  // a canvas with a touch keypad
  kov::LoadKeyLayouts(model);
  kov::FillKeyNames(model);

  // The fuzzed layout as the target phone's, then as the game's phone under another target.
  try {
    kov::ChooseTargetLayout(model, LayoutIndex(model, model.targetLayouts, path));
    Check(model.keyGrid.Cell(20, 2) == kov::kNullKey && model.keyGrid.Cell(21, 2) == kov::kNullKey,
          "the two custom rows of the target column are empty keys");
    kov::ChooseSourceLayout(model, 0);
    ReadCodes(model);
  } catch (const kov::KovError&) {
  }
  try {
    kov::ChooseTargetLayout(model, 0);
    const int source = LayoutIndex(model, model.sourceLayouts, path);
    if (source >= 0) kov::ChooseSourceLayout(model, source);
    ReadCodes(model);
    for (int row = 1; row <= 21; ++row) {
      kov::EditKeyCell(model, row, 1, model.keyGrid.Cell(row, 2));
    }
    ReadCodes(model);
  } catch (const kov::KovError&) {
  }
  return 0;
}
