#include "adapt/PngRaster.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/Error.h"

namespace kov {

namespace {

// The simplified libpng interface keeps libpng's long jumps inside libpng.
class SimplifiedImage {
 public:
  SimplifiedImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~SimplifiedImage() { png_image_free(&image_); }
  SimplifiedImage(const SimplifiedImage&) = delete;
  SimplifiedImage& operator=(const SimplifiedImage&) = delete;

  png_image* operator->() { return &image_; }
  png_image* Get() { return &image_; }

 private:
  png_image image_;
};

[[noreturn]] void Fail(const std::string& name, const std::string& problem) {
  throw KovError("PNG " + name + ": " + problem);
}

void CheckSize(std::int64_t width, std::int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0) {
    Fail(name, "size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
  }
  if (width > kMaxPngSide || height > kMaxPngSide || width * height > kMaxPngPixels) {
    Fail(name, "size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is beyond the limit of " + std::to_string(kMaxPngPixels) + " pixels");
  }
}

}  // namespace

PngRaster DecodePngRaster(std::string_view bytes, const std::string& name) {
  SimplifiedImage image;
  if (png_image_begin_read_from_memory(image.Get(), bytes.data(), bytes.size()) == 0) {
    Fail(name, image->message);
  }
  CheckSize(image->width, image->height, name);

  PngRaster raster;
  raster.width = static_cast<int>(image->width);
  raster.height = static_cast<int>(image->height);
  if ((image->format & PNG_FORMAT_FLAG_COLORMAP) != 0) {
    raster.format = PNG_FORMAT_RGBA_COLORMAP;
  } else {
    // 8-bit samples with the file's own channels; a tRNS chunk shows as the alpha flag.
    raster.format = image->format & (PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_COLOR);
  }
  image->format = raster.format;
  raster.samplesPerPixel = static_cast<int>(PNG_IMAGE_PIXEL_SIZE(raster.format));
  raster.pixels.resize(PNG_IMAGE_SIZE(*image.Get()));
  if ((raster.format & PNG_FORMAT_FLAG_COLORMAP) != 0) {
    raster.palette.resize(PNG_IMAGE_COLORMAP_SIZE(*image.Get()));
  }
  if (png_image_finish_read(image.Get(), nullptr, raster.pixels.data(), 0,
                            raster.palette.empty() ? nullptr : raster.palette.data()) == 0) {
    Fail(name, image->message);
  }
  if (!raster.palette.empty()) {
    raster.palette.resize(std::size_t{image->colormap_entries} * 4);
    // An index past the palette breaks the format, yet the picture was drawn with it: the
    // palette grows to hold every index (opaque black, as a zero-filled palette shows it),
    // so that the picture written again keeps every pixel's index.
    const std::size_t most =
        raster.pixels.empty() ? 0 : *std::max_element(raster.pixels.begin(), raster.pixels.end());
    while (raster.palette.size() / 4 <= most) {
      raster.palette.insert(raster.palette.end(), {0, 0, 0, 255});
    }
  }
  return raster;
}

bool IsReadablePng(std::string_view bytes) {
  try {
    DecodePngRaster(bytes, "");
    return true;
  } catch (const KovError&) {
    return false;
  }
}

PngRaster ScaleNearest(const PngRaster& source, int width, int height) {
  CheckSize(width, height, "scaled picture");
  PngRaster target;
  target.width = width;
  target.height = height;
  target.format = source.format;
  target.samplesPerPixel = source.samplesPerPixel;
  target.palette = source.palette;
  const std::size_t pixelSize = static_cast<std::size_t>(source.samplesPerPixel);
  const std::size_t sourceStride = static_cast<std::size_t>(source.width) * pixelSize;
  const std::size_t targetStride = static_cast<std::size_t>(width) * pixelSize;
  target.pixels.resize(targetStride * static_cast<std::size_t>(height));

  std::vector<std::size_t> columnOffsets(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const std::int64_t sourceX = std::int64_t{x} * source.width / width;
    columnOffsets[static_cast<std::size_t>(x)] = static_cast<std::size_t>(sourceX) * pixelSize;
  }
  for (int y = 0; y < height; ++y) {
    const std::int64_t sourceY = std::int64_t{y} * source.height / height;
    const unsigned char* from =
        source.pixels.data() + static_cast<std::size_t>(sourceY) * sourceStride;
    unsigned char* to = target.pixels.data() + static_cast<std::size_t>(y) * targetStride;
    for (std::size_t x = 0; x < columnOffsets.size(); ++x) {
      std::memcpy(to + x * pixelSize, from + columnOffsets[x], pixelSize);
    }
  }
  return target;
}

std::string EncodePngRaster(const PngRaster& raster, const std::string& name) {
  SimplifiedImage image;
  image->width = static_cast<png_uint_32>(raster.width);
  image->height = static_cast<png_uint_32>(raster.height);
  image->format = raster.format;
  image->colormap_entries = static_cast<png_uint_32>(raster.palette.size() / 4);
  const void* palette = raster.palette.empty() ? nullptr : raster.palette.data();

  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(image.Get(), nullptr, &size, 0, raster.pixels.data(), 0, palette) ==
      0) {
    Fail(name, image->message);
  }
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(image.Get(), bytes.data(), &size, 0, raster.pixels.data(), 0,
                                palette) == 0) {
    Fail(name, image->message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace kov
