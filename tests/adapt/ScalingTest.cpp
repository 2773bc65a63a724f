#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "adapt/Scaling.h"
#include "platform/Error.h"

namespace kov {
namespace {

TEST(RoundHalfEvenTest, RoundsToNearestAndHalvesToEven) {
  struct Case {
    double value;
    std::int64_t expected;
  };
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {231.8, 232},
      {29.09, 29},
      {0.5, 0},
      {1.5, 2},
      {-2.5, -2},
      {-3.5, -4},
      {-0.4, 0},
      {4.4999, 4},
      {4.5001, 5},
      {0.0, 0},
      {240.0, 240},
      {176 * (240.0 / 176), 240},
      {20 * (320.0 / 220), 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
}

TEST(RoundHalfEvenTest, RefusesValuesWithoutAnInteger) {
  for (double value : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    EXPECT_THROW(RoundHalfEven(value), KovError) << value;
  }
}

}  // namespace
}  // namespace kov
