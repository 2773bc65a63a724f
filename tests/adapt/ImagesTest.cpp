#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AdaptFixture.h"
#include "adapt/Images.h"
#include "catalog/Picture.h"
#include "model/WindowModel.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kov::test {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// IHDR colour type: byte 25 of a PNG.
int ColourTypeOf(const std::string& png) { return static_cast<unsigned char>(png[25]); }

TEST(PngSizeOfTest, ReadsTheLowHalvesAfterTheSignature) {
  const std::string png = BuildPng(0x10000 + 176, 220, 8, PngColour::kRgba, {});
  struct Case {
    std::string header;
    bool found;
    int width;
    int height;
  };
  const Case cases[] = {
      {png.substr(0, 24), true, 176, 220},  // the high half of the width is not read
      {png, true, 176, 220},
      {png.substr(0, 23), false, 0, 0},  // ends before the height's last byte
      {"", false, 0, 0},
      {"GIF89a" + png.substr(6), false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<PngSize> size = PngSizeOf(c.header);
    ASSERT_EQ(size.has_value(), c.found) << c.header.size();
    if (size) {
      EXPECT_EQ(size->width, c.width);
      EXPECT_EQ(size->height, c.height);
    }
  }
}

class ImagesTest : public AdaptTest {
 protected:
  /// Adds a picture to the list and to the work folder.
  void AddImage(const std::string& entry, const std::string& png, bool checked) {
    WriteWork(entry.substr(1), png);
    images_.Add(entry);
    images_.checked.back() = checked;
  }

  Picture Decoded(const std::string& entry) const {
    return DecodePng(ReadFileBytes(WorkPath() + entry.substr(1)), entry);
  }

  CheckListControl images_;
};

TEST_F(ImagesTest, ResizesCheckedPicturesByTheScreenRatios) {
  struct Case {
    const char* name;
    int width, height, tw, th, sw, sh;
    int newWidth, newHeight;
    int message;
  };
  const Case cases[] = {
      {"larger", 176, 20, 240, 320, 176, 220, 240, 29, 45},
      {"smaller", 176, 220, 128, 128, 176, 220, 128, 128, 46},
      {"equal screens", 176, 220, 176, 220, 176, 220, 176, 220, 46},
      {"wider only", 100, 100, 240, 200, 176, 220, 136, 91, 46},
      {"vanishing side", 1, 3, 40, 220, 176, 220, 1, 3, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx_.GetLog().Clear();
    images_.Clear();
    AddImage("/img/a.png", PatternPng(c.width, c.height), true);
    ResizeImages(ctx_, images_, c.tw, c.sw, c.th, c.sh);

    const Picture picture = Decoded("/img/a.png");
    ASSERT_EQ(picture.width, c.newWidth);
    ASSERT_EQ(picture.height, c.newHeight);
    for (int y = 0; y < c.newHeight; ++y) {
      for (int x = 0; x < c.newWidth; ++x) {
        const std::uint32_t expected =
            PatternPixel(x * c.width / c.newWidth, y * c.height / c.newHeight);
        ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y * c.newWidth + x)], expected)
            << x << "," << y;
      }
    }
    const std::string sizes =
        "/img/a.png " + SizeText(c.width, c.height) + " " + SizeText(c.newWidth, c.newHeight);
    const std::vector<std::string> expectedLog = {"66", std::to_string(c.message) + " " + sizes,
                                                  "67 1"};
    std::vector<std::string> log;
    for (const std::string& line : ctx_.GetLog().Lines()) log.push_back(Trim(line));
    EXPECT_EQ(log, expectedLog);
  }
}


// Scaled by context (101x80 to 176x208), a side that relates to the screen's side takes the
// size the code's constants take and any other side is kept; a picture with no such side
// scales by both ratios.
TEST_F(ImagesTest, ScaledByContextSidesFollowTheirRelationToTheScreen) {
  struct Case {
    int width, height;
    int newWidth, newHeight;
  };
  const Case cases[] = {
      {101, 80, 176, 208},  // the screen
      {101, 12, 176, 12},   // a full-width bar
      {50, 40, 88, 104},    // a quarter of the screen: halves
      {90, 70, 165, 198},   // margins of 11 and 10 from the edges, kept
      {16, 16, 28, 42},     // a sprite ticked by hand: both ratios
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SizeText(c.width, c.height));
    images_.Clear();
    AddImage("/img/a.png", PatternPng(c.width, c.height), true);
    ResizeImages(ctx_, images_, 176, 101, 208, 80, 0);
    const Picture picture = Decoded("/img/a.png");
    EXPECT_EQ(SizeText(picture.width, picture.height), SizeText(c.newWidth, c.newHeight));
  }
}
TEST_F(ImagesTest, LeavesUncheckedPicturesAndNoOtherFiles) {
  const std::string untouched = PatternPng(10, 10);
  AddImage("/a.png", PatternPng(176, 20), true);
  AddImage("/b.png", untouched, false);
  AddImage("/sub/c.png", PatternPng(20, 20), true);
  ResizeImages(ctx_, images_, 240, 176, 320, 220);

  EXPECT_EQ(ReadFileBytes(WorkPath() + "b.png"), untouched);
  EXPECT_EQ(Decoded("/sub/c.png").width, 27);
  EXPECT_EQ(LinesOf(67), std::vector<std::string>{"67 2"});
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(WorkPath())) {
    if (item.is_regular_file()) files.push_back(item.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

// Every kind of transparency survives the scaling: a 2x2 picture with its top-left pixel
// transparent and the others opaque grows to 4x4, so the top-left 2x2 block is transparent.
TEST_F(ImagesTest, KeepsTransparencyOfEveryKind) {
  const std::string palette = PngChunk("PLTE", std::string("\x10\x20\x30\xC0\xB0\xA0", 6));
  const std::string paletteAlpha = PngChunk("tRNS", std::string("\x00", 1));
  const std::string colourKey = PngChunk("tRNS", std::string("\x00\x01\x00\x02\x00\x03", 6));
  const std::string greyKey = PngChunk("tRNS", std::string("\x00\x07", 2));
  struct Case {
    const char* name;
    std::string png;
    std::uint32_t opaque;  // the colour the opaque pixels keep
    bool keepsPalette;
  };
  const Case cases[] = {
      {"rgba", RgbaPng(2, 2, {0x00FFFFFF, 0xFF102030, 0xFF102030, 0xFF102030}), 0xFF102030, false},
      {"palette with tRNS",
       BuildPng(2, 2, 8, PngColour::kPalette, std::string("\x00\x01\x01\x01", 4),
                palette + paletteAlpha),
       0xFFC0B0A0, true},
      {"grey with alpha",
       BuildPng(2, 2, 8, PngColour::kGreyAlpha, std::string("\x55\x00\x80\xFF\x80\xFF\x80\xFF", 8)),
       0xFF808080, false},
      {"16-bit rgba",
       BuildPng(2, 2, 16, PngColour::kRgba,
                std::string(8, '\0') + Repeated(std::string("\xFF\xFF\0\0\0\0\xFF\xFF", 8), 3)),
       0xFFFF0000, false},
      {"rgb colour key",
       BuildPng(2, 2, 8, PngColour::kRgb,
                std::string("\x01\x02\x03\x40\x50\x60\x40\x50\x60\x40\x50\x60", 12), colourKey),
       0xFF405060, false},
      {"grey colour key",
       BuildPng(2, 2, 8, PngColour::kGrey, std::string("\x07\x90\x90\x90", 4), greyKey), 0xFF909090,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    images_.Clear();
    AddImage("/t.png", c.png, true);
    ResizeImages(ctx_, images_, 352, 176, 440, 220);
    const Picture picture = Decoded("/t.png");
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y * 4 + x)];
        if (x < 2 && y < 2) {
          EXPECT_EQ(pixel >> 24, 0u) << x << "," << y;
        } else {
          EXPECT_EQ(pixel, c.opaque) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(ColourTypeOf(ReadFileBytes(WorkPath() + "t.png")) == 3, c.keepsPalette);
  }
}

TEST_F(ImagesTest, RefusesPicturesItCannotDecode) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  std::string damaged = PatternPng(8, 8);
  damaged[damaged.size() - 20] ^= 0x55;  // inside IDAT: its CRC no longer matches
  const Case cases[] = {
      {"not a png", "GIF89a and more", "b.png"},
      {"damaged", damaged, "b.png"},
      {"header claims 60000x60000", BuildPng(60000, 60000, 8, PngColour::kRgba, {}), "limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    images_.Clear();
    AddImage("/b.png", c.bytes, true);
    try {
      ResizeImages(ctx_, images_, 240, 176, 320, 220);
      ADD_FAILURE() << "no error";
    } catch (const KovError& error) {
      EXPECT_NE(std::string(error.what()).find("b.png"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFileBytes(WorkPath() + "b.png"), c.bytes);
  }
}

TEST_F(ImagesTest, RefusesAnEmptySourceScreen) {
  AddImage("/a.png", PatternPng(4, 4), true);
  EXPECT_THROW(ResizeImages(ctx_, images_, 240, 0, 320, 220), KovError);
  EXPECT_THROW(ResizeImages(ctx_, images_, 240, 176, 320, 0), KovError);
}

TEST_F(ImagesTest, AutoSelectChecksPicturesSizedLikeTheSourceScreen) {
  struct Case {
    const char* entry;
    int width, height;
    bool checkedBefore;
    bool checkedAfter;
  };
  const Case cases[] = {
      {"/wide.png", 176, 30, false, true},
      {"/high.png", 120, 220, false, true},
      {"/small.png", 100, 22, false, false},            // "22" occurs, but 22 is not above 115
      {"/width-as-height.png", 50, 176, false, false},  // "176" lies before the 4th character
      {"/other.png", 60, 200, false, false},
      {"/kept.png", 10, 10, true, true},
  };
  for (const Case& c : cases) {
    AddImage(c.entry, PatternPng(c.width, c.height), c.checkedBefore);
  }
  AddImage("/broken.png", "not a picture", false);
  AutoSelectImages(ctx_, images_, "176x220 ");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(images_.Checked(i), cases[i].checkedAfter) << cases[i].entry;
  }
  EXPECT_FALSE(images_.Checked(std::size(cases)));
  EXPECT_THROW(AutoSelectImages(ctx_, images_, "abcx220"), KovError);
}

// Source sizes with any number of digits on either side: the width is the number before
// the "x", and the height rule reads all of the text after it.
TEST_F(ImagesTest, AutoSelectReadsSourceSizesOfAnyLength) {
  struct Case {
    const char* source;
    int width, height;
    bool checked;
  };
  const Case cases[] = {
      {"96x65", 96, 10, true},     {"96x65", 65, 130, false},   {"101x80", 101, 4, true},
      {"480x800", 100, 800, true}, {"1024x768", 1024, 4, true}, {"9x1234", 50, 123, true},
      {"1234x9", 50, 123, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    images_.Clear();
    AddImage("/p" + std::to_string(i) + ".png", PatternPng(c.width, c.height), false);
    AutoSelectImages(ctx_, images_, c.source);
    EXPECT_EQ(images_.Checked(0), c.checked) << c.source << " " << SizeText(c.width, c.height);
  }
  for (const char* notASize : {"176x", "176x0", "x220", "240X320", "176 220"}) {
    EXPECT_THROW(AutoSelectImages(ctx_, images_, notASize), KovError) << notASize;
  }
}

TEST_F(ImagesTest, SelectAllChecksEveryEntry) {
  AddImage("/a.png", PatternPng(2, 2), false);
  AddImage("/b.png", PatternPng(2, 2), true);
  SelectAllImages(images_);
  EXPECT_EQ(images_.checked, (std::vector<bool>{true, true}));
}

TEST_F(ImagesTest, PreviewShowsTheSelectedPictureAndItsSize) {
  AddImage("/a.png", PatternPng(3, 2), false);
  EXPECT_TRUE(PreviewImage(ctx_, images_).picture.Empty());
  EXPECT_EQ(PreviewImage(ctx_, images_).sizeText, "");

  images_.SelectIndex(0);
  const ImagePreview preview = PreviewImage(ctx_, images_);
  EXPECT_EQ(preview.sizeText, "3x2");
  ASSERT_EQ(preview.picture.width, 3);
  ASSERT_EQ(preview.picture.height, 2);
  EXPECT_EQ(preview.picture.pixels[0], 0u);
  EXPECT_EQ(preview.picture.pixels[5], PatternPixel(2, 1));
}

// The page's operations on the window model: what the list, "Эскиз:" and "Размер:" show.
TEST_F(ImagesTest, PageOperationsKeepTheModelsListAndPreview) {
  WindowModel model(ctx_);
  int changes = 0;
  model.Subscribe([&](ModelPart) { ++changes; });
  WriteWork("a.png", PatternPng(176, 30));
  WriteWork("b.png", PatternPng(3, 2));
  WriteWork("c.png", "not a picture");
  for (const char* entry : {"/a.png", "/b.png", "/c.png"}) model.images.Add(entry);

  ChooseImage(model, 1);
  EXPECT_EQ(model.images.selected, 1);
  EXPECT_EQ(model.imageSizeText, "3x2");
  EXPECT_EQ(model.imagePreview.width, 3);
  EXPECT_GT(changes, 0);

  EXPECT_THROW(ChooseImage(model, 2), KovError);
  EXPECT_EQ(model.images.selected, 2);
  EXPECT_TRUE(model.imagePreview.Empty());
  EXPECT_EQ(model.imageSizeText, "");

  ChooseImage(model, 1);
  ChooseImage(model, 7);
  EXPECT_EQ(model.images.selected, -1);
  EXPECT_TRUE(model.imagePreview.Empty());
  EXPECT_EQ(model.imageSizeText, "");

  EXPECT_TRUE(CheckImage(model, 1, true));
  EXPECT_FALSE(CheckImage(model, 3, true));
  EXPECT_FALSE(CheckImage(model, -1, true));
  EXPECT_EQ(model.images.checked, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(CheckImage(model, 1, false));
  EXPECT_EQ(model.images.checked, (std::vector<bool>{false, false, false}));

  // Auto select takes the application's size as its list shows it.
  model.sourceSizes.entries = {"132x176", "176x220 "};
  model.sourceSizes.SelectIndex(0);
  AutoSelectImages(model);
  EXPECT_EQ(model.images.checked, (std::vector<bool>{false, false, false}));
  model.sourceSizes.SelectIndex(1);
  AutoSelectImages(model);
  EXPECT_EQ(model.images.checked, (std::vector<bool>{true, false, false}));
  model.sourceSizes.SelectIndex(-1);
  EXPECT_THROW(AutoSelectImages(model), KovError);

  SelectAllImages(model);
  EXPECT_EQ(model.images.checked, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace kov::test
