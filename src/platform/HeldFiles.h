#pragma once

#include <string>
#include <unordered_map>

#include "platform/Context.h"

namespace kov {

/// The work folder's class files as the steps of one adaptation leave them, held in memory
/// so that each file is read once, every step works on the bytes the step before it left,
/// and each changed file is written once before the packing. Whatever writes a held file
/// by other means (an extraction over it, a copy, the user's file) must `Forget` it first.
class HeldFiles {
 public:
  /// The bytes of the file: those held, else read from the disk and held from then on.
  /// Throws KovError naming the file when it cannot be read.
  const std::string& Read(const std::string& path);

  /// Holds new bytes for the file, to be written by `Flush` when they differ from the
  /// disk's.
  void Write(const std::string& path, std::string bytes);

  /// Lets go of the file (its unwritten bytes too): it is written anew by other means.
  void Forget(const std::string& path);

  /// Writes every changed file once, in no particular order; a file read and removed
  /// meanwhile stays removed, one a step made is made. Throws KovError naming the first
  /// file that cannot be written.
  void Flush();

  /// How many files were written by the flushes so far.
  std::size_t FlushedCount() const { return flushed_; }

 private:
  struct File {
    std::string bytes;
    bool changed = false;
    bool read = false;  ///< held from the disk, not made by a step
  };
  std::unordered_map<std::string, File> files_;
  std::size_t flushed_ = 0;
};

/// Holds the work files of the context for the object's life: ReadWorkFile and
/// WriteWorkFile go through `files` until `Flush` or the end of the scope, which drops the
/// unwritten changes (a failed run leaves the work folder as its last flush did).
class HoldWorkFiles {
 public:
  explicit HoldWorkFiles(Context& context) : context_(context) { context_.SetHeldFiles(&files_); }
  ~HoldWorkFiles() { context_.SetHeldFiles(nullptr); }
  HoldWorkFiles(const HoldWorkFiles&) = delete;
  HoldWorkFiles& operator=(const HoldWorkFiles&) = delete;

  /// Writes the changed files and stops holding.
  void Flush();

  const HeldFiles& Files() const { return files_; }

 private:
  Context& context_;
  HeldFiles files_;
};

/// The bytes of a work-folder file as the run's steps left them: held ones when the context
/// holds its files, else the disk's. Throws KovError naming the file when it cannot be read.
std::string ReadWorkFile(Context& context, const std::string& path);

/// Gives a work-folder file new bytes: held when the context holds its files, else written
/// to the disk at once (WriteFileAtomic). Throws KovError when the write fails.
void WriteWorkFile(Context& context, const std::string& path, std::string bytes);

/// Tells the held files, if any, that the file is written or removed by other means.
void ForgetWorkFile(const Context& context, const std::string& path);

}  // namespace kov
