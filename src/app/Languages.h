#pragma once

#include <string>
#include <vector>

#include "model/WindowModel.h"

namespace kov {

/// The compatibility mark a language file must carry for the language menu.
inline constexpr const char* kLanguageMark = "KOV/PV";

/// The message shown when the menu is asked for a file without the mark.
inline constexpr const char* kIncompatibleLanguage =
    "This lng file don\u2019t compatible with KOV PV!";

/// One language file of ProgramDir/lng/ as the language window and menu read it.
struct LanguageFileInfo {
  std::string path;         ///< full path
  std::string relative;     ///< path without ProgramDir, beginning with "/": `LanguageFile`
  std::string name;         ///< [info] 1, empty when missing
  std::string description;  ///< [info] 2, empty when missing
  std::string mark;         ///< [info] 4, empty when missing
  bool hasName = false;
  bool hasDescription = false;
};

/// Every "*.lng" below ProgramDir/lng/, recursively, in the order the file search gives.
std::vector<LanguageFileInfo> ListLanguageFiles(const Context& context);

/// Whether `LanguageFile` names an existing file.
bool LanguageFileValid(const Context& context);

/// The language window's line of a file: [info] 1, four blanks, "<", [info] 2, ">", each
/// missing key read as "???????".
std::string LanguageWindowLine(const LanguageFileInfo& file);

/// The language menu: one entry per file, captioned with its [info] 1 ("???" when missing)
/// and ticked when `LanguageFile` occurs within the file's path.
struct LanguageMenuEntry {
  std::string caption;
  bool ticked = false;
};
std::vector<LanguageMenuEntry> LanguageMenu(const Context& context);

/// Makes a language file the active one: its path without ProgramDir, trimmed, written to
/// KOV.ini [Options] LanguageFile and set as `LanguageFile`. Throws KovError when KOV.ini
/// cannot be written.
void UseLanguageFile(WindowModel& model, const LanguageFileInfo& file);

/// What a click on a language menu entry did.
struct LanguageMenuClick {
  bool incompatible = false;  ///< a file of that name lacks the mark: nothing else changed
  int ticked = -1;            ///< the entry now ticked (the clicked one), -1 when none
};

/// `MenuClick`: the entry's caption without its first "&" is compared with each file's
/// [info] 1 (default "???-" and the file's index); a file of that name without the exact
/// mark stops the search as incompatible; each one with the mark becomes the active file
/// (a later one wins) and ticks the clicked entry. The caller applies the texts when
/// `ticked` is set.
LanguageMenuClick ClickLanguageMenu(WindowModel& model, int entry, const std::string& caption);

}  // namespace kov
