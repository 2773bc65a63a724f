#include "platform/Mask.h"

#include <gtest/gtest.h>

namespace kov {
namespace {

struct MaskCase {
  const char* text;
  const char* mask;
  bool matches;
};

TEST(MaskTest, WildcardsAndCase) {
  const MaskCase cases[] = {
      {"Nokia.jap", "*.jap", true},
      {"Nokia.JAP", "*.jap", true},
      {"nokia.jap.bak", "*.jap", false},
      {"a.png", "?.png", true},
      {"ab.png", "?.png", false},
      {".png", "*.png", true},
      {"img/logo.png", "*.png", true},  // "*" spans separators
      {"", "*", true},
      {"", "?", false},
      {"abc", "abc", true},
      {"abc", "ab", false},
      {"abcabcabd", "*abd", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},  // no blow-up
      {"2A1100B0A7", "??1100??A7", true},
      {"2a1100b0a7", "??1100??A7", true},
      {"2A1100B0A6", "??1100??A7", false},
      {"Модель.ini", "модель.*", true},    // Cyrillic letters fold too
      {"Ёлка.ini", "ёлка.INI", true},
      {"Жук.ini", "?ук.ini", true},        // "?" is one character, not one byte
      {"\xff\xfe.bin", "??.bin", true},     // bytes that are no UTF-8 still match
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchesMask(c.text, c.mask), c.matches) << c.text << " ~ " << c.mask;
  }
}

TEST(MaskTest, DriveMaskMeansAbsolutePath) {
  const MaskCase cases[] = {
      {"/home/u/game.jar", "?:\\*.jar", true},
      {"/HOME/U/GAME.JAR", "?:\\*.jar", true},
      {"game.jar", "?:\\*.jar", false},  // relative paths are never taken
      {"games/game.jar", "?:\\*.jar", false},
      {"/home/u/prof.jap", "?:\\*.*", true},
      {"/home/u/profile", "?:\\*.*", false},  // no dot after the drive part
      {"/tmp/out", "?:\\*", true},
      {"out", "?:\\*", false},
      {"jimm_adapted.jar", "*.jar", true},
      {"/abs/x.jar", "*.jar", true},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MatchesPathMask(c.text, c.mask), c.matches) << c.text << " ~ " << c.mask;
  }
}

}  // namespace
}  // namespace kov
