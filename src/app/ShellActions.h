#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Context.h"

namespace kov {

/// The file managers' "adapt" actions: one per profile of the program's profile/ folder,
/// captioned with the [ShellExt] Pref of KOV.ini, a blank and the profile's name, in a
/// submenu "KOV PV" when [ShellExt] TypeMenu is on (where the file manager has submenus).
/// Each runs "kov /ShellExt adapt PROFILE FILE..." on the chosen files.

/// Where the actions go: the user's data and configuration folders, each ending with '/'.
struct ShellFolders {
  std::string data;    ///< $XDG_DATA_HOME or ~/.local/share
  std::string config;  ///< $XDG_CONFIG_HOME or ~/.config
};

/// The user's folders from the environment; throws KovError when neither the variable nor
/// HOME names a folder.
ShellFolders UserShellFolders();

/// One file of the actions: its path and its bytes, made executable when `executable`.
struct ShellFile {
  std::string path;
  std::string bytes;
  bool executable = false;
};

/// The caption of a profile's action.
std::string ShellActionCaption(const std::string& pref, const std::string& profileName);

/// Every profile (*.jap below ProgramDir/profile/, sorted) as its name and path.
std::vector<std::pair<std::string, std::string>> ShellProfiles(const std::string& programDir);

/// The files of the actions for Dolphin (a service menu), Nautilus (scripts), Nemo
/// (actions) and Thunar (uca.xml: `thunarActions` is that file's current text, whose own
/// actions are kept). `kov` is the program to run.
std::vector<ShellFile> ShellActionFiles(
    const ShellFolders& folders, const std::string& kov,
    const std::vector<std::pair<std::string, std::string>>& profiles, const std::string& pref,
    bool typeMenu, const std::string& thunarActions);

/// Writes the actions (after removing those written before) with the settings of the
/// KOV.ini in context's SettingsDir, and records what was written; answers the paths.
/// Throws KovError when a file cannot be written.
std::vector<std::string> InstallShellActions(const Context& context, const ShellFolders& folders);

/// Removes every action written before, keeping the user's own Thunar actions and anything
/// else in those folders; answers the paths removed.
std::vector<std::string> RemoveShellActions(const ShellFolders& folders);

/// Whether the actions are installed (so that saving the settings rewrites them).
bool ShellActionsInstalled(const ShellFolders& folders);

/// Rewrites the actions when they are installed for this user, after the shell settings or
/// the profiles changed; answers the cause when they could not be written ("" otherwise).
std::string RefreshShellActions(const Context& context);

/// "kov /ShellExt adapt PROFILE FILE..." as the console batch it stands for: the games
/// chosen (relative to the current folder when relative) adapted with the profile into a
/// folder beside the first one, named after the profile. None for other command lines.
std::optional<std::vector<std::string>> ShellAdaptArguments(std::span<const std::string> arguments);

}  // namespace kov
