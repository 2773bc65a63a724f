#include "model/NumberField.h"

#include <algorithm>

#include "model/ScreenSizeText.h"

namespace kov {

bool NumberFieldAccepts(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string StepNumberField(std::string_view text, int steps) {
  long long value = 0;
  if (!text.empty() && NumberFieldAccepts(text)) {
    for (const char c : text) {
      value = value * 10 + (c - '0');
      // A long run of digits stops at the top rather than overflowing.
      if (value > kMaxScreenSide) break;
    }
  }
  value = std::clamp<long long>(value + steps, 0, kMaxScreenSide);
  return std::to_string(value);
}

}  // namespace kov
