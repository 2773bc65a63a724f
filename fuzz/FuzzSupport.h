#pragma once

// What the fuzz targets share: a scratch folder per process that is removed at exit, a
// program folder holding a copy of the build's data, and the split of one input into parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Notifier.h"

namespace kov::fuzz {

/// The bytes of a fuzz input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Stops the run with a message when a property the target checks does not hold: libFuzzer
/// then saves the input as a crash.
void Check(bool condition, const char* what);

/// This process's scratch folder (under $KOV_FUZZ_SCRATCH, else the system's temporary
/// folder), with a trailing "/". Created on first use and removed with everything in it
/// when the process exits.
const std::string& ScratchRoot();

/// An empty folder below the scratch folder, emptied anew on every call; ends with "/".
std::string FreshFolder(std::string_view name);

/// Removes a file or folder below the scratch folder, if it is there.
void Remove(const std::string& path);

/// Writes the bytes to the file, creating its folders, replacing it through a new file so
/// that a reader's cache keyed by file identity never sees an old version.
void WriteFile(const std::string& path, std::string_view bytes);

/// The build's program folder (the data the program ships), with a trailing "/".
std::string BuildProgramDir();

/// A program folder below the scratch folder with a copy of the build's data (key/, map/,
/// touchmap/, API/, lng/, img/, profile/, Opcode.lst, IntMasks.ini, KOV.ini), made once
/// per process and name; ends with "/". The executables are not copied.
std::string ProgramFolder(std::string_view name);

/// The input cut at each line "#-8<-#": at most `count` parts, the last taking the rest;
/// missing parts are empty.
std::vector<std::string_view> SplitParts(std::string_view bytes, std::size_t count);

/// A notifier that counts the message boxes and answers every question with its default.
class CountingNotifier : public SilentNotifier {
 public:
  void MessageBox(const std::string&) override { ++boxes; }
  int boxes = 0;
};

}  // namespace kov::fuzz
