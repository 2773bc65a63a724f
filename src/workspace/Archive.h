#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Context.h"

namespace kov {

/// What an archive may hold before it is refused unread: the total of its entries' sizes
/// and their number.
struct ArchiveLimits {
  std::uint64_t maxUnpackedBytes = std::uint64_t{256} << 20;
  std::uint64_t maxEntries = 65535;
};

/// The limits set in a KOV.ini, [Limits] MaxUnpackedMB and MaxEntries; a missing key, or a
/// value that is no positive number, keeps the default.
ArchiveLimits ReadArchiveLimits(const std::string& kovIniPath);

/// `UnZip`: extracts every entry of the ZIP archive into WorkDir, keeping folder names and
/// overwriting files, within the limits of ProgramDir's KOV.ini. Entries whose names would
/// leave WorkDir (absolute, a drive, a ".." segment) are skipped and reported through
/// ctx.ZipMessage. Answers false, extracting nothing, when the archive cannot be read as a
/// ZIP, has no entries, exceeds a limit or has entries that share their data; answers
/// false, stopping there and removing the files and folders it made, when an entry cannot
/// be extracted whole (bad data, a file or folder that cannot be made, a full disk). Every
/// false answer is reported through ctx.ZipMessage, naming the archive or the entry and
/// the cause.
bool UnZip(Context& ctx, const std::string& archivePath);

/// UnZip with the given limits.
bool UnZip(Context& ctx, const std::string& archivePath, const ArchiveLimits& limits);

/// `PackWorkDir`: writes every file under WorkDir as one entry (its path below WorkDir),
/// META-INF/MANIFEST.MF first. The archive is completed in a temporary file beside jarPath
/// (named for this process, see IsStaleTemporary); only then beforeReplace runs and the
/// file is renamed to jarPath in one step. Temporaries of runs that were killed are removed
/// from that folder first. Answers false when WorkDir is missing or empty or packing fails
/// (reported through ctx.ZipMessage); then jarPath and its folder are as they were.
bool PackWorkDir(Context& ctx, const std::string& jarPath,
                 const std::function<void()>& beforeReplace = {});

/// Whether a file name in the folder of a JAR is one of PackWorkDir's temporaries (or the
/// ZIP engine's own beside it) whose process no longer runs.
bool IsStaleTemporary(std::string_view fileName);

/// Whether a file of this name is packed without compression (the 17 suffixes of already
/// compressed formats, any case).
bool IsStoredSuffix(std::string_view fileName);

/// The path below the extraction folder that an entry name stands for ("/" and "\" both
/// separate, empty and "." segments dropped, a trailing separator kept for a folder entry);
/// empty when the name is absolute, begins with a drive, has a ".." segment or names nothing.
std::string SafeEntryPath(std::string_view entryName);

}  // namespace kov
