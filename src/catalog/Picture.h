#pragma once

#include <string>
#include <string_view>

#include "model/Controls.h"

namespace kov {

/// Decodes the picture file at `path` by its extension (".bmp", ".png", ".jpg"/".jpeg",
/// ".gif", any case) into 0xAARRGGBB pixels, top row first. BMP: 1, 4, 8, 24 and 32 bits
/// per pixel, uncompressed, bottom-up or top-down. GIF: the first frame on a transparent
/// screen, with its transparent colour. Throws KovError naming the file when it is missing,
/// unreadable, of another kind or damaged.
Picture LoadPicture(const std::string& path);

/// Decodes BMP bytes as LoadPicture does; `name` is used in the error message.
Picture DecodeBmp(std::string_view bytes, const std::string& name);

/// Decodes PNG bytes (alpha and palette transparency kept).
Picture DecodePng(std::string_view bytes, const std::string& name);

/// Decodes JPEG bytes (grey, colour and CMYK).
Picture DecodeJpeg(std::string_view bytes, const std::string& name);

/// Decodes the first frame of GIF bytes.
Picture DecodeGif(std::string_view bytes, const std::string& name);

}  // namespace kov
