// Feeds bytes to the PNG reading and writing of the image resize step: decoded, scaled to a
// larger and a smaller size (as for a bigger and a smaller phone), encoded and decoded
// again. Besides crashes it checks that an encoded picture decodes to the same raster, and
// that the header's size, which the image list reads without decoding, is the decoded size.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "adapt/Images.h"
#include "adapt/PngRaster.h"
#include "platform/Error.h"

namespace {

using kov::fuzz::Check;

bool SameRaster(const kov::PngRaster& a, const kov::PngRaster& b) {
  return a.width == b.width && a.height == b.height && a.format == b.format &&
         a.samplesPerPixel == b.samplesPerPixel && a.pixels == b.pixels && a.palette == b.palette;
}

void RoundTrip(const kov::PngRaster& raster) {
  std::string encoded;
  try {
    encoded = kov::EncodePngRaster(raster, "fuzz.png");
  } catch (const kov::KovError&) {
    return;
  }
  const kov::PngRaster again = kov::DecodePngRaster(encoded, "again.png");
  Check(SameRaster(raster, again), "an encoded picture decodes to the same raster");
}

/// The bytes with every whole chunk's CRC made right: a mutation inside a chunk then reaches
/// the decoder instead of ending at the reader's CRC check.
std::string WithChunkCrcs(std::string_view bytes) {
  std::string fixed(bytes);
  std::size_t at = 8;  // past the signature
  while (at + 12 <= fixed.size()) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i)
      length = length << 8 | static_cast<unsigned char>(fixed[at + i]);
    if (length > fixed.size() - at - 12) break;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(fixed.data() + at + 4), 4 + length));
    for (std::size_t i = 0; i < 4; ++i) {
      fixed[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    at += 12 + length;
  }
  return fixed;
}

void Exercise(std::string_view bytes) {
  kov::PngRaster raster;
  try {
    raster = kov::DecodePngRaster(bytes, "fuzz.png");
  } catch (const kov::KovError&) {
    Check(!kov::IsReadablePng(bytes), "a PNG that does not decode is not readable");
    return;
  }
  Check(kov::IsReadablePng(bytes), "a PNG that decodes is readable");
  const std::optional<kov::PngSize> header = kov::PngSizeOf(bytes.substr(0, 24));
  Check(header && header->width == (raster.width & 0xFFFF) &&
            header->height == (raster.height & 0xFFFF),
        "the header's size is the decoded size");
  RoundTrip(raster);
  for (const auto& [width, height] :
       {std::pair{raster.width * 4 / 3 + 1, raster.height * 5 / 4 + 1},
        std::pair{raster.width / 2 + 1, raster.height / 3 + 1}}) {
    try {
      RoundTrip(kov::ScaleNearest(raster, width, height));
    } catch (const kov::KovError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kov::fuzz::AsText(data, size);
  Exercise(bytes);
  const std::string fixed = WithChunkCrcs(bytes);
  if (fixed != bytes) Exercise(fixed);
  return 0;
}
