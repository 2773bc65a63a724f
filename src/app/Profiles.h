#pragma once

#include <string>
#include <string_view>

#include "model/WindowModel.h"

namespace kov {

/// The characters the profile name field refuses: / \ : ? * " < > |.
inline constexpr std::string_view kRefusedNameCharacters = "/\\:?*\"<>|";

/// `LoadProfile`: reads the profile at the path into the option set and the selections
/// (by text, without handlers, except the target layout handler after the target layout and
/// the touch-map handler, which fills the touch grid from the selected map).
/// Missing keys give their defaults; a missing file gives all defaults. Mask conditions,
/// `ExtOption` and program settings stay. [Displey] ToSize and FromSize select the entry
/// of that size; a size the list lacks is appended to it for this run and selected.
/// Answers true. Throws KovError naming the profile, the key and the value, before anything
/// is changed, when ToSize or FromSize is no screen size (ParseScreenSize); throws as
/// TargetLayoutChanged.
bool LoadProfile(WindowModel& model, const std::string& path);

/// `SaveProfile`: writes the profile keys in table order (booleans "1"/"0", selections as
/// their texts, TouchMap as its index), then shows [Interfeas] 80 with ShowMes. Throws
/// KovError when the file cannot be written.
void SaveProfile(WindowModel& model, const std::string& path);

/// "Загрузить настройки из профиля" confirmed: when the file exists, LoadProfile and
/// ShowMes of [Interfeas] 81. Answers whether it was loaded; throws as LoadProfile.
bool LoadProfileFromMenu(WindowModel& model, const std::string& path);

/// `CreateProfile`: fills the name list, shows the profile page instead of "Общее" and
/// "MANIFEST.MF", enters profile-editing mode with every option page enabled, disables the
/// five menu entries and enables "Сохранить" when the name field is not empty.
void CreateProfile(WindowModel& model);

/// Fills the profile page's name list with the "*.jap" files under ProgramDir +
/// "/profile/", recursively, each by its name without the extension.
void FillProfileNames(WindowModel& model);

/// Whether typed text may go into the name field (none of kRefusedNameCharacters).
bool ProfileNameAccepts(std::string_view typed);

/// A key press in the name field: appends the text when accepted; answers whether.
bool TypeProfileName(WindowModel& model, std::string_view typed);

/// The name field's text changed (typed or chosen from the list): "Сохранить" is enabled
/// exactly when it is not empty.
void SetProfileName(WindowModel& model, std::string name);

/// "Сохранить" of the profile page: SaveProfile to ProgramDir + "/profile/" + name + ".jap",
/// then the name list is refilled and the field cleared. Throws KovError for a name with a
/// refused character (one pasted rather than typed) or when the file cannot be written.
void SaveNamedProfile(WindowModel& model);

/// "Сохранить как" confirmed with a path: SaveProfile there (no extension added), then the
/// name list is refilled and the field cleared.
void SaveProfileAs(WindowModel& model, const std::string& path);

}  // namespace kov
