#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov::test {

/// A program folder in a temporary folder with a context on it. The language file words
/// every message the adaptation steps log as its number followed by its parameters, so
/// "45 /img/a.png 176x20 240x29" is message 45 with three parameters.
class AdaptTest : public ::testing::Test {
 protected:
  AdaptTest();

  const std::string& ProgramPath() const { return programDir_; }
  std::string WorkPath() const { return programDir_ + "temp/"; }

  /// Writes a file below the work folder and returns its full path.
  std::string WriteWork(const std::string& relative, const std::string& bytes) const;

  /// Log lines that begin with the message number followed by a blank or the line's end.
  std::vector<std::string> LinesOf(int number) const;

  TempDir root_;
  std::string programDir_;
  NullProgress progress_;
  RecordingNotifier notifier_;
  Context ctx_;
};

/// PNG colour types of the IHDR chunk.
enum class PngColour : std::uint8_t {
  kGrey = 0,
  kRgb = 2,
  kPalette = 3,
  kGreyAlpha = 4,
  kRgba = 6
};

/// A PNG built chunk by chunk: IHDR, the extra chunks, one IDAT with the rows (each row's
/// filter byte 0 is added here), IEND. zlibLevel 0 stores the data uncompressed.
std::string BuildPng(std::uint32_t width, std::uint32_t height, int bitDepth, PngColour colour,
                     const std::string& rows, const std::string& extraChunks = {},
                     int zlibLevel = 6);

/// One chunk: length, type, data, CRC.
std::string PngChunk(const std::string& type, const std::string& data);

/// An 8-bit RGBA PNG from 0xAARRGGBB pixels, top row first.
std::string RgbaPng(int width, int height, const std::vector<std::uint32_t>& argb,
                    int zlibLevel = 6);

/// A size-only test picture: RGBA, pixel (0,0) transparent, the rest opaque in a colour
/// that depends on the position.
std::string PatternPng(int width, int height);

/// The pixel of PatternPng at (x, y).
std::uint32_t PatternPixel(int x, int y);

}  // namespace kov::test
