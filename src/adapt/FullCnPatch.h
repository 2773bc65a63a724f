#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/Context.h"

namespace kov {

/// Number of key rows and of touch cells the helper canvas can take.
inline constexpr std::size_t kKeyRows = 21;
inline constexpr std::size_t kMaxTouchCodes = 15;

/// What `PatchFullCn` writes into the helper canvas besides the screen size.
struct FullCnSettings {
  int targetWidth = 0;   ///< tW
  int targetHeight = 0;  ///< tH
  int touchCount = 12;   ///< 12 or 15 touch cells
  bool onRePres = false;
  bool onRelas = false;
  bool setFull = false;
  bool keysActive = false;
  bool touchActive = false;
};

/// `PatchFullCn`: writes, at the places the canvas descriptor names (1-based positions in
/// the class file's hex text), the key pairs of the rows whose target and source codes
/// differ and are both not "0000" with their count, the touch codes, "03" for the release,
/// repeat and full-screen switches that are off, and the target screen size, then writes
/// the file back. Answers false and leaves the file as it was when a needed place is
/// missing (log 60 with its tag: "k"+row, "n", "t"+index, "Rel", "Rep", "sFS", "w", "h"), or
/// when a value does not fit its field as hex digits or a place lies outside the file (log
/// 48 with "FullCn.class"). Throws KovError when the file cannot be read or written.
bool PatchFullCn(Context& ctx, const std::string& descriptorPath, const std::string& fullCnPath,
                 const FullCnSettings& settings, std::span<const std::string, kKeyRows> sourceCodes,
                 std::span<const std::string, kKeyRows> targetCodes,
                 std::span<const std::string, kMaxTouchCodes> touchCodes);

}  // namespace kov
