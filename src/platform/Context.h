#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Notifier.h"
#include "platform/Progress.h"

namespace kov {

class HeldFiles;

/// What every operation needs besides its own arguments: the program folder with its work
/// folder, the log with the language texts that word it, the progress indicators and the
/// notifier. One context lives for the whole program run.
class Context {
 public:
  /// Handler of the ZIP engine's messages (code, text).
  using ZipHandler = std::function<void(int code, const std::string& message)>;

  /// programDir ends with '/' (one is added when missing).
  Context(std::string programDir, Progress& progress, Notifier& notifier);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// `ProgramDir`: the program's folder with a trailing '/'.
  const std::string& ProgramDir() const { return programDir_; }

  /// `WorkDir`: ProgramDir + "temp/", or the folder of its own that one run of a batch of
  /// many works in; inside StateDir when the program folder cannot be written.
  std::string WorkDir() const { return StateDir() + workFolderName_; }

  /// The work folder's name inside StateDir ("temp/" unless changed); ends with '/'.
  const std::string& WorkFolderName() const { return workFolderName_; }
  void SetWorkFolderName(std::string name) { workFolderName_ = std::move(name); }

  /// Where the work folders and their locks are: ProgramDir, or the user's cache folder
  /// for a program folder that cannot be written. Ends with '/'.
  const std::string& StateDir() const { return stateDir_.empty() ? programDir_ : stateDir_; }

  /// Where the settings files Options.ini and KOV.ini are read and written: ProgramDir, or
  /// the user's configuration folder for a program folder that cannot be written.
  const std::string& SettingsDir() const {
    return settingsDir_.empty() ? programDir_ : settingsDir_;
  }

  /// Moves the work folders and the settings out of ProgramDir (both end with '/').
  void SetUserFolders(std::string stateDir, std::string settingsDir) {
    stateDir_ = std::move(stateDir);
    settingsDir_ = std::move(settingsDir);
  }

  /// `LanguageFile`: the active language file relative to ProgramDir, beginning with '/'.
  const std::string& LanguageFile() const { return languageFile_; }
  void SetLanguageFile(std::string relativePath) { languageFile_ = std::move(relativePath); }

  Log& GetLog() { return log_; }
  const Log& GetLog() const { return log_; }
  Progress& GetProgress() { return *progress_; }
  Notifier& GetNotifier() { return *notifier_; }
  void SetProgress(Progress& progress) { progress_ = &progress; }
  void SetNotifier(Notifier& notifier) { notifier_ = &notifier; }

  /// How many threads may deflate the entries of a JAR being packed: 0 for as many as the
  /// machine has cores, 1 where other processes use the other cores already.
  unsigned PackThreads() const { return packThreads_; }
  void SetPackThreads(unsigned threads) { packThreads_ = threads; }

  /// The work files held in memory during an adaptation (see HoldWorkFiles); null when the
  /// steps read and write the disk.
  HeldFiles* GetHeldFiles() const { return heldFiles_; }
  void SetHeldFiles(HeldFiles* files) { heldFiles_ = files; }

  /// `LogMessage`: appends the language text of message `number` ([Strings]) with its
  /// placeholders filled; the number itself stands in when the file or key is missing.
  void LogMessage(int number, std::string_view s1 = {}, std::string_view s2 = {},
                  std::string_view s3 = {}, std::string_view s4 = {},
                  std::string_view s5 = {});

  /// The text lookup: [section] number of the language file (the number when missing) with
  /// its first "%s" replaced by s1.
  std::string Text(int number, std::string_view section, std::string_view s1 = {}) const;

  /// Reports a ZIP engine message through the installed handler (`MyExceptionZM`).
  void ZipMessage(int code, const std::string& message) const;
  void SetZipHandler(ZipHandler handler) { zipHandler_ = std::move(handler); }

 private:
  std::string LanguageText(std::string_view section, int number) const;

  std::string programDir_;
  std::string workFolderName_ = "temp/";
  std::string stateDir_;
  std::string settingsDir_;
  std::string languageFile_;
  Log log_;
  Progress* progress_;
  Notifier* notifier_;
  ZipHandler zipHandler_;
  HeldFiles* heldFiles_ = nullptr;
  unsigned packThreads_ = 0;
};

}  // namespace kov
