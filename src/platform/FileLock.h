#pragma once

#include <memory>
#include <string>

namespace kov {

/// An exclusive advisory lock on a lock file, held for the object's lifetime. The lock
/// belongs to the open file, so it ends with the process too, however that ends.
class FileLock {
 public:
  /// Takes the lock on the file (created when missing, never deleted), retrying until
  /// waitMs have passed; nullptr when someone else still holds it. Throws KovError naming
  /// the file when it cannot be created or locked for another reason.
  static std::unique_ptr<FileLock> Acquire(const std::string& lockPath, int waitMs);

  /// Only Acquire makes locks (the key is private); public for std::make_unique.
  struct Key {
   private:
    Key() = default;
    friend class FileLock;
  };
  FileLock(Key, int descriptor, std::string path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  /// The lock file's path.
  const std::string& Path() const { return path_; }

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace kov
