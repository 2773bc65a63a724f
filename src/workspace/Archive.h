#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Context.h"

namespace kov {

/// `UnZip`: extracts every entry of the ZIP archive into WorkDir, keeping folder names and
/// overwriting files. Entries whose names would leave WorkDir (absolute, a drive, a ".."
/// segment) are skipped; these and every other problem are reported through
/// ctx.ZipMessage. Answers false, extracting nothing, when the archive cannot be read as a
/// ZIP or has no entries; true once it has entries.
bool UnZip(Context& ctx, const std::string& archivePath);

/// `PackWorkDir`: writes every file under WorkDir as one entry (its path below WorkDir),
/// META-INF/MANIFEST.MF first. The archive is completed in a temporary file beside jarPath;
/// only then beforeReplace runs and the file is renamed to jarPath. Answers false when
/// WorkDir is missing or empty or packing fails (reported through ctx.ZipMessage); then
/// jarPath and its folder are as they were.
bool PackWorkDir(Context& ctx, const std::string& jarPath,
                 const std::function<void()>& beforeReplace = {});

/// Whether a file of this name is packed without compression (the 17 suffixes of already
/// compressed formats, any case).
bool IsStoredSuffix(std::string_view fileName);

/// The path below the extraction folder that an entry name stands for ("/" and "\" both
/// separate, empty and "." segments dropped, a trailing separator kept for a folder entry);
/// empty when the name is absolute, begins with a drive, has a ".." segment or names nothing.
std::string SafeEntryPath(std::string_view entryName);

}  // namespace kov
