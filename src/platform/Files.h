#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// `ListFiles`: appends to `list` the files under `folder` whose names match `mask`
/// (MatchesMask), each folder's entries in name order without regard to case (the order
/// the original platform's file system gives); with `recurse`, a
/// subfolder's files are listed at the point where the subfolder is met. Each entry is, in
/// this order of precedence: with `relative`, the path below `folder` beginning with "/";
/// with `form` 1, the full path (`folder` joined with the path below it); otherwise the
/// file name without its last four characters. A missing folder adds nothing.
void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list,
               bool recurse, bool relative, int form);

/// `DeleteTree`: deletes the folder and everything in it, read-only files too. A symbolic
/// link is never followed, below the folder or at it (a trailing "/" included): the link
/// itself is removed, whatever it points to stays. Failures on the way are silent; answers
/// true.
bool DeleteTree(const std::string& folder);

/// Whether the path names the folder itself or something below it, however either is
/// written: ".." and "." segments, doubled separators and symbolic links on the way
/// (the folder itself a link included) are resolved first. Neither needs to exist.
bool IsInsideFolder(const std::string& path, const std::string& folder);

/// `FileContains`: whether the exact bytes occur anywhere in the file (zero bytes in the
/// file do not end the search). Throws KovError when the file cannot be read.
bool FileContains(const std::string& path, std::string_view bytes);

/// Whether any of the byte strings occurs in the data: one entry per pattern, in order.
std::vector<bool> ContainsEach(std::string_view data, const std::vector<std::string>& patterns);

/// `FileSizeOf`: the size in bytes, or -1 when the file cannot be opened for reading.
std::int64_t FileSizeOf(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

/// Creates the folder with any missing parents; answers whether it exists afterwards.
bool CreateFolders(const std::string& path);

/// Deletes one file; answers whether it is gone now and was there before.
bool DeleteOneFile(const std::string& path);

/// Renames a file; fails (answers false) when the target exists.
bool RenameNoReplace(const std::string& from, const std::string& to);

/// Makes `to` a second name of the file `from` (a hard link), or a complete copy of it where
/// the file system has no links; fails (answers false) when `to` exists. Neither way is
/// `from` ever missing, and `to` is either absent or whole.
bool LinkOrCopyNoReplace(const std::string& from, const std::string& to);

/// Copies a file, replacing the target; answers false on failure.
bool CopyReplace(const std::string& from, const std::string& to);

/// The whole file as bytes. Throws KovError naming the file when it cannot be read.
std::string ReadFileBytes(const std::string& path);

/// Writes the bytes to a temporary file beside the path and renames it over the path, so
/// the path holds either the old or the new content. Throws KovError on failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

/// This process's id.
long CurrentProcessId();

/// Appends what an open descriptor holds up to its end; false on a read error (errno set).
bool ReadToEnd(int fd, std::string& data);

/// Writes all the bytes to a new file at path, which must not exist (never replacing one
/// that appeared meanwhile); answers "" or the cause of the failure.
std::string WriteNewFile(const std::string& path, std::string_view bytes);

/// Writes the bytes over an existing file in place, shortening it to their length; answers
/// "" or the cause of the failure. Unlike emptying the file first or renaming a new one
/// over it, this does not make the file system write the file to the disk at once.
std::string OverwriteFile(const std::string& path, std::string_view bytes);

/// Whether a process with this id runs on this machine (one of another user counts).
bool ProcessIsRunning(long pid);

/// The last component of a path ("/a/b.jar" gives "b.jar").
std::string FileNameOf(std::string_view path);

/// The folder part of a path with its trailing "/" ("/a/b.jar" gives "/a/"); empty when none.
std::string FolderOf(std::string_view path);

}  // namespace kov
