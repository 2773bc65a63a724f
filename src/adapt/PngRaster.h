#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// A decoded PNG picture in 8-bit samples, top row first, rows without padding. A palette
/// picture keeps its palette (RGBA entries, so tRNS transparency stays with it) and holds
/// one index per pixel; any other picture holds 1 to 4 samples per pixel: grey, grey+alpha,
/// RGB or RGBA (a tRNS colour key becomes an alpha channel).
struct PngRaster {
  int width = 0;
  int height = 0;
  std::uint32_t format = 0;  ///< libpng simplified-API format of `pixels`
  int samplesPerPixel = 0;   ///< bytes per pixel in `pixels`
  std::vector<unsigned char> pixels;
  std::vector<unsigned char> palette;  ///< RGBA entries of a palette picture, else empty
};

/// The most pixels a picture may have to be decoded or made (sides at most 16384 as well);
/// a header claiming more is refused before any pixel memory is taken.
inline constexpr std::int64_t kMaxPngPixels = std::int64_t{1} << 24;
inline constexpr int kMaxPngSide = 16384;

/// Decodes PNG bytes. Throws KovError naming `name` when the codec cannot read them or the
/// picture is larger than the limits above.
PngRaster DecodePngRaster(std::string_view bytes, const std::string& name);

/// Whether the bytes decode as a PNG picture within the limits.
bool IsReadablePng(std::string_view bytes);

/// The picture stretched to width x height by nearest neighbour (no smoothing), in the same
/// format and with the same palette. Throws KovError when a size is not positive or beyond
/// the limits.
PngRaster ScaleNearest(const PngRaster& source, int width, int height);

/// Encodes the picture as PNG bytes in its own format. Throws KovError naming `name` on a
/// codec failure.
std::string EncodePngRaster(const PngRaster& raster, const std::string& name);

}  // namespace kov
