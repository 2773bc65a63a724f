#include "catalog/KeyLayouts.h"

#include "catalog/Canvases.h"
#include "catalog/CatalogFiles.h"
#include "classfile/NumConvert.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Text.h"

namespace kov {
namespace {

constexpr int kMapRows = 19;  // LeftSoft to Button#; Custom1 and Custom2 are never read
constexpr int kGridKeys = 21;

bool IsCustomReference(std::string_view value) { return !value.empty() && value.front() == 'c'; }

// The custom entry a "cNN" value names: n from its second and third characters.
int CustomNumber(std::string_view value) { return ParseInt(value.substr(1, 2)); }

std::string CustomText(const IniFile& layout, int n, std::string_view nameFallback) {
  const std::string number = std::to_string(n);
  return KeyCodeText(layout.ReadString("Custom", "Code" + number, "0"),
                     layout.ReadString("Custom", "Name" + number, nameFallback));
}

// The first catalogue layout with the model, or null.
const WindowModel::LayoutEntry* FindLayout(const WindowModel& model, const std::string& shown) {
  for (const WindowModel::LayoutEntry& layout : model.layouts) {
    if (layout.model == shown) return &layout;
  }
  return nullptr;
}

void AppendCustomEntries(const IniFile& layout, std::string_view nameFallback,
                         std::vector<std::string>& picks) {
  const int count = BoundedCount(layout, "Custom", "N");
  for (int n = 1; n <= count; ++n) picks.push_back(CustomText(layout, n, nameFallback));
}

void RebuildSourceList(WindowModel& model) {
  const std::string remembered = model.sourceLayouts.Shown();
  const std::string target = model.targetLayouts.Shown();
  model.sourceLayouts.Clear();
  for (const WindowModel::LayoutEntry& layout : model.layouts) {
    if (layout.model != target) model.sourceLayouts.entries.push_back(layout.model);
  }
  if (!model.sourceLayouts.SelectText(remembered)) model.sourceLayouts.SelectIndex(0);
}

std::vector<std::string> ColumnCodes(const WindowModel& model, int column) {
  std::vector<std::string> codes;
  codes.reserve(kGridKeys);
  for (int row = 1; row <= kGridKeys; ++row)
    codes.push_back(CellCode(model.keyGrid.Cell(row, column)));
  return codes;
}

}  // namespace

std::string KeyCodeText(std::string_view code, std::string_view name) {
  std::string text(code);
  text += " [";
  text += name;
  text += ']';
  return text;
}

void LoadKeyLayouts(WindowModel& model) {
  std::vector<std::string> files;
  ListFiles(BelowProgramDir(model.context.ProgramDir(), "map/"), "*.ini", files, true, false, 1);
  model.layouts.clear();
  model.targetLayouts.Clear();
  model.sourceLayouts.Clear();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = IniFile::Load(files[i]).ReadString("Info", "Model", "-");
    model.layouts.push_back({files[i], name});
    model.targetLayouts.entries.push_back(name);
    if (i >= 2) model.sourceLayouts.entries.push_back(name);
  }
  model.lastLayout = static_cast<int>(files.size()) - 1;
  model.Changed(ModelPart::kLists);
}

void FillKeyNames(WindowModel& model) {
  for (int row = 1; row <= kGridKeys; ++row) {
    model.keyGrid.Cell(row, 0) = std::string(kKeyNames[static_cast<std::size_t>(row - 1)]);
  }
  model.Changed(ModelPart::kGrids);
}

void TargetLayoutChanged(WindowModel& model) {
  RebuildSourceList(model);
  model.Changed(ModelPart::kLists);
  const WindowModel::LayoutEntry* found = FindLayout(model, model.targetLayouts.Shown());
  if (found == nullptr) return;
  const IniFile layout = IniFile::Load(found->path);

  std::vector<std::string> picks;
  for (int row = 1; row <= kMapRows; ++row) {
    const std::string_view name = kKeyNames[static_cast<std::size_t>(row - 1)];
    const std::string value = layout.ReadString("Map", name, "0");
    if (value.empty() || value == "0" || IsCustomReference(value)) continue;
    picks.push_back(KeyCodeText(value, name));
  }
  AppendCustomEntries(layout, "0", picks);
  picks.emplace_back(kNullKey);

  // Column 2 is built apart and put in place only when every reference converted.
  std::vector<std::string> column(kGridKeys + 1);
  for (int row = 1; row <= kGridKeys; ++row) column[row] = model.keyGrid.Cell(row, 2);
  for (int row = 1; row <= kMapRows; ++row) {
    const std::string_view name = kKeyNames[static_cast<std::size_t>(row - 1)];
    const std::string value = layout.ReadString("Map", name, "0");
    if (value.empty()) continue;
    column[row] = IsCustomReference(value) ? CustomText(layout, CustomNumber(value), "0")
                                           : KeyCodeText(value, name);
  }
  column[20] = column[21] = std::string(kNullKey);
  model.targetPicks = std::move(picks);
  for (int row = 1; row <= kGridKeys; ++row) model.keyGrid.Cell(row, 2) = std::move(column[row]);
  model.Changed(ModelPart::kGrids);
}

void SourceLayoutChanged(WindowModel& model) {
  const WindowModel::LayoutEntry* found = FindLayout(model, model.sourceLayouts.Shown());
  if (found == nullptr) return;
  const IniFile layout = IniFile::Load(found->path);

  std::vector<std::string> picks;
  std::vector<std::string> column(kGridKeys + 1, std::string(kNullKey));
  for (int row = 1; row <= kMapRows; ++row) {
    const std::string_view name = kKeyNames[static_cast<std::size_t>(row - 1)];
    const std::string value = layout.ReadString("Map", name, "0");
    if (value.empty()) continue;
    if (IsCustomReference(value)) {
      column[row] = CustomText(layout, CustomNumber(value), " ");
    } else {
      column[row] = KeyCodeText(value, name);
      picks.push_back(column[row]);
    }
  }
  AppendCustomEntries(layout, " ", picks);
  model.sourcePicks = std::move(picks);
  for (int row = 1; row <= kGridKeys; ++row) model.keyGrid.Cell(row, 1) = std::move(column[row]);
  model.Changed(ModelPart::kGrids);
  TouchMapChosen(model);
}

void ChooseTargetLayout(WindowModel& model, int index) {
  model.targetLayouts.SelectIndex(index);
  TargetLayoutChanged(model);
}

void ChooseSourceLayout(WindowModel& model, int index) {
  model.sourceLayouts.SelectIndex(index);
  model.Changed(ModelPart::kLists);
  SourceLayoutChanged(model);
}

void SetNoKey(WindowModel& model, bool on) {
  model.options.NoKey = on;
  model.Changed(ModelPart::kOptions);
  ApplyNoKeyRule(model);
}

void ApplyNoKeyRule(WindowModel& model) {
  const bool on = model.options.NoKey;
  model.SetEnabled(Control::kLayoutGroup, !on);
  model.targetLayouts.enabled = !on;
  model.sourceLayouts.enabled = !on;
  model.SetEnabled(Control::kKeyGridGroup, !on);
  model.keyGrid.enabled = !on;
  if (on) {
    model.SetEnabled(Control::kTouchGroup, false);
  } else if (CanvasHasTouchKeys(model)) {
    model.SetEnabled(Control::kTouchGroup, true);
  }
  model.Changed(ModelPart::kEnabled);
}

bool EditKeyCell(WindowModel& model, int row, int column, std::string text) {
  if (row < 1 || row > kGridKeys || (column != 1 && column != 2)) return false;
  model.keyGrid.Cell(row, column) = std::move(text);
  model.Changed(ModelPart::kGrids);
  return true;
}

std::string CellCode(std::string_view cell) {
  const std::string text = Trim(cell);
  std::size_t cut = text.find('[');
  if (cut == std::string::npos) cut = text.find(' ');
  if (cut == std::string::npos) return text;
  return SignedHex4(Trim(std::string_view(text).substr(0, cut)));
}

std::vector<std::string> SourceCodes(const WindowModel& model) { return ColumnCodes(model, 1); }

std::vector<std::string> TargetCodes(const WindowModel& model) { return ColumnCodes(model, 2); }

std::vector<std::string> TouchCodes(const WindowModel& model) {
  const GridControl& grid = model.touchGrid;
  const int cells = grid.rows * grid.columns;
  // A 5-row grid gives its top row last: the canvas numbers the keypad rows first.
  const int first = grid.rows == 5 ? grid.columns : 0;
  std::vector<std::string> codes;
  codes.reserve(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) {
    const int cell = (first + i) % cells;
    const std::string& text = grid.cells[static_cast<std::size_t>(cell)];
    codes.push_back(Trim(text).empty() ? std::string("0000") : CellCode(text));
  }
  return codes;
}

}  // namespace kov
