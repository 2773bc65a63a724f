#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adapt/ScreenSize.h"
#include "platform/Context.h"

namespace kov {

/// One class file given to the context scaling, by name (for messages) and bytes; `bytes`
/// is replaced by the scaled class when a constant of it changed.
struct ContextClass {
  std::string name;
  std::string bytes;
  bool changed = false;
};

/// One constant the context scaling changed, or one method it had to leave.
struct ContextChange {
  std::size_t classIndex = 0;
  std::string method;      ///< name
  std::size_t offset = 0;  ///< code offset of the push, in the code as read
  long long from = 0;
  long long to = 0;
  char axis = 'x';  ///< 'x' or 'y'
};

/// A method whose new constants would need a longer instruction that cannot be written,
/// with the reason.
struct ContextRefusal {
  std::size_t classIndex = 0;
  std::string method;
  std::string why;
};

/// What the context scaling read of one int constant.
struct ContextDecision {
  std::size_t classIndex = 0;
  std::string method;
  std::size_t offset = 0;
  long long value = 0;
  char axis = '?';          ///< 'x', 'y'; '?' when its uses disagree or say nothing; 'e': no size
  std::optional<int> unit;  ///< bits of fraction (0: pixels); nothing when unknown
  std::optional<long long> to;  ///< the new value, when it changes
};

/// Scaling by context: reads where every int constant of the classes goes and scales those
/// that end up as an x or width (y or height) of the screen by the width (height) ratio.
///
/// The axis of a value comes from the drawing calls' argument positions (Graphics, Image
/// and the game API), from getWidth()/getHeight() results it is combined or compared with,
/// and from the fields, array elements, locals and method parameters it passes through,
/// across all the classes given. Values that reach array sizes, array indices, switches,
/// colours or tile indices are left alone, as are values whose uses disagree on the axis.
/// A constant with one axis is scaled when it relates to that side of the screen: the size
/// itself (within the deviation), a margin from it (the margin kept), a half, a quarter or
/// three quarters of it, its negative, or one of these shifted left (fixed-point forms).
/// A screen-sized constant without a clear axis takes the smaller ratio, as the other
/// methods do.
///
/// A new value that does not fit its instruction takes a longer one (iconst to bipush to
/// sipush to ldc_w of an int constant), the code after it moved; a method that cannot be
/// rewritten so (stack map frames) keeps those constants and is reported through `refused`.
/// `explain`, when given, hears what was read of every int constant. Throws KovError
/// ("<name>: offset N: ...") for bytes that are no well-formed class file, before anything
/// changed. Answers whether a constant changed.
bool ScaleByContext(std::vector<ContextClass>& classes, const ScreenInputs& screen,
                    const std::function<void(const ContextChange&)>& changed,
                    const std::function<void(const ContextRefusal&)>& refused,
                    const std::function<void(const ContextDecision&)>& explain = {});

/// The context method's rule for a length along one side of the screen (source `s`,
/// target `t`, deviation `d`): the side itself, within the deviation (scaled by t/s,
/// rounded half to even); a half, a quarter or three quarters of it; a margin of up to a
/// quarter from it (the margin kept); its negative. Nothing for a length that does not
/// relate to the side.
std::optional<long long> ScaleScreenRelated(long long v, long long s, long long t, int d);

/// `ScaleByContext` over the class files at `paths` (read and written through the held work
/// files), logging each change (71, the offset as four hex digits) and each method left
/// (82). Answers whether a constant changed.
bool SizeByContext(Context& context, const std::vector<std::string>& paths,
                   const ScreenInputs& screen);

}  // namespace kov
