// A studio's build of a game for one phone is evidence of that phone's key codes: every
// vendor key code its key handlers compare must be a code of our layout for that phone.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>

#include "ToolTestSupport.h"
#include "platform/Ini.h"

namespace kov {
namespace {

using test::RunTool;

/// The negative codes (vendor keys) that the key handlers of a JAR's classes compare, by
/// their switches and their pushes.
std::set<int> HandlerKeyCodes(const std::vector<std::string>& disassembly) {
  std::set<int> codes;
  bool inHandler = false;
  const std::regex caseKey(R"((-\d+): [+-]\d+)");
  const std::regex push(R"(^(bipush|sipush), ([0-9A-F]+)$)");
  for (const std::string& line : disassembly) {
    if (line.starts_with("== ")) {
      inHandler = line.starts_with("== keyPressed ") || line.starts_with("== keyReleased ");
      continue;
    }
    if (!inHandler) continue;
    std::smatch match;
    if (std::regex_search(line, match, push)) {
      const int raw = std::stoi(match[2], nullptr, 16);
      const int value =
          match[1] == "bipush" ? static_cast<std::int8_t>(raw) : static_cast<std::int16_t>(raw);
      // Vendor key codes are small negatives (as the fidelity measure counts them).
      if (value >= -99 && value <= -1) codes.insert(value);
    }
    const std::size_t comment = line.find(" ; ");
    if (line.find("switch") != std::string::npos && comment != std::string::npos) {
      const std::string cases = line.substr(comment);
      for (std::sregex_iterator it(cases.begin(), cases.end(), caseKey), end; it != end; ++it) {
        const int value = std::stoi((*it)[1]);
        if (value >= -99) codes.insert(value);
      }
    }
  }
  return codes;
}

TEST(StudioKeyCodesTest, TheLayoutOfAStudiosPhoneHoldsEveryKeyCodeItsBuildCompares) {
  if (!test::UseCorpus()) GTEST_SKIP() << "the corpus is not there";
  const struct {
    const char* jar;
    const char* phone;  // a model the layout's name must list
  } builds[] = {{"Assault_T720.jar", "T720"}};
  for (const auto& build : builds) {
    SCOPED_TRACE(build.jar);
    const auto run = RunTool("disasm " + test::Quoted(test::CorpusDir() + "/" + build.jar));
    ASSERT_EQ(run.status, 0);
    const std::set<int> used = HandlerKeyCodes(run.lines);
    ASSERT_FALSE(used.empty());

    std::vector<std::string> layouts;
    std::set<int> codes;
    for (const auto& entry : std::filesystem::directory_iterator(test::ProgramDir() + "map")) {
      const IniFile layout = IniFile::Load(entry.path().string());
      if (layout.ReadString("Info", "Model", "").find(build.phone) == std::string::npos) continue;
      layouts.push_back(entry.path().filename().string());
      for (const std::string& key : layout.Keys("Map")) codes.insert(layout.ReadInt("Map", key, 0));
    }
    ASSERT_EQ(layouts.size(), 1U) << "one layout must name " << build.phone;
    for (const int code : used) EXPECT_TRUE(codes.count(code)) << code << " in " << layouts[0];
  }
}

}  // namespace
}  // namespace kov
