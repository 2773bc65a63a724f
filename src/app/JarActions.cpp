#include "app/JarActions.h"

#include "adapt/AdaptJar.h"
#include "catalog/OpenJar.h"
#include "platform/Files.h"
#include "workspace/Backup.h"
#include "workspace/Manifest.h"

namespace kov {

namespace {

/// The model's side of the end of a close: nothing of the JAR stays, WorkDir is given back.
void ForgetJar(WindowModel& model) {
  model.manifestTable.clear();
  model.manifestEditMode = false;
  model.classList.clear();
  model.images.Clear();
  model.imagePreview = Picture{};
  model.imageSizeText.clear();
  model.melodies.clear();
  ReleaseWorkDir(model);
  model.Changed(ModelPart::kLists);
  model.Changed(ModelPart::kState);
}

}  // namespace

bool CloseJar(WindowModel& model) {
  // A JAR whose open failed was never extracted whole: it must not be packed over itself.
  if (!model.open) return false;
  ShowClosedState(model);
  bool packed = false;
  try {
    packed = CloseJarFiles(model.context, model.jarPath, model.options.BAK, model.options.JAD);
  } catch (...) {
    ForgetJar(model);
    throw;
  }
  ForgetJar(model);
  return packed;
}

void RestoreJar(WindowModel& model) { RestoreJar(model.context, model.jarPath); }

std::string SaveLogAs(const Log& log, const std::string& chosen) {
  const std::string path = chosen + ".txt";
  WriteFileAtomic(path, log.Text());
  return path;
}

void ShowManifestPage(WindowModel& model) {
  model.SetEnabled(Control::kManifestSave, ManifestSaveAllowed(model.manifestTable));
  model.Changed(ModelPart::kEnabled);
}

bool JarActions::Run(const std::function<bool()>& action) {
  bool answer = false;
  const bool completed = report_.RunAction([&] { answer = action(); });
  return completed && answer;
}

bool JarActions::Choose(std::string_view name) {
  return Run([&] {
    ChooseJar(model_, name);
    return true;
  });
}

bool JarActions::Adapt() {
  return Run([&] { return AdaptJar(model_); });
}

bool JarActions::Drop(const std::vector<std::string>& names) {
  bool taken = false;
  if (!names.empty()) {
    const std::string& name = names.front();
    if (name.find(".jar") != std::string::npos || name.find(".zip") != std::string::npos) {
      taken = Choose(name);
    }
  }
  if (model_.dragAdaptInForce) Adapt();
  return taken;
}

bool JarActions::Open() {
  return Run([&] { return OpenJar(model_); });
}

bool JarActions::Close() {
  return Run([&] { return CloseJar(model_); });
}

bool JarActions::Restore() {
  return Run([&] {
    RestoreJar(model_);
    return true;
  });
}

bool JarActions::AddManifestKey() {
  return Run([&] {
    const bool added = AddTableRow(model_.context, model_.manifestTable);
    if (added) model_.Changed(ModelPart::kLists);
    return added;
  });
}

bool JarActions::DeleteManifestKey(int selected) {
  return Run([&] {
    const bool deleted = DeleteTableRow(model_.manifestTable, selected);
    if (deleted) model_.Changed(ModelPart::kLists);
    return deleted;
  });
}

bool JarActions::SaveManifest() {
  return Run([&] {
    SaveManifestTable(model_.context, model_.manifestTable);
    return true;
  });
}

bool JarActions::AddExtraLine() {
  return Run([&] {
    const bool added = AddTableRow(model_.context, model_.options.ExtOption.Param);
    if (added) model_.Changed(ModelPart::kOptions);
    return added;
  });
}

bool JarActions::DeleteExtraLine(int selected) {
  return Run([&] {
    const bool deleted = DeleteTableRow(model_.options.ExtOption.Param, selected);
    if (deleted) model_.Changed(ModelPart::kOptions);
    return deleted;
  });
}

}  // namespace kov
