#include "adapt/AdaptJar.h"

#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "adapt/CanvasFix.h"
#include "adapt/ContextScaling.h"
#include "adapt/CoordinatePairs.h"
#include "adapt/FullCnPatch.h"
#include "adapt/Images.h"
#include "adapt/Packages.h"
#include "adapt/PngOptimizer.h"
#include "adapt/Renames.h"
#include "adapt/ScreenSize.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "workspace/Archive.h"
#include "workspace/Backup.h"
#include "workspace/Jad.h"
#include "workspace/Manifest.h"
#include "workspace/WorkDirLock.h"

namespace kov {
namespace {

constexpr std::string_view kInjectedMark = "vuzevuvad";
constexpr std::string_view kHelperFolder = "com/vuzevuvad/fullscreen/";
constexpr std::size_t kComparedRows = 11;

/// Loaded once per program run, on the first run that disassembles whole methods.
std::optional<OpcodeTable>& ProgramOpcodeTable() {
  static std::optional<OpcodeTable> table;
  return table;
}

std::size_t& ProgramMaskCount() {
  static std::size_t count = 0;
  return count;
}

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

/// Nokia's canvas class carried in the JAR (an API package): the treatment renames the
/// references to it, not the class itself.
bool IsNokiaCanvasItself(std::string_view path) {
  return path.ends_with("/com/nokia/mid/ui/FullCanvas.class");
}

std::string WithCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// The marker file, then the user file by its overwrite rule.
void WriteAddedFiles(Context& ctx, const AdaptOptions& options) {
  WriteFileAtomic(ctx.WorkDir() + std::string(kMarkerFileName), MarkerFileText());
  const ExtOptions& ext = options.ExtOption;
  if (!ext.AddFile) return;
  // The name comes from a settings file: it must stay inside the JAR's root.
  const std::string below = SafeEntryPath(ext.FName);
  if (below.empty() || below.back() == '/') {
    throw KovError("The user file name '" + ext.FName + "' names no file inside the JAR");
  }
  const std::string target = ctx.WorkDir() + below;
  ForgetWorkFile(ctx, target);
  if (FileExists(target) && options.AddFileOverwrite) DeleteOneFile(target);
  if (FileExists(target)) return;
  CreateFolders(FolderOf(target));
  WriteFileAtomic(target, WithCrLf(ext.FText));
}

/// The screen-size patches over every class not injected by an earlier run.
void PatchScreenSizes(WindowModel& model, const ScreenInputs& screen) {
  Context& ctx = model.context;
  const AdaptOptions& o = model.options;
  if (o.Context) {
    std::vector<std::string> paths;
    for (const std::string& path : model.classList) {
      if (!Holds(path, kInjectedMark)) paths.push_back(path);
    }
    if (!SizeByContext(ctx, paths, screen)) ctx.LogMessage(59);
    return;
  }
  const bool fullAsm = o.Asm && o.FullAsm;
  const bool pairs = !o.ReplAll && o.Kord;
  MaskTables masks;
  if (!fullAsm) {
    masks = LoadMasks(ctx, o);
    ProgramMaskCount() = masks.Count();
  } else if (!ProgramOpcodeTable()) {
    ProgramOpcodeTable() = LoadOpcodeTable(ctx.ProgramDir() + "Opcode.lst");
  }
  bool changed = false;
  for (const std::string& path : model.classList) {
    if (Holds(path, kInjectedMark)) continue;
    if (fullAsm) {
      changed = SizeByDisassembly(ctx, path, screen, *ProgramOpcodeTable()) || changed;
      continue;
    }
    // What the pair step wrote is not scaled again by the single-value step.
    WrittenBytes written;
    if (o.Asm) {
      if (pairs)
        changed = PairsInMethods(ctx, path, screen, masks.coordinates, &written) || changed;
      changed = SizeByScan(ctx, path, screen, &written) || changed;
    } else {
      if (pairs) changed = PairsInFile(ctx, path, screen, masks.coordinates, &written) || changed;
      changed = SizeByMasks(ctx, path, screen, masks.masks, &written) || changed;
    }
  }
  if (!changed) ctx.LogMessage(59);
}

template <std::size_t N>
std::span<const std::string, N> FixedSpan(const std::vector<std::string>& codes) {
  if (codes.size() < N) throw KovError("Too few key codes for the helper canvas");
  return std::span<const std::string, N>(codes.data(), N);
}

/// The helper classes, FullCn patched for the phone.
void AddHelperClasses(WindowModel& model, CanvasKind kind, const ScreenInputs& screen,
                      bool keysActive, const std::vector<std::string>& sourceCodes,
                      const std::vector<std::string>& targetCodes) {
  Context& ctx = model.context;
  const AdaptOptions& o = model.options;
  const std::string folder = ctx.WorkDir() + std::string(kHelperFolder);
  CreateFolders(folder);
  ctx.LogMessage(64);
  const std::string keyDir = ctx.ProgramDir() + "key/";
  if (kind == CanvasKind::kGameCanvas) {
    CreateFolders(folder + "game/");
    ForgetWorkFile(ctx, folder + "game/GAMECANVAS.class");
    // A JAR whose classes name GAMECANVAS is broken without it: stop rather than pack it.
    if (!CopyReplace(keyDir + "GC.class", folder + "game/GAMECANVAS.class")) {
      throw KovError("Cannot copy " + keyDir + "GC.class");
    }
  }
  const int selected = model.canvasList.selected;
  if (selected < 0 || selected >= static_cast<int>(model.canvases.size())) {
    throw KovError("No canvas is chosen for the adaptation");
  }
  const WindowModel::CanvasEntry& canvas = model.canvases[static_cast<std::size_t>(selected)];
  const std::string fullCn = folder + "FullCn.class";
  ForgetWorkFile(ctx, fullCn);
  if (!CopyReplace(keyDir + canvas.fName, fullCn)) {
    throw KovError("Cannot copy " + keyDir + canvas.fName);
  }

  FullCnSettings settings;
  settings.targetWidth = screen.tW;
  settings.targetHeight = screen.tH;
  settings.touchCount = model.touchGrid.rows == 4 ? 12 : 15;
  settings.onRePres = o.OnRePres;
  settings.onRelas = o.OnRelas;
  settings.setFull = o.SetFull;
  settings.keysActive = keysActive;
  settings.touchActive = model.Enabled(Control::kTouchGroup) && model.touchGrid.enabled;
  std::vector<std::string> touchCodes;
  if (settings.touchActive) touchCodes = TouchCodes(model);
  touchCodes.resize(kMaxTouchCodes, "0000");

  const std::string layout = model.targetLayouts.Shown();
  if (PatchFullCn(ctx, keyDir + canvas.file, fullCn, settings, FixedSpan<kKeyRows>(sourceCodes),
                  FixedSpan<kKeyRows>(targetCodes), FixedSpan<kMaxTouchCodes>(touchCodes))) {
    if (o.NoAdaptDisp) StripScreenMethods(ctx, fullCn);
    ctx.LogMessage(20, layout);
  } else {
    ctx.LogMessage(21, layout);
  }
}

/// Whether the output path names the input JAR itself: the same text, or the same file
/// reached another way (a doubled separator, a link), which would be overwritten unbacked.
bool SameFile(const std::string& output, const std::string& jarPath) {
  if (output == jarPath) return true;
  std::error_code error;
  return std::filesystem::equivalent(output, jarPath, error) && !error;
}

/// The window's closed state; the JAR's files are gone, so the claim goes too.
void CloseWindow(WindowModel& model) {
  struct Release {
    WindowModel& model;
    ~Release() { ReleaseWorkDir(model); }
  } release{model};
  ShowClosedState(model);
  model.imagePreview = Picture{};
  model.imageSizeText.clear();
  model.manifestTable.clear();
  model.manifestEditMode = false;
  model.Changed(ModelPart::kLists);
  model.context.GetProgress().SetOverall(100);
}

}  // namespace

std::string MarkerFileText() {
  return WithCrLf({"Adapted by KOV/PV [1.0.0.3]", "", "", "Info:", "https://kovpv.example.org/",
                   "https://kovpv.example.org/faq"});
}

bool LayoutsEqual(const std::vector<std::string>& sourceCodes,
                  const std::vector<std::string>& targetCodes) {
  for (std::size_t i = 0; i < kComparedRows; ++i) {
    const std::string& source = i < sourceCodes.size() ? sourceCodes[i] : std::string();
    const std::string& target = i < targetCodes.size() ? targetCodes[i] : std::string();
    if (source != target) return false;
  }
  return true;
}

std::string OutputPathOf(const std::string& jarPath, const std::string& saveTo,
                         const std::string& toName) {
  std::string folder = FolderOf(jarPath);
  if (!saveTo.empty()) {
    folder = saveTo;
    if (folder.back() != '/') folder += '/';
  }
  return folder + (toName.empty() ? FileNameOf(jarPath) : toName);
}

std::size_t LastMaskCount() { return ProgramMaskCount(); }

bool AdaptJar(WindowModel& model, AdaptOutcome* outcome) {
  if (!model.open || model.classList.empty()) return false;
  Context& ctx = model.context;
  Progress& progress = ctx.GetProgress();
  const AdaptOptions& o = model.options;
  // A size that does not read, or an output that the clean-up would delete, stops the run
  // before any file is touched.
  const ScreenInputs screen =
      ReadScreenInputs(model.targetSizes.Shown(), model.sourceSizes.Shown(), o.dWid, o.Wid);
  const std::string output = OutputPathOf(model.jarPath, model.saveTo, model.toName);
  RequireOutsideWorkDir(ctx, output, "The adapted JAR");

  // The key tables every key step shares.
  ctx.LogMessage(42);
  ctx.LogMessage(41);
  model.SetEnabled(Control::kRestoreButton, true);
  model.Changed(ModelPart::kEnabled);
  const std::vector<std::string> sourceCodes = SourceCodes(model);
  const std::vector<std::string> targetCodes = TargetCodes(model);
  const bool keysActive = !o.NoKey && !LayoutsEqual(sourceCodes, targetCodes);
  ctx.LogMessage(50);

  // The class steps work on the files held in memory, each file read once; they are
  // written, each once, before the packing reads them.
  HoldWorkFiles held(ctx);

  // Renames, added files, manifest lines.
  const CanvasKind kind = RenameCanvases(ctx, model.classList, keysActive);
  // The vendor rename deletes the vendor folder: its classes are no longer in the JAR.
  std::erase_if(model.classList, [](const std::string& path) { return !FileExists(path); });
  WriteAddedFiles(ctx, o);
  if (o.ExtOption.MANIFEST) MergeManifest(ctx, o.ExtOption.Param, o.ExtOption.MRepl);

  // Screen constants, melodies, API packages.
  if (o.ReSizeScreen && !o.NoAdaptDisp) PatchScreenSizes(model, screen);
  progress.SetOverall(80);
  ctx.LogMessage(62, std::to_string(ProgramMaskCount()));
  RemoveMelodies(ctx, o.music, model.melodies);
  progress.SetOverall(81);
  AddApiPackages(ctx, o.AddApi, model.apiPackages, model.apiPackagePaths);
  progress.SetOverall(82);

  // Helper canvas, Nokia canvas, images.
  AddHelperClasses(model, kind, screen, keysActive, sourceCodes, targetCodes);
  progress.SetOverall(83);
  if (o.NokiaFix && model.Enabled(Control::kNokiaFix)) {
    // Every class alike, a class named like a canvas too: a class left with Nokia's canvas
    // would no longer match the types of the classes around it.
    for (const std::string& path : model.classList) {
      if (Holds(path, kInjectedMark) || IsNokiaCanvasItself(path)) continue;
      if (FixNokiaCanvas(ctx, path)) ctx.LogMessage(79, FileNameOf(path));
    }
  }
  if (o.ImageReSize) {
    // Scaled by context, a picture's sides follow the code's constants.
    ResizeImages(ctx, model.images, screen.tW, screen.sW, screen.tH, screen.sH,
                 o.Context && o.ReSizeScreen && !o.NoAdaptDisp ? std::optional<int>(screen.d)
                                                               : std::nullopt);
  }
  ctx.LogMessage(74);
  if (o.PNGOptimize) OptimizePngs(ctx, model.images);
  held.Flush();
  progress.SetOverall(95);

  // The new JAR; the input is backed up only once the new JAR is complete.
  if (!model.saveTo.empty() && !CreateFolders(model.saveTo)) {
    throw KovError("Cannot create the folder " + model.saveTo);
  }
  const bool overwritesInput = SameFile(output, model.jarPath);
  const std::string backupName = FileNameOf(BackupName(model.jarPath));
  BackupOutcome backup = BackupOutcome::kNone;
  const bool packed = PackWorkDir(ctx, output, [&] {
    if (!overwritesInput) return;
    backup = ApplyBackupRule(model.jarPath, o.BAK);
    if (backup == BackupOutcome::kMade) ctx.LogMessage(68, backupName);
  });
  ctx.LogMessage(packed ? 23 : 24);
  if (outcome != nullptr) outcome->written = packed;
  if (packed && backup == BackupOutcome::kKept) ctx.LogMessage(80, backupName);
  if (o.JAD && packed) {  // a JAD must describe the JAR beside it
    const std::string problem = WriteJadBeside(ctx, output);
    if (!problem.empty() && outcome != nullptr) {
      outcome->warnings.push_back(problem);
    }
  }

  // Clean-up and the closed window.
  progress.SetOverall(98);
  ctx.LogMessage(27);
  DeleteTree(ctx.WorkDir());
  ctx.LogMessage(28);
  CloseWindow(model);
  return packed;
}

}  // namespace kov
