#include "AdaptFixture.h"

#include <zlib.h>

#include "platform/Text.h"

namespace kov::test {

namespace {

std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

}  // namespace

AdaptTest::AdaptTest()
    : programDir_(root_.Path() + "prog/"), ctx_(programDir_, progress_, notifier_) {
  std::string language = "[Strings]\r\n";
  for (int number : {13, 14, 15, 16, 45, 46, 48, 60, 66, 67, 73}) {
    language += std::to_string(number) + "=" + std::to_string(number) + " %s %s2 %s3\r\n";
  }
  root_.Write("prog/lng/Test.lng", language);
  ctx_.SetLanguageFile("/lng/Test.lng");
}

std::string AdaptTest::WriteWork(const std::string& relative, const std::string& bytes) const {
  return root_.Write("prog/temp/" + relative, bytes);
}

std::vector<std::string> AdaptTest::LinesOf(int number) const {
  const std::string prefix = std::to_string(number);
  std::vector<std::string> found;
  for (const std::string& line : ctx_.GetLog().Lines()) {
    if (line.rfind(prefix, 0) == 0 &&
        (line.size() == prefix.size() || line[prefix.size()] == ' ')) {
      found.push_back(Trim(line));
    }
  }
  return found;
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body + BigEndian32(crc);
}

std::string BuildPng(std::uint32_t width, std::uint32_t height, int bitDepth, PngColour colour,
                     const std::string& rows, const std::string& extraChunks, int zlibLevel) {
  std::string filtered;
  if (height > 0 && !rows.empty()) {
    const std::size_t rowLength = rows.size() / height;
    for (std::size_t y = 0; y < height; ++y) {
      filtered += '\0';
      filtered += rows.substr(y * rowLength, rowLength);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(filtered.data()), static_cast<uLong>(filtered.size()),
            zlibLevel);
  packed.resize(packedSize);

  std::string header = BigEndian32(width) + BigEndian32(height);
  header += static_cast<char>(bitDepth);
  header += static_cast<char>(colour);
  header += std::string(3, '\0');  // compression, filter, interlace
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + extraChunks +
         PngChunk("IDAT", packed) + PngChunk("IEND", "");
}

std::string RgbaPng(int width, int height, const std::vector<std::uint32_t>& argb, int zlibLevel) {
  std::string rows;
  for (std::uint32_t pixel : argb) {
    rows += static_cast<char>(pixel >> 16);
    rows += static_cast<char>(pixel >> 8);
    rows += static_cast<char>(pixel);
    rows += static_cast<char>(pixel >> 24);
  }
  return BuildPng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8,
                  PngColour::kRgba, rows, {}, zlibLevel);
}

std::uint32_t PatternPixel(int x, int y) {
  if (x == 0 && y == 0) return 0x00000000;
  return 0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) |
         (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x40u;
}

std::string PatternPng(int width, int height) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(PatternPixel(x, y));
  }
  return RgbaPng(width, height, pixels);
}

}  // namespace kov::test
