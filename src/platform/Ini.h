#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kov {

/// An INI file read and written by the Windows private-profile rules: sections and keys
/// compared without case (ASCII and Cyrillic) and with surrounding blanks trimmed, the first
/// matching section and the first matching key in it win, values trimmed; writing a key
/// updates it in place or appends it to its section, creating the section at the end.
/// Comment lines (";") and lines it does not understand are kept as they are; keys before
/// the first section belong to no section. Values may contain "=" (a line splits at its
/// first "="). A const IniFile may be shared between threads.
class IniFile {
 public:
  /// Parses text that is already UTF-8 (a leading byte-order mark is ignored).
  static IniFile Parse(std::string_view text);

  /// Reads a file; a missing or unreadable file gives an empty one. Text that is not valid
  /// UTF-8 is decoded as Windows-1251.
  static IniFile Load(const std::string& path);

  /// The trimmed value of a key, or nothing when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  /// The trimmed value of a key, or the fallback when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  /// The leading decimal integer of the value (optional sign), as the platform reads it;
  /// the fallback when the key is missing or its value empty, 0 when the value does not
  /// start with a number; values beyond the int range are clamped to it.
  int ReadInt(std::string_view section, std::string_view key, int fallback) const;

  /// True for any non-zero integer; the fallback when the key is missing or its value empty.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  /// Sets a key: in place when it exists (its spelling and the text before the value kept),
  /// else after the last key of its section (created at the end of the file when missing).
  /// Line breaks in the value become spaces, since a value is one line. Throws KovError for
  /// a name that cannot be written: empty key, or a line break, or "=" in a key.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  /// Section names in file order, each once (the first spelling).
  std::vector<std::string> Sections() const;

  /// Key names of the first matching section in file order, each once (the first spelling).
  std::vector<std::string> Keys(std::string_view section) const;

  /// The file's text as UTF-8 without a byte-order mark, lines ended by CR LF.
  std::string Serialize() const;

  /// Writes the file atomically (temporary file, then rename). Throws KovError on failure.
  void Save(const std::string& path) const;

 private:
  struct Section {
    std::string name;                                   ///< as spelled in the file, trimmed
    std::size_t headerLine = 0;                         ///< index in lines_
    std::vector<std::size_t> keyLines;                  ///< key lines in file order
    std::unordered_map<std::string, std::size_t> keys;  ///< folded key -> first key line
  };

  /// Rebuilds sections_ and sectionIndex_ from lines_.
  void Index();
  const Section* FindSection(std::string_view section) const;

  std::vector<std::string> lines_;
  std::vector<Section> sections_;  ///< every section header in file order
  std::unordered_map<std::string, std::size_t> sectionIndex_;  ///< folded name -> first
};

/// A parsed file shared from a cache keyed by path, modification time, size and file
/// identity, so callers that read one file many times (the log reads the language file for
/// every line) parse it once. A missing or unreadable file gives an empty one. Thread-safe.
std::shared_ptr<const IniFile> CachedIni(const std::string& path);

/// The IniFile read functions on the cached file at path.
std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view fallback);
int IniReadInt(const std::string& path, std::string_view section, std::string_view key,
               int fallback);
bool IniReadBool(const std::string& path, std::string_view section, std::string_view key,
                 bool fallback);

/// Writes one key into the file (created when missing, its folder not), atomically, as
/// UTF-8, and refreshes the cache so the next read sees it. Throws KovError when the file
/// exists but cannot be read, or cannot be written.
void IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);
/// IniWriteString of the decimal number.
void IniWriteInt(const std::string& path, std::string_view section, std::string_view key,
                 int value);
/// IniWriteString of "1" or "0".
void IniWriteBool(const std::string& path, std::string_view section, std::string_view key,
                  bool value);

}  // namespace kov
