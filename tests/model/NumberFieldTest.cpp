#include <gtest/gtest.h>

#include <string>

#include "model/NumberField.h"
#include "model/ScreenSizeText.h"

namespace kov {
namespace {

TEST(NumberFieldTest, AcceptsDigitsOnly) {
  for (const char* text : {"", "0", "10", "0123456789"}) {
    EXPECT_TRUE(NumberFieldAccepts(text)) << text;
  }
  for (const char* text : {"-1", "1a", "a", " 1", "1 ", "+5", "1.5", "\xD0\xB0"}) {
    EXPECT_FALSE(NumberFieldAccepts(text)) << text;
  }
}

TEST(NumberFieldTest, ArrowsStepWithinZeroAndTheLargestSide) {
  const std::string top = std::to_string(kMaxScreenSide);
  struct Case {
    std::string text;
    int steps;
    std::string result;
  };
  const Case cases[] = {
      {"10", 1, "11"},
      {"10", -1, "9"},
      {"007", 1, "8"},
      {"0", -1, "0"},
      {"", 1, "1"},
      {"abc", 1, "1"},  // a text from an old settings file that is no number
      {"-5", 1, "1"},
      {top, 1, top},
      {"99999999999999999999999", 1, top},
      {"99999999999999999999999", -1, top},
      {"5", 10, "15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepNumberField(c.text, c.steps), c.result) << c.text << " " << c.steps;
  }
}

}  // namespace
}  // namespace kov
