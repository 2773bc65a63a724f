#pragma once

// A program folder in a temporary folder with a model working on it, and small catalogue
// files for it. Header-only, so the app tests can use it too.

#include <cstdint>
#include <string>
#include <vector>

#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov::test {

/// A model whose ProgramDir is a fresh temporary folder.
struct ModelFixture {
  TempDir dir;
  NullProgress progress;
  RecordingNotifier notifier;
  Context context{dir.Path(), progress, notifier};
  WindowModel model{context};

  std::string Write(const std::string& relative, const std::string& text) const {
    return dir.Write(relative, text);
  }
};

/// The index of the entry with the text, -1 when there is none.
inline int IndexOf(const ListControl& list, const std::string& text) {
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    if (list.entries[i] == text) return static_cast<int>(i);
  }
  return -1;
}

inline bool Lists(const ListControl& list, const std::string& text) {
  return IndexOf(list, text) >= 0;
}

/// A key layout with a Model, a [Map] body ("Key=value" lines) and a [Custom] body.
inline std::string LayoutIni(const std::string& model, const std::string& map,
                             const std::string& custom = "") {
  std::string text = "[Info]\nModel=" + model + "\n[Map]\n" + map;
  if (!custom.empty()) text += "[Custom]\n" + custom;
  return text;
}

/// A full map whose codes are base + row (LeftSoft = base + 1, ...): easy to recognise.
inline std::string NumberedMap(int base) {
  static const char* const kNames[] = {
      "LeftSoft", "RightSoft", "Up",   "Left", "Right", "Down", "Fire", "Num0",    "Num1",   "Num2",
      "Num3",     "Num4",      "Num5", "Num6", "Num7",  "Num8", "Num9", "Button*", "Button#"};
  std::string text;
  for (int i = 0; i < 19; ++i)
    text += std::string(kNames[i]) + "=" + std::to_string(base + i + 1) + "\n";
  return text;
}

/// Writes the layouts "Alpha", "Beta", "Gamma" and "Delta" (codes from 100, 200, 300, 400).
inline void WriteFourLayouts(const ModelFixture& f) {
  f.Write("map/alpha.ini", LayoutIni("Alpha", NumberedMap(100)));
  f.Write("map/beta.ini", LayoutIni("Beta", NumberedMap(200)));
  f.Write("map/sub/gamma.ini", LayoutIni("Gamma", NumberedMap(300)));
  f.Write("map/delta.ini", LayoutIni("Delta", NumberedMap(400)));
}

/// A canvas descriptor's [Main] section.
inline std::string CanvasMap(const std::string& name, const std::string& key,
                             const std::string& option, const std::string& screen,
                             const std::string& image = "") {
  std::string text = "[Main]\nName=" + name + "\nFName=" + name + ".class\nKey=" + key +
                     "\nOption=" + option + "\nComment=About " + name + "\n";
  if (!screen.empty()) text += "Screen=" + screen + "\n";
  if (!image.empty()) text += "Image=" + image + "\n";
  return text;
}

/// A touch map: Name and k<col><row> = value for every cell of a grid of `rows` rows.
inline std::string TouchMapIni(const std::string& name, int rows,
                               const std::vector<int>& cellsRowByRow) {
  std::string text = "[info]\nName=" + name + "\n[Map]\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 3; ++column) {
      text += "k" + std::to_string(column) + std::to_string(row) + "=" +
              std::to_string(cellsRowByRow[static_cast<std::size_t>(row * 3 + column)]) + "\n";
    }
  }
  return text;
}

/// A BMP of 24 bits, 1 x 1 pixel, written by hand (for descriptors that name a picture).
inline std::string TinyBmp(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  auto le = [](std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string bmp = "BM";
  le(bmp, 14 + 40 + 4, 4);  // file size
  le(bmp, 0, 4);            // reserved
  le(bmp, 14 + 40, 4);      // offset of the pixels
  le(bmp, 40, 4);           // header size
  le(bmp, 1, 4);            // width
  le(bmp, 1, 4);            // height (bottom-up)
  le(bmp, 1, 2);            // planes
  le(bmp, 24, 2);           // bits per pixel
  le(bmp, 0, 4);            // no compression
  for (int i = 0; i < 5; ++i) le(bmp, 0, 4);
  bmp += static_cast<char>(blue);
  bmp += static_cast<char>(green);
  bmp += static_cast<char>(red);
  bmp += '\0';  // row padded to 4 bytes
  return bmp;
}

}  // namespace kov::test
