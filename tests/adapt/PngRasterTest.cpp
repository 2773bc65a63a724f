// The PNG reading and writing of the image resize step: a picture written again decodes to
// the raster it was written from, also one the fuzzer found breaking the format.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "adapt/PngRaster.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

// Palette pictures whose pixels use entries past the palette (the format forbids it, yet a
// game's picture may): written again, they once decoded with those pixels changed.
TEST(PngRasterTest, APaletteIndexPastThePaletteSurvivesWritingThePictureAgain) {
  const std::string folder = test::SourceDir() + "/tests/fixtures/fuzz/PngRasterFuzz/";
  int seen = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.path().filename().string().starts_with("palette-index-past")) continue;
    ++seen;
    SCOPED_TRACE(item.path().string());
    const PngRaster raster = DecodePngRaster(ReadFileBytes(item.path().string()), "in.png");
    ASSERT_FALSE(raster.palette.empty());
    const unsigned char most = *std::max_element(raster.pixels.begin(), raster.pixels.end());
    EXPECT_LT(std::size_t{most}, raster.palette.size() / 4);
    const PngRaster again = DecodePngRaster(EncodePngRaster(raster, "out.png"), "out.png");
    EXPECT_EQ(again.pixels, raster.pixels);
    EXPECT_EQ(again.palette, raster.palette);
    EXPECT_EQ(again.width, raster.width);
    EXPECT_EQ(again.height, raster.height);
  }
  EXPECT_GT(seen, 0) << "the regression inputs are missing from " << folder;
}

}  // namespace
}  // namespace kov
