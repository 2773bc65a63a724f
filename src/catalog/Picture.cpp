#include "catalog/Picture.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kov {
namespace {

// A preview never needs more; larger sizes in a header are damage, not pictures.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t{32} * 1024 * 1024;

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw KovError("Cannot load the picture '" + name + "': " + why);
}

std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

Picture MakePicture(std::int64_t width, std::int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      width * height > kMaxPixels) {
    Fail(name, "unsupported size " + std::to_string(width) + "x" + std::to_string(height));
  }
  Picture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
  return picture;
}

// ---- BMP ----------------------------------------------------------------------------------

// Bounds-checked little-endian reads over the file's bytes.
class LeReader {
 public:
  LeReader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  std::uint32_t U(std::size_t offset, int size) const {
    if (offset > bytes_.size() || bytes_.size() - offset < static_cast<std::size_t>(size)) {
      Fail(name_, "truncated at offset " + std::to_string(offset));
    }
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
      value =
          (value << 8) | static_cast<unsigned char>(bytes_[offset + static_cast<std::size_t>(i)]);
    }
    return value;
  }
  std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U(offset, 4)); }

 private:
  std::string_view bytes_;
  const std::string& name_;
};

// The value of a colour channel under a bit mask, scaled to 0..255.
unsigned MaskedChannel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const std::uint32_t maximum = mask >> shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  return static_cast<unsigned>((std::uint64_t{value} * 255 + maximum / 2) / maximum);
}

}  // namespace

Picture DecodeBmp(std::string_view bytes, const std::string& name) {
  const LeReader in(bytes, name);
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') Fail(name, "not a BMP file");
  const std::uint32_t dataOffset = in.U(10, 4);
  const std::uint32_t headerSize = in.U(14, 4);
  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours = 0;
  std::size_t paletteEntry = 4;
  if (headerSize == 12) {  // the old OS/2 core header
    width = in.U(18, 2);
    height = in.U(20, 2);
    bits = in.U(24, 2);
    paletteEntry = 3;
  } else if (headerSize >= 40) {
    width = in.S32(18);
    height = in.S32(22);
    bits = in.U(28, 2);
    compression = in.U(30, 4);
    colours = in.U(46, 4);
  } else {
    Fail(name, "unknown header size " + std::to_string(headerSize));
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
  if (compression == 3 && bits == 32) {
    // The masks follow a 40-byte header and are part of the larger ones.
    for (int i = 0; i < 3; ++i) masks[i] = in.U(54 + 4 * static_cast<std::size_t>(i), 4);
    if (headerSize >= 56) masks[3] = in.U(66, 4);
  } else if (compression != 0) {
    Fail(name, "compressed BMP files are not supported");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Fail(name, std::to_string(bits) + " bits per pixel are not supported");
  }
  Picture picture = MakePicture(width, height, name);

  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t maximum = 1u << bits;
    const std::uint32_t count = (colours == 0 || colours > maximum) ? maximum : colours;
    const std::size_t paletteAt = 14 + headerSize;
    palette.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = paletteAt + i * paletteEntry;
      palette.push_back(Argb(255, in.U(at + 2, 1), in.U(at + 1, 1), in.U(at, 1)));
    }
  }
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  if (static_cast<std::int64_t>(dataOffset) + stride * height >
      static_cast<std::int64_t>(bytes.size())) {
    Fail(name, "pixel data truncated");
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + dataOffset;
  for (std::int64_t y = 0; y < height; ++y) {
    const unsigned char* row = data + (topDown ? y : height - 1 - y) * stride;
    std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(y * width)];
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::int64_t bit = x * bits;
          const unsigned byte = row[bit / 8];
          const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          pixel = index < palette.size() ? palette[index] : Argb(255, 0, 0, 0);
          break;
        }
        case 24: {
          const unsigned char* p = row + x * 3;
          pixel = Argb(255, p[2], p[1], p[0]);
          break;
        }
        default: {
          const unsigned char* p = row + x * 4;
          const std::uint32_t raw = p[0] | (std::uint32_t{p[1]} << 8) |
                                    (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
          const unsigned alpha = masks[3] != 0 ? MaskedChannel(raw, masks[3]) : 255;
          pixel = Argb(alpha, MaskedChannel(raw, masks[0]), MaskedChannel(raw, masks[1]),
                       MaskedChannel(raw, masks[2]));
          break;
        }
      }
      out[x] = pixel;
    }
  }
  return picture;
}

// ---- PNG ----------------------------------------------------------------------------------

Picture DecodePng(std::string_view bytes, const std::string& name) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // The simplified interface keeps libpng's long jumps inside libpng.
  struct Release {
    png_image* image;
    ~Release() { png_image_free(image); }
  } release{&image};
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    Fail(name, image.message);
  }
  image.format = PNG_FORMAT_RGBA;
  Picture picture = MakePicture(image.width, image.height, name);
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    Fail(name, image.message);
  }
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    picture.pixels[i] = Argb(p[3], p[0], p[1], p[2]);
  }
  return picture;
}

// ---- JPEG ---------------------------------------------------------------------------------

namespace {

// Everything the decoder touches lives here, outside the function that calls setjmp, so a
// long jump out of libjpeg leaves no local object in an undefined state.
struct JpegState {
  jpeg_decompress_struct info{};
  struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
  } errors;
  bool created = false;
  std::vector<unsigned char> row;
  Picture* picture = nullptr;
};

void JpegErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegState::Errors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Answers false after a libjpeg error (the message is in state.errors).
bool DecodeJpegInto(JpegState& state, std::string_view bytes, const std::string& name) {
  state.info.err = jpeg_std_error(&state.errors.manager);
  state.errors.manager.error_exit = JpegErrorExit;
  state.errors.manager.emit_message = JpegQuiet;
  if (setjmp(state.errors.jump) != 0) return false;
  jpeg_create_decompress(&state.info);
  state.created = true;
  jpeg_mem_src(&state.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&state.info, TRUE);
  const bool cmyk =
      state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK;
  state.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&state.info);
  *state.picture = MakePicture(state.info.output_width, state.info.output_height, name);
  const unsigned components = static_cast<unsigned>(state.info.output_components);
  state.row.resize(std::size_t{state.info.output_width} * components);
  while (state.info.output_scanline < state.info.output_height) {
    const std::size_t y = state.info.output_scanline;
    JSAMPROW rows[1] = {state.row.data()};
    jpeg_read_scanlines(&state.info, rows, 1);
    std::uint32_t* out = &state.picture->pixels[y * state.info.output_width];
    for (std::size_t x = 0; x < state.info.output_width; ++x) {
      const unsigned char* p = &state.row[x * components];
      if (cmyk) {
        // Adobe writes CMYK inverted: each value is already 255 - ink.
        out[x] = Argb(255, p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
      } else {
        out[x] = Argb(255, p[0], p[1], p[2]);
      }
    }
  }
  jpeg_finish_decompress(&state.info);
  return true;
}

}  // namespace

Picture DecodeJpeg(std::string_view bytes, const std::string& name) {
  Picture picture;
  auto state = std::make_unique<JpegState>();
  state->picture = &picture;
  // A KovError from MakePicture may leave here too; the decompressor is freed either way.
  struct Release {
    JpegState* state;
    ~Release() {
      if (state->created) jpeg_destroy_decompress(&state->info);
    }
  } release{state.get()};
  if (!DecodeJpegInto(*state, bytes, name)) Fail(name, state->errors.message);
  return picture;
}

// ---- GIF ----------------------------------------------------------------------------------

namespace {

struct GifSource {
  std::string_view bytes;
  std::size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int size) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(size < 0 ? 0 : size), source->bytes.size() - source->at);
  std::memcpy(buffer, source->bytes.data() + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

}  // namespace

Picture DecodeGif(std::string_view bytes, const std::string& name) {
  GifSource source{bytes, 0};
  int error = 0;
  GifFileType* opened = DGifOpen(&source, ReadGifBytes, &error);
  if (opened == nullptr) Fail(name, GifErrorString(error) ? GifErrorString(error) : "not a GIF");
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(opened, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  // A damaged later part does not matter when the first frame was read completely.
  if (DGifSlurp(gif.get()) != GIF_OK && gif->ImageCount < 1) {
    Fail(name, GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "damaged");
  }
  if (gif->ImageCount < 1) Fail(name, "no image in the file");
  const SavedImage& frame = gif->SavedImages[0];
  const ColorMapObject* colours =
      frame.ImageDesc.ColorMap != nullptr ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (colours == nullptr) Fail(name, "no colour table");
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &control);

  const std::int64_t screenWidth = gif->SWidth > 0 ? gif->SWidth : frame.ImageDesc.Width;
  const std::int64_t screenHeight = gif->SHeight > 0 ? gif->SHeight : frame.ImageDesc.Height;
  Picture picture = MakePicture(screenWidth, screenHeight, name);
  const std::int64_t frameWidth = frame.ImageDesc.Width;
  const std::int64_t frameHeight = frame.ImageDesc.Height;
  if (frame.RasterBits == nullptr || frameWidth <= 0 || frameHeight <= 0) {
    Fail(name, "empty first frame");
  }
  // DGifSlurp has already put interlaced rows in display order.
  for (std::int64_t r = 0; r < frameHeight; ++r) {
    const std::int64_t y = frame.ImageDesc.Top + r;
    if (y < 0 || y >= screenHeight) continue;
    for (std::int64_t x = 0; x < frameWidth; ++x) {
      const std::int64_t column = frame.ImageDesc.Left + x;
      if (column < 0 || column >= screenWidth) continue;
      const int index = frame.RasterBits[r * frameWidth + x];
      if (index == control.TransparentColor || index >= colours->ColorCount) continue;
      const GifColorType& c = colours->Colors[index];
      picture.pixels[static_cast<std::size_t>(y * screenWidth + column)] =
          Argb(255, c.Red, c.Green, c.Blue);
    }
  }
  return picture;
}

Picture LoadPicture(const std::string& path) {
  const std::string file = FileNameOf(path);
  const std::size_t dot = file.rfind('.');
  const std::string extension =
      dot == std::string::npos ? std::string() : ToLower(file.substr(dot));
  if (extension != ".bmp" && extension != ".png" && extension != ".jpg" && extension != ".jpeg" &&
      extension != ".jpe" && extension != ".gif") {
    Fail(path, "unknown picture type");
  }
  const std::string bytes = ReadFileBytes(path);
  if (extension == ".bmp") return DecodeBmp(bytes, path);
  if (extension == ".png") return DecodePng(bytes, path);
  if (extension == ".gif") return DecodeGif(bytes, path);
  return DecodeJpeg(bytes, path);
}

}  // namespace kov
