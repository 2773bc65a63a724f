#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "catalog/Picture.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

void Le(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Sixteen distinct opaque colours for the palettes and the true-colour pictures.
std::uint32_t Colour(int i) {
  return 0xFF000000u | (static_cast<std::uint32_t>(i * 16 + 3) << 16) |
         (static_cast<std::uint32_t>(255 - i * 15) << 8) | static_cast<std::uint32_t>(i * 7 + 1);
}

// Pixel (x, y), top row 0, of every test picture: a colour index that differs by position.
int IndexAt(int x, int y, int bits) { return (x + 3 * y) % (1 << std::min(bits, 4)); }

// A BMP with a 40-byte header: rows padded to four bytes, bottom-up unless topDown.
std::string MakeBmp(int width, int height, int bits, bool topDown) {
  const int colours = bits <= 8 ? (1 << bits) : 0;
  const int stride = (width * bits + 31) / 32 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  std::string bmp = "BM";
  Le(bmp, offset + static_cast<std::uint32_t>(stride * height), 4);
  Le(bmp, 0, 4);
  Le(bmp, offset, 4);
  Le(bmp, 40, 4);
  Le(bmp, static_cast<std::uint32_t>(width), 4);
  Le(bmp, static_cast<std::uint32_t>(topDown ? -height : height), 4);
  Le(bmp, 1, 2);
  Le(bmp, static_cast<std::uint32_t>(bits), 2);
  Le(bmp, 0, 4);  // BI_RGB
  Le(bmp, static_cast<std::uint32_t>(stride * height), 4);
  Le(bmp, 2835, 4);
  Le(bmp, 2835, 4);
  Le(bmp, 0, 4);  // all palette entries
  Le(bmp, 0, 4);
  for (int i = 0; i < colours; ++i) Le(bmp, Colour(i % 16) & 0x00FFFFFFu, 4);  // B G R 0
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const int y = topDown ? fileRow : height - 1 - fileRow;
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
      const int index = IndexAt(x, y, bits);
      const std::uint32_t colour = Colour(index);
      if (bits <= 8) {
        const int bit = x * bits;
        row[static_cast<std::size_t>(bit / 8)] |= static_cast<char>(index << (8 - bits - bit % 8));
      } else {
        const std::size_t at = static_cast<std::size_t>(x * bits / 8);
        row[at] = static_cast<char>(colour & 0xFF);
        row[at + 1] = static_cast<char>((colour >> 8) & 0xFF);
        row[at + 2] = static_cast<char>((colour >> 16) & 0xFF);
        if (bits == 32) row[at + 3] = '\0';  // unused in BI_RGB: the pixel stays opaque
      }
    }
    bmp += row;
  }
  return bmp;
}

void ExpectPositionalColours(const Picture& picture, int width, int height, int bits) {
  ASSERT_EQ(picture.width, width);
  ASSERT_EQ(picture.height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(picture.pixels[static_cast<std::size_t>(y * width + x)],
                Colour(IndexAt(x, y, bits)))
          << "pixel " << x << "," << y;
    }
  }
}

TEST(PictureTest, DecodesEveryUncompressedBmpDepthInBothRowOrders) {
  struct Case {
    int bits;
    bool topDown;
  };
  const Case cases[] = {{1, false}, {1, true},   {4, false}, {4, true},   {8, false},
                        {8, true},  {24, false}, {24, true}, {32, false}, {32, true}};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " bits top-down" : " bits bottom-up"));
    // Width 5 leaves padding at the end of every row for each depth.
    const std::string path =
        dir.Write("p" + std::to_string(c.bits) + ".BMP", MakeBmp(5, 3, c.bits, c.topDown));
    ExpectPositionalColours(LoadPicture(path), 5, 3, c.bits);
  }
}

TEST(PictureTest, DecodesPngWithItsAlpha) {
  // 2 x 2 RGBA: opaque red, half-transparent green, transparent blue, opaque white.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
  test::TempDir dir;
  const std::string path = dir.Path() + "a.png";
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr), 0);
  const Picture picture = LoadPicture(path);
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(picture.pixels[1], 0x8000FF00u);
  EXPECT_EQ(picture.pixels[2] >> 24, 0u);
  EXPECT_EQ(picture.pixels[3], 0xFFFFFFFFu);
}

std::string WriteJpeg(const std::string& path, int width, int height, const unsigned char rgb[3]) {
  FILE* out = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) std::memcpy(&row[static_cast<std::size_t>(x) * 3], rgb, 3);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
  return path;
}

TEST(PictureTest, DecodesJpegColours) {
  test::TempDir dir;
  const unsigned char colour[3] = {200, 40, 90};
  const Picture picture = LoadPicture(WriteJpeg(dir.Path() + "c.jpeg", 16, 8, colour));
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 8);
  for (const std::uint32_t pixel : picture.pixels) {
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 6);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 40, 6);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 90, 6);
  }
}

TEST(PictureTest, DecodesTheFirstGifFrameWithItsTransparentColour) {
  test::TempDir dir;
  const std::string path = dir.Path() + "t.gif";
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[4] = {{255, 0, 0}, {0, 0, 0}, {0, 0, 255}, {9, 8, 7}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  ASSERT_EQ(EGifPutScreenDesc(gif, 3, 2, 2, 0, map), GIF_OK);
  GraphicsControlBlock control{};
  control.TransparentColor = 1;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
            GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 3, 2, false, nullptr), GIF_OK);
  GifPixelType rows[2][3] = {{0, 1, 2}, {3, 0, 1}};
  for (auto& row : rows) ASSERT_EQ(EGifPutLine(gif, row, 3), GIF_OK);
  // A second frame that must not show.
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 3, 2, false, nullptr), GIF_OK);
  GifPixelType blue[3] = {2, 2, 2};
  for (int i = 0; i < 2; ++i) ASSERT_EQ(EGifPutLine(gif, blue, 3), GIF_OK);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);

  const Picture picture = LoadPicture(path);
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  const std::vector<std::uint32_t> expected = {0xFFFF0000u, 0,           0xFF0000FFu,
                                               0xFF090807u, 0xFFFF0000u, 0};
  EXPECT_EQ(picture.pixels, expected);
}

TEST(PictureTest, MissingDamagedOrUnknownFilesThrowNamingTheFile) {
  test::TempDir dir;
  std::string truncatedBmp = MakeBmp(4, 4, 24, false);
  truncatedBmp.resize(truncatedBmp.size() - 5);
  std::string hugeBmp = MakeBmp(1, 1, 24, false);
  hugeBmp[18] = '\xFF';  // width 0x00FFFF01
  hugeBmp[20] = '\xFF';
  std::string rleBmp = MakeBmp(2, 2, 8, false);
  rleBmp[30] = 1;  // RLE8
  const std::pair<std::string, std::string> cases[] = {
      {"truncated.bmp", truncatedBmp},
      {"huge.bmp", hugeBmp},
      {"rle.bmp", rleBmp},
      {"text.bmp", "not a picture"},
      {"empty.png", ""},
      {"garbage.png", "\x89PNG\r\n\x1a\nrubbish that is no chunk"},
      {"garbage.jpg", "\xFF\xD8\xFF\xE0 rubbish"},
      {"garbage.gif", "GIF89a\x03"},
      {"picture.tga", "anything"},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string path = dir.Write(name, bytes);
    try {
      LoadPicture(path);
      ADD_FAILURE() << name << " loaded";
    } catch (const KovError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(LoadPicture(dir.Path() + "missing.png"), KovError);
}

}  // namespace
}  // namespace kov
