#include "WorkspaceFixture.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace kov::test {

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr) << path;
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

std::vector<ZipEntry> ReadZip(const std::string& path) {
  std::vector<ZipEntry> entries;
  int code = 0;
  std::unique_ptr<zip_t, void (*)(zip_t*)> archive(zip_open(path.c_str(), ZIP_RDONLY, &code),
                                                   zip_discard);
  EXPECT_TRUE(archive) << "cannot open " << path << ": error " << code;
  if (!archive) return entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat);
    ZipEntry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method};
    zip_file_t* file = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
    EXPECT_NE(file, nullptr) << entry.name;
    if (file == nullptr) continue;
    EXPECT_EQ(zip_fread(file, entry.data.data(), entry.data.size()),
              static_cast<zip_int64_t>(entry.data.size()))
        << entry.name;
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::string> WorkspaceTest::FilesUnderRoot() const {
  std::vector<std::string> files;
  const fs::path base(root_.Path());
  for (const auto& item : fs::recursive_directory_iterator(base)) {
    if (!item.is_directory()) files.push_back(item.path().lexically_relative(base).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int WorkspaceTest::ZipErrorCount() const {
  const auto& lines = ctx_.GetLog().Lines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), "Zip Error: "));
}

}  // namespace kov::test
