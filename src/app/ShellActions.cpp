#include "app/ShellActions.h"

#include <algorithm>
#include <filesystem>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;

namespace kov {
namespace {

/// Every file we write holds this line, and nothing we did not write is removed.
constexpr std::string_view kMarker = "kov-pv shell action";
constexpr std::string_view kSubmenu = "KOV PV";
/// Thunar's actions of ours carry unique ids with this start.
constexpr std::string_view kThunarId = "<unique-id>kov-pv-";

std::string DolphinPath(const ShellFolders& f) {
  return f.data + "kio/servicemenus/kov-pv.desktop";
}
std::string NautilusFolder(const ShellFolders& f) { return f.data + "nautilus/scripts/"; }
std::string NemoFolder(const ShellFolders& f) { return f.data + "nemo/actions/"; }
std::string ThunarPath(const ShellFolders& f) { return f.config + "Thunar/uca.xml"; }
std::string StampPath(const ShellFolders& f) { return f.data + "kov-pv/shell-actions"; }

/// One argument for a POSIX shell (Nautilus scripts, Thunar, Nemo's command parser).
std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

/// One argument of a desktop entry's Exec key: quoted when it holds a reserved character,
/// then with every backslash doubled, as the desktop entry rules want for a string value.
std::string DesktopArgument(std::string_view text) {
  const bool quote = text.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
  std::string arg;
  if (quote) arg += '"';
  for (const char c : text) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) arg += '\\';
    arg += c;
  }
  if (quote) arg += '"';
  std::string escaped;
  for (const char c : arg) {
    escaped += c;
    if (c == '\\') escaped += '\\';
  }
  return escaped;
}

/// A caption as a file name: no folder separators, and not hidden.
std::string FileNameFor(std::string caption) {
  std::replace(caption.begin(), caption.end(), '/', '-');
  while (!caption.empty() && caption.front() == '.') caption.erase(0, 1);
  return caption.empty() ? std::string("kov-pv") : caption;
}

/// A desktop-entry string value on one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

/// uca.xml without our actions; throws when it is no list of actions we understand, so that
/// the user's own actions are never lost.
std::string ThunarWithoutOurs(const std::string& text, const std::string& path) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t begin = text.find("<action>", at);
    if (begin == std::string::npos) break;
    const std::size_t end = text.find("</action>", begin);
    if (end == std::string::npos) {
      throw KovError("Cannot read the Thunar actions in " + path + ": an <action> is not closed");
    }
    std::size_t stop = end + std::string_view("</action>").size();
    const std::string_view block(text.data() + begin, stop - begin);
    if (block.find(kThunarId) != std::string_view::npos) {
      // The line break after our block goes with it.
      if (stop < text.size() && text[stop] == '\n') ++stop;
      out.append(text, at, begin - at);
      // Our block starts its own line: its indentation goes too.
      while (!out.empty() && (out.back() == '\t' || out.back() == ' ')) out.pop_back();
    } else {
      out.append(text, at, stop - at);
    }
    at = stop;
  }
  out.append(text, at, std::string::npos);
  return out;
}

bool HoldsMarker(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > 16384) return false;
  try {
    return ReadFileBytes(path).find(kMarker) != std::string::npos;
  } catch (const KovError&) {
    return false;
  }
}

void WriteShellFile(const ShellFile& file) {
  if (!CreateFolders(FolderOf(file.path))) {
    throw KovError("Cannot create the folder " + FolderOf(file.path));
  }
  WriteFileAtomic(file.path, file.bytes);
  if (file.executable) {
    std::error_code error;
    fs::permissions(file.path,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    if (error) throw KovError("Cannot make " + file.path + " executable: " + error.message());
  }
}

}  // namespace

ShellFolders UserShellFolders() {
  return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CONFIG_HOME", ".config")};
}

std::string ShellActionCaption(const std::string& pref, const std::string& profileName) {
  return pref.empty() ? profileName : pref + " " + profileName;
}

std::vector<std::pair<std::string, std::string>> ShellProfiles(const std::string& programDir) {
  std::vector<std::pair<std::string, std::string>> profiles;
  std::error_code error;
  const fs::path folder = fs::path(programDir) / "profile";
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& path = it->path();
    if (it->is_regular_file(error) && path.extension() == ".jap") {
      profiles.emplace_back(path.stem().string(), path.string());
    }
  }
  std::sort(profiles.begin(), profiles.end());
  return profiles;
}

std::vector<ShellFile> ShellActionFiles(
    const ShellFolders& folders, const std::string& kov,
    const std::vector<std::pair<std::string, std::string>>& profiles, const std::string& pref,
    bool typeMenu, const std::string& thunarActions) {
  std::vector<ShellFile> files;

  // Dolphin: one service menu with an action per profile.
  std::string dolphin = "[Desktop Entry]\nType=Service\n# " + std::string(kMarker) +
                        "\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                        "MimeType=application/java-archive;application/x-java-archive;\n";
  if (typeMenu) dolphin += "X-KDE-Submenu=" + std::string(kSubmenu) + "\n";
  dolphin += "Actions=";
  for (std::size_t i = 0; i < profiles.size(); ++i) dolphin += "kovpv" + std::to_string(i) + ";";
  dolphin += "\n";
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const auto& [name, path] = profiles[i];
    dolphin += "\n[Desktop Action kovpv" + std::to_string(i) +
               "]\nName=" + OneLine(ShellActionCaption(pref, name)) +
               "\nIcon=kov-pv\nExec=" + DesktopArgument(kov) + " /ShellExt adapt " +
               DesktopArgument(path) + " %F\n";
  }
  files.push_back({DolphinPath(folders), dolphin, true});

  // Nautilus: a script per profile; a folder of scripts is a submenu.
  const std::string scripts =
      NautilusFolder(folders) + (typeMenu ? std::string(kSubmenu) + "/" : std::string());
  for (const auto& [name, path] : profiles) {
    files.push_back({scripts + FileNameFor(ShellActionCaption(pref, name)),
                     "#!/bin/sh\n# " + std::string(kMarker) + "\nexec " + ShellQuoted(kov) +
                         " /ShellExt adapt " + ShellQuoted(path) + " \"$@\"\n",
                     true});
  }

  // Nemo: an action file per profile (Nemo lists them flat).
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const auto& [name, path] = profiles[i];
    files.push_back({NemoFolder(folders) + "kov-pv-" + std::to_string(i) + ".nemo_action",
                     "[Nemo Action]\n# " + std::string(kMarker) +
                         "\nName=" + OneLine(ShellActionCaption(pref, name)) +
                         "\nComment=Adapt the chosen games with the profile " + OneLine(name) +
                         "\nExec=" + ShellQuoted(kov) + " /ShellExt adapt " + ShellQuoted(path) +
                         " %F\nIcon-Name=kov-pv\nSelection=notnone\nExtensions=jar;\n",
                     false});
  }

  // Thunar: our actions in the user's uca.xml, beside the user's own.
  std::string thunar = thunarActions.empty()
                           ? std::string(
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n"
                                 "</actions>\n")
                           : ThunarWithoutOurs(thunarActions, ThunarPath(folders));
  const std::size_t close = thunar.rfind("</actions>");
  if (close == std::string::npos) {
    throw KovError("Cannot add the Thunar actions to " + ThunarPath(folders) +
                   ": it holds no </actions>");
  }
  std::string ours;
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const auto& [name, path] = profiles[i];
    ours += "<action>\n\t<icon>kov-pv</icon>\n\t<name>" +
            XmlEscaped(ShellActionCaption(pref, name)) + "</name>\n";
    if (typeMenu) ours += "\t<submenu>" + std::string(kSubmenu) + "</submenu>\n";
    ours += "\t<unique-id>kov-pv-" + std::to_string(i) + "</unique-id>\n\t<command>" +
            XmlEscaped(ShellQuoted(kov) + " /ShellExt adapt " + ShellQuoted(path) + " %F") +
            "</command>\n\t<description>Adapt the chosen games with the profile " +
            XmlEscaped(name) +
            "</description>\n\t<patterns>*.jar;*.JAR</patterns>\n\t<other-files/>\n</action>\n";
  }
  thunar.insert(close, ours);
  files.push_back({ThunarPath(folders), thunar, false});
  return files;
}

std::vector<std::string> InstallShellActions(const Context& context, const ShellFolders& folders) {
  const std::string kovIni = context.SettingsDir() + "KOV.ini";
  const std::string pref = IniReadString(kovIni, "ShellExt", "Pref", "[Adapted-KOV]");
  const bool typeMenu = IniReadBool(kovIni, "ShellExt", "TypeMenu", true);
  const std::string thunarPath = ThunarPath(folders);
  const std::string thunar = FileExists(thunarPath) ? ReadFileBytes(thunarPath) : std::string();
  // Made before anything is removed: a uca.xml we cannot read stops the install unchanged.
  const std::vector<ShellFile> files =
      ShellActionFiles(folders, context.ProgramDir() + "kov", ShellProfiles(context.ProgramDir()),
                       pref, typeMenu, thunar);
  RemoveShellActions(folders);
  std::vector<std::string> written;
  std::string stamp = "# " + std::string(kMarker) + "s, written by kov /ShellExt install\n";
  for (const ShellFile& file : files) {
    WriteShellFile(file);
    written.push_back(file.path);
    stamp += file.path + "\n";
  }
  WriteShellFile({StampPath(folders), stamp, false});
  return written;
}

std::vector<std::string> RemoveShellActions(const ShellFolders& folders) {
  std::vector<std::string> removed;
  std::vector<std::string> candidates{DolphinPath(folders), StampPath(folders)};
  const std::string subfolder = NautilusFolder(folders) + std::string(kSubmenu) + "/";
  for (const std::string& folder : {NautilusFolder(folders), subfolder, NemoFolder(folders)}) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      candidates.push_back(it->path().string());
    }
  }
  for (const std::string& path : candidates) {
    if (!HoldsMarker(path)) continue;
    std::error_code error;
    if (fs::remove(path, error)) removed.push_back(path);
  }
  std::error_code error;
  if (fs::is_empty(subfolder, error) && !error) fs::remove(subfolder, error);

  const std::string thunarPath = ThunarPath(folders);
  if (FileExists(thunarPath)) {
    const std::string text = ReadFileBytes(thunarPath);
    if (text.find(kThunarId) != std::string::npos) {
      WriteFileAtomic(thunarPath, ThunarWithoutOurs(text, thunarPath));
      removed.push_back(thunarPath);
    }
  }
  return removed;
}

bool ShellActionsInstalled(const ShellFolders& folders) { return HoldsMarker(StampPath(folders)); }

std::string RefreshShellActions(const Context& context) {
  try {
    const ShellFolders folders = UserShellFolders();
    if (ShellActionsInstalled(folders)) InstallShellActions(context, folders);
  } catch (const KovError& error) {
    return error.what();
  }
  return {};
}

std::optional<std::vector<std::string>> ShellAdaptArguments(
    std::span<const std::string> arguments) {
  if (arguments.size() < 4 || arguments[1] != "/ShellExt" || arguments[2] != "adapt") {
    return std::nullopt;
  }
  std::error_code error;
  const auto absolute = [&error](const std::string& path) {
    const fs::path made = fs::absolute(path, error);
    return error ? path : made.lexically_normal().string();
  };
  const std::string profile = absolute(arguments[3]);
  std::vector<std::string> line{arguments[0], "/NoMainForm", "/profile", profile};
  std::vector<std::string> games;
  for (std::size_t i = 4; i < arguments.size(); ++i) games.push_back(absolute(arguments[i]));
  if (!games.empty()) {
    line.push_back("/SaveTo");
    line.push_back(FolderOf(games.front()) + fs::path(profile).stem().string() + "/");
  }
  line.insert(line.end(), games.begin(), games.end());
  return line;
}

}  // namespace kov
