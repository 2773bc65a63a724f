#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/WindowModel.h"

namespace kov {

/// `MarkerFile`: the file every adapted JAR carries in its root.
inline constexpr std::string_view kMarkerFileName = "Adapted-by-KOV.txt";

/// The marker file's six lines, each ended by CR LF.
std::string MarkerFileText();

/// `LayoutsEqual`: the source and target codes agree (as text) in rows 1 to 11; the later
/// rows are not compared.
bool LayoutsEqual(const std::vector<std::string>& sourceCodes,
                  const std::vector<std::string>& targetCodes);

/// The adapted JAR's path: `SaveTo` (with one "/" after it) when set, else the folder of
/// `JarPath`; then `ToName` when set, else the file name of `JarPath`.
std::string OutputPathOf(const std::string& jarPath, const std::string& saveTo,
                         const std::string& toName);

/// The mask count the run logs with message 62: `MaskTable` plus `CoordinateMaskTable` as
/// the last LoadMasks of this program run left them (0 before the first).
std::size_t LastMaskCount();

/// What a run leaves for the face that started it, besides the log.
struct AdaptOutcome {
  bool written = false;               ///< the adapted JAR is in place (set as soon as it is)
  std::vector<std::string> warnings;  ///< what came short after it was written (logged too)
};

/// `AdaptJar`: the adaptation run over the open JAR, step by step: renames, marker and user
/// files, manifest lines, screen-size patching, melodies, API packages, the helper canvas,
/// the Nokia canvas fix, images, the output name with the backup rule (68 for a new backup,
/// 80 when an older one is kept), packing, the JAD (a JAD that cannot be made is logged
/// with 81 and is a warning of the outcome), WorkDir removed and the window closed (its
/// claim on WorkDir given back). Answers whether the adapted JAR was written: false, doing
/// nothing, when no JAR is open, and false after the whole run when packing failed
/// (message 24; the input is untouched). An error of a step is thrown on: WorkDir keeps
/// what was done, nothing is packed, and the JAR stays open (claim held) so it can be
/// closed. An output path inside WorkDir is such an error, found before anything is touched.
bool AdaptJar(WindowModel& model, AdaptOutcome* outcome = nullptr);

}  // namespace kov
