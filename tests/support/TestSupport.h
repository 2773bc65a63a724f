#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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

/// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

/// Source tree, program folder of the build, and the shared corpus of real Java ME JARs.
std::string SourceDir();
std::string ProgramDir();
std::string CorpusDir();

/// Whether the corpus folder exists.
bool HaveCorpus();

/// Whether the corpus must be there: KOV_REQUIRE_CORPUS=1 in the environment (./test sets
/// it), so that a missing corpus fails the tests that need it instead of skipping them.
bool CorpusRequired();

/// Whether the corpus is there for the current test to use; when it is absent but
/// required, the test fails (without stopping) saying so.
bool UseCorpus();

/// Polls `condition` until it holds or `limit` has passed, and says whether it held: for
/// waiting on another process or thread, where a fixed sleep is too short on a loaded
/// machine and too long on an idle one.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(60));

/// Runs a shell command and returns its standard output; the exit status goes to *status.
std::string RunCommand(const std::string& command, int* status = nullptr);

/// `text` in single quotes for a shell command (our paths hold no quotes).
std::string Quoted(const std::string& text);

/// A path beside the program folder of the build (fixtures, harness, Java data).
std::string BuildPath(const std::string& relative);

/// What the phone harness shows of a JAR on a screen ("176x220") playing a script of
/// events, both output streams; the exit status goes to *status. `phone` names one of our
/// key layouts (data/map/NAME.ini) whose game actions, key codes and key names the platform
/// answers; empty: Nokia's. `vendor` names one of the fixture vendor APIs (siemens,
/// samsung) the phone has besides Nokia's UI API.
std::string RunOnPhone(const std::string& jar, const std::string& size,
                       const std::string& scriptPath, int* status, const std::string& phone = {},
                       const std::string& vendor = {});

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

/// In a test body or SetUp: without the corpus, skips the test, or fails it when the corpus
/// is required (KOV_REQUIRE_CORPUS=1).
#define KOV_NEED_CORPUS()                                          \
  do {                                                             \
    if (!::kov::test::HaveCorpus()) {                              \
      if (::kov::test::CorpusRequired()) {                         \
        FAIL() << "no corpus at " << ::kov::test::CorpusDir()      \
               << ", and KOV_REQUIRE_CORPUS=1 requires it";        \
      }                                                            \
      GTEST_SKIP() << "no corpus at " << ::kov::test::CorpusDir(); \
    }                                                              \
  } while (false)
