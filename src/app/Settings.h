#pragma once

#include <string>

#include "app/CommandLine.h"
#include "model/WindowModel.h"

namespace kov {

/// The product line the log starts with.
inline constexpr const char* kLogHeader = "$KOV Pravel Edition 1.0.0.3";

/// ProgramDir + "Options.ini": the option set of the last windowed run.
std::string OptionsIniPath(const WindowModel& model);

/// ProgramDir + "KOV.ini": the program settings and catalogue tables.
std::string KovIniPath(const WindowModel& model);

/// Catalogue loading, shared by the window's start-up and the console batch: the canvas
/// catalogue (first canvas applied), the key layouts, the API packages, `KeyNames` into the
/// key grid, and from KOV.ini the `ApiTable`, `LanguageFile`, the screen-size lists and,
/// with `readShellExt`, TypeMenu and Pref. Every step runs; a KovError of a step (a canvas
/// picture that cannot be loaded) is thrown after the last.
void LoadCatalogues(WindowModel& model, bool readShellExt);

/// Reads Options.ini as the first showing does: with [General] Save false only the
/// AutoSave tick is cleared; otherwise every option in its order, selections by index
/// without range checks, the target layout applied after FromSize; then the boxes' click
/// rules (ApplyOptionRules). Throws as TargetLayoutChanged.
void ReadOptionsIni(WindowModel& model);

/// `FormCreate` without what only a window does: catalogue loading, Options.ini, the
/// `ExtOption` rules, the source layout and canvas handlers, the log header, the command
/// line's JAR and ToName, then profile-editing mode or the closed state. Every step runs; the first
/// KovError of a step is thrown after the last.
void FormCreate(WindowModel& model, const WindowArguments& arguments);

/// `FormDestroy`: writes Options.ini [General] DragAdapt always; when AutoSave is ticked and
/// no profile is being edited, also every option and KOV.ini [ShellExt]; a selected screen
/// size that a profile added for the run is not written (the file keeps its earlier index).
/// Throws KovError when a file cannot be written.
void FormDestroy(WindowModel& model);

/// The AutoSave menu entry: toggles the tick and writes KOV.ini [Options] AutoSave
/// ("True"/"False") and Options.ini [General] Save ("1"/"0"), which the next start reads.
void ToggleAutoSave(WindowModel& model);

/// The DragAdapt menu entry: toggles the tick only; drops keep the value of the start.
void ToggleDragAdapt(WindowModel& model);

}  // namespace kov
