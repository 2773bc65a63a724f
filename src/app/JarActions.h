#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ErrorReport.h"
#include "model/WindowModel.h"

namespace kov {

/// `CloseJar` ("Закрыть"): the closed state, then WorkDir packed over `JarPath` with the
/// backup rule (23/24), the JAD when `JAD` is on (25), WorkDir deleted (27, 28); then the
/// manifest table, `ClassList`, `ImageList` and the melody list emptied and the claim on
/// WorkDir given back. Answers whether the pack succeeded; false, changing nothing, when no
/// JAR is open. Throws KovError as the JAD does (the model still ends closed).
bool CloseJar(WindowModel& model);

/// `RestoreJar` ("Восстановить", "&Восстановить JAR"): puts the backup of `JarPath` back.
void RestoreJar(WindowModel& model);

/// "Сохранить Log в &файл" confirmed with a name: the log, every line ended by CR LF, written
/// to that name with ".txt" appended (always, a name ending in ".txt" too), replacing the
/// file. Answers the path written. Throws KovError when it cannot be written.
std::string SaveLogAs(const Log& log, const std::string& chosen);

/// The page "MANIFEST.MF" shown: "Сохранить" enabled exactly when the table has two or
/// more rows.
void ShowManifestPage(WindowModel& model);

/// The JAR buttons and the table edits of the main window and the console, each run as one
/// user action through the action boundary: an error ends the action with the stop banner
/// in the log, and the call answers false.
class JarActions {
 public:
  JarActions(WindowModel& model, ErrorReport& report) : model_(model), report_(report) {}

  /// "Выбрать JAR" with the chosen name, the path field, a dropped file.
  bool Choose(std::string_view name);
  /// "Открыть": answers true when the JAR is open.
  bool Open();
  /// "Закрыть": answers true when the JAR was packed back.
  bool Close();
  /// "Восстановить".
  bool Restore();
  /// "Адаптировать JAR", and its menu entry while the button is enabled: answers true when
  /// the adapted JAR was written.
  bool Adapt();
  /// Files dropped on the window: the first name becomes `JarPath` when it contains ".jar",
  /// or else ".zip" (letters as written: game.JAR is not taken); then, when `DragAdapt` was
  /// on at start-up, the adaptation starts whether or not the name was taken. The name is
  /// taken whole: a name cut to a length would name another file. Answers whether the
  /// name was taken.
  bool Drop(const std::vector<std::string>& names);

  /// "Добавить ключ" on the manifest table.
  bool AddManifestKey();
  /// "Удалить ключ" on the manifest table's selected row.
  bool DeleteManifestKey(int selected);
  /// "Сохранить" on the page "MANIFEST.MF".
  bool SaveManifest();
  /// "Добавить" beside `ExtraManifestLines`.
  bool AddExtraLine();
  /// "Удалить" beside `ExtraManifestLines`, on its selected row.
  bool DeleteExtraLine(int selected);

 private:
  /// Runs the action through the boundary; true when it completed and answered true.
  bool Run(const std::function<bool()>& action);

  WindowModel& model_;
  ErrorReport& report_;
};

}  // namespace kov
