// Feeds bytes to the picture decoders of the window's previews and the canvas pictures:
// BMP (our own reader), PNG, JPEG and GIF (through their libraries), each of which must
// either give a picture within the size limits or refuse with a KovError.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "catalog/Picture.h"
#include "platform/Error.h"

namespace {

using DecodeFunction = kov::Picture (*)(std::string_view, const std::string&);

void Decode(DecodeFunction decode, std::string_view bytes) {
  kov::Picture picture;
  try {
    picture = decode(bytes, "fuzz");
  } catch (const kov::KovError&) {
    return;
  }
  kov::fuzz::Check(picture.width > 0 && picture.height > 0 && picture.width <= 16384 &&
                       picture.height <= 16384,
                   "a decoded picture has a size within the limits");
  kov::fuzz::Check(picture.pixels.size() ==
                       static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                   "a decoded picture has one pixel per place");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kov::fuzz::AsText(data, size);
  for (const DecodeFunction decode : {&kov::DecodeBmp, &kov::DecodePng, &kov::DecodeJpeg, &kov::DecodeGif}) {
    Decode(decode, bytes);
  }
  return 0;
}
