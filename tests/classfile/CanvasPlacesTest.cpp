// The places in the built canvas descriptors, checked against their classes with the
// disassembler, and kov-tool canvas-places refusing a class whose placeholders are broken.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "ClassFileTestSupport.h"
#include "classfile/NumConvert.h"
#include "platform/Ini.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

/// One instruction of the class's code, keyed in InstructionMap by its file offset.
struct Listed {
  std::string mnemonic;
  std::string operand;     ///< first operand's hex digits, "" when none
  std::string storedInto;  ///< for an instruction followed by putstatic: that field's text
};

/// Every instruction start of every method, by the byte offset of its opcode in the file.
/// Each method's code is found by searching the file, after the previous method's code,
/// for its Code attribute's max stack, max locals, code length and code: a way to place the
/// code that shares nothing with the tool's layout arithmetic.
std::map<std::size_t, Listed> InstructionMap(const TClassFile& cls, const std::string& fileHex,
                                             const OpcodeTable& table) {
  std::map<std::size_t, Listed> map;
  std::size_t from = 0;
  for (const TMethodInfo& method : cls.Methods) {
    for (const TCodeAttribute& a : method.Attributes) {
      if (!IsCodeAttributeName(cls, a.NameIndex)) continue;
      const std::string head =
          a.MaxStack + a.MaxLocals + HexOfWidth(static_cast<std::int64_t>(a.Code.size() / 2), 8);
      std::size_t at = fileHex.find(head + a.Code, from);
      while (at != std::string::npos && at % 2 != 0) at = fileHex.find(head + a.Code, at + 1);
      EXPECT_NE(at, std::string::npos) << "method code not found in the file";
      if (at == std::string::npos) return map;
      const std::size_t codeAt = (at + head.size()) / 2;
      from = at + head.size() + a.Code.size();
      std::vector<std::size_t> offsets;
      const std::vector<std::string> lines = Disassemble(a.Code, true, cls, table, &offsets);
      Listed* previous = nullptr;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t comma = line.find(',');
        const std::string mnemonic = line.substr(0, comma);
        std::string operand;
        if (comma != std::string::npos) {
          operand = line.substr(comma + 2, line.find_first_of(" ,", comma + 2) - comma - 2);
        }
        if (previous != nullptr && mnemonic == "putstatic") {
          previous->storedInto = PoolText(cls, operand);
        }
        previous = &(map[codeAt + offsets[i]] = {mnemonic, operand, ""});
      }
    }
  }
  return map;
}

/// What a place key of a descriptor must point at.
struct Expected {
  std::string section;
  std::string key;
  std::string mnemonic;
  int operand;        ///< -1 for iconst_1, whose place is the opcode itself
  std::string field;  ///< the field the value is stored into next, "" when any
};

std::vector<Expected> ExpectedPlaces(int touchCount) {
  std::vector<Expected> places = {
      {"Main", "n", "bipush", 0x75, "pairs"},
      {"Main", "setFullScreen", "iconst_1", -1, "fullScreenOn"},
      {"Main", "OnReleased", "iconst_1", -1, "releaseOn"},
      {"Main", "OnRepeat", "iconst_1", -1, "repeatOn"},
      {"Screen", "W", "sipush", 0x7D01, ""},
      {"Screen", "H", "sipush", 0x7D02, ""},
  };
  for (int n = 1; n <= 21; ++n) {
    places.push_back({"From", "Code" + std::to_string(n), "sipush", 0x7A00 + n, ""});
    places.push_back({"To", "Code" + std::to_string(n), "sipush", 0x7B00 + n, ""});
  }
  for (int n = 1; n <= touchCount; ++n) {
    places.push_back({"TouchKey", "Code" + std::to_string(n), "sipush", 0x7C00 + n, ""});
  }
  return places;
}

std::vector<std::string> BuiltDescriptors() {
  std::vector<std::string> paths;
  const std::string folder = test::ProgramDir() + "key/";
  if (!std::filesystem::is_directory(folder)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".map") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(CanvasPlacesTest, EveryPlacePointsAtItsPlaceholderInstruction) {
  const std::vector<std::string> descriptors = BuiltDescriptors();
  ASSERT_GE(descriptors.size(), 3u) << "the build's program folder has no canvas descriptors";
  const OpcodeTable& table = test::SourceOpcodeTable();
  for (const std::string& path : descriptors) {
    SCOPED_TRACE(path);
    const IniFile ini = IniFile::Load(path);
    const std::string bytes =
        test::ReadBytes(test::ProgramDir() + "key/" + ini.ReadString("Main", "FName", ""));
    TClassFile cls = test::ReadQuietly(bytes);
    ASSERT_EQ(test::WriteBytes(cls), bytes);
    ResolvePoolTexts(cls);
    const std::map<std::size_t, Listed> code = InstructionMap(cls, BytesToHex(bytes), table);
    const std::string screen = ini.ReadString("Main", "Screen", "");
    const std::vector<Expected> expected = ExpectedPlaces(screen == "3x4"   ? 12
                                                          : screen == "3x5" ? 15
                                                                            : 0);

    std::set<int> seen;
    std::set<std::string> checked;
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.section + "." + e.key);
      checked.insert(e.section + "." + e.key);
      const int place = ini.ReadInt(e.section, e.key, 0);
      ASSERT_GT(place, 0);
      ASSERT_EQ(place % 2, 1) << "a place starts a byte";
      EXPECT_TRUE(seen.insert(place).second) << "place " << place << " given twice";
      const std::size_t byte = static_cast<std::size_t>(place - 1) / 2;
      const std::size_t opcodeAt = e.operand < 0 ? byte : byte - 1;
      const auto found = code.find(opcodeAt);
      ASSERT_NE(found, code.end()) << "place " << place << " is not on an instruction";
      EXPECT_EQ(found->second.mnemonic, e.mnemonic);
      if (e.operand >= 0) {
        EXPECT_EQ(HexToInt(found->second.operand), e.operand);
      }
      if (!e.field.empty()) {
        const std::string field = PoolText(cls, cls.ThisClass) + "/" + e.field + " ";
        EXPECT_TRUE(found->second.storedInto.starts_with(field)) << found->second.storedInto;
      }
    }
    // No place key of the descriptor escapes the check.
    for (const char* section : {"From", "To", "TouchKey", "Screen"}) {
      for (const std::string& key : ini.Keys(section)) {
        EXPECT_TRUE(checked.contains(std::string(section) + "." + key)) << section << "." << key;
      }
    }
  }
}

/// Runs kov-tool canvas-places on a class with the Classic template; answers the exit status
/// and everything it printed.
std::pair<int, std::string> RunPlaces(
    const std::string& classPath, const std::string& out,
    const std::string& templatePath = test::SourceDir() + "/data/key/Classic.map.in") {
  int status = -1;
  const std::string text = test::RunCommand(
      test::ProgramDir() + "kov-tool canvas-places '" + classPath + "' '" + templatePath + "' '" +
          test::SourceDir() + "/data/key/places.txt' '" + out + "' 2>&1",
      &status);
  return {status, text};
}

/// The byte at which a place of the built Classic descriptor stands.
std::size_t ByteOfPlace(const std::string& section, const std::string& key) {
  const IniFile ini = IniFile::Load(test::ProgramDir() + "key/Classic.map");
  return static_cast<std::size_t>(ini.ReadInt(section, key, 0) - 1) / 2;
}

TEST(CanvasPlacesTest, ToolWritesTheBuiltDescriptorFromAnIntactClass) {
  test::TempDir dir;
  const std::string original = test::ReadBytes(test::ProgramDir() + "key/FullCn.class");
  const auto [status, text] =
      RunPlaces(dir.Write("FullCn.class", original), dir.Path() + "Classic.map");
  ASSERT_EQ(status, 0) << text;
  EXPECT_EQ(test::ReadBytes(dir.Path() + "Classic.map"),
            test::ReadBytes(test::ProgramDir() + "key/Classic.map"));
}

TEST(CanvasPlacesTest, ToolFailsNamingAMissingOrRepeatedPlaceholder) {
  struct Case {
    const char* what;
    std::size_t byte;   ///< the byte of the class to change
    char value;         ///< its new value
    const char* named;  ///< the message names this
  };
  const Case cases[] = {
      {"sipush operand changed to an unused value", ByteOfPlace("From", "Code5") + 1, 0x55,
       "From.Code5: no sipush 0x7A05"},
      {"sipush operand changed to another placeholder", ByteOfPlace("From", "Code5") + 1, 0x06,
       "From.Code6: sipush 0x7A06 occurs 2 times"},
      {"screen height turned into the width placeholder", ByteOfPlace("Screen", "H") + 1, 0x01,
       "Screen.W: sipush 0x7D01 occurs 2 times"},
      {"switch iconst_1 turned into iconst_0", ByteOfPlace("Main", "setFullScreen"), 0x03,
       "Main.setFullScreen: no iconst_1 stored into field fullScreenOn"},
      {"pair count stored into no field of the class", ByteOfPlace("Main", "n") + 2, 0x7F,
       "Main.n: bipush 0x75 is not stored into field pairs"},
  };
  const std::string original = test::ReadBytes(test::ProgramDir() + "key/FullCn.class");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.byte, original.size());
    std::string changed = original;
    changed[c.byte] = c.value;
    test::TempDir dir;
    const auto [status, text] =
        RunPlaces(dir.Write("FullCn.class", changed), dir.Path() + "Classic.map");
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "Classic.map"));
  }
}

TEST(CanvasPlacesTest, ToolFailsOnATemplateKeyWithoutPlaceholder) {
  test::TempDir dir;
  const std::string classPath = test::ProgramDir() + "key/FullCn.class";
  const std::string templatePath = dir.Write("Odd.map.in", "[Main]\nn=@Main.n@\nx=@Main.Extra@\n");
  const auto [status, text] = RunPlaces(classPath, dir.Path() + "Odd.map", templatePath);
  EXPECT_NE(status, 0);
  EXPECT_NE(text.find("Main.Extra: no placeholder listed"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "Odd.map"));
}

}  // namespace
}  // namespace kov
