#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using test::TempDir;

// Every lookup rule in one file: comments, a key before any section, blanks around names
// and values, "=" inside a value, duplicate keys and sections, Cyrillic names, lines that
// are not keys, a broken section header.
const char kLookupFixture[] =
    "; comment=not a key\r\n"
    "stray=before any section\r\n"
    "[General]\r\n"
    "Width = 176\r\n"
    "  height\t=220  \r\n"
    "Name= Some Game \r\n"
    "Expr=a=b=c\r\n"
    "Empty=\r\n"
    "width=999\r\n"
    "garbage line without equals\r\n"
    "=no key\r\n"
    "[ Раздел ] trailing text\r\n"
    "Ключ=значение\r\n"
    "[general]\r\n"
    "Extra=1\r\n"
    "[Other]\n"
    "[Broken\n"
    "Inside=after a broken header\n";

TEST(IniTest, LookupFollowsPrivateProfileRules) {
  const IniFile ini = IniFile::Parse(kLookupFixture);
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"General", "Width", "176"},
      {" GENERAL ", "\twidth ", "176"},  // first of the duplicate keys, names trimmed
      {"general", "HEIGHT", "220"},
      {"General", "Name", "Some Game"},
      {"General", "Expr", "a=b=c"},
      {"General", "Empty", ""},
      {"General", "Extra", std::nullopt},  // only the first [General] counts
      {"General", "garbage line without equals", std::nullopt},
      {"General", "", std::nullopt},
      {"General", "; comment", std::nullopt},
      {"раздел", "КЛЮЧ", "значение"},
      {"Other", "Inside", "after a broken header"},
      {"", "stray", std::nullopt},
      {"Missing", "Width", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.section << " / " << c.key;
  }
  EXPECT_EQ(ini.ReadString("General", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Missing", "Width", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("General", "Empty", "dflt"), "");
}

TEST(IniTest, SectionsAndKeysListFirstSpellingsInFileOrder) {
  const IniFile ini = IniFile::Parse(kLookupFixture);
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"General", "Раздел", "Other"}));
  EXPECT_EQ(ini.Keys("GENERAL"),
            (std::vector<std::string>{"Width", "height", "Name", "Expr", "Empty"}));
  EXPECT_EQ(ini.Keys("other"), (std::vector<std::string>{"Inside"}));
  EXPECT_TRUE(ini.Keys("missing").empty());
}

TEST(IniTest, ByteOrderMarkAndLineEndsDoNotMatter) {
  for (const std::string text : {"\xEF\xBB\xBF[A]\r\nk=v\r\n", "[A]\nk=v", "[A]\rk=v\r"}) {
    EXPECT_EQ(IniFile::Parse(text).Get("a", "k"), "v") << text;
  }
}

TEST(IniTest, ReadIntTakesWholeNumbersElseTheFallback) {
  const struct {
    const char* value;  // nullptr: key missing
    int expected;
  } cases[] = {
      {"176", 176},
      {"-5", -5},
      {"+7", 7},
      {"00042", 42},
      {"0x10", 16},
      {"0xFFFFFFFF", -1},
      {"12abc", -1},  // damaged values give the default, they are not half-read
      {"1.9", -1},
      {"abc", -1},
      {"-", -1},
      {"- 3", -1},
      {"--1", -1},
      {"", -1},
      {nullptr, -1},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -1},
      {"99999999999999999999999999999", -1},
  };
  for (const auto& c : cases) {
    const std::string text = c.value ? std::string("[S]\nkey=") + c.value + "\n" : "[S]\n";
    EXPECT_EQ(IniFile::Parse(text).ReadInt("S", "key", -1), c.expected)
        << (c.value ? c.value : "(missing)");
  }
}

TEST(IniTest, ReadBoolIsNonZeroInt) {
  const struct {
    const char* value;  // nullptr: key missing
    bool fallback;
    bool expected;
  } cases[] = {
      {"1", false, true},  {"0", true, false},    {"2", false, true},
      {"-1", false, true}, {"yes", true, true},   {"yes", false, false}, {"", true, true},
      {"", false, false},  {nullptr, true, true}, {nullptr, false, false},
  };
  for (const auto& c : cases) {
    const std::string text = c.value ? std::string("[S]\nflag=") + c.value + "\n" : "[S]\n";
    EXPECT_EQ(IniFile::Parse(text).ReadBool("S", "flag", c.fallback), c.expected)
        << (c.value ? c.value : "(missing)") << " fallback " << c.fallback;
  }
}

TEST(IniTest, WritePlacesKeysByTheRules) {
  const struct {
    const char* name;
    std::string before;
    const char *section, *key, *value;
    std::string after;
  } cases[] = {
      {"updates in place, keeping spelling, blanks and comments",
       "; top\n[General]\n; about width\n  WIDTH = 176\nHeight=220\n", "general", "width", "240",
       "; top\r\n[General]\r\n; about width\r\n  WIDTH = 240\r\nHeight=220\r\n"},
      {"keeps text after the first equals sign out of the key", "[S]\nk = a=b\n", "S", "K", "x=y",
       "[S]\r\nk = x=y\r\n"},
      {"fills an empty value", "[S]\nk=\n", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"only the first of duplicate sections and keys", "[A]\nk=1\nk=2\n[a]\nk=3\n", "A", "K", "9",
       "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
      {"appends after the last key, before comments and blanks that follow",
       "[A]\nx=1\n; about B\n\n[B]\ny=2\n", "a", "z", "3",
       "[A]\r\nx=1\r\nz=3\r\n; about B\r\n\r\n[B]\r\ny=2\r\n"},
      {"appends under a header without keys", "[A]\n\n[B]\n", "A", "k", "v",
       "[A]\r\nk=v\r\n\r\n[B]\r\n"},
      {"creates a missing section at the end", "[A]\nx=1", " New ", " k ", "v",
       "[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
      {"creates the first section of an empty file", "", "New", "k", "v", "[New]\r\nk=v\r\n"},
      {"a key before any section does not count", "k=1\n", "S", "k", "2",
       "k=1\r\n\r\n[S]\r\nk=2\r\n"},
      {"a value stays on its line", "[S]\nk=1\n", "S", "k", "a\r\nb\nc", "[S]\r\nk=a  b c\r\n"},
      {"Cyrillic names match case-insensitively", "[Раздел]\nКлюч=1\n", "РАЗДЕЛ", "ключ", "Да",
       "[Раздел]\r\nКлюч=Да\r\n"},
  };
  for (const auto& c : cases) {
    IniFile ini = IniFile::Parse(c.before);
    ini.Write(c.section, c.key, c.value);
    EXPECT_EQ(ini.Serialize(), c.after) << c.name;
    EXPECT_EQ(IniFile::Parse(ini.Serialize()).Get(c.section, c.key), ini.Get(c.section, c.key))
        << c.name;
  }
}

TEST(IniTest, SuccessiveWritesKeepTheIndexRight) {
  IniFile ini = IniFile::Parse("[A]\nx=1\n[B]\ny=2\n");
  ini.Write("A", "new", "n");  // shifts the lines of [B]
  ini.Write("B", "y", "3");
  ini.Write("B", "z", "4");
  ini.Write("A", "x", "5");
  EXPECT_EQ(ini.Serialize(), "[A]\r\nx=5\r\nnew=n\r\n[B]\r\ny=3\r\nz=4\r\n");
  EXPECT_EQ(ini.Get("a", "NEW"), "n");
  EXPECT_EQ(ini.Get("b", "z"), "4");
}

TEST(IniTest, WriteRefusesNamesThatWouldReadBackAsSomethingElse) {
  IniFile ini = IniFile::Parse("[S]\nk=1\n");
  const struct {
    const char *section, *key;
  } cases[] = {{"S", ""},   {"S", "  "},  {"S", "a=b"},   {"S", "a\nb"},
               {"S", ";k"}, {"S", "[k]"}, {"S\n[T]", "k"}};
  for (const auto& c : cases) {
    EXPECT_THROW(ini.Write(c.section, c.key, "v"), KovError) << c.section << " / " << c.key;
  }
  EXPECT_EQ(ini.Serialize(), "[S]\r\nk=1\r\n");
}

TEST(IniTest, GarbageInputNeverCrashesAndGivesDefaults) {
  std::mt19937 random(12345);
  std::vector<std::string> inputs = {
      std::string(1 << 20, 'x'),  // one huge line
      std::string(1 << 16, '['),
      std::string(1 << 16, '='),
      std::string(1 << 16, '\r'),
      std::string("[S]\0\nk\0=v\0w\n", 12),           // NUL bytes
      "[S]\n" + std::string(1 << 20, ' ') + "k=v\n",  // huge blank run
  };
  for (int n = 0; n < 50; ++n) {
    std::string bytes(static_cast<std::size_t>(random() % 4096), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  for (const std::string& bytes : inputs) {
    IniFile ini = IniFile::Parse(DecodeText(bytes));
    EXPECT_EQ(ini.ReadString("General", "Width", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInt("General", "Width", 7), 7);
    ini.Sections();
    ini.Write("General", "Width", "1");
    EXPECT_EQ(IniFile::Parse(ini.Serialize()).ReadInt("General", "Width", 7), 1);
  }
  EXPECT_EQ(IniFile::Parse(std::string("[S]\0\nk\0=v\0w\n", 12)).Get("S", std::string("k\0", 2)),
            std::string("v\0w", 3));
}

TEST(IniTest, LoadReadsMissingUtf8AndCp1251Files) {
  TempDir dir;
  EXPECT_TRUE(IniFile::Load(dir.Path() + "missing.ini").Sections().empty());
  EXPECT_TRUE(IniFile::Load(dir.Path()).Sections().empty());  // a folder
  const std::string utf8 = dir.Write("utf8.ini", "\xEF\xBB\xBF[Раздел]\r\nКлюч=Да\r\n");
  EXPECT_EQ(IniFile::Load(utf8).Get("раздел", "ключ"), "Да");
  // "[Раздел]" / "Ключ=Да" in Windows-1251.
  const std::string ansi =
      dir.Write("ansi.ini", "[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xCA\xEB\xFE\xF7=\xC4\xE0\r\n");
  EXPECT_EQ(IniFile::Load(ansi).Get("раздел", "ключ"), "Да");
}

TEST(IniTest, WritingAWindows1251CrlfFileRewritesItAsUtf8) {
  TempDir dir;
  const std::string path =
      dir.Write("lang.ini",
                "; \xCA\xEE\xEC\xEC\xE5\xED\xF2\r\n[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n"
                "\xCA\xEB\xFE\xF7=\xC4\xE0\r\n\r\n[Other]\r\nx=1\r\n");
  IniWriteString(path, "раздел", "Новый", "Нет");
  EXPECT_EQ(ReadFileBytes(path),
            "; Коммент\r\n[Раздел]\r\nКлюч=Да\r\nНовый=Нет\r\n\r\n[Other]\r\nx=1\r\n");
  EXPECT_EQ(IniReadString(path, "РАЗДЕЛ", "ключ", ""), "Да");
}

TEST(IniTest, WriteFunctionsCreateTheFileButNotItsFolder) {
  TempDir dir;
  const std::string path = dir.Path() + "new.ini";
  IniWriteInt(path, "General", "Width", -176);
  IniWriteBool(path, "General", "Bak", true);
  IniWriteBool(path, "General", "Log", false);
  EXPECT_EQ(ReadFileBytes(path), "[General]\r\nWidth=-176\r\nBak=1\r\nLog=0\r\n");
  EXPECT_EQ(IniReadInt(path, "general", "width", 0), -176);
  EXPECT_TRUE(IniReadBool(path, "general", "bak", false));
  EXPECT_FALSE(IniReadBool(path, "general", "log", true));

  const std::string orphan = dir.Path() + "no-such-folder/new.ini";
  EXPECT_THROW(IniWriteString(orphan, "S", "k", "v"), KovError);
  EXPECT_THROW(IniFile::Parse("[S]\nk=v\n").Save(orphan), KovError);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "no-such-folder"));
}

TEST(IniTest, WriteStringRefusesAnExistingFileItCannotRead) {
  TempDir dir;
  const std::string folder = dir.Path() + "settings.ini";
  std::filesystem::create_directory(folder);
  EXPECT_THROW(IniWriteString(folder, "S", "k", "v"), KovError);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(IniTest, SaveWritesOnlyTheNewFile) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", "old");
  IniFile::Parse("[S]\nk=v").Save(path);
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=v\r\n");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename(), "a.ini");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(IniTest, CacheParsesOnceAndSeesWritesWithinTheSameSecond) {
  TempDir dir;
  const std::string path = dir.Write("kov.ini", "[S]\r\nk=1\r\n");
  const std::shared_ptr<const IniFile> first = CachedIni(path);
  EXPECT_EQ(CachedIni(path), first);  // unchanged file: the same parse
  EXPECT_EQ(IniReadInt(path, "S", "k", 0), 1);

  // Same size, well within one second: the modification time alone could not tell.
  for (int value = 2; value <= 9; ++value) {
    IniWriteInt(path, "S", "k", value);
    EXPECT_EQ(IniReadInt(path, "S", "k", 0), value);
  }
  // A rewrite by anyone else through a temporary file is seen too.
  WriteFileAtomic(path, "[S]\r\nk=7\r\n");
  EXPECT_EQ(IniReadInt(path, "S", "k", 0), 7);
  EXPECT_NE(CachedIni(path), first);
  // The object a caller holds is not changed under it.
  EXPECT_EQ(first->ReadInt("S", "k", 0), 1);
}

TEST(IniTest, CacheFollowsAFileThatAppearsAndDisappears) {
  TempDir dir;
  const std::string path = dir.Path() + "late.ini";
  EXPECT_EQ(IniReadString(path, "S", "k", "dflt"), "dflt");
  dir.Write("late.ini", "[S]\nk=here\n");
  EXPECT_EQ(IniReadString(path, "S", "k", "dflt"), "here");
  std::filesystem::remove(path);
  EXPECT_EQ(IniReadString(path, "S", "k", "dflt"), "dflt");
}

}  // namespace
}  // namespace kov
