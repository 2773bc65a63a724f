#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// `HexToInt`: the value of a hex text computed in 32-bit arithmetic, so eight digits give
/// the two's complement value ("FFFFFFFE" gives -2); the empty text gives 0. Digits of
/// either case are accepted; any other character throws KovError naming the text.
std::int32_t HexToInt(std::string_view hex);

/// `HexToBinary`: four binary digits per hex digit ("A" gives "1010"), either case; "0"
/// when any character is not a hex digit.
std::string HexToBinary(std::string_view hex);

/// `BinaryToInt`: the value of a text of "0" and "1" (wrapping at 64 bits); 0 when any
/// other character occurs.
std::int64_t BinaryToInt(std::string_view binary);

/// `HexToSigned`: a hex text of k digits as a two's complement number of 4k bits ("FFF6"
/// gives -10, "0012" gives 18). Texts of more than 16 digits, or with a character that is
/// not a hex digit, give 0 (as their binary form "0" does).
std::int64_t HexToSigned(std::string_view hex);

/// `SignedText`: the decimal text of HexToSigned, with "+" before values of 1 and more.
std::string SignedText(std::string_view hex);

/// `Hex4`: at least four uppercase hex digits; a negative value gives its 32-bit two's
/// complement in eight digits.
std::string Hex4(std::int64_t value);

/// `Hex2`: at least two uppercase hex digits ("0A" for 10); negatives as in Hex4.
std::string Hex2(std::int64_t value);

/// The shortest uppercase hex text of at least `width` digits; a negative value is taken as
/// its 32-bit two's complement.
std::string HexOfWidth(std::int64_t value, int width);

/// `SignedHex4`: a decimal text, optionally starting with "-"; a value from 0 up as Hex4,
/// a negative one as its 16-bit two's complement in four digits ("-6" gives "FFFA").
/// Throws KovError when the text is not a decimal number.
std::string SignedHex4(std::string_view decimal);

/// `UpperAscii`: the letters a-z and the lower-case Cyrillic letters (the characters above
/// code 223 of the 8-bit code page, here in UTF-8) upper-cased; all else unchanged.
std::string UpperAscii(std::string_view text);

/// `SplitList`: the text cut at every "/n" (slash, letter n); the piece after the last
/// separator is an item unless it is empty or blanks only.
std::vector<std::string> SplitList(std::string_view text);

/// `JoinList`: the items joined with "/n" between them; an empty list gives "".
std::string JoinList(const std::vector<std::string>& items);

/// The value of a hex digit of either case, or -1 for any other character.
namespace detail {
// A table, since the screen passes decode whole class files digit by digit.
constexpr std::array<signed char, 256> MakeHexDigitValues() {
  std::array<signed char, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<std::size_t>(c)] = static_cast<signed char>(
        c >= '0' && c <= '9'   ? c - '0'
        : c >= 'A' && c <= 'F' ? c - 'A' + 10
        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : -1);
  }
  return values;
}
inline constexpr std::array<signed char, 256> kHexDigitValues = MakeHexDigitValues();
}  // namespace detail

inline int HexDigitValue(char c) {
  return detail::kHexDigitValues[static_cast<unsigned char>(c)];
}

}  // namespace kov
