// Feeds bytes, as a JAR, to the extraction of an open (UnZip into WorkDir). Besides crashes
// it checks that nothing is written outside WorkDir, that a refused archive extracts
// nothing, and that what was extracted, packed again (PackWorkDir) and extracted anew gives
// the same files with the same bytes.
//
// Archives whose entries declare more than kMaxExtracted bytes in all are skipped: each
// entry is bounded by its declared size, and the fuzzer must not fill the disk.

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "workspace/Archive.h"

namespace fs = std::filesystem;

namespace {

using kov::fuzz::Check;

constexpr std::uint64_t kMaxExtracted = 64 * 1024 * 1024;

/// The total size the entries declare, as the extraction reads them.
std::uint64_t DeclaredSize(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) return 0;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(source);
    return 0;
  }
  std::uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0) {
      total += stat.size;
      if (total > kMaxExtracted) break;
    }
  }
  zip_discard(archive);
  return total;
}

/// The regular files below a folder (paths below it) with their bytes; anything else
/// (links, devices) is recorded as such.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    std::error_code status;
    if (it->is_symlink(status)) {
      files[relative] = "<link>";
    } else if (it->is_regular_file(status)) {
      files[relative] = kov::ReadFileBytes(it->path().string());
    } else if (!it->is_directory(status)) {
      files[relative] = "<other>";
    }
  }
  return files;
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kov::fuzz::AsText(data, size);
  if (DeclaredSize(bytes) > kMaxExtracted) return 0;
  const std::string games = kov::fuzz::FreshFolder("games");
  const std::string jar = games + "game.jar";
  kov::fuzz::WriteFile(jar, bytes);

  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  const std::string prog = kov::fuzz::FreshFolder("prog");
  kov::Context ctx(prog, progress, notifier);
  const bool verbose = std::getenv("KOV_FUZZ_VERBOSE") != nullptr;
  ctx.SetZipHandler([&](int, const std::string& message) {
    if (verbose) std::fprintf(stderr, "zip message: %s\n", message.c_str());
  });
  const std::string work = ctx.WorkDir();
  kov::CreateFolders(work);
  const bool opened = kov::UnZip(ctx, jar);
  Check(EntriesOf(prog) == std::vector<std::string>{"temp"}, "nothing is written beside WorkDir");
  Check(EntriesOf(games) == std::vector<std::string>{"game.jar"},
        "nothing is written beside the JAR");
  const std::map<std::string, std::string> extracted = FilesBelow(work);
  if (verbose) {
    std::fprintf(stderr, "UnZip answered %d\n", opened);
    for (const auto& [path, content] : extracted) {
      std::fprintf(stderr, "extracted: %s (%zu bytes)\n", path.c_str(), content.size());
    }
  }
  if (!opened) {
    Check(extracted.empty(), "a refused archive extracts nothing");
    return 0;
  }
  for (const auto& [path, content] : extracted) {
    Check(content != "<link>" && content != "<other>", "only files and folders are extracted");
  }

  // Packed again and extracted anew: the same files.
  const std::string out = kov::fuzz::FreshFolder("out");
  if (!kov::PackWorkDir(ctx, out + "packed.jar")) {
    Check(extracted.empty(), "a work folder with files packs");
    return 0;
  }
  Check(EntriesOf(out) == std::vector<std::string>{"packed.jar"}, "packing leaves one file");
  const std::string again = kov::fuzz::FreshFolder("again");
  kov::Context second(again, progress, notifier);
  int secondMessages = 0;
  second.SetZipHandler([&](int, const std::string& message) {
    if (verbose) std::fprintf(stderr, "zip message again: %s\n", message.c_str());
    ++secondMessages;
  });
  kov::CreateFolders(second.WorkDir());
  Check(kov::UnZip(second, out + "packed.jar"), "a packed work folder extracts");
  Check(secondMessages == 0, "a packed work folder extracts without a message");
  Check(FilesBelow(second.WorkDir()) == extracted, "packing and extracting keeps every file");
  return 0;
}
