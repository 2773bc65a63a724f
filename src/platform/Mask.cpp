#include "platform/Mask.h"

#include <string>
#include <vector>

namespace kov {
namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char32_t FoldAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Lower-case of the letters the program meets in names: ASCII and Cyrillic.
char32_t Fold(char32_t c) {
  if (c < 0x80) return FoldAscii(c);
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

// Decodes UTF-8 into code points; a byte that does not start a valid sequence stands for
// itself (mapped out of the way of real characters), so any byte string can be matched.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (valid) {
      out.push_back(Fold(value));
      i += length;
    } else {
      out.push_back(0x110000 + lead);
      ++i;
    }
  }
  return out;
}

// Wildcard match with the usual single backtrack point: linear in practice, never
// exponential, whatever the number of "*".
template <typename Text, typename Fold>
bool Match(const Text& text, const Text& mask, Fold fold) {
  std::size_t t = 0;
  std::size_t m = 0;
  std::size_t starMask = Text::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starText = t;
    } else if (m < mask.size() && (mask[m] == '?' || fold(mask[m]) == fold(text[t]))) {
      ++m;
      ++t;
    } else if (starMask != Text::npos) {
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view text, std::string_view mask) {
  if (IsAscii(text) && IsAscii(mask)) {
    return Match(text, mask, [](char c) { return static_cast<char>(FoldAscii(c)); });
  }
  return Match(Decode(text), Decode(mask), [](char32_t c) { return c; });
}

bool MatchesPathMask(std::string_view value, std::string_view mask) {
  // A drive at the start of a mask ("?:\") stands for an absolute path: here a leading "/".
  constexpr std::string_view kDrive = "?:\\";
  if (mask.substr(0, kDrive.size()) == kDrive) {
    if (value.empty() || value.front() != '/') return false;
    return MatchesMask(value.substr(1), mask.substr(kDrive.size()));
  }
  return MatchesMask(value, mask);
}

}  // namespace kov
