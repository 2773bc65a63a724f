#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Context.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov::test {

/// Progress that records the overall positions and can act on a pump.
class RecordingProgress : public Progress {
 public:
  void SetOverall(int percent) override { overall.push_back(percent); }
  void SetStepMax(std::int64_t) override {}
  void SetStep(std::int64_t) override {}
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }

  std::vector<int> overall;
  int pumps = 0;
  std::function<void()> onPump;
};

/// One ZIP entry as libzip sees it.
struct ZipEntry {
  std::string name;  ///< raw bytes of the name
  std::string data;
  int method = 0;  ///< ZIP_CM_STORE or ZIP_CM_DEFLATE
};

/// Writes an archive with libzip, entries in the given order (names taken as raw bytes,
/// none checked), deflated unless the entry's method says store.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

/// Every entry of an archive in archive order; fails the test when it cannot be read.
std::vector<ZipEntry> ReadZip(const std::string& path);

/// A program folder in a temporary folder with a context on it; the log has no language
/// file unless a test writes one, so messages appear as their numbers.
class WorkspaceTest : public ::testing::Test {
 protected:
  WorkspaceTest() : ctx_(root_.Path() + "prog/", progress_, notifier_) {}

  /// A file below the program's work folder.
  std::string WriteWork(const std::string& relative, const std::string& bytes) {
    return root_.Write("prog/temp/" + relative, bytes);
  }

  /// Every file below the temporary root, as paths below it, sorted.
  std::vector<std::string> FilesUnderRoot() const;

  /// Log lines that are "Zip Error: " headers.
  int ZipErrorCount() const;

  TempDir root_;
  RecordingProgress progress_;
  RecordingNotifier notifier_;
  Context ctx_;
};

}  // namespace kov::test
