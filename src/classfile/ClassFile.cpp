// Pool texts, method removal and the in-place byte replacement in a file.

#include "classfile/ClassFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

/// The 0-based array element of a 1-based pool index in hex; nothing when the index is not
/// hex or lies outside the pool.
std::optional<std::size_t> SlotOf(const TClassFile& cls, std::string_view indexHex) {
  if (indexHex.empty() || indexHex.size() > 8) return std::nullopt;
  std::size_t index = 0;
  for (char c : indexHex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    index = index * 16 + static_cast<std::size_t>(digit);
  }
  if (index == 0 || index > cls.ConstantPool.size()) return std::nullopt;
  return index - 1;
}

const std::string kNoText;

/// The offsets s in 1..n-1 at which the replacement's tail replacement[s..] equals the
/// pattern's head pattern[..n-s]: after a replacement at i, only positions i+s can match
/// before i+n. Computed with the Z-function of pattern + separator + replacement.
std::vector<std::size_t> OverlapCandidates(std::string_view pattern,
                                           std::string_view replacement) {
  const std::size_t n = pattern.size();
  std::vector<int> s;
  s.reserve(2 * n + 1);
  for (char c : pattern) s.push_back(static_cast<unsigned char>(c));
  s.push_back(-1);
  for (char c : replacement) s.push_back(static_cast<unsigned char>(c));
  std::vector<std::size_t> z(s.size(), 0);
  for (std::size_t i = 1, l = 0, r = 0; i < s.size(); ++i) {
    if (i < r) z[i] = std::min(r - i, z[i - l]);
    while (i + z[i] < s.size() && s[z[i]] == s[i + z[i]]) ++z[i];
    if (i + z[i] > r) {
      l = i;
      r = i + z[i];
    }
  }
  std::vector<std::size_t> candidates;
  for (std::size_t shift = 1; shift < n; ++shift) {
    if (z[n + 1 + shift] >= n - shift) candidates.push_back(shift);
  }
  return candidates;
}

}  // namespace

const std::string& PoolText(const TClassFile& classFile, std::string_view indexHex) {
  const auto slot = SlotOf(classFile, indexHex);
  return slot ? classFile.ConstantPool[*slot].Text : kNoText;
}

std::string PoolUtf8(const TClassFile& classFile, std::string_view indexHex) {
  const auto slot = SlotOf(classFile, indexHex);
  return slot ? HexToText(classFile.ConstantPool[*slot].Bytes) : std::string();
}

bool IsCodeAttributeName(const TClassFile& classFile, std::string_view nameIndexHex) {
  const auto slot = SlotOf(classFile, nameIndexHex);
  if (!slot) return false;
  const std::string& bytes = classFile.ConstantPool[*slot].Bytes;
  // "Code" is 43 6F 64 65; digits of either case decode alike.
  static constexpr std::string_view kCode = "436F6465";
  if (bytes.size() != kCode.size()) return false;
  for (std::size_t i = 0; i < kCode.size(); ++i) {
    if (HexDigitValue(bytes[i]) != HexDigitValue(kCode[i])) return false;
  }
  return true;
}

void ResolvePoolTexts(TClassFile& classFile) {
  auto& pool = classFile.ConstantPool;
  auto tagOf = [](const TConstPool& slot) {
    return slot.Tag.size() == 2 ? HexDigitValue(slot.Tag[0]) * 16 + HexDigitValue(slot.Tag[1])
                                : -1;
  };
  for (TConstPool& slot : pool) {
    const int tag = tagOf(slot);
    if (tag == 1 || tag == 2) slot.Text = HexToText(slot.Bytes);
  }
  for (TConstPool& slot : pool) {
    if (tagOf(slot) == 7) slot.Text = PoolText(classFile, slot.NameIndex);
  }
  for (TConstPool& slot : pool) {
    if (tagOf(slot) == 12) {
      slot.Text = PoolText(classFile, slot.NameIndex) + " " +
                  PoolText(classFile, slot.DescriptorIndex);
    }
  }
  for (TConstPool& slot : pool) {
    switch (tagOf(slot)) {
      case 3:
        slot.Text = std::to_string(static_cast<std::int32_t>(HexToSigned(slot.Value)));
        break;
      case 4:
        slot.Text = slot.Value;
        break;
      case 8:
        slot.Text = PoolText(classFile, slot.StringIndex);
        break;
      case 9:
      case 10:
      case 11:
        slot.Text = PoolText(classFile, slot.ClassIndex) + "/" +
                    PoolText(classFile, slot.NameAndTypeIndex);
        break;
      default:
        break;
    }
  }
}

void DeleteMethod(TClassFile& classFile, std::size_t index) {
  if (index >= classFile.Methods.size()) {
    throw KovError("DeleteMethod: no method " + std::to_string(index) + " (the class has " +
                   std::to_string(classFile.Methods.size()) + ")");
  }
  classFile.Methods.erase(classFile.Methods.begin() + static_cast<std::ptrdiff_t>(index));
  const std::int32_t count = classFile.MethodsCount.empty() ? 0 : HexToInt(classFile.MethodsCount);
  classFile.MethodsCount = HexOfWidth((count - 1) & 0xFFFF, 4);
}

bool ReplaceAllInPlace(std::string& data, std::string_view pattern,
                       std::string_view replacement) {
  if (pattern.size() != replacement.size()) {
    throw KovError("ReplaceInFile: the replacement must have the pattern's length");
  }
  const std::size_t n = pattern.size();
  if (n == 0 || data.size() < n) return false;
  const std::boyer_moore_searcher searcher(pattern.begin(), pattern.end());
  auto find = [&](std::size_t from) -> std::size_t {
    const auto hit = std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(),
                                 searcher);
    return hit == data.end() ? std::string::npos
                             : static_cast<std::size_t>(hit - data.begin());
  };
  std::size_t pos = find(0);
  if (pos == std::string::npos) return false;
  if (pattern == replacement) return true;
  // The byte loop this reproduces compares each position with the bytes as already
  // replaced, so a replacement can create a match that overlaps it; those can only start
  // at the candidate shifts, and the bytes past the replacement are still the original.
  const std::vector<std::size_t> candidates = OverlapCandidates(pattern, replacement);
  while (pos != std::string::npos) {
    std::size_t current = pos;
    std::memcpy(data.data() + current, replacement.data(), n);
    for (bool chained = true; chained;) {
      chained = false;
      for (std::size_t shift : candidates) {
        if (current + shift + n > data.size()) break;
        if (std::memcmp(data.data() + current + n, pattern.data() + n - shift, shift) == 0) {
          current += shift;
          std::memcpy(data.data() + current, replacement.data(), n);
          chained = true;
          break;
        }
      }
    }
    pos = current + n <= data.size() ? find(current + n) : std::string::npos;
  }
  return true;
}

bool ReplaceInFile(const std::string& path, std::string_view pattern,
                   std::string_view replacement) {
  if (pattern.size() != replacement.size()) {
    throw KovError("ReplaceInFile: the replacement must have the pattern's length");
  }
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) throw KovError("Cannot open file \"" + path + "\"");
  const std::string original((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  std::string data = original;
  if (!ReplaceAllInPlace(data, pattern, replacement)) return false;
  const auto first = std::mismatch(data.begin(), data.end(), original.begin()).first;
  if (first == data.end()) return true;
  const auto last = std::mismatch(data.rbegin(), data.rend(), original.rbegin()).first.base();
  file.clear();
  file.seekp(first - data.begin());
  file.write(&*first, last - first);
  file.flush();
  if (!file) throw KovError("Cannot write file \"" + path + "\"");
  return true;
}

}  // namespace kov
