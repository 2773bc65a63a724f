#include "catalog/ApiCatalogue.h"

#include "catalog/CatalogFiles.h"
#include "catalog/KeyLayouts.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

// Step 2a: the key layout of the package, against the two layout lists. Answers matched.
bool MatchPackageLayout(WindowModel& model, const std::string& packagePath) {
  const std::string mapFile = IniFile::Load(packagePath).ReadString("map", "map", "");
  std::string layoutModel;
  if (!mapFile.empty()) {
    layoutModel = IniFile::Load(BelowProgramDir(model.context.ProgramDir(), "map/") + mapFile)
                      .ReadString("Info", "Model", "");
  }
  // A package without a readable layout names no model; it must not pass for the empty
  // text of a target list with nothing selected.
  if (layoutModel.empty()) return false;
  if (model.targetLayouts.Shown() == layoutModel) {
    SetNoKey(model, true);
    model.context.LogMessage(78, layoutModel);
    return true;
  }
  bool matched = false;
  for (std::size_t i = 0; i < model.sourceLayouts.entries.size(); ++i) {
    if (model.sourceLayouts.entries[i] != layoutModel) continue;
    // Chosen as the user would choose it, so the key grid follows the detected layout.
    ChooseSourceLayout(model, static_cast<int>(i));
    SetNoKey(model, false);
    model.context.LogMessage(76, layoutModel);
    matched = true;
  }
  return matched;
}

}  // namespace

void LoadApiPackages(WindowModel& model) {
  std::vector<std::string> files;
  ListFiles(BelowProgramDir(model.context.ProgramDir(), "API/"), "*.inf", files, true, false, 1);
  model.apiPackages.Clear();
  model.apiPackagePaths.clear();
  for (const std::string& file : files) {
    model.apiPackages.Add(IniFile::Load(file).ReadString("Main", "Name", "-"));
    model.apiPackagePaths.push_back(file);
  }
  model.Changed(ModelPart::kLists);
}

void LoadApiTable(WindowModel& model, const std::string& kovIniPath) {
  const IniFile ini = IniFile::Load(kovIniPath);
  const int count = BoundedCount(ini, "API", "N");
  model.apiTable.clear();
  for (int k = 1; k <= count; ++k) {
    const std::string number = std::to_string(k);
    model.apiTable.push_back({ini.ReadString("API", "Name" + number, "-"),
                              ini.ReadString("API", "Class" + number, "-")});
  }
  model.apiUsage.assign(model.apiTable.size(), false);
  model.Changed(ModelPart::kLists);
}

void SetAddApi(WindowModel& model, bool on) {
  model.options.AddApi = on;
  model.Changed(ModelPart::kOptions);
  ApplyAddApiRule(model);
}

void ApplyAddApiRule(WindowModel& model) {
  model.apiPackages.enabled = model.options.AddApi;
  model.SetEnabled(Control::kApiAutoSelect, model.options.AddApi);
  model.Changed(ModelPart::kEnabled);
}

bool CheckApiPackage(WindowModel& model, int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(model.apiPackages.checked.size())) return false;
  model.apiPackages.checked[static_cast<std::size_t>(index)] = checked;
  model.Changed(ModelPart::kLists);
  return true;
}

void AutoSelect(WindowModel& model, AutoSelectMode mode) {
  const bool afterOpen = mode == AutoSelectMode::kAfterOpen;
  const bool autoKey = afterOpen && model.options.AutoKey;
  if (autoKey) model.context.LogMessage(75);
  for (std::size_t k = 0; k < model.apiTable.size(); ++k) {
    if (k >= model.apiUsage.size() || !model.apiUsage[k]) continue;
    for (std::size_t j = 0; j < model.apiPackages.entries.size(); ++j) {
      if (model.apiPackages.entries[j] != model.apiTable[k].name) continue;
      if (!afterOpen) {
        CheckApiPackage(model, static_cast<int>(j), true);
        SetAddApi(model, true);
        return;
      }
      if (autoKey && !MatchPackageLayout(model, model.apiPackagePaths[j])) {
        model.context.LogMessage(77);
      }
      if (model.options.AutoAPI) {
        CheckApiPackage(model, static_cast<int>(j), true);
        SetAddApi(model, true);
      }
      return;
    }
  }
  if (autoKey) model.context.LogMessage(77);
}

}  // namespace kov
