#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kov {

/// A screen's width and height in pixels.
struct ScreenSize {
  int width = 0;
  int height = 0;

  bool operator==(const ScreenSize&) const = default;
};

/// The largest side a screen-size text may give; larger numbers are typing errors, and
/// keeping them small keeps every product of the scaling far inside the int range.
inline constexpr int kMaxScreenSide = 4096;

/// A screen-size text "WxH": decimal digits, any number of them, on each side of the first
/// "x", blanks allowed around each number. Nothing when a side is empty, holds anything but
/// digits, or is outside 1..kMaxScreenSide.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);

/// ParseScreenSize that throws KovError "'text' is not a screen size (width x height)" when
/// the text is none.
ScreenSize RequireScreenSize(std::string_view text);

/// The text of a size as the lists show it: width, "x", height ("176x220").
std::string ScreenSizeText(ScreenSize size);

}  // namespace kov
