#include "app/Languages.h"

#include "app/Settings.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Text.h"

namespace kov {

std::vector<LanguageFileInfo> ListLanguageFiles(const Context& context) {
  std::vector<std::string> paths;
  ListFiles(context.ProgramDir() + "lng/", "*.lng", paths, true, false, 1);
  std::vector<LanguageFileInfo> files;
  files.reserve(paths.size());
  const std::string& folder = context.ProgramDir();
  for (const std::string& path : paths) {
    const IniFile ini = IniFile::Load(path);
    LanguageFileInfo file;
    file.path = path;
    // ProgramDir ends in "/": what follows it, with the separator kept in front.
    file.relative = path.starts_with(folder) ? path.substr(folder.size() - 1) : path;
    const auto name = ini.Get("info", "1");
    const auto description = ini.Get("info", "2");
    file.hasName = name.has_value();
    file.hasDescription = description.has_value();
    file.name = name.value_or("");
    file.description = description.value_or("");
    file.mark = ini.ReadString("info", "4", "");
    files.push_back(std::move(file));
  }
  return files;
}

bool LanguageFileValid(const Context& context) {
  return !context.LanguageFile().empty() &&
         FileExists(context.ProgramDir() + context.LanguageFile());
}

std::string LanguageWindowLine(const LanguageFileInfo& file) {
  const std::string name = file.hasName ? file.name : "???????";
  const std::string description = file.hasDescription ? file.description : "???????";
  return name + "    <" + description + ">";
}

std::vector<LanguageMenuEntry> LanguageMenu(const Context& context) {
  std::vector<LanguageMenuEntry> menu;
  const std::string& active = context.LanguageFile();
  for (const LanguageFileInfo& file : ListLanguageFiles(context)) {
    menu.push_back({file.hasName ? file.name : "???",
                    !active.empty() && file.path.find(active) != std::string::npos});
  }
  return menu;
}

void UseLanguageFile(WindowModel& model, const LanguageFileInfo& file) {
  const std::string relative = Trim(file.relative);
  IniFile kov = IniFile::Load(KovIniPath(model));
  kov.Write("Options", "LanguageFile", relative);
  kov.Save(KovIniPath(model));
  model.context.SetLanguageFile(relative);
}

LanguageMenuClick ClickLanguageMenu(WindowModel& model, int entry, const std::string& caption) {
  std::string wanted = caption;
  if (const std::size_t amp = wanted.find('&'); amp != std::string::npos) wanted.erase(amp, 1);
  LanguageMenuClick result;
  const std::vector<LanguageFileInfo> files = ListLanguageFiles(model.context);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const LanguageFileInfo& file = files[i];
    const std::string name = file.hasName ? file.name
                                          : "??"
                                            "?-" +
                                                std::to_string(i);
    if (name != wanted) continue;
    if (file.mark != kLanguageMark) {
      result.incompatible = true;
      return result;
    }
    UseLanguageFile(model, file);
    result.ticked = entry;
  }
  return result;
}

}  // namespace kov
