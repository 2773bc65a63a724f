// Hostile input through the console batch: each case ends with a clear message on stderr
// and its exit status, the input stays byte for byte as it was, and nothing is written
// outside the work folder and the output folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ProgramCopy.h"
#include "adapt/PngRaster.h"
#include "platform/Files.h"
#include "workspace/ZipForgery.h"

using ::testing::HasSubstr;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

class HostileInputTest;

/// One hostile input: how the JAR is made, the profile and KOV.ini it meets, and how the
/// run must end.
struct HostileCase {
  const char* name;
  std::function<std::string(HostileInputTest&)> make;  ///< answers the JAR's path
  std::vector<std::pair<std::string, std::string>> profileEdits{};
  std::pair<std::string, std::string> kovIniEdit{};
  int status = 1;
  std::vector<std::string> err{};  ///< what stderr holds; empty: stderr is empty
  bool written = false;            ///< the adapted JAR is in the output folder
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileInputTest : public ProgramCopyTest, public ::testing::WithParamInterface<HostileCase> {
 public:
  /// The bytes as games/hostile.jar.
  std::string Written(const std::string& bytes) { return root_.Write("games/hostile.jar", bytes); }

  /// race.jar's bytes changed by `forge`, written as games/NAME.jar.
  std::string Forged(const std::function<std::string(std::string)>& forge) {
    return Written(forge(ReadFileBytes(BuildPath("fixtures/race.jar"))));
  }

  /// race.jar unpacked, changed by `change` in its folder, and packed again by zip.
  std::string Repacked(const std::function<void(const std::string& folder)>& change) {
    const std::string stage = root_.Path() + "stage/";
    fs::create_directories(stage);
    int status = -1;
    RunCommand("cd " + Quoted(stage) + " && unzip -q " + Quoted(BuildPath("fixtures/race.jar")),
               &status);
    EXPECT_EQ(status, 0);
    change(stage);
    const std::string jar = games_ + "hostile.jar";
    fs::create_directories(games_);
    RunCommand("cd " + Quoted(stage) + " && zip -q -r " + Quoted(jar) + " .", &status);
    EXPECT_EQ(status, 0);
    fs::remove_all(stage);
    return jar;
  }
};

/// A PNG whose header claims the size; its data is that of a 1x1 picture.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  PngRaster raster;
  raster.width = 1;
  raster.height = 1;
  raster.format = 0;  // grey
  raster.samplesPerPixel = 1;
  raster.pixels = {0x80};
  std::string png = EncodePngRaster(raster, "tiny");
  // IHDR's data begins at 16: width and height big-endian; its CRC covers type and data.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  const std::uint32_t crc = Crc32(png.substr(12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

void AppendToFile(const std::string& path, const std::string& text) {
  WriteFileAtomic(path, ReadFileBytes(path) + text);
}

TEST_P(HostileInputTest, EndsClearlyAndTouchesNothingOutsideItsFolders) {
  const HostileCase& c = GetParam();
  if (!c.kovIniEdit.first.empty()) EditKovIni(c.kovIniEdit.first, c.kovIniEdit.second);
  const std::string profile =
      root_.Write("hostile.jap", Profile("Nokia176x220.jap", c.profileEdits));
  const std::string jar = c.make(*this);
  const std::string original = ReadFileBytes(jar);
  const std::vector<std::string> skipped = {"prog/temp/", "prog/temp.lock/", "out/"};
  const auto before = FilesOutside(skipped);

  const ProgramRun run = Batch({"/profile", profile, "/SaveTo", root_.Path() + "out", jar});
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.err.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    for (const std::string& part : c.err) EXPECT_THAT(run.err, HasSubstr(part));
  }

  EXPECT_EQ(ReadFileBytes(jar), original);
  EXPECT_EQ(FilesOutside(skipped), before);
  EXPECT_FALSE(fs::exists(prog_ + "temp"));
  const fs::path above = fs::path(root_.Path()).parent_path().parent_path();
  EXPECT_FALSE(fs::exists(above / "kov-hostile-escape.txt"));
  EXPECT_FALSE(fs::exists("/kov-hostile-absolute.txt"));
  const std::string output = root_.Path() + "out/hostile.jar";
  EXPECT_EQ(FileExists(output), c.written);
  if (c.written) {
    EXPECT_TRUE(IsAdaptedJar(output));
  }
}

const std::string kRaceClass = "race/RaceBoard.class";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputTest,
    ::testing::Values(
        // Names that lead out of the work folder are skipped and reported; the rest adapts.
        HostileCase{"TraversalNames",
                    [](HostileInputTest& t) {
                      return t.Forged([](std::string bytes) {
                        return WithStoredEntries(bytes,
                                                 {{"../../kov-hostile-escape.txt", "x"},
                                                  {"a/../../../../kov-hostile-escape.txt", "x"},
                                                  {"/kov-hostile-absolute.txt", "x"},
                                                  {"C:/kov-hostile-drive.txt", "x"}});
                      });
                    },
                    {},
                    {},
                    0,
                    {"Zip Error: Entry \"../../kov-hostile-escape.txt\" skipped",
                     "Zip Error: Entry \"/kov-hostile-absolute.txt\" skipped"},
                    true},
        HostileCase{"EntriesSharingTheirData",
                    [](HostileInputTest& t) {
                      return t.Forged(
                          [](std::string bytes) { return WithAliases(bytes, kRaceClass, 1); });
                    },
                    {},
                    {},
                    1,
                    {"Zip Error: Entries \"", "share their data"}},
        // A 50 MB stream of zeros that twenty entries point at: a gigabyte from a few KB.
        HostileCase{"Bomb",
                    [](HostileInputTest& t) {
                      const std::string jar = t.Repacked([](const std::string& folder) {
                        WriteFileAtomic(folder + "big.bin", std::string(50 << 20, '\0'));
                      });
                      const std::string bytes = WithAliases(ReadFileBytes(jar), "big.bin", 19);
                      WriteFileAtomic(jar, bytes);
                      return jar;
                    },
                    {},
                    {},
                    1,
                    {"Zip Error: ", "more than the limit of 256 MB"}},
        HostileCase{"BombWithinARaisedLimit",
                    [](HostileInputTest& t) {
                      const std::string jar = t.Repacked([](const std::string& folder) {
                        WriteFileAtomic(folder + "big.bin", std::string(50 << 20, '\0'));
                      });
                      WriteFileAtomic(jar, WithAliases(ReadFileBytes(jar), "big.bin", 19));
                      return jar;
                    },
                    {},
                    {"MaxUnpackedMB=256", "MaxUnpackedMB=4096"},
                    1,
                    {"Zip Error: ", "share their data"}},
        HostileCase{"MoreEntriesThanAllowed",
                    [](HostileInputTest& t) { return t.Forged([](std::string b) { return b; }); },
                    {},
                    {"MaxEntries=65535", "MaxEntries=5"},
                    1,
                    {"Zip Error: ", "11 entries, more than the limit of 5"}},
        HostileCase{"CorruptEntry",
                    [](HostileInputTest& t) {
                      return t.Forged([](std::string bytes) {
                        bytes[EntryDataAt(bytes, kRaceClass) + 40] ^= 0x55;
                        return bytes;
                      });
                    },
                    {},
                    {},
                    1,
                    {"Zip Error: Entry \"" + kRaceClass + "\" not extracted: "}},
        HostileCase{"EmptyArchive",
                    [](HostileInputTest& t) {
                      return t.Written(std::string("PK\x05\x06", 4) + std::string(18, '\0'));
                    },
                    {},
                    {},
                    1,
                    {"Zip Error: ", "holds no entries"}},
        HostileCase{"ZeroBytes",
                    [](HostileInputTest& t) { return t.Written(""); },
                    {},
                    {},
                    1,
                    {"Zip Error: ", "hostile.jar"}},
        HostileCase{"NoZipAtAll",
                    [](HostileInputTest& t) { return t.Written("MZ\x90 a program, not a game"); },
                    {},
                    {},
                    1,
                    {"Zip Error: ", "hostile.jar"}},
        HostileCase{"CutShort",
                    [](HostileInputTest& t) {
                      return t.Forged([](std::string bytes) { return bytes.substr(0, 2000); });
                    },
                    {},
                    {},
                    1,
                    {"Zip Error: ", "hostile.jar"}},
        // Nothing to adapt: the reason is said, not only logged.
        HostileCase{"NoClassFiles",
                    [](HostileInputTest& t) {
                      return t.Repacked([](const std::string& folder) {
                        std::filesystem::remove_all(folder + "race");
                      });
                    },
                    {},
                    {},
                    1,
                    {"No class files found in the JAR."}},
        HostileCase{"HugeManifestLine",
                    [](HostileInputTest& t) {
                      return t.Repacked([](const std::string& folder) {
                        AppendToFile(folder + "META-INF/MANIFEST.MF",
                                     "MIDlet-Description: " + std::string(1 << 20, 'd') + "\r\n");
                      });
                    },
                    {},
                    {},
                    0,
                    {},
                    true},
        HostileCase{"AbsurdConstantCount",
                    [](HostileInputTest& t) {
                      return t.Repacked([](const std::string& folder) {
                        std::string bytes = ReadFileBytes(folder + kRaceClass);
                        bytes[8] = bytes[9] = '\xFF';  // constant_pool_count 65535
                        WriteFileAtomic(folder + kRaceClass, bytes);
                      });
                    },
                    {},
                    {},
                    1,
                    {"App Error: ", "RaceBoard.class: offset "}},
        // A picture as wide as the game's screen is resized; its header claims 900000 rows.
        HostileCase{"AbsurdPngHeader",
                    [](HostileInputTest& t) {
                      return t.Repacked([](const std::string& folder) {
                        WriteFileAtomic(folder + "img/huge.png", PngClaiming(132, 900000));
                      });
                    },
                    {},  // the shipped profile resizes pictures
                    {},
                    1,
                    {"App Error: PNG ", "huge.png", "beyond the limit"}},
        HostileCase{"ProfileSizeBeyondAnyScreen",
                    [](HostileInputTest& t) { return t.Forged([](std::string b) { return b; }); },
                    {{"ToSize=132x176", "ToSize=99999x99999"}},
                    {},
                    1,
                    {"App Error: ", "is not a screen size"}},
        HostileCase{"ProfileNumberBeyondAnyInteger",
                    [](HostileInputTest& t) { return t.Forged([](std::string b) { return b; }); },
                    {{"dWid=0", "dWid=1"}, {"Wid=10", "Wid=99999999999999999999"}},
                    {},
                    1,
                    {"App Error: ", "99999999999999999999"}},
        // Numbers that fit but mean nothing: the run still adapts the game.
        HostileCase{"ProfileAbsurdNumbers",
                    [](HostileInputTest& t) { return t.Forged([](std::string b) { return b; }); },
                    {{"dWid=0", "dWid=1"},
                     {"Wid=10", "Wid=2000000000"},
                     {"TouchMap=0", "TouchMap=2000000000"}},
                    {},
                    0,
                    {},
                    true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kov::test
