#pragma once

#include <string>

#include "model/WindowModel.h"

namespace kov {

/// Who runs AutoSelect: OpenJar at its end, or the button "Выбрать автоматически".
enum class AutoSelectMode { kAfterOpen, kUser };

/// Load: lists ProgramDir + "/API/" recursively for "*.inf" and fills the package list with
/// each file's [Main] Name (all unchecked), keeping the paths.
void LoadApiPackages(WindowModel& model);

/// Reads the `ApiTable` from KOV.ini [API]: N pairs Name<k>, Class<k> (default "-"), as
/// many as N says (a damaged N cannot exceed the section's keys by more than the usual 20).
void LoadApiTable(WindowModel& model, const std::string& kovIniPath);

/// "Включить в дистрибутив приложения API:" clicked: sets `AddApi` and applies its rule.
void SetAddApi(WindowModel& model, bool on);

/// The `AddApi` rule: the package list and "Выбрать автоматически" enabled exactly when on.
void ApplyAddApiRule(WindowModel& model);

/// Ticks or unticks a package; answers false for an index outside the list.
bool CheckApiPackage(WindowModel& model, int index, bool checked);

/// `AutoSelect`: acts on the first used API, in `ApiTable` order, that has a package of the
/// same name. User mode ticks it and turns `AddApi` on. After-open mode with `AutoKey` finds
/// the package's key layout (message 78 when the target already uses it, 76 per source
/// entry selected, 77 when not found; 75 first) and with `AutoAPI` ticks the package.
void AutoSelect(WindowModel& model, AutoSelectMode mode);

}  // namespace kov
