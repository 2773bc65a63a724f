#include "classfile/NumConvert.h"

#include <charconv>

#include "platform/Error.h"

namespace kov {

std::int32_t HexToInt(std::string_view hex) {
  std::uint32_t value = 0;
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) throw KovError("'" + std::string(hex) + "' is not a valid hex value");
    value = value * 16u + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

std::string HexToBinary(std::string_view hex) {
  std::string binary;
  binary.reserve(hex.size() * 4);
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return "0";
    for (int bit = 3; bit >= 0; --bit) binary.push_back((digit >> bit) & 1 ? '1' : '0');
  }
  return binary;
}

std::int64_t BinaryToInt(std::string_view binary) {
  std::uint64_t value = 0;
  for (char c : binary) {
    if (c != '0' && c != '1') return 0;
    value = value * 2u + static_cast<std::uint64_t>(c - '0');
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t HexToSigned(std::string_view hex) {
  if (hex.empty() || hex.size() > 16) return 0;
  std::uint64_t value = 0;
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return 0;
    value = value * 16u + static_cast<std::uint64_t>(digit);
  }
  const unsigned bits = static_cast<unsigned>(hex.size()) * 4u;
  if (bits < 64 && (value >> (bits - 1)) != 0) {
    // Two's complement of `bits` bits: -(inverted value + 1).
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    return -static_cast<std::int64_t>((~value & mask) + 1);
  }
  return static_cast<std::int64_t>(value);
}

std::string SignedText(std::string_view hex) {
  const std::int64_t value = HexToSigned(hex);
  return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

std::string HexOfWidth(std::int64_t value, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::uint64_t rest = value < 0 ? static_cast<std::uint32_t>(value)
                                 : static_cast<std::uint64_t>(value);
  std::string text;
  while (rest != 0 || static_cast<int>(text.size()) < width) {
    text.insert(text.begin(), kDigits[rest & 15u]);
    rest >>= 4;
  }
  return text;
}

std::string Hex4(std::int64_t value) { return HexOfWidth(value, 4); }

std::string Hex2(std::int64_t value) { return HexOfWidth(value, 2); }

std::string SignedHex4(std::string_view decimal) {
  std::string_view digits = decimal;
  while (!digits.empty() && static_cast<unsigned char>(digits.front()) <= ' ') {
    digits.remove_prefix(1);
  }
  while (!digits.empty() && static_cast<unsigned char>(digits.back()) <= ' ') {
    digits.remove_suffix(1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw KovError("'" + std::string(decimal) + "' is not a valid integer value");
  }
  if (value < 0) return HexOfWidth((65536 + value % 65536) % 65536, 4);
  return Hex4(value);
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const auto c = static_cast<unsigned char>(upper[i]);
    if (c >= 'a' && c <= 'z') {
      upper[i] = static_cast<char>(c - 32);
    } else if (i + 1 < upper.size()) {
      // Cyrillic а-я (U+0430..U+044F): UTF-8 D0 B0..D0 BF and D1 80..D1 8F.
      const auto next = static_cast<unsigned char>(upper[i + 1]);
      if (c == 0xD0 && next >= 0xB0 && next <= 0xBF) {
        upper[i + 1] = static_cast<char>(next - 0x20);
        ++i;
      } else if (c == 0xD1 && next >= 0x80 && next <= 0x8F) {
        upper[i] = static_cast<char>(0xD0);
        upper[i + 1] = static_cast<char>(next + 0x20);
        ++i;
      }
    }
  }
  return upper;
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t sep = text.find("/n"); sep != std::string_view::npos;
       sep = text.find("/n", start)) {
    items.emplace_back(text.substr(start, sep - start));
    start = sep + 2;
  }
  const std::string_view last = text.substr(start);
  for (char c : last) {
    if (static_cast<unsigned char>(c) > ' ') {
      items.emplace_back(last);
      break;
    }
  }
  return items;
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += "/n";
    text += items[i];
  }
  return text;
}

}  // namespace kov
