#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace kov::test {

TempDir::TempDir() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    const fs::path candidate = base / ("kov-test-" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      path_ = candidate.string() + "/";
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Read-only files and folders left by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full.string();
}

ScopedVariable::ScopedVariable(std::string name, const std::string& value)
    : name_(std::move(name)) {
  const char* old = std::getenv(name_.c_str());
  if (old != nullptr) old_ = old;
  had_ = old != nullptr;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (had_) {
    ::setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

std::string SourceDir() { return KOV_SOURCE_DIR; }
std::string ProgramDir() { return KOV_PROGRAM_DIR; }
std::string CorpusDir() { return KOV_CORPUS_DIR; }
bool HaveCorpus() { return fs::is_directory(KOV_CORPUS_DIR); }

bool CorpusRequired() {
  const char* value = std::getenv("KOV_REQUIRE_CORPUS");
  return value != nullptr && std::string(value) == "1";
}

bool UseCorpus() {
  if (HaveCorpus()) return true;
  if (CorpusRequired()) {
    ADD_FAILURE() << "no corpus at " << CorpusDir() << ", and KOV_REQUIRE_CORPUS=1 requires it";
  }
  return false;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return output;
  }
  std::array<char, 4096> buffer;
  std::size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), read);
  const int raw = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string BuildPath(const std::string& relative) {
  return std::filesystem::weakly_canonical(ProgramDir() + "../" + relative).string();
}

std::string RunOnPhone(const std::string& jar, const std::string& size,
                       const std::string& scriptPath, int* status, const std::string& phone,
                       const std::string& vendor) {
  const std::string vendorPath =
      vendor.empty() ? std::string() : BuildPath("tests/fixtures/java/vendor/" + vendor) + ":";
  const std::string classPath = BuildPath("tests/fixtures/java/harness") + ":" + vendorPath +
                                BuildPath("data/java/api_nokia") + ":" +
                                BuildPath("data/java/stubs") + ":" + jar;
  const std::string layout =
      phone.empty() ? std::string() : " " + Quoted(SourceDir() + "/data/map/" + phone + ".ini");
  return RunCommand("java -cp " + Quoted(classPath) + " Harness " + Quoted(jar) + " " + size + " " +
                        Quoted(scriptPath) + layout + " 2>&1",
                    status);
}

std::string RecordingNotifier::ShowWriteMes(const std::string& prompt, const std::string& initial) {
  prompts.push_back(prompt);
  if (replies.empty()) return initial;
  std::string reply = replies.front();
  replies.erase(replies.begin());
  return reply;
}

std::string RecordingNotifier::InputBox(const std::string&, const std::string& prompt,
                                        const std::string& initial) {
  return ShowWriteMes(prompt, initial);
}

}  // namespace kov::test
