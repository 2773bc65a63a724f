#include "catalog/Canvases.h"

#include <exception>

#include "catalog/CatalogFiles.h"
#include "catalog/Picture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

constexpr Control kTouchControls[] = {Control::kTouchGroup,   Control::kTouchOnRePres,
                                      Control::kTouchOnRelas, Control::kTouchSave,
                                      Control::kTouchApply,   Control::kTouchMapCaption};

bool Contains(const std::string& text, std::string_view word) {
  return text.find(word) != std::string::npos;
}

void EnableTouchControls(WindowModel& model, bool enabled) {
  for (const Control control : kTouchControls) model.SetEnabled(control, enabled);
  model.touchMaps.enabled = enabled;
}

std::string MapKey(int column, int row) {
  return "k" + std::to_string(column) + std::to_string(row);
}

// Step 3 of the save: each cell as the position of the first equal source pick-list entry,
// the list's length when none is equal.
void WriteGrid(const WindowModel& model, IniFile& file) {
  for (int column = 0; column < model.touchGrid.columns; ++column) {
    for (int row = 0; row < model.touchGrid.rows; ++row) {
      const std::string& text = model.touchGrid.Cell(row, column);
      std::size_t index = 0;
      while (index < model.sourcePicks.size() && model.sourcePicks[index] != text) ++index;
      file.Write("Map", MapKey(column, row), std::to_string(index));
    }
  }
}

// A touch-map name becomes a file name in `TouchDir`: it may not lead elsewhere.
bool IsPlainFileName(const std::string& name) {
  return name.find_first_of("/\\:?*\"<>|") == std::string::npos && name != "." && name != "..";
}

}  // namespace

void LoadCanvasCatalogue(WindowModel& model) {
  std::vector<std::string> files;
  ListFiles(BelowProgramDir(model.context.ProgramDir(), "key/"), "*.map", files, true, false, 1);
  model.canvasList.Clear();
  model.canvases.clear();
  for (const std::string& file : files) {
    const IniFile descriptor = IniFile::Load(file);
    model.canvasList.entries.push_back(descriptor.ReadString("Main", "Name", "-"));
    model.canvases.push_back({FileNameOf(file), descriptor.ReadString("Main", "FName", "")});
  }
  model.canvasList.SelectIndex(0);
  model.Changed(ModelPart::kLists);
  CanvasChanged(model);
}

bool CanvasHasTouchKeys(const WindowModel& model) {
  return Contains(model.canvasInfo.key, "TouchKey");
}

void CanvasChanged(WindowModel& model) {
  const int selected = model.canvasList.selected;
  IniFile descriptor;
  if (selected >= 0 && selected < static_cast<int>(model.canvases.size())) {
    // Descriptors are reopened by their bare name from key/ itself.
    descriptor = IniFile::Load(BelowProgramDir(model.context.ProgramDir(), "key/") +
                               model.canvases[static_cast<std::size_t>(selected)].file);
  }
  WindowModel::CanvasInfo& info = model.canvasInfo;
  info.key = descriptor.ReadString("Main", "Key", "-");

  const std::string screen = descriptor.ReadString("Main", "Screen", "");
  if (screen == "3x5") {
    model.touchGrid.Resize(5, 3);
    model.touchDir = "/touchmap/3x5/";
  } else if (screen == "3x4") {
    model.touchGrid.Resize(4, 3);
    model.touchDir = "/touchmap/3x4/";
  }

  if (!CanvasHasTouchKeys(model)) {
    EnableTouchControls(model, false);
  } else {
    // A profile being edited has no JAR, yet all its options are editable.
    if (model.open || model.profileEditMode) EnableTouchControls(model, true);
    RefreshTouchMaps(model);
  }

  info.option = descriptor.ReadString("Main", "Option", "-");
  model.SetEnabled(Control::kSetFull, Contains(info.option, "setFullScreen"));
  model.SetEnabled(Control::kTouchOnRelas, Contains(info.option, "OnReleased"));
  model.SetEnabled(Control::kTouchOnRePres, Contains(info.option, "OnRepeat"));

  std::exception_ptr pictureError;
  const std::string image = descriptor.ReadString("Main", "Image", "");
  info.picture = Picture{};
  if (!image.empty()) {
    try {
      info.picture = LoadPicture(BelowProgramDir(model.context.ProgramDir(), "key/") + image);
    } catch (const KovError&) {
      // Reported once the canvas is fully shown, so a bad picture leaves no half state.
      pictureError = std::current_exception();
    }
  }
  info.fName = descriptor.ReadString("Main", "FName", "-");
  info.comment = descriptor.ReadString("Main", "Comment", "-");
  model.Changed(ModelPart::kCanvasInfo);
  model.Changed(ModelPart::kEnabled);
  model.Changed(ModelPart::kGrids);

  TouchMapChosen(model);
  if (pictureError) std::rethrow_exception(pictureError);
}

void ChooseCanvas(WindowModel& model, int index) {
  model.canvasList.SelectIndex(index);
  model.Changed(ModelPart::kLists);
  CanvasChanged(model);
}

void RefreshTouchMaps(WindowModel& model) {
  std::vector<std::string> files;
  ListFiles(BelowProgramDir(model.context.ProgramDir(), model.touchDir), "*.ini", files, true,
            false, 1);
  model.touchMaps.Clear();
  model.touchMapPaths.clear();
  for (const std::string& file : files) {
    model.touchMaps.entries.push_back(IniFile::Load(file).ReadString("info", "Name", "-"));
    model.touchMapPaths.push_back(file);
  }
  model.touchMaps.SelectIndex(0);
  model.Changed(ModelPart::kLists);
}

void TouchMapChosen(WindowModel& model) {
  const int selected = model.touchMaps.selected;
  if (selected < 0 || selected >= static_cast<int>(model.touchMapPaths.size())) return;
  const IniFile map = IniFile::Load(model.touchMapPaths[static_cast<std::size_t>(selected)]);
  const auto& picks = model.sourcePicks;
  for (int column = 0; column < model.touchGrid.columns; ++column) {
    for (int row = 0; row < model.touchGrid.rows; ++row) {
      const int index = map.ReadInt("Map", MapKey(column, row), 0);
      model.touchGrid.Cell(row, column) = (index >= 0 && index < static_cast<int>(picks.size()))
                                              ? picks[static_cast<std::size_t>(index)]
                                              : std::string();
    }
  }
  model.Changed(ModelPart::kGrids);
}

void ChooseTouchMap(WindowModel& model, int index) {
  model.touchMaps.SelectIndex(index);
  model.Changed(ModelPart::kLists);
  TouchMapChosen(model);
}

bool EditTouchCell(WindowModel& model, int row, int column, std::string text) {
  if (row < 0 || row >= model.touchGrid.rows || column < 0 || column >= model.touchGrid.columns) {
    return false;
  }
  model.touchGrid.Cell(row, column) = std::move(text);
  model.Changed(ModelPart::kGrids);
  return true;
}

bool SaveTouchMap(WindowModel& model) {
  const std::string name =
      model.context.GetNotifier().ShowWriteMes(model.context.Text(86, "Interfeas"), "StandartEx");
  if (name.empty()) return false;
  if (!IsPlainFileName(name)) throw KovError("'" + name + "' is not a valid touch map name");
  const std::string folder = BelowProgramDir(model.context.ProgramDir(), model.touchDir);
  CreateFolders(folder);
  const std::string path = folder + name + ".ini";
  IniFile file = IniFile::Load(path);
  file.Write("info", "Name", name);
  WriteGrid(model, file);
  file.Save(path);
  RefreshTouchMaps(model);
  return true;
}

bool ApplyTouchMap(WindowModel& model) {
  const int selected = model.touchMaps.selected;
  if (selected < 0 || selected >= static_cast<int>(model.touchMapPaths.size())) return false;
  const std::string& path = model.touchMapPaths[static_cast<std::size_t>(selected)];
  IniFile file = IniFile::Load(path);
  WriteGrid(model, file);
  file.Save(path);
  return true;
}

}  // namespace kov
