#include "platform/HeldFiles.h"

#include "platform/Error.h"
#include "platform/Files.h"

namespace kov {

const std::string& HeldFiles::Read(const std::string& path) {
  const auto found = files_.find(path);
  if (found != files_.end()) return found->second.bytes;
  return files_.emplace(path, File{ReadFileBytes(path), false, true}).first->second.bytes;
}

void HeldFiles::Write(const std::string& path, std::string bytes) {
  const auto found = files_.find(path);
  if (found == files_.end()) {
    files_.emplace(path, File{std::move(bytes), true, false});
    return;
  }
  File& file = found->second;
  if (!file.changed && file.bytes == bytes) return;
  file.bytes = std::move(bytes);
  file.changed = true;
}

void HeldFiles::Forget(const std::string& path) { files_.erase(path); }

void HeldFiles::Flush() {
  for (auto& [path, file] : files_) {
    if (!file.changed) continue;
    const bool there = FileExists(path) || DirectoryExists(path);
    // A file removed since it was read (a deleted folder) must not come back.
    if (file.read && !there) {
      file.changed = false;
      continue;
    }
    // The work folder is the run's own copy: a file is overwritten in place.
    const std::string problem =
        there ? OverwriteFile(path, file.bytes) : WriteNewFile(path, file.bytes);
    if (!problem.empty()) throw KovError("Cannot write file \"" + path + "\": " + problem);
    file.changed = false;
    ++flushed_;
  }
}

void HoldWorkFiles::Flush() {
  files_.Flush();
  context_.SetHeldFiles(nullptr);
}

std::string ReadWorkFile(Context& context, const std::string& path) {
  if (HeldFiles* held = context.GetHeldFiles()) return held->Read(path);
  return ReadFileBytes(path);
}

void WriteWorkFile(Context& context, const std::string& path, std::string bytes) {
  if (HeldFiles* held = context.GetHeldFiles()) {
    held->Write(path, std::move(bytes));
    return;
  }
  WriteFileAtomic(path, bytes);
}

void ForgetWorkFile(const Context& context, const std::string& path) {
  if (HeldFiles* held = context.GetHeldFiles()) held->Forget(path);
}

}  // namespace kov
