#include "platform/Ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <mutex>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kov {
namespace {

enum class LineKind { kBlank, kComment, kSection, kKey, kOther };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;  ///< section or key name, trimmed; empty for other kinds
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

ParsedLine ClassifyLine(std::string_view line) {
  const std::string_view text = TrimView(line);
  if (text.empty()) return {LineKind::kBlank, {}};
  if (text.front() == ';') return {LineKind::kComment, {}};
  if (text.front() == '[') {
    // The name runs to the last "]"; text after it is ignored, as the platform does.
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos) return {LineKind::kOther, {}};
    return {LineKind::kSection, TrimView(text.substr(1, close - 1))};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {LineKind::kOther, {}};
  const std::string_view key = TrimView(text.substr(0, equals));
  if (key.empty()) return {LineKind::kOther, {}};
  return {LineKind::kKey, key};
}

std::string FoldName(std::string_view name) { return ToLower(TrimView(name)); }

/// The value of a key line: the text after its first "=", trimmed.
std::string_view ValueOf(std::string_view line) {
  return TrimView(line.substr(line.find('=') + 1));
}

/// The value as the settings reader takes an integer: the whole text is a decimal number
/// with an optional sign, or hexadecimal after "0x"; anything else (garbage, a number out of
/// range, trailing text) is no number, so the caller's default stands.
std::optional<int> WholeInt(std::string_view text) {
  int base = 10;
  std::size_t i = 0;
  bool negative = false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  }
  if (base == 16) return static_cast<int>(static_cast<std::uint32_t>(value));
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  IniFile file;
  file.lines_ = SplitLines(text);
  file.Index();
  return file;
}

IniFile IniFile::Load(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const KovError&) {
    return IniFile();
  }
  return Parse(DecodeText(bytes));
}

void IniFile::Index() {
  sections_.clear();
  sectionIndex_.clear();
  Section* current = nullptr;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const ParsedLine parsed = ClassifyLine(lines_[i]);
    if (parsed.kind == LineKind::kSection) {
      sections_.push_back(Section{std::string(parsed.name), i, {}, {}});
      current = &sections_.back();
      sectionIndex_.try_emplace(FoldName(parsed.name), sections_.size() - 1);
    } else if (parsed.kind == LineKind::kKey && current != nullptr) {
      current->keyLines.push_back(i);
      current->keys.try_emplace(FoldName(parsed.name), i);
    }
  }
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  const auto found = sectionIndex_.find(FoldName(section));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  const auto line = found->keys.find(FoldName(key));
  if (line == found->keys.end()) return std::nullopt;
  return std::string(ValueOf(lines_[line->second]));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  std::optional<std::string> value = Get(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

int IniFile::ReadInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = Get(section, key);
  if (!value) return fallback;
  return WholeInt(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInt(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view sectionName = TrimView(section);
  const std::string_view keyName = TrimView(key);
  if (HasLineBreak(sectionName)) {
    throw KovError("Invalid INI section name '" + std::string(section) + "'");
  }
  // A key that would read back as a comment, a section or another key cannot be written.
  if (keyName.empty() || HasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
      keyName.front() == ';' || keyName.front() == '[') {
    throw KovError("Invalid INI key name '" + std::string(key) + "'");
  }
  std::string oneLine(value);
  for (char& c : oneLine) {
    if (c == '\r' || c == '\n') c = ' ';
  }

  if (const Section* found = FindSection(sectionName)) {
    const auto existing = found->keys.find(FoldName(keyName));
    if (existing != found->keys.end()) {
      std::string& line = lines_[existing->second];
      std::size_t valueStart = line.find('=') + 1;
      while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t')) {
        ++valueStart;
      }
      line.replace(valueStart, std::string::npos, oneLine);
      return;  // no line moved: the index stays valid
    }
    const std::size_t at =
        found->keyLines.empty() ? found->headerLine + 1 : found->keyLines.back() + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::string(keyName) + "=" + oneLine);
  } else {
    if (!lines_.empty() && !TrimView(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(sectionName) + "]");
    lines_.push_back(std::string(keyName) + "=" + oneLine);
  }
  Index();
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sectionIndex_.at(FoldName(sections_[i].name)) == i) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> names;
  const Section* found = FindSection(section);
  if (found == nullptr) return names;
  for (const std::size_t line : found->keyLines) {
    const std::string_view name = ClassifyLine(lines_[line]).name;
    if (found->keys.at(FoldName(name)) == line) names.emplace_back(name);
  }
  return names;
}

std::string IniFile::Serialize() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void IniFile::Save(const std::string& path) const { WriteFileAtomic(path, Serialize()); }

namespace {

/// What identifies one version of a file: a rewrite through a temporary file changes the
/// inode and the change time even when the modification time (coarse on some file
/// systems) and the size stay the same.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct CacheEntry {
  FileStamp stamp;
  std::shared_ptr<const IniFile> file;
};

// Few files are read through the cache (settings, language file, profiles); the bound only
// keeps a long session that opens many profiles from growing without end.
constexpr std::size_t kCacheLimit = 64;

class IniCache {
 public:
  std::shared_ptr<const IniFile> Get(const std::string& path) {
    std::lock_guard lock(mutex_);
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) {
      entries_.erase(path);
      return empty_;
    }
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.stamp == *stamp) return found->second.file;
    auto file = std::make_shared<const IniFile>(IniFile::Load(path));
    Store(path, *stamp, file);
    return file;
  }

  void WriteKey(const std::string& path, std::string_view section, std::string_view key,
                std::string_view value) {
    std::lock_guard lock(mutex_);
    // An existing file that cannot be read is an error, not an empty file: writing one key
    // over it would lose everything else in it.
    IniFile file = ::access(path.c_str(), F_OK) == 0
                       ? IniFile::Parse(DecodeText(ReadFileBytes(path)))
                       : IniFile();
    file.Write(section, key, value);
    entries_.erase(path);
    file.Save(path);
    if (const std::optional<FileStamp> stamp = StampOf(path)) {
      Store(path, *stamp, std::make_shared<const IniFile>(std::move(file)));
    }
  }

 private:
  void Store(const std::string& path, const FileStamp& stamp, std::shared_ptr<const IniFile> file) {
    if (entries_.size() >= kCacheLimit && !entries_.contains(path)) entries_.clear();
    entries_[path] = CacheEntry{stamp, std::move(file)};
  }

  std::mutex mutex_;
  std::unordered_map<std::string, CacheEntry> entries_;
  const std::shared_ptr<const IniFile> empty_ = std::make_shared<const IniFile>();
};

IniCache& Cache() {
  static IniCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const IniFile> CachedIni(const std::string& path) { return Cache().Get(path); }

std::string IniReadString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view fallback) {
  return CachedIni(path)->ReadString(section, key, fallback);
}

int IniReadInt(const std::string& path, std::string_view section, std::string_view key,
               int fallback) {
  return CachedIni(path)->ReadInt(section, key, fallback);
}

bool IniReadBool(const std::string& path, std::string_view section, std::string_view key,
                 bool fallback) {
  return CachedIni(path)->ReadBool(section, key, fallback);
}

void IniWriteString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
  Cache().WriteKey(path, section, key, value);
}

void IniWriteInt(const std::string& path, std::string_view section, std::string_view key,
                 int value) {
  IniWriteString(path, section, key, std::to_string(value));
}

void IniWriteBool(const std::string& path, std::string_view section, std::string_view key,
                  bool value) {
  IniWriteString(path, section, key, value ? "1" : "0");
}

}  // namespace kov
