#pragma once

#include <string>

#include "model/WindowModel.h"

namespace kov {

/// Load catalogue: lists ProgramDir + "/key/" recursively for "*.map", fills the canvas list
/// with each descriptor's [Main] Name and records its bare file name and FName, selects the
/// first entry and runs canvas changed (errors as CanvasChanged).
void LoadCanvasCatalogue(WindowModel& model);

/// Canvas changed: shows the selected descriptor, sets the touch grid's rows and `TouchDir`
/// from its Screen, enables the touch group (only while a JAR is open or a profile is
/// edited) and the three option boxes by its Key and Option texts, loads its picture, then
/// runs touch map chosen. A picture that cannot be loaded leaves the picture empty; its
/// KovError is thrown after every other step is done.
void CanvasChanged(WindowModel& model);

/// The user's choice of a canvas: selects the index, then canvas changed.
void ChooseCanvas(WindowModel& model, int index);

/// Whether the shown Key text of the canvas contains "TouchKey".
bool CanvasHasTouchKeys(const WindowModel& model);

/// Touch-map list refresh: lists ProgramDir + `TouchDir` recursively for "*.ini", fills the
/// list with each file's [info] Name and selects the first entry (the grid stays).
void RefreshTouchMaps(WindowModel& model);

/// Touch map chosen: fills the touch grid from the selected touch map; each cell is the
/// source pick-list entry at the stored index, empty for an index outside the list. With no
/// touch map selected the grid keeps its cells.
void TouchMapChosen(WindowModel& model);

/// The user's choice in "Раскладка:": selects the index, then touch map chosen.
void ChooseTouchMap(WindowModel& model, int index);

/// Touch cell editing: the editor's text replaces the cell. Answers false for a cell
/// outside the grid.
bool EditTouchCell(WindowModel& model, int row, int column, std::string text);

/// Save touch map: asks for a name through the notifier's ShowWriteMes ([Interfeas] 86,
/// starting with "StandartEx"); an empty answer does nothing. Writes ProgramDir + `TouchDir`
/// + name + ".ini" with [info] Name and the grid, then refreshes the list. Throws KovError
/// when the file cannot be written. Answers whether a file was written.
bool SaveTouchMap(WindowModel& model);

/// Apply touch map: writes the grid into the selected touch map's file, [info] untouched.
/// Answers false when no touch map is selected. Throws KovError when it cannot be written.
bool ApplyTouchMap(WindowModel& model);

}  // namespace kov
