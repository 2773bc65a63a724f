#include "catalog/OpenJar.h"

#include <fstream>
#include <memory>
#include <vector>

#include "catalog/ApiCatalogue.h"
#include "catalog/EnableRules.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "workspace/Archive.h"
#include "workspace/Manifest.h"
#include "workspace/WorkDirLock.h"

namespace kov {

namespace {

/// Classes that an earlier adaptation injected; they say nothing about the game.
constexpr std::string_view kInjectedMark = "vuzevuvad";

/// What the byte search of the class files found.
struct ClassScan {
  std::vector<bool> apiUsage;
  bool nokiaCanvas = false;
};

/// Reads each class file once and tests every `ApiTable` entry, and Nokia's canvas, on its
/// bytes; moves the progress from 7 to 20 as it goes.
ClassScan ScanClasses(WindowModel& model) {
  std::vector<std::string> patterns;
  patterns.reserve(model.apiTable.size() + 1);
  for (const WindowModel::ApiEntry& entry : model.apiTable) patterns.push_back(entry.className);
  patterns.emplace_back(kNokiaFullCanvas);

  ClassScan scan;
  scan.apiUsage.assign(model.apiTable.size(), false);
  Progress& progress = model.context.GetProgress();
  const std::vector<std::string>& classes = model.classList;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].find(kInjectedMark) == std::string::npos) {
      const std::vector<bool> found = ContainsEach(ReadFileBytes(classes[i]), patterns);
      for (std::size_t k = 0; k < scan.apiUsage.size(); ++k) {
        if (found[k]) scan.apiUsage[k] = true;
      }
      if (found.back()) scan.nokiaCanvas = true;
    }
    progress.SetOverall(ApiSearchProgress(i, classes.size()));
    progress.Pump();
  }
  return scan;
}

/// Logs the used APIs by table number: 7 for the first, 17 for each further one, 22 for none.
void ReportApiUsage(WindowModel& model) {
  bool any = false;
  for (std::size_t k = 0; k < model.apiUsage.size(); ++k) {
    if (!model.apiUsage[k]) continue;
    model.context.LogMessage(any ? 17 : 7, model.apiTable[k].name);
    any = true;
  }
  if (!any) model.context.LogMessage(22);
}

void FillImageList(WindowModel& model) {
  Context& ctx = model.context;
  model.images.Clear();
  ctx.LogMessage(39);
  std::vector<std::string> found;
  ListFiles(ctx.WorkDir(), "*.png", found, true, true, 1);
  const std::string workDir = ctx.WorkDir();
  for (std::string& relative : found) {
    // The relative form begins with "/"; WorkDir ends with one.
    if (LooksLikePng(workDir + relative.substr(1))) model.images.Add(std::move(relative));
  }
  ctx.LogMessage(40, std::to_string(model.images.entries.size()));
  model.Changed(ModelPart::kLists);
}

/// Steps 1 to 13 of the open; answers false where the open stops with its message.
bool RunOpenSteps(WindowModel& model) {
  Context& ctx = model.context;
  Progress& progress = ctx.GetProgress();

  model.openShown = false;
  model.SetEnabled(Control::kAdaptButton, true);
  Log& log = ctx.GetLog();
  log.Clear();
  log.Append("$KOV Pravel Edition 1.0.0.3");
  log.Append(" ");
  model.Changed(ModelPart::kState);

  DeleteTree(ctx.WorkDir());
  CreateFolders(ctx.WorkDir());
  if (!FileExists(model.jarPath)) {
    ctx.LogMessage(38);
    return false;
  }

  ctx.LogMessage(1);
  if (!UnZip(ctx, model.jarPath)) {
    ctx.LogMessage(3);
    return false;
  }
  ctx.LogMessage(2);
  progress.SetOverall(5);
  // Without a manifest there is no summary; LoadManifestTable reports the missing file.
  if (FileExists(ManifestPath(ctx))) AdaptMANIFEST(ctx);
  model.classList.clear();
  ctx.LogMessage(4);

  ListFiles(ctx.WorkDir(), "*.class", model.classList, true, false, 1);
  if (model.classList.empty()) {
    ctx.LogMessage(5);
    return false;
  }
  // WorkDir holds the JAR from here on; the canvas rule that SetEnabled applies reads this.
  model.open = true;
  ctx.LogMessage(6, std::to_string(model.classList.size()));
  progress.SetOverall(7);
  ctx.LogMessage(49);
  model.apiUsage.assign(model.apiTable.size(), false);

  const ClassScan scan = ScanClasses(model);
  model.apiUsage = scan.apiUsage;
  ReportApiUsage(model);
  FillImageList(model);

  model.manifestEditMode = LoadManifestTable(ctx, model.manifestTable);
  model.Changed(ModelPart::kLists);

  SetEnabled(model, true);

  if (scan.nokiaCanvas) {
    model.SetEnabled(Control::kNokiaFix, true);
    if (model.options.AutoNokiaFIX) {
      model.options.NokiaFix = true;
      model.Changed(ModelPart::kOptions);
    }
  }

  progress.SetOverall(100);
  model.SetEnabled(Control::kRestoreButton, false);
  model.Changed(ModelPart::kEnabled);
  model.Changed(ModelPart::kState);
  return true;
}

/// The end of a failed open: nothing of the JAR stays usable and WorkDir is given back.
void AbandonOpen(WindowModel& model) {
  model.open = false;
  model.classList.clear();
  model.apiUsage.assign(model.apiTable.size(), false);
  model.images.Clear();
  model.manifestTable.clear();
  model.manifestEditMode = false;
  model.Changed(ModelPart::kLists);
  ShowClosedState(model);
  // Nothing refers to a half-extracted JAR once the window is closed.
  DeleteTree(model.context.WorkDir());
  ReleaseWorkDir(model);
}

}  // namespace

void ChooseJar(WindowModel& model, std::string_view name) {
  model.jarPath = Trim(name);
  model.toName.clear();
  const bool filled = !model.jarPath.empty();
  model.SetEnabled(Control::kOpenButton, filled);
  model.SetEnabled(Control::kRestoreButton, filled);
  model.Changed(ModelPart::kJar);
  model.Changed(ModelPart::kEnabled);
}

bool LooksLikePng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw KovError("Cannot read the image " + path);
  char head[4] = {};
  in.read(head, sizeof head);
  if (in.gcount() < static_cast<std::streamsize>(sizeof head)) return false;
  return std::string_view(head, sizeof head).find("PNG") != std::string_view::npos;
}

int ApiSearchProgress(std::size_t index, std::size_t count) {
  if (count == 0) return 7;
  const std::size_t scaled = 13 * (index + 1);
  std::size_t share = scaled / count;
  const std::size_t twiceRest = 2 * (scaled % count);
  if (twiceRest > count || (twiceRest == count && share % 2 == 1)) ++share;
  return 7 + static_cast<int>(share);
}

bool OpenJar(WindowModel& model) {
  // The open empties WorkDir first: a JAR inside it would be deleted before it is read.
  if (!model.jarPath.empty()) RequireOutsideWorkDir(model.context, model.jarPath, "The JAR");
  // Taken before anything is touched, so a second run stops with the lock's message only.
  if (!model.workDirClaim) model.workDirClaim = std::make_shared<WorkDirLock>(model.context);
  bool opened = false;
  try {
    opened = RunOpenSteps(model);
  } catch (...) {
    AbandonOpen(model);
    throw;
  }
  if (!opened) {
    AbandonOpen(model);
    return false;
  }
  if (model.options.AutoAPI || model.options.AutoKey) {
    AutoSelect(model, AutoSelectMode::kAfterOpen);
  }
  return true;
}

void ShowClosedState(WindowModel& model) {
  SetEnabled(model, false);
  model.SetEnabled(Control::kRestoreButton, true);
  model.openShown = true;
  model.SetEnabled(Control::kOpenButton, !model.jarPath.empty());
  model.SetEnabled(Control::kAdaptButton, false);
  model.Changed(ModelPart::kEnabled);
  model.Changed(ModelPart::kState);
}

void ReleaseWorkDir(WindowModel& model) {
  model.workDirClaim.reset();
  model.open = false;
}

}  // namespace kov
