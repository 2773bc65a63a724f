#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Controls.h"
#include "platform/Context.h"

namespace kov {

/// A picture's width and height as the PNG header gives them.
struct PngSize {
  int width = 0;
  int height = 0;
};

/// `ReadPngSize` on the first bytes of a file: after the 8-byte PNG signature, the 16-bit
/// big-endian numbers at offsets 18 (width) and 22 (height); nothing when the signature does
/// not match or the bytes end before offset 24.
std::optional<PngSize> PngSizeOf(std::string_view header);

/// `ReadPngSize`: PngSizeOf on the file's first 24 bytes; nothing when the file cannot be
/// read or is no PNG.
std::optional<PngSize> ReadPngSize(const std::string& path);

/// A size as the log and the page write it: width, "x", height ("176x220").
std::string SizeText(int width, int height);

/// The full path of an `ImageList` entry (a path below WorkDir beginning with "/").
std::string ImagePath(const Context& ctx, std::string_view entry);

/// `ResizeImages`: scales every checked picture of the list in place by tw/sw across and
/// th/sh down (sizes rounded half to even, at least 1), nearest neighbour, transparency
/// kept; logs 66, then 45 (both ratios above 1) or 46 per picture with the entry, the old
/// and the new size, then 67 with the count. Throws KovError when a source side is not
/// positive, or naming the file when it cannot be read, decoded or written, or would be
/// beyond the picture size limit.
///
/// With `bySides` (the deviation of the scaling by context), each side that relates to the
/// screen's side takes the size ScaleScreenRelated gives it and a side that does not is kept,
/// as the code's constants are: a full-width bar 101x12 for 176x208 becomes 176x12. A
/// picture neither of whose sides relates is scaled by both ratios, as without.
void ResizeImages(Context& ctx, const CheckListControl& images, int tw, int sw, int th, int sh,
                  std::optional<int> bySides = std::nullopt);

/// "Выбрать автоматически": checks every entry whose picture is as wide as the source
/// screen (the width of sourceSize), or higher than 115 with its height's decimal text
/// inside the text after the first "x" of sourceSize. Never unchecks; entries that are no
/// PNG are left alone. Throws KovError when sourceSize is no screen size (ParseScreenSize).
void AutoSelectImages(const Context& ctx, CheckListControl& images, std::string_view sourceSize);

/// "Выбрать все": checks every entry.
void SelectAllImages(CheckListControl& images);

/// What the page shows for the selected image: "Эскиз:" and "Размер:".
struct ImagePreview {
  Picture picture;
  std::string sizeText;  ///< "WxH", empty when the file is no PNG
};

/// The preview of the selected entry; empty when nothing is selected. Throws KovError naming
/// the file when it cannot be decoded.
ImagePreview PreviewImage(const Context& ctx, const CheckListControl& images);

class WindowModel;

/// Choosing an entry of the image page's list: selects it and shows its picture and size
/// (`imagePreview`, `imageSizeText`); an index outside the list selects nothing and clears
/// both. Throws KovError as PreviewImage, the preview then left empty.
void ChooseImage(WindowModel& model, int index);

/// An entry's check mark set or cleared on the image page. Answers false, changing nothing,
/// for an index outside the list.
bool CheckImage(WindowModel& model, int index, bool on);

/// "Выбрать автоматически" of the image page: AutoSelectImages on `ImageList` with the
/// application's screen size (the source size list's shown text). Throws as that does.
void AutoSelectImages(WindowModel& model);

/// "Выбрать все" of the image page.
void SelectAllImages(WindowModel& model);

}  // namespace kov
