#include "adapt/Scaling.h"

#include <cmath>
#include <string>

#include "platform/Error.h"

namespace kov {

std::int64_t RoundHalfEven(double value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(value) || value >= kLimit || value < -kLimit) {
    throw KovError("Cannot round " + std::to_string(value) + " to an integer");
  }
  const double below = std::floor(value);
  const double fraction = value - below;
  double result = below;
  if (fraction > 0.5) {
    result = below + 1.0;
  } else if (fraction == 0.5) {
    result = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  if (result >= kLimit) throw KovError("Cannot round " + std::to_string(value) + " to an integer");
  return static_cast<std::int64_t>(result);
}

}  // namespace kov
