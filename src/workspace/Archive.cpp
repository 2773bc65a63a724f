#include "workspace/Archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "platform/Ini.h"
#include "platform/Progress.h"
#include "workspace/ZipDirectory.h"

namespace fs = std::filesystem;

namespace kov {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
constexpr int kDeflateLevel = 9;
constexpr int kGenericError = 1;
constexpr std::string_view kManifest = "META-INF/MANIFEST.MF";
constexpr std::array<std::string_view, 17> kStoredSuffixes = {
    "gif", "png", "z",   "zip", "zoo", "arc", "lzh",  "arj", "taz",
    "tgz", "lha", "rar", "ace", "cab", "gz",  "gzip", "jar"};

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileClose>;

void Report(const Context& ctx, int code, const std::string& text) {
  ctx.ZipMessage(code != 0 ? code : kGenericError, text);
}

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/// What one extraction has made, so that one that fails part-way can take it back: the
/// folders it created (each asked of the file system once) and the files it created.
class Extraction {
 public:
  bool MakeFolder(const std::string& folder, std::string& problem) {
    if (made_.contains(folder)) return true;
    std::error_code error;
    std::vector<fs::path> missing;
    fs::path at(folder);
    if (!at.has_filename()) at = at.parent_path();
    for (; at.has_relative_path() && !fs::exists(fs::symlink_status(at, error));
         at = at.parent_path()) {
      missing.push_back(at);
    }
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
      problem = "Cannot create the folder " + Quoted(folder) +
                (error ? ": " + error.message() : ": a file of that name is in the way");
      return false;
    }
    folders_.insert(folders_.end(), missing.rbegin(), missing.rend());
    made_.insert(folder);
    return true;
  }

  void AddFile(const std::string& path) { files_.push_back(path); }

  /// Removes what was made, the deepest first; a folder that holds something else stays.
  void Undo() {
    std::error_code ignored;
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) fs::remove(*file, ignored);
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
      fs::remove(*folder, ignored);
    }
  }

 private:
  std::unordered_set<std::string> made_;
  std::vector<fs::path> folders_;
  std::vector<std::string> files_;
};

void KeepModificationTime(const std::string& path, const zip_stat_t& stat) {
  if ((stat.valid & ZIP_STAT_MTIME) == 0) return;
  const auto time =
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stat.mtime));
  std::error_code ignored;  // a file without its original time is still the right file
  fs::last_write_time(path, time, ignored);
}

/// Copies one entry's bytes into the file at target in chunks; answers the problem met, or
/// an empty text. A file that was not written whole is removed.
std::string WriteEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                       const std::string& target, std::vector<char>& buffer) {
  ZipFileHandle entry(zip_fopen_index(archive, index, 0));
  if (!entry) return zip_strerror(archive);

  std::error_code error;
  if (fs::is_symlink(target, error)) fs::remove(target, error);
  FileHandle out(std::fopen(target.c_str(), "wb"));
  if (!out) return std::string("cannot create the file: ") + std::strerror(errno);

  std::string problem;
  zip_uint64_t written = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      problem = zip_file_strerror(entry.get());
      break;
    }
    written += static_cast<zip_uint64_t>(got);
    // The declared size bounds the output, so a forged entry cannot fill the disk.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && written > stat.size) {
      problem = "the entry holds more data than its declared size";
      break;
    }
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out.get()) !=
        static_cast<std::size_t>(got)) {
      problem = std::string("cannot write the file: ") + std::strerror(errno);
      break;
    }
  }
  if (std::fclose(out.release()) != 0 && problem.empty()) {
    problem = std::string("cannot write the file: ") + std::strerror(errno);
  }
  if (!problem.empty()) fs::remove(target, error);
  return problem;
}

/// Extracts one entry; answers the problem that stopped it ("" when the entry is in place or
/// was skipped for its name, which is reported here).
std::string ExtractEntry(const Context& ctx, zip_t* archive, zip_uint64_t index,
                         const std::string& workDir, Extraction& extraction,
                         std::vector<char>& buffer) {
  zip_stat_t stat;
  // Raw names keep the entry's bytes, so a file packed back gets the name it came with.
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 ||
      (stat.valid & ZIP_STAT_NAME) == 0) {
    return "Cannot read entry " + std::to_string(index) + ": " + zip_strerror(archive);
  }
  const std::string_view name = stat.name;
  const std::string relative = SafeEntryPath(name);
  if (relative.empty()) {
    Report(ctx, kGenericError,
           "Entry " + Quoted(name) + " skipped: its name is not a path inside the work folder");
    return {};
  }

  const std::string target = workDir + relative;
  const bool folderEntry = relative.back() == '/';
  std::string problem;
  if (extraction.MakeFolder(folderEntry ? target : FolderOf(target), problem) && !folderEntry) {
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(target, error));
    ForgetWorkFile(ctx, target);
    problem = WriteEntry(archive, index, stat, target, buffer);
    if (problem.empty()) {
      if (!existed) extraction.AddFile(target);
      KeepModificationTime(target, stat);
    }
  }
  if (problem.empty()) return problem;
  return "Entry " + Quoted(name) + " not extracted: " + problem;
}

constexpr std::uint64_t kNoSize = ~std::uint64_t{0};

/// Why the archive must not be extracted at all: too many entries, too much data, or
/// entries that share their bytes (each would unpack the same stream again); "" when none.
std::string RefusalOf(zip_t* archive, const std::string& archivePath, zip_uint64_t count,
                      const ArchiveLimits& limits) {
  if (count > limits.maxEntries) {
    return Quoted(archivePath) + " has " + std::to_string(count) + " entries, more than the " +
           "limit of " + std::to_string(limits.maxEntries) + " ([Limits] MaxEntries in KOV.ini)";
  }
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_SIZE) != 0) {
      total += std::min<std::uint64_t>(stat.size, kNoSize - total);
    }
  }
  if (total > limits.maxUnpackedBytes) {
    return Quoted(archivePath) + " would unpack to " + std::to_string(total) +
           " bytes, more than the limit of " + std::to_string(limits.maxUnpackedBytes >> 20) +
           " MB ([Limits] MaxUnpackedMB in KOV.ini)";
  }
  std::vector<EntrySpan> spans;
  try {
    spans = ReadEntrySpans(archivePath);
  } catch (const KovError& error) {
    return error.what();
  }
  if (spans.size() != count) {
    return Quoted(archivePath) + ": its ZIP directory names " + std::to_string(spans.size()) +
           " entries, the ZIP engine reads " + std::to_string(count);
  }
  if (const auto shared = FindSharedSpan(spans)) {
    return "Entries " + Quoted(spans[shared->first].name) + " and " +
           Quoted(spans[shared->second].name) + " of " + Quoted(archivePath) +
           " share their data: the archive is forged";
  }
  return {};
}

/// The files under root as paths below it with "/" separators, sorted, the manifest
/// first. A folder that cannot be listed is a failure: a JAR missing files is worse than
/// no new JAR.
bool ListEntries(const std::string& root, std::vector<std::string>& entries, std::string& problem) {
  std::error_code error;
  const fs::path base(root);
  fs::recursive_directory_iterator it(base, error), end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    entries.push_back(it->path().lexically_relative(base).generic_string());
  }
  if (error) {
    problem = "Cannot list the work folder " + Quoted(root) + ": " + error.message();
    return false;
  }
  std::sort(entries.begin(), entries.end());
  std::stable_partition(entries.begin(), entries.end(),
                        [](const std::string& entry) { return entry == kManifest; });
  return true;
}

// PackWorkDir's temporaries are ".NAME.kov-PID-RANDOM.tmp"; the ZIP engine writes its own
// beside it, that name followed by "." and six letters or digits.
constexpr std::string_view kTemporaryMark = ".kov-";
const std::regex kTemporaryName(R"(\..+\.kov-([0-9]{1,9})-[0-9a-f]{16}\.tmp(\.[A-Za-z0-9]{6})?)");

std::string TemporaryNameFor(const std::string& jarPath) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string prefix = FolderOf(jarPath) + "." + FileNameOf(jarPath) +
                             std::string(kTemporaryMark) + std::to_string(CurrentProcessId()) + "-";
  for (;;) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%016llx.tmp", static_cast<unsigned long long>(random()));
    std::string candidate = prefix + suffix;
    std::error_code error;
    if (!fs::exists(candidate, error)) return candidate;
  }
}

/// The process id in a temporary's name, or -1 when the name is not one of ours.
long TemporaryOwner(const std::string& name) {
  std::smatch match;
  if (!std::regex_match(name, match, kTemporaryName)) return -1;
  return std::stol(match[1].str());
}

/// Removes the temporaries that killed runs left in the folder.
void RemoveStaleTemporaries(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (IsStaleTemporary(name) && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

/// A file that is removed when the object goes, unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

void PumpOnProgress(zip_t*, double, void* progress) { static_cast<Progress*>(progress)->Pump(); }

/// Adds the entry with its data from `source`, or from its file in the work folder when
/// `source` is null.
bool AddEntry(const Context& ctx, zip_t* archive, const std::string& workDir,
              const std::string& entry, zip_source_t* source) {
  const std::string path = workDir + entry;
  if (source == nullptr) {
    zip_error_t error;
    zip_error_init(&error);
    source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (source == nullptr) {
      Report(ctx, zip_error_code_zip(&error),
             "Cannot add " + Quoted(path) + ": " + zip_error_strerror(&error));
      zip_error_fini(&error);
      return false;
    }
    zip_error_fini(&error);
  }
  const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_GUESS);
  if (index < 0) {
    zip_source_free(source);
    Report(ctx, zip_error_code_zip(zip_get_error(archive)),
           "Cannot add " + Quoted(entry) + ": " + zip_strerror(archive));
    return false;
  }
  const bool stored = IsStoredSuffix(FileNameOf(entry));
  const auto at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, at, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : kDeflateLevel) != 0) {
    Report(ctx, zip_error_code_zip(zip_get_error(archive)),
           "Cannot set the compression of " + Quoted(entry) + ": " + zip_strerror(archive));
    return false;
  }
  return true;
}

struct SourceDiscard {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceDiscard>;

/// Entries deflated ahead of the packing on several threads, in parts, each part an archive
/// in memory made by the ZIP engine from the same files with the same settings; the
/// packing copies their compressed data as it stands, so the JAR holds the same bytes as
/// when it deflates every entry itself, in less time.
class Predeflated {
 public:
  /// Deflates the entries worth it on up to `threads` threads (0: one per core), pumping
  /// `progress` from this thread after each part it did; when one part fails, none is kept,
  /// and the packing deflates everything itself, reporting what fails as it always does.
  Predeflated(const std::string& workDir, const std::vector<std::string>& entries, unsigned threads,
              Progress& progress) {
    if (threads == 0) threads = std::max(1U, std::thread::hardware_concurrency());
    threads = std::min(threads, kMostPackThreads);
    std::vector<std::pair<std::int64_t, std::size_t>> bySize;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (IsStoredSuffix(FileNameOf(entries[i]))) continue;
      const std::int64_t size = std::max<std::int64_t>(FileSizeOf(workDir + entries[i]), 0);
      bySize.emplace_back(size, i);
      total += size;
    }
    // Below this the threads cost more than they save.
    if (threads < 2 || bySize.size() < 2 || total < kLeastPredeflatedBytes) return;

    // Parts of about the same size, the largest entries first; the threads take the next
    // part as they come free, so one that starts late (or never) only does less. Parts stay
    // small enough for the window to be pumped often.
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    const std::int64_t partBytes =
        std::clamp<std::int64_t>(total / (4 * threads), 1, kMostPartBytes);
    std::int64_t filled = partBytes;
    for (const auto& [size, entry] : bySize) {
      if (filled >= partBytes) {
        parts_.emplace_back();
        filled = 0;
      }
      parts_.back().entries.push_back(entry);
      filled += size;
    }

    std::vector<char> done(parts_.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&](bool pump) {
      for (std::size_t p = next++; p < parts_.size(); p = next++) {
        done[p] = Deflate(workDir, entries, parts_[p]);
        if (pump) progress.Pump();  // the progress belongs to this thread only
      }
    };
    {
      std::vector<std::jthread> workers;
      for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, false);
      work(true);
    }
    if (std::find(done.begin(), done.end(), 0) != done.end()) {
      parts_.clear();
      return;
    }
    at_.assign(entries.size(), {kNone, 0});
    for (std::size_t p = 0; p < parts_.size(); ++p) {
      for (std::size_t k = 0; k < parts_[p].entries.size(); ++k) {
        at_[parts_[p].entries[k]] = {p, static_cast<zip_uint64_t>(k)};
      }
    }
  }

  /// A source of entry i's deflated data for `archive`, copied as it stands; null when the
  /// entry was not deflated ahead.
  zip_source_t* SourceFor(zip_t* archive, std::size_t i) const {
    if (i >= at_.size() || at_[i].first == kNone) return nullptr;
    return zip_source_zip(archive, parts_[at_[i].first].archive.get(), at_[i].second, 0, 0, -1);
  }

 private:
  static constexpr unsigned kMostPackThreads = 4;
  static constexpr std::int64_t kLeastPredeflatedBytes = 64 * 1024;
  static constexpr std::int64_t kMostPartBytes = 1024 * 1024;
  static constexpr std::size_t kNone = ~std::size_t{0};

  struct Part {
    std::vector<std::size_t> entries;
    SourceHandle memory;  // released after the archive that reads it
    ZipHandle archive;
  };

  /// The part's entries deflated into its archive in memory, which is then opened for
  /// reading.
  static bool Deflate(const std::string& workDir, const std::vector<std::string>& entries,
                      Part& part) {
    zip_error_t error;
    zip_error_init(&error);
    part.memory.reset(zip_source_buffer_create(nullptr, 0, 0, &error));
    ZipHandle writing(part.memory ? zip_open_from_source(part.memory.get(), ZIP_TRUNCATE, &error)
                                  : nullptr);
    zip_error_fini(&error);
    if (!writing) return false;
    zip_source_keep(part.memory.get());  // the archive took it over; it is read back below
    for (const std::size_t i : part.entries) {
      zip_source_t* source = zip_source_file_create((workDir + entries[i]).c_str(), 0, -1, nullptr);
      if (source == nullptr) return false;
      const zip_int64_t index =
          zip_file_add(writing.get(), std::to_string(i).c_str(), source, ZIP_FL_ENC_RAW);
      if (index < 0) {
        zip_source_free(source);
        return false;
      }
      if (zip_set_file_compression(writing.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                   kDeflateLevel) != 0) {
        return false;
      }
    }
    if (zip_close(writing.get()) != 0) return false;
    writing.release();  // zip_close freed it
    zip_error_init(&error);
    part.archive.reset(zip_open_from_source(part.memory.get(), ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!part.archive) return false;
    zip_source_keep(part.memory.get());
    return true;
  }

  std::vector<Part> parts_;
  std::vector<std::pair<std::size_t, zip_uint64_t>> at_;  ///< per entry: part and index
};

/// The bytes a closed in-memory archive holds; false (with the ZIP engine's error) when they
/// cannot be read back.
bool ReadBack(zip_source_t* source, std::string& bytes, zip_error_t& error) {
  zip_stat_t stat;
  if (zip_source_open(source) != 0) {
    zip_error_set(&error, zip_error_code_zip(zip_source_error(source)), 0);
    return false;
  }
  bool read = zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(stat.size));
    read = zip_source_read(source, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
  }
  if (!read) zip_error_set(&error, zip_error_code_zip(zip_source_error(source)), 0);
  zip_source_close(source);
  return read;
}

/// Writes the archive at path; problems name jarPath, the file the user asked for. The
/// archive is made in memory and written in one go: a ZIP engine that made its own
/// temporary file would ask for a secure random name, and with it start a cryptography
/// library that costs a run more memory and time than the rest of its start.
bool WriteArchive(Context& ctx, const std::string& path, const std::string& jarPath,
                  const std::string& workDir, const std::vector<std::string>& entries) {
  const Predeflated predeflated(workDir, entries, ctx.PackThreads(), ctx.GetProgress());
  zip_error_t error;
  zip_error_init(&error);
  SourceHandle memory(zip_source_buffer_create(nullptr, 0, 0, &error));
  ZipHandle archive(memory ? zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error) : nullptr);
  if (!archive) {
    Report(ctx, zip_error_code_zip(&error),
           "Cannot create " + Quoted(jarPath) + ": " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return false;
  }
  // The archive takes the source over; it is kept to read the bytes after closing.
  zip_source_keep(memory.get());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!AddEntry(ctx, archive.get(), workDir, entries[i],
                  predeflated.SourceFor(archive.get(), i))) {
      return false;
    }
  }
  // The data is read and compressed while closing; one pump per entry's share of it.
  zip_register_progress_callback_with_state(archive.get(),
                                            1.0 / static_cast<double>(entries.size()),
                                            PumpOnProgress, nullptr, &ctx.GetProgress());
  if (zip_close(archive.get()) != 0) {
    Report(ctx, zip_error_code_zip(zip_get_error(archive.get())),
           "Cannot write " + Quoted(jarPath) + ": " + zip_strerror(archive.get()));
    return false;
  }
  archive.release();  // zip_close freed it
  std::string bytes;
  if (!ReadBack(memory.get(), bytes, error)) {
    Report(ctx, zip_error_code_zip(&error),
           "Cannot write " + Quoted(jarPath) + ": " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  const std::string problem = WriteNewFile(path, bytes);
  if (!problem.empty()) {
    Report(ctx, ZIP_ER_WRITE, "Cannot write " + Quoted(jarPath) + ": " + problem);
    return false;
  }
  return true;
}

}  // namespace

bool IsStoredSuffix(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view suffix = fileName.substr(dot + 1);
  return std::any_of(kStoredSuffixes.begin(), kStoredSuffixes.end(), [&](std::string_view s) {
    return s.size() == suffix.size() &&
           std::equal(s.begin(), s.end(), suffix.begin(), [](char a, char b) {
             return a == ((b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b);
           });
  });
}

std::string SafeEntryPath(std::string_view entryName) {
  if (entryName.empty() || IsSeparator(entryName.front())) return {};
  if (entryName.size() >= 2 && IsAsciiLetter(entryName[0]) && entryName[1] == ':') return {};
  std::string path;
  std::size_t start = 0;
  while (start <= entryName.size()) {
    std::size_t end = start;
    while (end < entryName.size() && !IsSeparator(entryName[end])) ++end;
    const std::string_view segment = entryName.substr(start, end - start);
    if (segment == "..") return {};
    if (!segment.empty() && segment != ".") {
      path.append(segment);
      path += '/';
    }
    start = end + 1;
  }
  if (path.empty()) return {};
  if (!IsSeparator(entryName.back())) path.pop_back();
  return path;
}

ArchiveLimits ReadArchiveLimits(const std::string& kovIniPath) {
  const IniFile ini = IniFile::Load(kovIniPath);
  ArchiveLimits limits;
  const int megabytes = ini.ReadInt("Limits", "MaxUnpackedMB", 0);
  if (megabytes > 0) limits.maxUnpackedBytes = static_cast<std::uint64_t>(megabytes) << 20;
  const int entries = ini.ReadInt("Limits", "MaxEntries", 0);
  if (entries > 0) limits.maxEntries = static_cast<std::uint64_t>(entries);
  return limits;
}

bool UnZip(Context& ctx, const std::string& archivePath) {
  return UnZip(ctx, archivePath, ReadArchiveLimits(ctx.SettingsDir() + "KOV.ini"));
}

bool UnZip(Context& ctx, const std::string& archivePath, const ArchiveLimits& limits) {
  int code = 0;
  ZipHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    Report(ctx, code, "Cannot open " + Quoted(archivePath) + ": " + ErrorText(code));
    return false;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count <= 0) {
    Report(ctx, kGenericError,
           Quoted(archivePath) + " holds no entries: there is nothing to extract");
    return false;
  }
  const std::string refusal =
      RefusalOf(archive.get(), archivePath, static_cast<zip_uint64_t>(count), limits);
  if (!refusal.empty()) {
    Report(ctx, kGenericError, refusal + "; nothing is extracted");
    return false;
  }

  const std::string workDir = ctx.WorkDir();
  Extraction extraction;
  std::vector<char> buffer(kChunkSize);
  for (zip_int64_t index = 0; index < count; ++index) {
    ctx.GetProgress().Pump();
    // A JAR without one of its entries is another program: the first failure ends it, and
    // what was extracted before it goes.
    const std::string problem = ExtractEntry(ctx, archive.get(), static_cast<zip_uint64_t>(index),
                                             workDir, extraction, buffer);
    if (!problem.empty()) {
      extraction.Undo();
      Report(ctx, kGenericError, problem + "; the extraction of " + Quoted(archivePath) + " stops");
      return false;
    }
  }
  return true;
}

bool IsStaleTemporary(std::string_view fileName) {
  const long owner = TemporaryOwner(std::string(fileName));
  return owner > 0 && owner != CurrentProcessId() && !ProcessIsRunning(owner);
}

bool PackWorkDir(Context& ctx, const std::string& jarPath,
                 const std::function<void()>& beforeReplace) {
  const std::string workDir = ctx.WorkDir();
  if (!DirectoryExists(workDir)) return false;
  std::vector<std::string> entries;
  std::string problem;
  if (!ListEntries(workDir, entries, problem)) {
    Report(ctx, kGenericError, problem);
    return false;
  }
  if (entries.empty()) {
    Report(ctx, kGenericError,
           "Nothing to pack: the work folder " + Quoted(workDir) + " holds no files; " +
               Quoted(jarPath) + " is left as it was");
    return false;
  }

  RemoveStaleTemporaries(FolderOf(jarPath));
  TemporaryFile temporary(TemporaryNameFor(jarPath));
  if (!WriteArchive(ctx, temporary.Path(), jarPath, workDir, entries)) return false;
  if (beforeReplace) beforeReplace();
  std::error_code error;
  fs::rename(temporary.Path(), jarPath, error);
  if (error) {
    Report(ctx, kGenericError,
           "Cannot move the new archive to " + Quoted(jarPath) + ": " + error.message());
    return false;
  }
  temporary.Keep();
  return true;
}

}  // namespace kov
