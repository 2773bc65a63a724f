#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/WindowModel.h"

namespace kov {

/// `KeyNames`: the 21 logical keys; row r (1 to 21) of `KeyGrid` belongs to entry r - 1.
inline constexpr std::array<std::string_view, 21> kKeyNames = {
    "LeftSoft", "RightSoft", "Up",   "Left",    "Right",   "Down",    "Fire",
    "Num0",     "Num1",      "Num2", "Num3",    "Num4",    "Num5",    "Num6",
    "Num7",     "Num8",      "Num9", "Button*", "Button#", "Custom1", "Custom2"};

/// The grid text of an empty key.
inline constexpr std::string_view kNullKey = "0 [null]";

/// `KeyCodeText`: code, blank, "[", name, "]".
std::string KeyCodeText(std::string_view code, std::string_view name);

/// Load catalogue: lists ProgramDir + "/map/" recursively for "*.ini", records each file's
/// path and [Info] Model, fills the target list with all models and the source list with
/// those from the third file on. Runs no handler.
void LoadKeyLayouts(WindowModel& model);

/// Writes `KeyNames` into column 0 of `KeyGrid`, rows 1 to 21.
void FillKeyNames(WindowModel& model);

/// Target changed: rebuilds the source list (keeping its shown text when it stays), then
/// the target pick list and column 2 from the layout the target list shows. Throws KovError
/// when a custom reference of that layout is not a number.
void TargetLayoutChanged(WindowModel& model);

/// Source changed: rebuilds the source pick list and column 1 from the layout the source
/// list shows, then reloads the touch grid from the chosen touch map. Throws KovError as
/// TargetLayoutChanged.
void SourceLayoutChanged(WindowModel& model);

/// The user's choice of a target layout: selects the index, then target changed.
void ChooseTargetLayout(WindowModel& model, int index);

/// The user's choice of a source layout: selects the index, then source changed.
void ChooseSourceLayout(WindowModel& model, int index);

/// "Не адаптировать клавиатуру" clicked: sets `NoKey` and applies its rule.
void SetNoKey(WindowModel& model, bool on);

/// The `NoKey` rule: on disables the layout lists, the key grid and the touch group; off
/// enables the first two and the touch group when the canvas handles touch keys.
void ApplyNoKeyRule(WindowModel& model);

/// Cell editing: the editor's text replaces the cell of column 1 or 2, rows 1 to 21.
/// Answers false, changing nothing, for the header row, the name column or a cell outside.
bool EditKeyCell(WindowModel& model, int row, int column, std::string text);

/// The code of a grid cell, as the run uses it: the trimmed text before the first "[",
/// else before the first blank, as `SignedHex4`; a text with neither, trimmed and
/// unconverted. Throws KovError when the part to convert is not a decimal number.
std::string CellCode(std::string_view cell);

/// `SourceCodes`: the codes of column 1, rows 1 to 21 (21 entries).
std::vector<std::string> SourceCodes(const WindowModel& model);

/// `TargetCodes`: the codes of column 2, rows 1 to 21 (21 entries).
std::vector<std::string> TargetCodes(const WindowModel& model);

/// `TouchCodes`: the codes of `TouchGrid`, cells in row order for 4 rows (12); for 5 rows
/// the rows 2 to 5, then row 1 (15). A blank cell stands for no key: "0000".
std::vector<std::string> TouchCodes(const WindowModel& model);

}  // namespace kov
