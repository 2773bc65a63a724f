#include "app/Batch.h"

#include <fstream>

#include "adapt/AdaptJar.h"
#include "adapt/Images.h"
#include "app/ErrorReport.h"
#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "model/WindowModel.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "workspace/WorkDirLock.h"

namespace kov {
namespace {

/// Shows a result-window message unless "/NoMessage".
void Tell(Context& context, const ErrorReport& report, const std::string& message) {
  if (!report.NoMessage()) context.GetNotifier().ShowMes(message);
}

/// The log pass: the whole log into every "/SaveLog" file, appended as a block followed by
/// an empty line with "/LogNoReWrite", else replacing the file. Answers whether all were
/// written; a file that was not is reported as an error of the run.
bool SaveLogs(Context& context, ErrorReport& report, const BatchArguments& arguments) {
  bool allWritten = true;
  for (const std::string& path : arguments.saveLogs) {
    const std::string text = context.GetLog().Text();
    const bool written = report.RunAction([&] {
      if (arguments.logAppend) {
        if (!AppendTextFile(path, text)) throw KovError("Cannot append the log to " + path);
      } else {
        WriteFileAtomic(path, text);
      }
    });
    allWritten = allWritten && written;
  }
  return allWritten;
}

/// What a failed open said last: its error line, without the colour mark. Some reasons
/// ("No class files found in the JAR") are in the log alone, and no one reads it.
std::string OpenFailure(const Log& log) {
  const std::vector<std::string>& lines = log.Lines();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with('!') && line->size() > 1) return line->substr(1);
  }
  return "The JAR was not opened.";
}

}  // namespace

bool AppendTextFile(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.write("\r\n", 2);
  file.close();
  return !file.fail();
}

BatchStatus RunBatch(Context& context, const BatchArguments& arguments, BatchConsole* console) {
  WindowModel model(context);
  ErrorReport report(context, ReportFace::kConsole);
  // Known before anything can fail, so that "/NoMessage" silences every message.
  report.SetNoMessage(arguments.noMessage);
  const int watch = model.Subscribe([&](ModelPart part) {
    if (part != ModelPart::kProgress || console == nullptr) return;
    console->ShowProgress(model.progress.overall, model.progress.step, model.progress.stepMax);
  });
  const auto close = [&](BatchStatus status, bool stopped = false) {
    model.Unsubscribe(watch);
    if (console != nullptr) console->Close(stopped);
    return status;
  };

  if (!report.RunAction([&] { LoadCatalogues(model, false); })) {
    SaveLogs(context, report, arguments);
    return close(BatchStatus::kFailed, true);
  }
  if (!FileExists(arguments.profilePath)) {
    Tell(context, report, "Profile not found!");
    return close(BatchStatus::kProfileNotFound);
  }

  AdaptOutcome outcome;
  bool completed = report.RunAction([&] {
    // The handlers may change options by what the canvas supports; the profile's own values
    // win over theirs on the second load.
    LoadProfile(model, arguments.profilePath);
    SourceLayoutChanged(model);
    CanvasChanged(model);
    LoadProfile(model, arguments.profilePath);
  });
  if (completed) {
    model.toName.clear();
    ChooseJar(model, arguments.jarPath);
    model.toName = arguments.toName;
    model.saveTo = arguments.saveTo;
    if (!FileExists(model.jarPath)) {
      Tell(context, report, "File not found!");
      return close(BatchStatus::kJarNotFound);
    }
    // Opening re-applies the canvas, which selects the first touch map again; the profile's
    // own map is what the run must use.
    const int touchMap = model.touchMaps.selected;
    completed = report.RunAction([&] {
      // Refused before the open, which would extract the JAR only to throw it away (the open
      // itself refuses a JAR inside the work folder).
      if (!model.saveTo.empty() || !model.toName.empty()) {
        RequireOutsideWorkDir(context, OutputPathOf(model.jarPath, model.saveTo, model.toName),
                              "The adapted JAR");
      }
      if (console != nullptr) console->SetOperation(kOpenOperation);
      if (!OpenJar(model)) {
        Tell(context, report, OpenFailure(context.GetLog()));
        return;
      }
      if (CanvasHasTouchKeys(model) && model.touchMaps.selected != touchMap) {
        ChooseTouchMap(model, touchMap);
      }
      // No one is there to tick the pictures: the batch ticks what "Выбрать автоматически"
      // would, so that a profile's ImageReSize resizes the screen-sized pictures.
      if (model.options.ImageReSize) {
        AutoSelectImages(context, model.images, model.sourceSizes.Shown());
      }
      if (console != nullptr) console->SetOperation(kAdaptOperation);
      AdaptJar(model, &outcome);
    });
  }
  for (const std::string& warning : outcome.warnings) Tell(context, report, "Warning: " + warning);
  if (!completed && model.workDirClaim) {
    // No one is left to close the JAR the error left open: its work goes.
    DeleteTree(context.WorkDir());
    ReleaseWorkDir(model);
  }

  const bool logsWritten = SaveLogs(context, report, arguments);
  // Once the JAR is replaced no status may say it was not, whatever came after.
  if (!outcome.written) return close(BatchStatus::kFailed, !completed);
  return close(logsWritten ? BatchStatus::kWritten : BatchStatus::kLogNotWritten,
               !completed || !logsWritten);
}

}  // namespace kov
