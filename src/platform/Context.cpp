#include "platform/Context.h"

#include "platform/Ini.h"

namespace kov {

Context::Context(std::string programDir, Progress& progress, Notifier& notifier)
    : programDir_(std::move(programDir)), progress_(&progress), notifier_(&notifier) {
  if (programDir_.empty() || programDir_.back() != '/') programDir_ += '/';
  // Until the application installs its handler, engine messages go to the log the way the
  // main window's handler writes them.
  zipHandler_ = [this](int code, const std::string& message) {
    if (code == 0) return;
    log_.Append("Zip Error: ");
    log_.Append("    " + message);
  };
}

std::string Context::LanguageText(std::string_view section, int number) const {
  const std::string key = std::to_string(number);
  if (languageFile_.empty()) return key;
  return IniReadString(programDir_ + languageFile_, section, key, key);
}

void Context::LogMessage(int number, std::string_view s1, std::string_view s2,
                         std::string_view s3, std::string_view s4, std::string_view s5) {
  log_.Append(FillPlaceholders(LanguageText("Strings", number), s1, s2, s3, s4, s5));
}

std::string Context::Text(int number, std::string_view section, std::string_view s1) const {
  std::string text = LanguageText(section, number);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, s1);
  return text;
}

void Context::ZipMessage(int code, const std::string& message) const {
  if (zipHandler_) zipHandler_(code, message);
}

}  // namespace kov
