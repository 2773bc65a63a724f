#include "model/ScreenSizeText.h"

#include "platform/Error.h"
#include "platform/Text.h"

namespace kov {
namespace {

std::optional<int> ParseSide(std::string_view text) {
  const std::string digits = Trim(text);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing.
    if (value > kMaxScreenSide) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = ParseSide(text.substr(0, x));
  const std::optional<int> height = ParseSide(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return ScreenSize{*width, *height};
}

ScreenSize RequireScreenSize(std::string_view text) {
  const std::optional<ScreenSize> size = ParseScreenSize(text);
  if (!size) throw KovError("'" + std::string(text) + "' is not a screen size (width x height)");
  return *size;
}

std::string ScreenSizeText(ScreenSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace kov
