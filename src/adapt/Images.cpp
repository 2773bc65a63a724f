#include "adapt/Images.h"

#include <cstring>
#include <fstream>

#include "adapt/ContextScaling.h"
#include "adapt/PngRaster.h"
#include "adapt/Scaling.h"
#include "catalog/Picture.h"
#include "model/ScreenSizeText.h"
#include "model/WindowModel.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace kov {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kPngHeaderLength = 24;

int BigEndian16(std::string_view bytes, std::size_t offset) {
  return (static_cast<unsigned char>(bytes[offset]) << 8) |
         static_cast<unsigned char>(bytes[offset + 1]);
}

// A side of the scaled picture: never 0, since a PNG cannot be empty.
int ScaledSide(int side, double ratio, const std::string& path) {
  const std::int64_t scaled = RoundHalfEven(side * ratio);
  if (scaled > kMaxPngSide) {
    throw KovError("PNG " + path + ": scaled size " + std::to_string(scaled) +
                   " is beyond the limit of " + std::to_string(kMaxPngSide));
  }
  return scaled < 1 ? 1 : static_cast<int>(scaled);
}

}  // namespace

std::optional<PngSize> PngSizeOf(std::string_view header) {
  if (header.size() < kPngHeaderLength) return std::nullopt;
  if (std::memcmp(header.data(), kPngSignature, sizeof kPngSignature) != 0) return std::nullopt;
  return PngSize{BigEndian16(header, 18), BigEndian16(header, 22)};
}

std::optional<PngSize> ReadPngSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  char header[kPngHeaderLength];
  file.read(header, sizeof header);
  return PngSizeOf(std::string_view(header, static_cast<std::size_t>(file.gcount())));
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string ImagePath(const Context& ctx, std::string_view entry) {
  if (!entry.empty() && entry.front() == '/') entry.remove_prefix(1);
  return ctx.WorkDir() + std::string(entry);
}

void ResizeImages(Context& ctx, const CheckListControl& images, int tw, int sw, int th, int sh,
                  std::optional<int> bySides) {
  if (sw <= 0 || sh <= 0) {
    throw KovError("Cannot resize images for a source screen of " + SizeText(sw, sh));
  }
  ctx.LogMessage(66);
  const double rw = static_cast<double>(tw) / sw;
  const double rh = static_cast<double>(th) / sh;
  int count = 0;
  for (std::size_t i = 0; i < images.entries.size(); ++i) {
    if (!images.Checked(i)) continue;
    ++count;
    const std::string& entry = images.entries[i];
    const std::string path = ImagePath(ctx, entry);
    const PngRaster source = DecodePngRaster(ReadFileBytes(path), path);
    int newWidth = ScaledSide(source.width, rw, path);
    int newHeight = ScaledSide(source.height, rh, path);
    if (bySides) {
      const std::optional<long long> w = ScaleScreenRelated(source.width, sw, tw, *bySides);
      const std::optional<long long> h = ScaleScreenRelated(source.height, sh, th, *bySides);
      if (w || h) {
        newWidth = w ? ScaledSide(static_cast<int>(*w), 1.0, path) : source.width;
        newHeight = h ? ScaledSide(static_cast<int>(*h), 1.0, path) : source.height;
      }
    }
    WriteFileAtomic(path, EncodePngRaster(ScaleNearest(source, newWidth, newHeight), path));
    ctx.LogMessage(rw > 1 && rh > 1 ? 45 : 46, entry, SizeText(source.width, source.height),
                   SizeText(newWidth, newHeight));
    ctx.GetProgress().Pump();
  }
  ctx.LogMessage(67, std::to_string(count));
}

void AutoSelectImages(const Context& ctx, CheckListControl& images, std::string_view sourceSize) {
  const int sourceWidth = RequireScreenSize(sourceSize).width;
  const std::string_view tail = sourceSize.substr(sourceSize.find('x') + 1);
  images.checked.resize(images.entries.size(), false);
  for (std::size_t i = 0; i < images.entries.size(); ++i) {
    const std::optional<PngSize> size = ReadPngSize(ImagePath(ctx, images.entries[i]));
    if (!size) continue;
    if (size->width == sourceWidth ||
        (size->height > 115 && tail.find(std::to_string(size->height)) != std::string_view::npos)) {
      images.checked[i] = true;
    }
  }
}

void SelectAllImages(CheckListControl& images) {
  images.checked.assign(images.entries.size(), true);
}

ImagePreview PreviewImage(const Context& ctx, const CheckListControl& images) {
  ImagePreview preview;
  if (images.selected < 0 || static_cast<std::size_t>(images.selected) >= images.entries.size()) {
    return preview;
  }
  const std::string path =
      ImagePath(ctx, images.entries[static_cast<std::size_t>(images.selected)]);
  preview.picture = DecodePng(ReadFileBytes(path), path);
  if (const std::optional<PngSize> size = ReadPngSize(path)) {
    preview.sizeText = SizeText(size->width, size->height);
  }
  return preview;
}

void ChooseImage(WindowModel& model, int index) {
  model.images.SelectIndex(index);
  model.imagePreview = Picture{};
  model.imageSizeText.clear();
  model.Changed(ModelPart::kLists);
  ImagePreview preview = PreviewImage(model.context, model.images);
  model.imagePreview = std::move(preview.picture);
  model.imageSizeText = std::move(preview.sizeText);
  model.Changed(ModelPart::kLists);
}

bool CheckImage(WindowModel& model, int index, bool on) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.images.entries.size()) return false;
  model.images.checked.resize(model.images.entries.size(), false);
  model.images.checked[static_cast<std::size_t>(index)] = on;
  model.Changed(ModelPart::kLists);
  return true;
}

void AutoSelectImages(WindowModel& model) {
  AutoSelectImages(model.context, model.images, model.sourceSizes.Shown());
  model.Changed(ModelPart::kLists);
}

void SelectAllImages(WindowModel& model) {
  SelectAllImages(model.images);
  model.Changed(ModelPart::kLists);
}

}  // namespace kov
