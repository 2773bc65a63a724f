#include "workspace/Archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <random>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace kov {
namespace {

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string TextBytes(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "iconst_" + std::to_string(i % 6) + " getfield Game/x\n";
  return text;
}

class ArchiveTest : public test::WorkspaceTest {};

TEST(SafeEntryPathTest, KeepsNamesInsideAndRefusesEveryWayOut) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b.class", "a/b.class"},
      {"META-INF/", "META-INF/"},
      {"sub\\win.txt", "sub/win.txt"},
      {"./a//b", "a/b"},
      {"a/C:x", "a/C:x"},
      {"..data/x..y", "..data/x..y"},
      {"../evil.txt", ""},
      {"/abs.txt", ""},
      {"\\abs.txt", ""},
      {"a/../../b.txt", ""},
      {"a/..", ""},
      {"C:/x", ""},
      {"c:x", ""},
      {"..\\y", ""},
      {"", ""},
      {"./", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(SafeEntryPath(name), expected) << name;
}

TEST(IsStoredSuffixTest, StoresTheCompressedFormatsOnly) {
  for (const char* name : {"a.png", "A.PNG", "x.jar", "b.Gzip", "t.tar.gz", "c.cab", "d.z"}) {
    EXPECT_TRUE(IsStoredSuffix(name)) << name;
  }
  for (const char* name : {"a.class", "png", "a.png.txt", "a.pngx", "a.jpg", "zip", "Makefile"}) {
    EXPECT_FALSE(IsStoredSuffix(name)) << name;
  }
}

// The archive made by the system zip tool goes through UnZip and PackWorkDir; every file
// must come back with the same name bytes and contents, compressed as the suffix asks.
TEST_F(ArchiveTest, RoundTripOfAJarMadeByZip) {
  const std::map<std::string, std::string> files = {
      {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMIDlet-Name: Snake\r\n\r\n"},
      {"Game.class", TextBytes(400)},
      {"a/b/Deep.class", TextBytes(50)},
      {"img/logo.png", RandomBytes(3000, 1)},
      {"img/TITLE.PNG", RandomBytes(500, 2)},
      {"lib/inner.jar", RandomBytes(700, 3)},
      {"Readme", "no suffix"},
      {"empty.bin", ""},
      {"\xe8\xe3\xf0\xe0.txt", "name in Windows-1251"},
  };
  test::TempDir source;
  for (const auto& [name, bytes] : files) source.Write(name, bytes);
  const std::string input = root_.Path() + "in.jar";
  int status = -1;
  test::RunCommand("cd " + source.Path() + " && zip -q -r -X " + input + " .", &status);
  ASSERT_EQ(status, 0);
  WriteWork("Game.class", "an older file that the archive overwrites");

  ASSERT_TRUE(UnZip(ctx_, input));
  EXPECT_EQ(ZipErrorCount(), 0);
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(ReadFileBytes(ctx_.WorkDir() + name), bytes) << name;
  }
  EXPECT_GE(progress_.pumps, static_cast<int>(files.size()));

  const std::string output = root_.Path() + "out.jar";
  ASSERT_TRUE(PackWorkDir(ctx_, output));
  EXPECT_EQ(ZipErrorCount(), 0);
  const std::vector<test::ZipEntry> entries = test::ReadZip(output);
  ASSERT_EQ(entries.size(), files.size());
  EXPECT_EQ(entries.front().name, "META-INF/MANIFEST.MF");
  for (const test::ZipEntry& entry : entries) {
    ASSERT_TRUE(files.contains(entry.name)) << entry.name;
    EXPECT_EQ(entry.data, files.at(entry.name)) << entry.name;
    const bool stored = entry.name.ends_with(".png") || entry.name.ends_with(".PNG") ||
                        entry.name.ends_with(".jar");
    EXPECT_EQ(entry.method, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << entry.name;
  }
  // The independent tool agrees that the archive is sound.
  test::RunCommand("unzip -tq " + output, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::RunCommand("unzip -p " + output + " Game.class"), files.at("Game.class"));
}

// Deflated on several threads or on one, the JAR is the same, byte for byte: entries
// in the same order, with the same headers, times and compressed data.
TEST_F(ArchiveTest, PackingOnSeveralThreadsWritesTheBytesOfPackingOnOne) {
  std::map<std::string, std::string> files = {
      {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"},
      {"img/logo.png", RandomBytes(9000, 1)},
      {"empty.class", ""},
      {"noise.bin", RandomBytes(20000, 2)},
      {"\xe8\xe3\xf0\xe0.txt", TextBytes(30)},
  };
  // Enough to deflate for the threads to share it, in sizes from tiny to large.
  for (int i = 0; i < 40; ++i) files["c/C" + std::to_string(i) + ".class"] = TextBytes(1 + i * i);
  for (const auto& [name, bytes] : files) WriteWork(name, bytes);

  std::vector<std::string> jars;
  for (const unsigned threads : {1U, 2U, 4U}) {
    ctx_.SetPackThreads(threads);
    jars.push_back(root_.Path() + "threads" + std::to_string(threads) + ".jar");
    ASSERT_TRUE(PackWorkDir(ctx_, jars.back()));
  }
  EXPECT_EQ(ZipErrorCount(), 0);
  const std::string one = ReadFileBytes(jars[0]);
  EXPECT_EQ(ReadFileBytes(jars[1]), one);
  EXPECT_EQ(ReadFileBytes(jars[2]), one);
  const std::vector<test::ZipEntry> entries = test::ReadZip(jars[2]);
  ASSERT_EQ(entries.size(), files.size());
  for (const test::ZipEntry& entry : entries) EXPECT_EQ(entry.data, files.at(entry.name));
}

TEST_F(ArchiveTest, UnsafeNamesAreSkippedAndReportedWhileGoodEntriesAreExtracted) {
  const std::string archive = root_.Path() + "slip.zip";
  test::WriteZip(archive, {{"../evil.txt", "x"},
                           {"/abs-kov-test.txt", "x"},
                           {"a/../../b.txt", "x"},
                           {"C:/x", "x"},
                           {"..\\y", "x"},
                           {"good/ok.txt", "fine"},
                           {"sub\\win.txt", "win"},
                           {"folder/", ""}});
  ASSERT_TRUE(UnZip(ctx_, archive));

  EXPECT_THAT(FilesUnderRoot(),
              ElementsAre("prog/temp/good/ok.txt", "prog/temp/sub/win.txt", "slip.zip"));
  EXPECT_TRUE(DirectoryExists(ctx_.WorkDir() + "folder"));
  EXPECT_FALSE(fs::exists("/abs-kov-test.txt"));
  EXPECT_EQ(ZipErrorCount(), 5);
  EXPECT_THAT(ctx_.GetLog().Lines().at(1), HasSubstr("../evil.txt"));
}

TEST_F(ArchiveTest, ArchivesWithoutEntriesAnswerFalseAndExtractNothing) {
  const std::string real = root_.Path() + "real.zip";
  test::WriteZip(real, {{"a.txt", TextBytes(100)}});
  const std::string realBytes = ReadFileBytes(real);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty archive", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
      {"zero bytes", ""},
      {"plain text", "this is not an archive"},
      {"cut short", realBytes.substr(0, realBytes.size() / 2)},
  };
  for (const auto& [what, bytes] : cases) {
    const std::string path = root_.Write("case.zip", bytes);
    EXPECT_FALSE(UnZip(ctx_, path)) << what;
  }
  EXPECT_FALSE(UnZip(ctx_, root_.Path() + "missing.zip"));
  EXPECT_FALSE(fs::exists(ctx_.WorkDir()));
}

TEST_F(ArchiveTest, CorruptEntryIsReportedAndNotLeftHalfWritten) {
  const std::string archive = root_.Path() + "bad.zip";
  const std::string payload = "PAYLOAD-" + std::string(100, 'p');
  test::WriteZip(archive, {{"bad.txt", payload, ZIP_CM_STORE}, {"ok.txt", "ok", ZIP_CM_STORE}});
  std::string bytes = ReadFileBytes(archive);
  bytes[bytes.find("PAYLOAD-") + 3] = 'X';  // the stored data no longer matches its CRC
  root_.Write("bad.zip", bytes);

  // The archive is not whole: the extraction stops there and says which entry and why.
  EXPECT_FALSE(UnZip(ctx_, archive));
  EXPECT_FALSE(fs::exists(ctx_.WorkDir() + "bad.txt"));
  EXPECT_FALSE(fs::exists(ctx_.WorkDir() + "ok.txt"));
  EXPECT_EQ(ZipErrorCount(), 1);
  EXPECT_THAT(ctx_.GetLog().Lines().back(), AllOf(HasSubstr("\"bad.txt\""), HasSubstr("CRC")));
}

// A failed pack must leave the existing JAR and its folder exactly as they were.
TEST_F(ArchiveTest, FailedPackLeavesTheJarAndNoTemporaryFile) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"no work folder", [] {}, false},
      {"empty work folder", [&] { fs::create_directories(ctx_.WorkDir() + "sub"); }, true},
      {"file vanishes while packing",
       [&] {
         WriteWork("a.class", TextBytes(10));
         WriteWork("b.class", TextBytes(10));
         progress_.onPump = [&] { fs::remove(ctx_.WorkDir() + "b.class"); };
       },
       true},
  };
  for (const Case& c : cases) {
    test::TempDir out;
    const std::string jar = out.Write("game.jar", "the original JAR");
    fs::remove_all(ctx_.WorkDir());
    ctx_.GetLog().Clear();
    progress_.onPump = nullptr;
    c.arrange();
    bool replaced = false;

    EXPECT_FALSE(PackWorkDir(ctx_, jar, [&] { replaced = true; })) << c.what;
    EXPECT_FALSE(replaced) << c.what;
    EXPECT_EQ(ReadFileBytes(jar), "the original JAR") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1)
        << c.what;
    EXPECT_EQ(ZipErrorCount(), c.reported ? 1 : 0) << c.what;
  }
}

TEST_F(ArchiveTest, FailedPackIntoAMissingOrBlockedPlaceWritesNothing) {
  WriteWork("a.class", "A");
  const std::string missing = root_.Path() + "no/such/folder/game.jar";
  EXPECT_FALSE(PackWorkDir(ctx_, missing));
  const std::string blocked = root_.Path() + "blocked.jar";
  fs::create_directory(blocked);  // the final rename cannot replace a folder
  EXPECT_FALSE(PackWorkDir(ctx_, blocked));

  EXPECT_EQ(ZipErrorCount(), 2);
  EXPECT_THAT(FilesUnderRoot(), ElementsAre("prog/temp/a.class"));
}

TEST_F(ArchiveTest, ErrorInBeforeReplaceRemovesTheTemporaryFile) {
  WriteWork("a.class", "A");
  test::TempDir out;
  const std::string jar = out.Write("game.jar", "old");
  EXPECT_THROW(PackWorkDir(ctx_, jar, [] { throw KovError("stop"); }), KovError);
  EXPECT_EQ(ReadFileBytes(jar), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1);
}

TEST_F(ArchiveTest, PackReplacesAnExistingJarOnlyAfterBeforeReplace) {
  WriteWork("b.class", "B");
  WriteWork("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n");
  const std::string jar = root_.Write("game.jar", "old");
  std::string seenBefore;
  ASSERT_TRUE(PackWorkDir(ctx_, jar, [&] { seenBefore = ReadFileBytes(jar); }));
  EXPECT_EQ(seenBefore, "old");
  std::vector<std::string> names;
  for (const test::ZipEntry& entry : test::ReadZip(jar)) names.push_back(entry.name);
  EXPECT_THAT(names, ElementsAre("META-INF/MANIFEST.MF", "b.class"));
}

}  // namespace
}  // namespace kov
