#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kov {

/// Where one entry of a ZIP archive lies in the file: from its local header to the end of
/// its compressed data.
struct EntrySpan {
  std::string name;  ///< as the central directory names it (raw bytes)
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

/// The spans of every entry of the archive's central directory, in directory order, ZIP64
/// records included. Only the end records, the directory and each local header's fixed
/// part are read. Throws KovError naming the archive and the offset when one of them is
/// missing, lies outside the file or announces more than the file holds.
std::vector<EntrySpan> ReadEntrySpans(const std::string& archivePath);

/// Two entries (indices into spans) whose spans share bytes, or nothing when every entry
/// has bytes of its own. An archive whose entries share their data unpacks the same
/// compressed stream again and again.
std::optional<std::pair<std::size_t, std::size_t>> FindSharedSpan(
    const std::vector<EntrySpan>& spans);

}  // namespace kov
