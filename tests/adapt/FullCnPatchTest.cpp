#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "AdaptFixture.h"
#include "adapt/FullCnPatch.h"
#include "platform/Files.h"

namespace kov::test {
namespace {

constexpr std::size_t kFileSize = 64;

/// The 1-based place in the hex text of the high digit of byte b.
int PlaceOf(std::size_t byte) { return static_cast<int>(2 * byte + 1); }

/// Byte offsets of the places the test descriptor names.
constexpr std::size_t kN = 8, kReleased = 9, kRepeat = 10, kFullScreen = 11;
constexpr std::size_t kFrom = 12;   // Code1..3, two bytes each
constexpr std::size_t kTo = 18;     // Code1..3
constexpr std::size_t kTouch = 24;  // Code1..15
constexpr std::size_t kWidth = 54, kHeight = 56;

using Descriptor = std::map<std::string, std::map<std::string, std::string>>;

Descriptor FullDescriptor() {
  Descriptor d;
  d["Main"] = {{"n", std::to_string(PlaceOf(kN))},
               {"OnReleased", std::to_string(PlaceOf(kReleased))},
               {"OnRepeat", std::to_string(PlaceOf(kRepeat))},
               {"setFullScreen", std::to_string(PlaceOf(kFullScreen))},
               {"FName", "FullCn.class"}};
  for (std::size_t i = 0; i < 3; ++i) {
    d["From"]["Code" + std::to_string(i + 1)] = std::to_string(PlaceOf(kFrom + 2 * i));
    d["To"]["Code" + std::to_string(i + 1)] = std::to_string(PlaceOf(kTo + 2 * i));
  }
  for (std::size_t i = 0; i < 15; ++i) {
    d["TouchKey"]["Code" + std::to_string(i + 1)] = std::to_string(PlaceOf(kTouch + 2 * i));
  }
  d["Screen"] = {{"W", std::to_string(PlaceOf(kWidth))}, {"H", std::to_string(PlaceOf(kHeight))}};
  return d;
}

void SetWord(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<char>(value >> 8);
  bytes[offset + 1] = static_cast<char>(value);
}

/// What PatchFullCn gets besides the paths.
struct Inputs {
  std::array<std::string, kKeyRows> source;
  std::array<std::string, kKeyRows> target;
  std::array<std::string, kMaxTouchCodes> touch;
  FullCnSettings settings;
};

class FullCnPatchTest : public AdaptTest {
 protected:
  FullCnPatchTest() {
    original_ = std::string("\xCA\xFE\xBA\xBE", 4) + std::string(kFileSize - 4, '\x77');
    classPath_ = WriteWork("com/vuzevuvad/fullscreen/FullCn.class", original_);
    in_.source.fill("0001");
    in_.target.fill("0001");
    // Rows 1 and 5 differ; row 3 differs but has a "0000" side; row 2 is equal.
    in_.source[0] = "FFFA";
    in_.target[0] = "FFF9";
    in_.source[2] = "0000";
    in_.target[2] = "0035";
    in_.source[4] = "0035";
    in_.target[4] = "FFEB";
    for (std::size_t i = 0; i < in_.touch.size(); ++i) in_.touch[i] = "00" + std::to_string(30 + i);
    in_.settings.targetWidth = 240;
    in_.settings.targetHeight = 320;
  }

  bool Patch(const Descriptor& descriptor) {
    std::string text;
    for (const auto& [section, keys] : descriptor) {
      text += "[" + section + "]\r\n";
      for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    }
    const std::string descriptorPath = root_.Write("prog/key/test.map", text);
    return PatchFullCn(ctx_, descriptorPath, classPath_, in_.settings, in_.source, in_.target,
                       in_.touch);
  }

  std::string Patched() const { return ReadFileBytes(classPath_); }

  std::string original_;
  std::string classPath_;
  Inputs in_;
};

TEST_F(FullCnPatchTest, WritesKeyPairsTouchCodesSwitchesAndScreen) {
  in_.settings.keysActive = true;
  in_.settings.touchActive = true;
  in_.settings.touchCount = 12;
  in_.settings.onRelas = false;  // "03" at OnReleased
  in_.settings.onRePres = true;  // OnRepeat untouched
  in_.settings.setFull = false;  // "03" at setFullScreen
  ASSERT_TRUE(Patch(FullDescriptor()));

  std::string expected = original_;
  expected[kN] = 2;
  SetWord(expected, kFrom, 0xFFF9);      // target code of row 1
  SetWord(expected, kTo, 0xFFFA);        // source code of row 1
  SetWord(expected, kFrom + 2, 0xFFEB);  // row 5
  SetWord(expected, kTo + 2, 0x0035);
  for (std::size_t i = 0; i < 12; ++i) {
    SetWord(expected, kTouch + 2 * i, static_cast<std::uint16_t>(0x30 + i + (i / 10) * 6));
  }
  expected[kReleased] = 3;
  expected[kFullScreen] = 3;
  SetWord(expected, kWidth, 240);
  SetWord(expected, kHeight, 320);
  EXPECT_EQ(Patched(), expected);
  EXPECT_TRUE(LinesOf(60).empty());
  EXPECT_TRUE(LinesOf(48).empty());
}

TEST_F(FullCnPatchTest, WritesOnlyWhatTheSwitchesAsk) {
  in_.settings.keysActive = false;
  in_.settings.touchActive = false;
  in_.settings.onRelas = false;  // ignored without touch
  in_.settings.onRePres = false;
  in_.settings.setFull = true;
  Descriptor descriptor = FullDescriptor();
  descriptor.erase("From");  // not needed without keys or touch
  descriptor.erase("TouchKey");
  descriptor["Main"].erase("n");
  descriptor["Main"].erase("setFullScreen");
  ASSERT_TRUE(Patch(descriptor));

  std::string expected = original_;
  SetWord(expected, kWidth, 240);
  SetWord(expected, kHeight, 320);
  EXPECT_EQ(Patched(), expected);
}

TEST_F(FullCnPatchTest, PlacesAreCharacterPositionsInTheHexText) {
  Descriptor descriptor = FullDescriptor();
  descriptor["Screen"]["H"] = std::to_string(PlaceOf(kHeight) + 1);  // the low digit
  in_.settings.setFull = true;
  in_.settings.targetHeight = 0xABC;
  ASSERT_TRUE(Patch(descriptor));
  const std::string patched = Patched();
  EXPECT_EQ(static_cast<unsigned char>(patched[kHeight]), 0x70);
  EXPECT_EQ(static_cast<unsigned char>(patched[kHeight + 1]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(patched[kHeight + 2]), 0xC7);
}

TEST_F(FullCnPatchTest, MissingPlaceLogs60WithItsTagAndChangesNothing) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: the key is removed
    bool keys, touch;
    int touchCount;
    bool onRelas, onRePres, setFull;
    const char* tag;  // nullptr: the patch succeeds
  };
  const Case cases[] = {
      {"From", "Code1", nullptr, true, false, 12, true, true, true, "k1"},
      {"To", "Code2", nullptr, true, false, 12, true, true, true, "k5"},
      {"To", "Code2", "0", true, false, 12, true, true, true, "k5"},
      {"To", "Code2", nullptr, false, false, 12, true, true, true, nullptr},
      {"Main", "n", nullptr, true, false, 12, true, true, true, "n"},
      {"TouchKey", "Code5", nullptr, false, true, 12, true, true, true, "t5"},
      {"TouchKey", "Code13", nullptr, false, true, 15, true, true, true, "t13"},
      {"TouchKey", "Code13", nullptr, false, true, 12, true, true, true, nullptr},
      {"Main", "OnReleased", nullptr, false, true, 12, false, true, true, "Rel"},
      {"Main", "OnReleased", nullptr, false, true, 12, true, true, true, nullptr},
      {"Main", "OnReleased", nullptr, false, false, 12, false, true, true, nullptr},
      {"Main", "OnRepeat", nullptr, false, true, 12, true, false, true, "Rep"},
      {"Main", "setFullScreen", nullptr, false, false, 12, true, true, false, "sFS"},
      {"Screen", "W", nullptr, true, true, 15, true, true, true, "w"},
      {"Screen", "H", "0", false, false, 12, true, true, true, "h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + " " + (c.tag ? c.tag : "none"));
    WriteFileAtomic(classPath_, original_);
    ctx_.GetLog().Clear();
    in_.settings.keysActive = c.keys;
    in_.settings.touchActive = c.touch;
    in_.settings.touchCount = c.touchCount;
    in_.settings.onRelas = c.onRelas;
    in_.settings.onRePres = c.onRePres;
    in_.settings.setFull = c.setFull;
    Descriptor descriptor = FullDescriptor();
    if (c.value) {
      descriptor[c.section][c.key] = c.value;
    } else {
      descriptor[c.section].erase(c.key);
    }
    const bool patched = Patch(descriptor);
    if (c.tag) {
      EXPECT_FALSE(patched);
      EXPECT_EQ(LinesOf(60), std::vector<std::string>{"60 " + std::string(c.tag)});
      EXPECT_EQ(Patched(), original_);
    } else {
      EXPECT_TRUE(patched);
      EXPECT_TRUE(LinesOf(60).empty());
      EXPECT_NE(Patched(), original_);
    }
  }
}

TEST_F(FullCnPatchTest, ValuesThatDoNotFitTheirPlaceAreRefusedWith48) {
  struct Case {
    const char* name;
    std::function<void(Inputs&, Descriptor&)> change;
  };
  const Case cases[] = {
      {"short key code", [](Inputs& in, Descriptor&) { in.source[4] = "35"; }},
      {"key code not hex", [](Inputs& in, Descriptor&) { in.target[0] = "FFFG"; }},
      {"long key code", [](Inputs& in, Descriptor&) { in.target[0] = "FFFFA"; }},
      {"empty touch code", [](Inputs& in, Descriptor&) { in.touch[11] = ""; }},
      {"negative width", [](Inputs& in, Descriptor&) { in.settings.targetWidth = -1; }},
      {"height over 16 bits", [](Inputs& in, Descriptor&) { in.settings.targetHeight = 70000; }},
      {"place beyond the end",
       [](Inputs&, Descriptor& d) { d["Screen"]["W"] = std::to_string(2 * kFileSize - 2); }},
      {"place far beyond the end", [](Inputs&, Descriptor& d) { d["To"]["Code1"] = "100000"; }},
      {"negative place", [](Inputs&, Descriptor& d) { d["Main"]["n"] = "-5"; }},
  };
  const Inputs defaults = in_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx_.GetLog().Clear();
    in_ = defaults;
    in_.settings.keysActive = true;
    in_.settings.touchActive = true;
    Descriptor descriptor = FullDescriptor();
    c.change(in_, descriptor);
    EXPECT_FALSE(Patch(descriptor));
    EXPECT_EQ(LinesOf(48), std::vector<std::string>{"48 FullCn.class"});
    EXPECT_TRUE(LinesOf(60).empty());
    EXPECT_EQ(Patched(), original_);
  }
}

TEST_F(FullCnPatchTest, MissingPlaceIsReportedBeforeABadValue) {
  in_.settings.keysActive = true;
  in_.source[4] = "35";
  Descriptor descriptor = FullDescriptor();
  descriptor["Screen"].erase("H");
  EXPECT_FALSE(Patch(descriptor));
  EXPECT_EQ(LinesOf(60), std::vector<std::string>{"60 h"});
  EXPECT_TRUE(LinesOf(48).empty());
  EXPECT_EQ(Patched(), original_);
}

}  // namespace
}  // namespace kov::test
