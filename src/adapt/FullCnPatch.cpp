#include "adapt/FullCnPatch.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "classfile/NumConvert.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {

namespace {

/// One text to put at a 1-based place of the hex text, and the width its field has.
struct PlaceWrite {
  int place = 0;
  std::string text;
  std::size_t width = 0;
};

/// Gathers the writes; the first missing place ends the gathering with its tag.
class PlanBuilder {
 public:
  explicit PlanBuilder(const IniFile& descriptor) : descriptor_(descriptor) {}

  /// Adds a write when the place is given; answers false (remembering the tag) when not.
  bool Add(std::string_view section, const std::string& key, std::string text, std::size_t width,
           const std::string& tag) {
    const int place = descriptor_.ReadInt(section, key, 0);
    if (place == 0) {
      missingTag_ = tag;
      return false;
    }
    writes_.push_back({place, std::move(text), width});
    return true;
  }

  const std::vector<PlaceWrite>& Writes() const { return writes_; }
  const std::string& MissingTag() const { return missingTag_; }

 private:
  const IniFile& descriptor_;
  std::vector<PlaceWrite> writes_;
  std::string missingTag_;
};

bool IsHexField(const PlaceWrite& write) {
  if (write.text.size() != write.width) return false;
  for (char c : write.text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

// Steps 2 to 5: every write, or nothing when a place is missing.
bool BuildPlan(PlanBuilder& plan, const FullCnSettings& settings,
               std::span<const std::string, kKeyRows> sourceCodes,
               std::span<const std::string, kKeyRows> targetCodes,
               std::span<const std::string, kMaxTouchCodes> touchCodes) {
  if (settings.keysActive) {
    int count = 0;
    for (std::size_t row = 0; row < kKeyRows; ++row) {
      const std::string& source = sourceCodes[row];
      const std::string& target = targetCodes[row];
      if (target == source || target == "0000" || source == "0000") continue;
      ++count;
      const std::string key = "Code" + std::to_string(count);
      const std::string tag = "k" + std::to_string(row + 1);
      if (!plan.Add("To", key, source, 4, tag) || !plan.Add("From", key, target, 4, tag)) {
        return false;
      }
    }
    if (!plan.Add("Main", "n", Hex2(count), 2, "n")) return false;
  }
  if (settings.touchActive) {
    const int touchCount = std::min<int>(settings.touchCount, kMaxTouchCodes);
    for (int i = 1; i <= touchCount; ++i) {
      if (!plan.Add("TouchKey", "Code" + std::to_string(i),
                    touchCodes[static_cast<std::size_t>(i - 1)], 4, "t" + std::to_string(i))) {
        return false;
      }
    }
    if (!settings.onRelas && !plan.Add("Main", "OnReleased", "03", 2, "Rel")) return false;
    if (!settings.onRePres && !plan.Add("Main", "OnRepeat", "03", 2, "Rep")) return false;
  }
  if (!settings.setFull && !plan.Add("Main", "setFullScreen", "03", 2, "sFS")) return false;
  return plan.Add("Screen", "W", Hex4(settings.targetWidth), 4, "w") &&
         plan.Add("Screen", "H", Hex4(settings.targetHeight), 4, "h");
}

}  // namespace

bool PatchFullCn(Context& ctx, const std::string& descriptorPath, const std::string& fullCnPath,
                 const FullCnSettings& settings, std::span<const std::string, kKeyRows> sourceCodes,
                 std::span<const std::string, kKeyRows> targetCodes,
                 std::span<const std::string, kMaxTouchCodes> touchCodes) {
  std::string bytes = ReadFileBytes(fullCnPath);
  const IniFile descriptor = IniFile::Load(descriptorPath);
  PlanBuilder plan(descriptor);
  if (!BuildPlan(plan, settings, sourceCodes, targetCodes, touchCodes)) {
    ctx.LogMessage(60, plan.MissingTag());
    return false;
  }

  // A value that is not hex digits of its field's width, or a place outside the file, would
  // corrupt the class: refuse it before anything is written.
  const std::size_t hexLength = bytes.size() * 2;
  for (const PlaceWrite& write : plan.Writes()) {
    const bool inside =
        write.place > 0 && static_cast<std::size_t>(write.place) - 1 + write.width <= hexLength;
    if (!inside || !IsHexField(write)) {
      ctx.LogMessage(48, "FullCn.class");
      return false;
    }
  }

  // Position p of the hex text is the high (odd p) or low (even p) digit of byte (p-1)/2.
  for (const PlaceWrite& write : plan.Writes()) {
    for (std::size_t k = 0; k < write.width; ++k) {
      const std::size_t position = static_cast<std::size_t>(write.place) - 1 + k;
      const auto digit = static_cast<unsigned char>(HexDigitValue(write.text[k]));
      auto& byte = reinterpret_cast<unsigned char&>(bytes[position / 2]);
      byte = position % 2 == 0 ? static_cast<unsigned char>((byte & 0x0F) | (digit << 4))
                               : static_cast<unsigned char>((byte & 0xF0) | digit);
    }
  }
  WriteFileAtomic(fullCnPath, bytes);
  return true;
}

}  // namespace kov
