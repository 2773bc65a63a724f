#include "platform/Text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace kov {
namespace {

TEST(TextTest, TrimRemovesSpaceTabCrLfAroundOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},           {"   ", ""},
      {" a ", "a"},       {"\t\r\na b\r\n", "a b"},
      {"a\t b", "a\t b"}, {"\xC2\xA0x", "\xC2\xA0x"},  // NBSP is not a blank
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.out) << "input: " << c.in;
}

TEST(TextTest, ToLowerFoldsAsciiAndCyrillicOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"ABC xyz 09[]", "abc xyz 09[]"},
      {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {"абв ёЁ", "абв ёё"},
      {"ЄІЇҐЎЂЉЊЋЌЏЅЈ", "єіїґўђљњћќџѕј"},  // the other letters of Windows-1251
      {"ӀӁҚӘ", "ӏӂқә"},                    // extended Cyrillic pairs
      {"ÀÉ Ω", "ÀÉ Ω"},                    // other scripts unchanged
      {"Ключ=Значение", "ключ=значение"},
      // Broken sequences pass through byte for byte.
      {"\xD0", "\xD0"},
      {std::string("\xD0") + "A", std::string("\xD0") + "a"},
      {"\xD0\x90\xD0", "\xD0\xB0\xD0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLower(c.in), c.out) << "input: " << c.in;
}

TEST(TextTest, IsValidUtf8AcceptsWellFormedAndRejectsTheRest) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"Привет", true},
      {"\xE2\x82\xAC", true},          // €
      {"\xF0\x9F\x98\x80", true},      // U+1F600
      {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
      {std::string("a\0b", 3), true},  // NUL is a character
      {"\x80", false},                 // lone continuation
      {"\xD0", false},                 // truncated
      {"\xE2\x82", false},
      {"\xC0\x80", false},  // overlong NUL
      {"\xC1\xBF", false},
      {"\xE0\x80\xAF", false},  // overlong "/"
      {"\xF0\x80\x80\xAF", false},
      {"\xED\xA0\x80", false},      // surrogate U+D800
      {"\xED\xBF\xBF", false},      // surrogate U+DFFF
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", false},  // "Привет" in Windows-1251
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << "bytes: " << c.bytes;
  }
}

/// The byte as the C library's converter reads Windows-1251, or nothing when it has no
/// such converter or the byte is unassigned.
std::optional<std::string> IconvCp1251(unsigned char byte) {
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, sizeof out - outLeft);
}

TEST(TextTest, Cp1251MatchesTheSystemConverterForEveryByte) {
  if (!IconvCp1251('A')) GTEST_SKIP() << "the C library has no CP1251 converter";
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 0x98) continue;
    const std::string one(1, static_cast<char>(byte));
    const std::optional<std::string> expected = IconvCp1251(static_cast<unsigned char>(byte));
    ASSERT_TRUE(expected) << "byte " << byte;
    EXPECT_EQ(Cp1251ToUtf8(one), *expected) << "byte " << byte;
  }
}

TEST(TextTest, Cp1251DecodesRussianTextAndMarksTheUnassignedByte) {
  EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8!"), "Привет, Ёё!");
  EXPECT_EQ(Cp1251ToUtf8("\x88\xB9\x96"), "€№–");
  EXPECT_EQ(Cp1251ToUtf8("a\x98z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(Cp1251ToUtf8(std::string("\0\x7F", 2)), std::string("\0\x7F", 2));
}

TEST(TextTest, DecodeTextKeepsUtf8DropsTheMarkAndFallsBackToCp1251) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"key=Значение", "key=Значение"},
      {"\xEF\xBB\xBF[Раздел]", "[Раздел]"},
      {"\xEF\xBB\xBF", ""},
      {"[\xD0\xE0\xE7\xE4\xE5\xEB]", "[Раздел]"},
      // A damaged UTF-8 file: the mark is dropped, the remainder read as Windows-1251.
      {"\xEF\xBB\xBF\xC0\xE1", "Аб"},
      // A byte-order mark in the middle is text.
      {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << "bytes: " << c.bytes;
}

TEST(TextTest, SplitLinesHandlesEveryLineEnd) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"\n", {""}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
      {"a\n\r b", {"a", "", " b"}},  // LF CR is two breaks
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << "text: " << c.text;
}

TEST(TextTest, ParseIntAcceptsSignedDecimalWithBlanks) {
  const struct {
    std::string text;
    int value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {" \t12\r\n", 12},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << "text: " << c.text;
}

TEST(TextTest, ParseIntRejectsNonNumbersAndOverflowNamingTheText) {
  const std::string cases[] = {
      "",  " ",    "abc", "12a", "1 2",        "--1",         "+",
      "-", "0x1F", "$1F", "1.5", "2147483648", "-2147483649", "99999999999999999999",
  };
  for (const std::string& text : cases) {
    try {
      ParseInt(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const KovError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace kov
