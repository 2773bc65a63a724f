#include "adapt/CoordinatePairs.h"

#include <algorithm>
#include <optional>

#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "platform/Mask.h"

namespace kov {

namespace {

// A two-digit operand is a bipush byte, which the machine sign-extends: from 0x80 up it is
// a negative number, never a screen size, and a new value from 128 up cannot be written.
constexpr long long kMaxByteOperand = 127;
constexpr long long kMaxShortOperand = 0xFFFF;

// The value of an operand of the given width, or nothing when it cannot be a size.
std::optional<long long> ReadOperand(std::string_view t, std::size_t at, std::size_t width) {
  const long long value = HexToInt(t.substr(at, width));
  if (width == 2 && value > kMaxByteOperand) return std::nullopt;
  return value;
}

// Writes the value when the operand's width holds it; answers whether it did.
bool WriteOperand(std::string& t, std::size_t at, std::size_t width, long long value) {
  if (width == 2 && value >= 0 && value <= kMaxByteOperand) {
    t.replace(at, 2, Hex2(value));
    return true;
  }
  if (width == 4 && value >= 0 && value <= kMaxShortOperand) {
    t.replace(at, 4, Hex4(value));
    return true;
  }
  return false;
}

bool AnyWritten(const std::set<std::size_t>& written, std::size_t at, std::size_t width) {
  for (std::size_t digit = at; digit < at + width; digit += 2) {
    if (written.contains(digit / 2)) return true;
  }
  return false;
}

void Record(std::set<std::size_t>& written, std::size_t at, std::size_t width) {
  for (std::size_t digit = at; digit < at + width; digit += 2) written.insert(digit / 2);
}

}  // namespace

std::size_t MaskRunWidth(std::string_view mask, int n) {
  int run = 0;
  std::size_t i = 0;
  while (i < mask.size()) {
    if (mask[i] != '?') {
      ++i;
      continue;
    }
    std::size_t length = 0;
    while (i < mask.size() && mask[i] == '?') {
      ++length;
      ++i;
    }
    if (++run == n) return length + length % 2;
  }
  return 0;
}

std::vector<TakenPair> MatchCoordinatePairs(std::string& t, std::string& s,
                                            const std::vector<std::uint8_t>& starts,
                                            const std::vector<ScreenMask>& masks,
                                            const ScreenInputs& screen,
                                            std::set<std::size_t>& written,
                                            const std::function<void()>& beforeFirst) {
  std::vector<TakenPair> taken;
  bool first = true;
  for (std::size_t index = 0; index < masks.size(); ++index) {
    const std::string& mask = masks[index].mask;
    const std::size_t question = mask.find('?');
    if (question == std::string::npos || question == 0) continue;
    const std::string prefix = mask.substr(0, question);
    const std::size_t w1 = MaskRunWidth(mask, 1);
    const std::size_t w2 = MaskRunWidth(mask, 2);
    ForEachBlankedOccurrence(s, prefix, 4, [&](std::size_t q) {
      if (q % 2 != 0 || q < 4) return;
      if (!MatchesMask(std::string_view(t).substr(q, mask.size()), mask)) return;
      if (first && beforeFirst) beforeFirst();
      first = false;
      const std::size_t at1 = q + 2;
      const std::size_t at2 = q + w1 + 4;
      if (at1 + w1 > t.size() || at2 + w2 > t.size()) return;
      // Two instructions of method code, one right after the other, whose operands are the
      // mask's runs: the same digits anywhere else are no pair of constants.
      const std::size_t first = q / 2;
      const std::size_t second = first + 1 + w1 / 2;
      if (first >= starts.size() || starts[first] != 1 + w1 / 2 || second >= starts.size() ||
          starts[second] != 1 + w2 / 2) {
        return;
      }
      // A constant is scaled at most once: an operand that a pair already wrote stays.
      if (AnyWritten(written, at1, w1) || AnyWritten(written, at2, w2)) return;
      const std::optional<long long> one = ReadOperand(t, at1, w1);
      const std::optional<long long> two = ReadOperand(t, at2, w2);
      if (!one || !two) return;
      const long long v1 = *one;
      const long long v2 = *two;
      long long n1 = 0;
      long long n2 = 0;
      std::string text;
      if ((screen.InHeightWindow(v1) || screen.InWidthWindow(v2)) && v2 < v1) {
        n1 = screen.ScaleHeight(v1);
        n2 = screen.ScaleWidth(v2);
        if (n2 > screen.tW || n1 > screen.tH) return;
      } else if ((screen.InWidthWindow(v1) || screen.InHeightWindow(v2)) && v1 < v2) {
        n1 = screen.ScaleWidth(v1);
        n2 = screen.ScaleHeight(v2);
        if (n1 > screen.tW || n2 > screen.tH) return;
      } else {
        return;
      }
      const bool wrote1 = WriteOperand(t, at1, w1, n1);
      const bool wrote2 = WriteOperand(t, at2, w2, n2);
      if (wrote1) Record(written, at1, w1);
      if (wrote2) Record(written, at2, w2);
      // The log tells what the code holds now: an operand that could not take its new value
      // keeps its old one, and a pair with neither written changed nothing.
      if (!wrote1 && !wrote2) return;
      const long long now1 = wrote1 ? n1 : v1;
      const long long now2 = wrote2 ? n2 : v2;
      // In the order the game pushes them, as the log reader finds them in the code.
      text = std::to_string(now1) + "x" + std::to_string(now2);
      taken.push_back({q / 2, now1, std::move(text), index});
    });
  }
  return taken;
}

bool PairsInMethods(Context& context, const std::string& path, const ScreenInputs& screen,
                    const std::vector<ScreenMask>& masks, WrittenBytes* written) {
  LoadedClass loaded = LoadForPatch(context, path);
  TClassFile& classFile = loaded.classFile;
  const std::string name = FileNameOf(path);
  bool resolved = false;
  bool changed = false;
  for (std::size_t index = 0; index < classFile.Methods.size(); ++index) {
    TMethodInfo& method = classFile.Methods[index];
    if (method.Attributes.empty()) continue;
    TCodeAttribute& attribute = method.Attributes[0];
    std::string t = attribute.Code;
    std::string s = t;
    std::string code;
    HexToBytes(t, code);
    std::set<std::size_t> bytes;
    const std::vector<TakenPair> taken =
        MatchCoordinatePairs(t, s, InstructionStarts(code), masks, screen, bytes, [&] {
          if (!resolved) ResolvePoolTexts(classFile);
          resolved = true;
        });
    for (const TakenPair& pair : taken) {
      context.LogMessage(72, std::to_string(pair.first), pair.text, name,
                         PoolText(classFile, method.NameIndex),
                         Hex4(static_cast<long long>(pair.offset)));
    }
    if (!taken.empty()) changed = true;
    if (written) {
      for (const std::size_t offset : bytes) written->AddMethodByte(index, offset);
    }
    if (t != attribute.Code) attribute.Code = std::move(t);
    context.GetProgress().Pump();
  }
  StoreAfterPatch(context, path, loaded);
  return changed;
}

bool PairsInFile(Context& context, const std::string& path, const ScreenInputs& screen,
                 const std::vector<ScreenMask>& masks, WrittenBytes* written) {
  const std::string file = ReadWorkFile(context, path);
  const std::vector<std::uint8_t> starts = InstructionStarts(ClassLayout::Read(file, path));
  const std::string original = BytesToHex(file);
  std::string t = original;
  std::string s = t;
  const std::string name = FileNameOf(path);
  std::set<std::size_t> bytes;
  const std::vector<TakenPair> taken = MatchCoordinatePairs(t, s, starts, masks, screen, bytes);
  for (const TakenPair& pair : taken) {
    context.LogMessage(43, std::to_string(pair.first), pair.text, name,
                       Hex4(static_cast<long long>(pair.offset)), masks[pair.mask].name);
  }
  if (written) written->file.insert(bytes.begin(), bytes.end());
  if (t != original && !WriteBackHex(context, path, t)) context.LogMessage(48, name);
  return !taken.empty();
}

}  // namespace kov
