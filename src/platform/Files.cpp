#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "platform/Mask.h"

namespace fs = std::filesystem;

namespace kov {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Names in the order the original platform's file system gives them: sorted without
// regard to case (as NTFS keeps its folders), so lists and stored indices are stable
// whatever order this file system happens to keep.
bool NameBefore(const std::string& a, const std::string& b) {
  const auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
  });
}

void ListInto(const std::string& folder, const std::string& below, std::string_view mask,
              std::vector<std::string>& list, bool recurse, bool relative, int form) {
  struct Entry {
    std::string name;
    bool isFolder;
  };
  std::vector<Entry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    // Symbolic links to folders are not followed, so a link cannot make the listing loop.
    entries.push_back({it->path().filename().string(),
                       it->symlink_status(statusError).type() == fs::file_type::directory});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
  for (const Entry& entry : entries) {
    const std::string& name = entry.name;
    if (entry.isFolder) {
      if (recurse) {
        ListInto(folder + name + "/", below + name + "/", mask, list, recurse, relative, form);
      }
      continue;
    }
    if (!MatchesMask(name, mask)) continue;
    if (relative) {
      list.push_back("/" + below + name);
    } else if (form == 1) {
      list.push_back(folder + name);
    } else {
      list.push_back(name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string());
    }
  }
}

// Makes a folder's entries removable: on this platform what blocks deletion is a folder
// without write permission, not a read-only file.
void MakeRemovable(const fs::path& path) {
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
}

void DeleteTreeAt(const fs::path& folder) {
  MakeRemovable(folder);
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == fs::file_type::directory) {
      DeleteTreeAt(it->path());
    } else {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
  std::error_code ignored;
  fs::remove(folder, ignored);
}

// The path absolute, with "." and ".." resolved and every symbolic link on the way followed
// as far as the path exists; no trailing separator.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) resolved = absolute.lexically_normal();
  if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
  return resolved;
}

bool HasPrefix(const fs::path& path, const fs::path& prefix) {
  auto part = path.begin();
  for (const fs::path& segment : prefix) {
    if (part == path.end() || *part != segment) return false;
    ++part;
  }
  return true;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string SiblingTemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list,
               bool recurse, bool relative, int form) {
  ListInto(WithSlash(folder), "", mask, list, recurse, relative, form);
}

bool DeleteTree(const std::string& folder) {
  // Asked with a trailing "/", the file system answers for the folder a link points to.
  const std::string path = WithoutTrailingSlash(folder);
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  if (type == fs::file_type::directory) {
    DeleteTreeAt(path);
  } else if (type == fs::file_type::symlink) {
    fs::remove(path, error);
  }
  return true;
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
  const fs::path unslashed(WithoutTrailingSlash(folder));
  const fs::path target = Resolved(path);
  // The folder where it leads, and the folder as named when it is itself a link.
  return HasPrefix(target, Resolved(unslashed)) ||
         HasPrefix(target, Resolved(unslashed.parent_path()) / unslashed.filename());
}

bool FileContains(const std::string& path, std::string_view bytes) {
  const std::string data = ReadFileBytes(path);
  return ContainsEach(data, {std::string(bytes)}).front();
}

std::vector<bool> ContainsEach(std::string_view data, const std::vector<std::string>& patterns) {
  std::vector<bool> found;
  found.reserve(patterns.size());
  for (const std::string& pattern : patterns) {
    // memmem is a linear-time search over the whole buffer; zero bytes do not stop it.
    found.push_back(pattern.empty() ||
                    memmem(data.data(), data.size(), pattern.data(), pattern.size()) != nullptr);
  }
  return found;
}

std::int64_t FileSizeOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  if (!in || !fs::is_regular_file(path, error)) return -1;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool CreateFolders(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return DirectoryExists(path);
}

bool DeleteOneFile(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(path, error))) return false;
  return fs::remove(path, error);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the atomic form: check, then rename.
  std::error_code error;
  if (fs::exists(fs::symlink_status(to, error))) return false;
  fs::rename(from, to, error);
  return !error;
}

bool LinkOrCopyNoReplace(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::create_hard_link(from, to, error);
  if (!error) return true;
  if (error == std::errc::file_exists || fs::exists(fs::symlink_status(to, error))) return false;
  const std::string temporary = SiblingTemporaryName(to);
  const bool copied = fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
  if (copied && !error && RenameNoReplace(temporary, to)) return true;
  fs::remove(temporary, error);
  return false;
}

bool CopyReplace(const std::string& from, const std::string& to) {
  std::error_code error;
  if (!fs::is_regular_file(from, error)) return false;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

bool ReadToEnd(int fd, std::string& data) {
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return n == 0;
    }
  }
}

std::string ReadFileBytes(const std::string& path) {
  // One open and one fstat: every step reads the work folder's files, and a lookup of the
  // path per question would cost more than the read of a small class.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw KovError("Cannot open file \"" + path + "\": " + strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int cause = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    throw KovError("Cannot open file \"" + path + "\": " + strerror(cause));
  }
  std::string data;
  if (info.st_size > 0) data.reserve(static_cast<std::size_t>(info.st_size));
  if (!ReadToEnd(fd, data)) {
    const int cause = errno;
    close(fd);
    throw KovError("Cannot read file \"" + path + "\": " + strerror(cause));
  }
  close(fd);
  return data;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const std::string temporary = SiblingTemporaryName(path);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw KovError("Cannot write file \"" + path + "\"");
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    throw KovError("Cannot write file \"" + path + "\"");
  }
}

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessIsRunning(long pid) {
  // kill(0) and kill(-n) would ask about process groups.
  if (pid <= 0 || pid > INT_MAX) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

namespace {

/// Writes all the bytes to an open descriptor and closes it; "" or the cause of the failure.
std::string WriteAllAndClose(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  std::string problem = written == bytes.size() ? std::string() : std::strerror(errno);
  // Past the new end: what a longer old content left there goes.
  if (problem.empty() && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    problem = std::strerror(errno);
  }
  if (close(fd) != 0 && problem.empty()) return std::strerror(errno);
  return problem;
}

}  // namespace

std::string WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  return WriteAllAndClose(fd, bytes);
}

std::string OverwriteFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  return WriteAllAndClose(fd, bytes);
}

}  // namespace kov
