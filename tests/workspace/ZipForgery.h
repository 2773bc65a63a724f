#pragma once

// Forged ZIP archives made from sound ones, for the refusals of the archive layer: entries
// that point at another entry's data, sizes that lie. Header-only, so the end-to-end tests
// forge the same way.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kov::test {

/// A plain ZIP archive (no ZIP64, no comment) cut into the entries' bytes, the central
/// directory records and the end record.
struct ZipParts {
  std::string body;                  ///< local headers and data, the directory's offset long
  std::vector<std::string> records;  ///< one central directory record per entry
  std::string endRecord;
};

inline std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

inline void PutLittleEndian(std::string& bytes, std::size_t at, int size, std::uint32_t value) {
  for (int i = 0; i < size; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

inline ZipParts SplitZip(const std::string& bytes) {
  ZipParts parts;
  const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(end, std::string::npos) << "no end record";
  if (end == std::string::npos) return parts;
  parts.endRecord = bytes.substr(end, 22);
  const std::size_t count = LittleEndian(bytes, end + 10, 2);
  std::size_t at = LittleEndian(bytes, end + 16, 4);
  parts.body = bytes.substr(0, at);
  for (std::size_t i = 0; i < count; ++i) {
    // Fixed part 46 bytes, then the name, extra field and comment.
    const std::size_t size = 46 + LittleEndian(bytes, at + 28, 2) +
                             LittleEndian(bytes, at + 30, 2) + LittleEndian(bytes, at + 32, 2);
    parts.records.push_back(bytes.substr(at, size));
    at += size;
  }
  return parts;
}

/// The archive again, its end record counting the records as they are now.
inline std::string JoinZip(const ZipParts& parts) {
  std::string directory;
  for (const std::string& record : parts.records) directory += record;
  std::string end = parts.endRecord;
  const auto count = static_cast<std::uint32_t>(parts.records.size());
  PutLittleEndian(end, 8, 2, count);
  PutLittleEndian(end, 10, 2, count);
  PutLittleEndian(end, 12, 4, static_cast<std::uint32_t>(directory.size()));
  PutLittleEndian(end, 16, 4, static_cast<std::uint32_t>(parts.body.size()));
  return parts.body + directory + end;
}

/// The name a central directory record gives its entry.
inline std::string RecordName(const std::string& record) {
  return record.substr(46, LittleEndian(record, 28, 2));
}

/// The record under another name, pointing at the same local header and data.
inline std::string Renamed(const std::string& record, const std::string& name) {
  const std::size_t oldSize = LittleEndian(record, 28, 2);
  std::string renamed = record.substr(0, 46) + name + record.substr(46 + oldSize);
  PutLittleEndian(renamed, 28, 2, static_cast<std::uint32_t>(name.size()));
  return renamed;
}

/// The archive with `copies` more records of the entry `name`, each under a new name
/// ("name.1", ...): every copy unpacks the same data again.
inline std::string WithAliases(const std::string& bytes, const std::string& name, int copies) {
  ZipParts parts = SplitZip(bytes);
  std::string original;
  for (const std::string& record : parts.records) {
    if (RecordName(record) == name) original = record;
  }
  EXPECT_FALSE(original.empty()) << "no entry " << name;
  if (original.empty()) return bytes;
  for (int k = 1; k <= copies; ++k) {
    parts.records.push_back(Renamed(original, name + "." + std::to_string(k)));
  }
  return JoinZip(parts);
}

/// The archive with the central directory's uncompressed size of the entry `name` forged.
inline std::string WithDeclaredSize(const std::string& bytes, const std::string& name,
                                    std::uint32_t size) {
  ZipParts parts = SplitZip(bytes);
  for (std::string& record : parts.records) {
    if (RecordName(record) == name) PutLittleEndian(record, 24, 4, size);
  }
  return JoinZip(parts);
}

/// The CRC-32 of the ZIP format (and of PNG chunks).
inline std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

/// The archive with more entries, stored, after the ones it has: names are taken as they
/// are, so they may be anything a forger writes.
inline std::string WithStoredEntries(
    const std::string& bytes, const std::vector<std::pair<std::string, std::string>>& added) {
  ZipParts parts = SplitZip(bytes);
  for (const auto& [name, data] : added) {
    const auto offset = static_cast<std::uint32_t>(parts.body.size());
    std::string local(30, '\0');
    PutLittleEndian(local, 0, 4, 0x04034b50);
    PutLittleEndian(local, 4, 2, 10);  // version needed
    PutLittleEndian(local, 14, 4, Crc32(data));
    PutLittleEndian(local, 18, 4, static_cast<std::uint32_t>(data.size()));
    PutLittleEndian(local, 22, 4, static_cast<std::uint32_t>(data.size()));
    PutLittleEndian(local, 26, 2, static_cast<std::uint32_t>(name.size()));
    parts.body += local + name + data;
    std::string record(46, '\0');
    PutLittleEndian(record, 0, 4, 0x02014b50);
    PutLittleEndian(record, 4, 2, 20);  // made by
    PutLittleEndian(record, 6, 2, 10);
    PutLittleEndian(record, 16, 4, Crc32(data));
    PutLittleEndian(record, 20, 4, static_cast<std::uint32_t>(data.size()));
    PutLittleEndian(record, 24, 4, static_cast<std::uint32_t>(data.size()));
    PutLittleEndian(record, 28, 2, static_cast<std::uint32_t>(name.size()));
    PutLittleEndian(record, 42, 4, offset);
    parts.records.push_back(record + name);
  }
  return JoinZip(parts);
}

/// Where the data of the entry `name` begins in the archive (npos when there is none).
inline std::size_t EntryDataAt(const std::string& bytes, const std::string& name) {
  for (const std::string& record : SplitZip(bytes).records) {
    if (RecordName(record) != name) continue;
    const std::size_t local = LittleEndian(record, 42, 4);
    return local + 30 + LittleEndian(bytes, local + 26, 2) + LittleEndian(bytes, local + 28, 2);
  }
  return std::string::npos;
}

}  // namespace kov::test
