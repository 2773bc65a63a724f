#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// An INI file read and written by the Windows private-profile rules: sections and keys
/// compared without case and with surrounding blanks trimmed, the first match wins, values
/// trimmed; writing a key updates it in place or appends it to its section, creating the
/// section at the end. Lines it does not understand are kept as they are.
class IniFile {
 public:
  /// Parses text that is already UTF-8.
  static IniFile Parse(std::string_view text);

  /// Reads a file; a missing or unreadable file gives an empty one. Text that is not valid
  /// UTF-8 is decoded as Windows-1251.
  static IniFile Load(const std::string& path);

  /// The trimmed value of a key, or nothing when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  /// The leading decimal integer of the value (optional sign), as the platform reads it;
  /// the fallback when the key is missing, 0 when the value does not start with a number.
  int ReadInt(std::string_view section, std::string_view key, int fallback) const;

  /// True for any non-zero integer.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  /// Sets a key: in place when it exists, else at the end of its section (created at the
  /// end of the file when missing).
  void Write(std::string_view section, std::string_view key, std::string_view value);

  /// Section names in file order.
  std::vector<std::string> Sections() const;

  /// Key names of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;

  /// The file's text, lines ended by CR LF.
  std::string Serialize() const;

  /// Writes the file atomically (temporary file, then rename). Throws KovError on failure.
  void Save(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

/// A parsed file shared from a cache keyed by path and modification time, so callers that
/// read one file many times (the log reads the language file for every line) parse it once.
std::shared_ptr<const IniFile> CachedIni(const std::string& path);

std::string IniReadString(const std::string& path, std::string_view section,
                          std::string_view key, std::string_view fallback);
int IniReadInt(const std::string& path, std::string_view section, std::string_view key,
               int fallback);
bool IniReadBool(const std::string& path, std::string_view section, std::string_view key,
                 bool fallback);

/// Writes one key into the file (created when missing), atomically. Throws KovError when
/// the file cannot be written.
void IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);
void IniWriteInt(const std::string& path, std::string_view section, std::string_view key,
                 int value);
void IniWriteBool(const std::string& path, std::string_view section, std::string_view key,
                  bool value);

}  // namespace kov
