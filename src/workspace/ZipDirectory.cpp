// The central directory of a ZIP archive read on its own, through one bounds-checked reader,
// to see where each entry's bytes lie: the ZIP engine extracts entries but does not tell.

#include "workspace/ZipDirectory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string_view>

#include "platform/Error.h"

namespace kov {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kZip64Extra = 0x0001;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

/// Little-endian fields of one block of bytes; a field beyond the block throws.
class Fields {
 public:
  Fields(std::string bytes, std::uint64_t offset, const std::string& name)
      : bytes_(std::move(bytes)), offset_(offset), name_(name) {}

  std::uint64_t U(std::size_t at, std::size_t size) const {
    Check(at, size);
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
    }
    return value;
  }
  std::string_view Bytes(std::size_t at, std::size_t size) const {
    Check(at, size);
    return std::string_view(bytes_).substr(at, size);
  }
  std::size_t Size() const { return bytes_.size(); }

 private:
  void Check(std::size_t at, std::size_t size) const {
    if (at > bytes_.size() || bytes_.size() - at < size) {
      throw KovError(name_ + ": offset " + std::to_string(offset_ + at) +
                     ": the ZIP directory is cut short");
    }
  }

  std::string bytes_;
  std::uint64_t offset_;
  const std::string& name_;
};

/// The archive file, read a block at a time; a block beyond the end throws.
class ArchiveFile {
 public:
  explicit ArchiveFile(const std::string& path) : path_(path), in_(path, std::ios::binary) {
    std::error_code error;
    size_ = std::filesystem::file_size(path, error);
    if (!in_ || error) throw KovError("Cannot read " + path);
  }

  std::uint64_t Size() const { return size_; }
  const std::string& Path() const { return path_; }

  Fields Read(std::uint64_t offset, std::uint64_t size, const char* what) {
    if (offset > size_ || size_ - offset < size) {
      Fail(offset, std::string(what) + " lies beyond the end of the file");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in_) Fail(offset, std::string("cannot read ") + what);
    return Fields(std::move(bytes), offset, path_);
  }

  [[noreturn]] void Fail(std::uint64_t offset, const std::string& problem) const {
    throw KovError(path_ + ": offset " + std::to_string(offset) + ": " + problem);
  }

 private:
  std::string path_;
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

/// Where the central directory is and how many entries it announces.
struct Directory {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t entries = 0;
};

/// The end record nearest the end of the file whose directory lies before it.
Directory FindDirectory(ArchiveFile& file) {
  const std::uint64_t tailSize = std::min<std::uint64_t>(file.Size(), kEndRecordSize + kMaxComment);
  const std::uint64_t tailStart = file.Size() - tailSize;
  const Fields tail = file.Read(tailStart, tailSize, "the end of the archive");
  for (std::size_t at = tail.Size() >= kEndRecordSize ? tail.Size() - kEndRecordSize + 1 : 0;
       at-- > 0;) {
    if (tail.U(at, 4) != kEndRecord) continue;
    const std::uint64_t position = tailStart + at;
    Directory directory{tail.U(at + 16, 4), tail.U(at + 12, 4), tail.U(at + 10, 2)};
    const bool zip64 = directory.offset == 0xFFFFFFFF || directory.size == 0xFFFFFFFF ||
                       directory.entries == 0xFFFF;
    if (zip64 && position >= kLocatorSize) {
      const Fields locator = file.Read(position - kLocatorSize, kLocatorSize, "the ZIP64 locator");
      if (locator.U(0, 4) == kZip64Locator) {
        const std::uint64_t at64 = locator.U(8, 8);
        const Fields end64 = file.Read(at64, kZip64EndRecordSize, "the ZIP64 end record");
        if (end64.U(0, 4) != kZip64EndRecord) file.Fail(at64, "no ZIP64 end record");
        directory = {end64.U(48, 8), end64.U(40, 8), end64.U(32, 8)};
      }
    }
    if (directory.offset <= position && directory.size <= position - directory.offset) {
      return directory;
    }
  }
  file.Fail(tailStart, "no end record of a ZIP directory");
}

/// The sizes and offset a ZIP64 extra field gives for the fields that hold all ones.
void ApplyZip64Extra(std::string_view extra, std::uint64_t& uncompressed, std::uint64_t& compressed,
                     std::uint64_t& offset, const Fields& entry, std::size_t extraAt) {
  std::size_t at = 0;
  while (extra.size() - at >= 4) {
    const std::uint64_t id = entry.U(extraAt + at, 2);
    const std::uint64_t size = entry.U(extraAt + at + 2, 2);
    if (id == kZip64Extra) {
      std::size_t field = at + 4;
      const std::size_t fieldEnd = field + static_cast<std::size_t>(size);
      for (std::uint64_t* value : {&uncompressed, &compressed, &offset}) {
        if (*value != 0xFFFFFFFF) continue;
        if (fieldEnd - field < 8) break;
        *value = entry.U(extraAt + field, 8);
        field += 8;
      }
      return;
    }
    at += 4 + static_cast<std::size_t>(size);
    if (at > extra.size()) return;
  }
}

}  // namespace

std::vector<EntrySpan> ReadEntrySpans(const std::string& archivePath) {
  ArchiveFile file(archivePath);
  const Directory directory = FindDirectory(file);
  const Fields entries = file.Read(directory.offset, directory.size, "the ZIP directory");
  // A directory entry takes at least its fixed part: no count can announce more.
  if (directory.entries > directory.size / kDirectoryEntrySize) {
    file.Fail(directory.offset, "the ZIP directory announces " + std::to_string(directory.entries) +
                                    " entries but has room for fewer");
  }
  std::vector<EntrySpan> spans;
  spans.reserve(static_cast<std::size_t>(directory.entries));
  std::size_t at = 0;
  for (std::uint64_t index = 0; index < directory.entries; ++index) {
    if (entries.U(at, 4) != kDirectoryEntry) {
      file.Fail(directory.offset + at, "no ZIP directory entry");
    }
    std::uint64_t compressed = entries.U(at + 20, 4);
    std::uint64_t uncompressed = entries.U(at + 24, 4);
    const std::size_t nameSize = static_cast<std::size_t>(entries.U(at + 28, 2));
    const std::size_t extraSize = static_cast<std::size_t>(entries.U(at + 30, 2));
    const std::size_t commentSize = static_cast<std::size_t>(entries.U(at + 32, 2));
    std::uint64_t offset = entries.U(at + 42, 4);
    const std::size_t nameAt = at + kDirectoryEntrySize;
    const std::string name(entries.Bytes(nameAt, nameSize));
    ApplyZip64Extra(entries.Bytes(nameAt + nameSize, extraSize), uncompressed, compressed, offset,
                    entries, nameAt + nameSize);

    const Fields local = file.Read(offset, kLocalHeaderSize, "a local header");
    if (local.U(0, 4) != kLocalHeader) file.Fail(offset, "no local header of \"" + name + "\"");
    const std::uint64_t dataAt = offset + kLocalHeaderSize + local.U(26, 2) + local.U(28, 2);
    if (dataAt > file.Size() || compressed > file.Size() - dataAt) {
      file.Fail(offset, "the data of \"" + name + "\" lies beyond the end of the file");
    }
    spans.push_back({name, offset, dataAt + compressed});
    at = nameAt + nameSize + extraSize + commentSize;
  }
  return spans;
}

std::optional<std::pair<std::size_t, std::size_t>> FindSharedSpan(
    const std::vector<EntrySpan>& spans) {
  std::vector<std::size_t> order(spans.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return spans[a].begin < spans[b].begin; });
  // The span reaching furthest so far: a later span that begins before its end shares bytes.
  std::optional<std::size_t> furthest;
  for (const std::size_t index : order) {
    if (furthest && spans[index].begin < spans[*furthest].end) {
      return std::make_pair(*furthest, index);
    }
    if (!furthest || spans[index].end > spans[*furthest].end) furthest = index;
  }
  return std::nullopt;
}

}  // namespace kov
