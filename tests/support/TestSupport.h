#pragma once

#include <string>
#include <vector>

#include "platform/Notifier.h"

namespace kov::test {

/// A fresh folder under the system's temporary folder, removed with everything in it when
/// the object goes. Path() ends with "/".
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }

  /// Writes a file below the folder (parents created) and returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

/// Source tree, program folder of the build, and the shared corpus of real Java ME JARs.
std::string SourceDir();
std::string ProgramDir();
std::string CorpusDir();

/// Whether the corpus folder exists (tests that need it skip, saying so, when it does not).
bool HaveCorpus();

/// Runs a shell command and returns its standard output; the exit status goes to *status.
std::string RunCommand(const std::string& command, int* status = nullptr);

/// `text` in single quotes for a shell command (our paths hold no quotes).
std::string Quoted(const std::string& text);

/// A path beside the program folder of the build (fixtures, harness, Java data).
std::string BuildPath(const std::string& relative);

/// What the phone harness shows of a JAR on a screen ("176x220") playing a script of
/// events, both output streams; the exit status goes to *status. `phone` names one of our
/// key layouts (data/map/NAME.ini) whose game actions, key codes and key names the platform
/// answers; empty: Nokia's.
std::string RunOnPhone(const std::string& jar, const std::string& size,
                       const std::string& scriptPath, int* status, const std::string& phone = {});

/// A notifier that records what it was asked to show and answers with queued replies.
class RecordingNotifier : public Notifier {
 public:
  void MessageBox(const std::string& text) override { boxes.push_back(text); }
  void ShowMes(const std::string& message) override { results.push_back(message); }
  std::string ShowWriteMes(const std::string& prompt, const std::string& initial) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& initial) override;

  std::vector<std::string> boxes;
  std::vector<std::string> results;
  std::vector<std::string> prompts;
  std::vector<std::string> replies;  ///< answers to the next questions, first first
};

}  // namespace kov::test
