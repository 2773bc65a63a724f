#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/ScreenSizeText.h"
#include "platform/Error.h"

namespace kov {
namespace {

TEST(ScreenSizeTextTest, ReadsWidthAndHeightOfAnyLengthAndRefusesTheRest) {
  struct Case {
    std::string text;
    std::optional<ScreenSize> size;
  };
  const Case cases[] = {
      {"176x220", ScreenSize{176, 220}},
      {"96x65", ScreenSize{96, 65}},
      {"101x80", ScreenSize{101, 80}},
      {"1x1", ScreenSize{1, 1}},
      {"4096x4096", ScreenSize{4096, 4096}},
      {"176x220 ", ScreenSize{176, 220}},  // list entries may end in blanks
      {" 240 x 320\t", ScreenSize{240, 320}},
      {"0176x0220", ScreenSize{176, 220}},
      {"", std::nullopt},
      {"176", std::nullopt},
      {"x220", std::nullopt},
      {"176x", std::nullopt},
      {"176 220", std::nullopt},
      {"240X320", std::nullopt},
      {"176x220x3", std::nullopt},  // everything after the first "x" is the height
      {"0x220", std::nullopt},
      {"176x0", std::nullopt},
      {"4097x220", std::nullopt},
      {"176x4097", std::nullopt},
      {"99999999999999999999x1", std::nullopt},
      {"-176x220", std::nullopt},
      {"+176x220", std::nullopt},
      {"17 6x220", std::nullopt},
      {"176.0x220", std::nullopt},
      {"176x220 (Nokia)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    const std::optional<ScreenSize> size = ParseScreenSize(c.text);
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->width, c.size->width);
      EXPECT_EQ(size->height, c.size->height);
      EXPECT_EQ(RequireScreenSize(c.text), *size);
    } else {
      EXPECT_THROW(RequireScreenSize(c.text), KovError);
    }
  }
}

TEST(ScreenSizeTextTest, RefusalNamesTheTextAndWrittenTextReadsBack) {
  try {
    RequireScreenSize("1x");
    FAIL() << "no error";
  } catch (const KovError& error) {
    EXPECT_STREQ(error.what(), "'1x' is not a screen size (width x height)");
  }
  for (const ScreenSize size : {ScreenSize{96, 65}, ScreenSize{4096, 1}}) {
    EXPECT_EQ(ParseScreenSize(ScreenSizeText(size)), size) << ScreenSizeText(size);
  }
  EXPECT_EQ(ScreenSizeText({176, 220}), "176x220");
}

}  // namespace
}  // namespace kov
