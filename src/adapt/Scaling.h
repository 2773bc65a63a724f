#pragma once

#include <cstdint>

namespace kov {

/// The nearest integer to the value, an exact half going to the even neighbour (2.5 gives 2,
/// 3.5 gives 4, -2.5 gives -2), whatever the floating-point rounding mode. Throws KovError
/// for a value that is not finite or lies outside the 64-bit range.
std::int64_t RoundHalfEven(double value);

}  // namespace kov
