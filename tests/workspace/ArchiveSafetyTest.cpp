// What the archive layer refuses and how it fails: an archive is extracted whole or not at
// all, within the limits of KOV.ini, and a killed run's temporary never stays for good.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <functional>

#include "WorkspaceFixture.h"
#include "ZipForgery.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "workspace/Archive.h"

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kov {
namespace {

class ArchiveSafetyTest : public test::WorkspaceTest {
 protected:
  /// The last log line: the message of the last "Zip Error: ".
  std::string LastMessage() const {
    const auto& lines = ctx_.GetLog().Lines();
    return lines.empty() ? std::string() : lines.back();
  }

  /// Files below WorkDir, as paths below it, sorted.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> files;
    if (!fs::exists(ctx_.WorkDir())) return files;
    for (const auto& item : fs::recursive_directory_iterator(ctx_.WorkDir())) {
      if (!item.is_directory()) {
        files.push_back(item.path().lexically_relative(ctx_.WorkDir()).generic_string());
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  /// A fresh work folder and log for the next case.
  void Reset() {
    fs::remove_all(ctx_.WorkDir());
    fs::create_directories(ctx_.WorkDir());
    ctx_.GetLog().Clear();
  }
};

// Whatever stops one entry (data that fails its CRC, a file where a folder must go, a
// folder where a file must go), the extraction stops there, names the entry and the cause,
// and takes back what it extracted before: a JAR without one of its entries is another
// program.
TEST_F(ArchiveSafetyTest, AnEntryThatCannotBeExtractedStopsTheExtraction) {
  struct Case {
    const char* what;
    std::vector<test::ZipEntry> entries;
    std::function<std::string(std::string)> damage;  ///< applied to the archive's bytes
    const char* entry;                               ///< the entry the message names
    const char* cause;
  };
  const std::string payload = "PAYLOAD-" + std::string(100, 'p');
  const std::vector<Case> cases = {
      {"bad CRC",
       {{"Main.class", "main"}, {"Game.class", payload, ZIP_CM_STORE}, {"z.txt", "z"}},
       [](std::string bytes) {
         bytes[bytes.find("PAYLOAD-") + 3] = 'X';  // the stored data no longer matches its CRC
         return bytes;
       },
       "Game.class",
       "CRC"},
      {"a file where a folder must go",
       {{"lib", "a file"}, {"lib/Game.class", "game"}, {"z.txt", "z"}},
       nullptr,
       "lib/Game.class",
       "Cannot create the folder"},
      {"a folder where a file must go",
       {{"img/", ""}, {"img/a.png", "a"}, {"img", "a file"}, {"z.txt", "z"}},
       nullptr,
       "img",
       "cannot create the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    const std::string archive = root_.Path() + "case.jar";
    test::WriteZip(archive, c.entries);
    if (c.damage) root_.Write("case.jar", c.damage(ReadFileBytes(archive)));

    EXPECT_FALSE(UnZip(ctx_, archive));
    EXPECT_EQ(ZipErrorCount(), 1);
    EXPECT_THAT(LastMessage(),
                AllOf(HasSubstr("Entry \"" + std::string(c.entry) + "\""), HasSubstr(c.cause)));
    EXPECT_THAT(WorkFiles(), IsEmpty());
    EXPECT_TRUE(fs::is_empty(ctx_.WorkDir()));
  }
}

// An archive with nothing to extract says so, naming the file, whatever it holds.
TEST_F(ArchiveSafetyTest, AnArchiveWithoutEntriesSaysWhy) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty archive", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
      {"zero bytes", ""},
      {"plain text", "this is not an archive"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ctx_.GetLog().Clear();
    const std::string path = root_.Write("case.jar", bytes);
    EXPECT_FALSE(UnZip(ctx_, path));
    EXPECT_EQ(ZipErrorCount(), 1);
    EXPECT_THAT(LastMessage(), HasSubstr(path));
  }
}

// Archives that would fill the disk are refused before a byte is extracted: entries that
// share one compressed stream, sizes beyond the limits of KOV.ini or the default limits,
// more entries than allowed. Within the limits the same archive is extracted.
TEST_F(ArchiveSafetyTest, ArchivesBeyondTheLimitsAreRefusedUnextracted) {
  const std::string data(4000, 'a');
  std::string sound;
  {
    const std::string path = root_.Path() + "sound.jar";
    test::WriteZip(path, {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n"},
                          {"a.bin", data},
                          {"b.class", "class"}});
    sound = ReadFileBytes(path);
  }
  struct Case {
    const char* what;
    std::string archive;
    std::string limits;  ///< the [Limits] section of KOV.ini, "" for none
    const char* message;
  };
  const std::vector<Case> cases = {
      {"entries sharing their data", test::WithAliases(sound, "a.bin", 20), "", "share their data"},
      {"one alias only", test::WithAliases(sound, "b.class", 1), "", "share their data"},
      {"a size beyond the default limit", test::WithDeclaredSize(sound, "a.bin", 0x40000000), "",
       "more than the limit of 256 MB"},
      {"within the limit of KOV.ini", sound, "MaxUnpackedMB=1\n", nullptr},
      {"more data than KOV.ini allows", test::WithDeclaredSize(sound, "a.bin", (1u << 20) + 1),
       "MaxUnpackedMB=1\n", "more than the limit of 1 MB"},
      {"more entries than KOV.ini allows", sound, "MaxEntries=2\n", "3 entries"},
      {"as many entries as KOV.ini allows", sound, "MaxEntries=3\nMaxUnpackedMB=nonsense\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(ctx_.WorkDir());
    ctx_.GetLog().Clear();
    if (c.limits.empty()) {
      fs::remove(root_.Path() + "prog/KOV.ini");
    } else {
      root_.Write("prog/KOV.ini", "[Options]\nLanguageFile=\n[Limits]\n" + c.limits);
    }
    const std::string path = root_.Write("case.jar", c.archive);
    if (c.message == nullptr) {
      EXPECT_TRUE(UnZip(ctx_, path));
      EXPECT_EQ(ZipErrorCount(), 0);
      EXPECT_EQ(ReadFileBytes(ctx_.WorkDir() + "a.bin"), data);
    } else {
      EXPECT_FALSE(UnZip(ctx_, path));
      EXPECT_EQ(ZipErrorCount(), 1);
      EXPECT_THAT(LastMessage(), AllOf(HasSubstr(c.message), HasSubstr(path)));
      EXPECT_FALSE(fs::exists(ctx_.WorkDir()));
    }
    EXPECT_EQ(ReadFileBytes(path), c.archive);
  }
}

// A run killed while packing leaves its temporary (or the ZIP engine's) beside the JAR; the
// next pack into that folder removes those whose process is gone and nothing else.
TEST_F(ArchiveSafetyTest, PackingRemovesTheTemporariesOfRunsThatAreGone) {
  int status = -1;
  const std::string gone = Trim(test::RunCommand("sh -c 'echo $$'", &status));
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(gone.empty());
  test::TempDir out;
  const std::vector<std::string> stale = {
      ".game.jar.kov-" + gone + "-0123456789abcdef.tmp",
      ".game.jar.kov-" + gone + "-0123456789abcdef.tmp.Xy12Zq",
      ".other.jar.kov-" + gone + "-fedcba9876543210.tmp",
  };
  const std::vector<std::string> kept = {
      ".game.jar.kov-1-0123456789abcdef.tmp",  // process 1 is always running
      ".game.jar.0123456789abcdef.tmp",
      ".game.jar.kov-" + gone + "-0123456789abcdef.tmp.x",
      "notes.kov-" + gone + "-0123456789abcdef.tmp.txt",
      "game.jar",
  };
  for (const std::string& name : stale) out.Write(name, "partial archive");
  for (const std::string& name : kept) out.Write(name, "keep");
  WriteWork("a.class", "A");

  ASSERT_TRUE(PackWorkDir(ctx_, out.Path() + "game.jar"));
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(out.Path())) {
    left.push_back(item.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST(ArchiveLimitsTest, ComeFromKovIniOrTheDefaults) {
  test::TempDir dir;
  struct Case {
    const char* text;
    std::uint64_t bytes;
    std::uint64_t entries;
  };
  const std::uint64_t mb = 1 << 20;
  const std::vector<Case> cases = {
      {"", 256 * mb, 65535},
      {"[Limits]\nMaxUnpackedMB=4096\nMaxEntries=100\n", 4096 * mb, 100},
      {"[Limits]\nMaxUnpackedMB=0\nMaxEntries=-3\n", 256 * mb, 65535},
      {"[Limits]\nMaxUnpackedMB=lots\nMaxEntries=99999999999999\n", 256 * mb, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ArchiveLimits limits = ReadArchiveLimits(dir.Write("KOV.ini", c.text));
    EXPECT_EQ(limits.maxUnpackedBytes, c.bytes);
    EXPECT_EQ(limits.maxEntries, c.entries);
  }
}

}  // namespace
}  // namespace kov
