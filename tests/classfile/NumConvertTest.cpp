#include "classfile/NumConvert.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

namespace kov {
namespace {

TEST(NumConvertTest, HexToIntIsUnsignedArithmeticIn32Bits) {
  const struct {
    const char* hex;
    std::int32_t value;
  } cases[] = {
      {"", 0},          {"0", 0},         {"00B0", 176},   {"FFFF", 65535},
      {"7FFFFFFF", 2147483647}, {"FFFFFFFE", -2}, {"80000000", -2147483647 - 1},
      {"ff", 255},      {"100000001", 1},  // a ninth digit wraps in 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(HexToInt(c.hex), c.value) << c.hex;
  EXPECT_THROW(HexToInt("12G4"), KovError);
  EXPECT_THROW(HexToInt(" 12"), KovError);
}

TEST(NumConvertTest, BinaryForms) {
  EXPECT_EQ(HexToBinary("A"), "1010");
  EXPECT_EQ(HexToBinary("0f"), "00001111");
  EXPECT_EQ(HexToBinary("1G"), "0");
  EXPECT_EQ(HexToBinary(""), "");
  EXPECT_EQ(BinaryToInt("1010"), 10);
  EXPECT_EQ(BinaryToInt("102"), 0);
  EXPECT_EQ(BinaryToInt(""), 0);
}

TEST(NumConvertTest, HexToSignedAndSignedText) {
  const struct {
    const char* hex;
    std::int64_t value;
    const char* text;
  } cases[] = {
      {"FFF6", -10, "-10"},       {"0012", 18, "+18"},        {"FFFFFFF6", -10, "-10"},
      {"8000", -32768, "-32768"}, {"7FFF", 32767, "+32767"},  {"0000", 0, "0"},
      {"0010", 16, "+16"},        {"FF", -1, "-1"},           {"80000000", -2147483648LL, "-2147483648"},
      {"", 0, "0"},               {"XY", 0, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexToSigned(c.hex), c.value) << c.hex;
    EXPECT_EQ(SignedText(c.hex), c.text) << c.hex;
  }
}

TEST(NumConvertTest, FixedWidthHex) {
  EXPECT_EQ(Hex2(10), "0A");
  EXPECT_EQ(Hex2(255), "FF");
  EXPECT_EQ(Hex2(256), "100");  // at least two digits
  EXPECT_EQ(Hex4(0), "0000");
  EXPECT_EQ(Hex4(176), "00B0");
  EXPECT_EQ(Hex4(65535), "FFFF");
  EXPECT_EQ(Hex4(65536), "10000");
  EXPECT_EQ(HexOfWidth(20, 8), "00000014");
  EXPECT_EQ(HexOfWidth(-2, 8), "FFFFFFFE");
}

TEST(NumConvertTest, SignedHex4) {
  const struct {
    const char* decimal;
    const char* hex;
  } cases[] = {
      {"-1", "FFFF"},  {"-255", "FF01"}, {"-256", "FF00"}, {"176", "00B0"}, {"-6", "FFFA"},
      {"-7", "FFF9"},  {"-16", "FFF0"},  {"0", "0000"},    {"-32768", "8000"}, {" -6 ", "FFFA"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignedHex4(c.decimal), c.hex) << c.decimal;
  EXPECT_THROW(SignedHex4("abc"), KovError);
  EXPECT_THROW(SignedHex4(""), KovError);
  EXPECT_THROW(SignedHex4("1x"), KovError);
}

TEST(NumConvertTest, UpperAsciiRaisesLatinAndCyrillicLettersOnly) {
  EXPECT_EQ(UpperAscii("0a ff_x1"), "0A FF_X1");
  EXPECT_EQ(UpperAscii("\u0430\u043F\u0440\u044F"), "\u0410\u041F\u0420\u042F");  // а п р я
  EXPECT_EQ(UpperAscii("\u0451\u00E9"), "\u0451\u00E9");  // ё and é are not in the range
}

TEST(NumConvertTest, SplitListAndJoinList) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a/nb/n", {"a", "b"}},
      {"a/nb/n   ", {"a", "b"}},
      {"a/n/nb", {"a", "", "b"}},
      {"  x ", {"  x "}},
      {"", {}},
      {"   ", {}},
      {"/n", {""}},
      {"a\nb", {"a\nb"}},  // a real line break is no separator
  };
  for (const auto& c : cases) EXPECT_EQ(SplitList(c.text), c.items) << c.text;
  EXPECT_EQ(JoinList({}), "");
  EXPECT_EQ(JoinList({"Line 1", "", "x: y"}), "Line 1/n/nx: y");
  const std::vector<std::string> lines = {"MIDlet-1: A", " B ", "C"};
  EXPECT_EQ(SplitList(JoinList(lines)), lines);
}

}  // namespace
}  // namespace kov
