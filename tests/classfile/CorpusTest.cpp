// Round trips over class files compiled from our own sources and over real ones, and the
// disassembler's instruction walk against javap.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "ClassFileTestSupport.h"
#include "support/TestSupport.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"

namespace kov {
namespace {

namespace fs = std::filesystem;

/// The methods' Code attributes in class-file order.
std::vector<const TCodeAttribute*> CodeAttributes(const TClassFile& cls) {
  std::vector<const TCodeAttribute*> codes;
  for (const TMethodInfo& method : cls.Methods) {
    for (const TCodeAttribute& attribute : method.Attributes) {
      if (IsCodeAttributeName(cls, attribute.NameIndex)) codes.push_back(&attribute);
    }
  }
  return codes;
}

TEST(CorpusTest, FixtureClassesRoundTripByteForByteAndThroughTheTextForm) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  const OpcodeTable& table = test::SourceOpcodeTable();
  std::map<std::string, int> seen;  // instructions the fixtures must exercise
  const auto files = test::FixtureClassFiles();
  ASSERT_GE(files.size(), 5u);
  for (const std::string& path : files) {
    const std::string bytes = test::ReadBytes(path);
    TClassFile cls = test::ReadQuietly(bytes, path);
    EXPECT_EQ(test::WriteBytes(cls), bytes) << path;
    ResolvePoolTexts(cls);
    for (const TCodeAttribute* code : CodeAttributes(cls)) {
      const auto lines = Disassemble(code->Code, true, cls, table);
      for (const std::string& line : lines) {
        for (const char* head : {"tableswitch", "lookupswitch", "jsr", "ret,", "wide, 84",
                                 "wide, 16", "ldc2_w", "monitorenter", "multianewarray"}) {
          if (line.starts_with(head)) ++seen[head];
        }
      }
      SilentNotifier notifier;
      EXPECT_EQ(Assemble(lines, table, notifier), code->Code) << path;
    }
  }
  for (const char* head : {"tableswitch", "lookupswitch", "jsr", "ret,", "wide, 84", "wide, 16",
                           "ldc2_w", "monitorenter", "multianewarray"}) {
    EXPECT_GT(seen[head], 0) << "no " << head << " in the fixtures";
  }
}

/// Runs kov-tool and answers its exit status and last line.
std::pair<int, std::string> RunTool(const std::string& arguments) {
  int status = -1;
  const std::string out = test::RunCommand(test::ProgramDir() + "kov-tool " + arguments, &status);
  std::string last = out.substr(0, out.find_last_not_of('\n') + 1);
  last = last.substr(last.find_last_of('\n') + 1);
  return {status, last};
}

TEST(CorpusTest, ToolRoundTripsOurFixtures) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  const std::size_t count = test::FixtureClassFiles().size();
  const auto [status, last] = RunTool("roundtrip " + test::FixtureClassDir());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(last, std::to_string(count) + " classes, " + std::to_string(count) +
                      " identical, 0 outside the model");
  const auto [reasmStatus, reasmLast] = RunTool("reasm " + test::FixtureClassDir());
  EXPECT_EQ(reasmStatus, 0) << reasmLast;
}

/// The real JARs at hand: the Java ME corpus and Debian's JDT core and Guava.
std::vector<std::string> RealJars() {
  std::vector<std::string> jars;
  if (test::UseCorpus()) {
    for (const char* jar : {"FPlay.jar", "miniTruco.jar", "OpenTTY.jar"}) {
      jars.push_back(test::CorpusDir() + "/" + jar);
    }
  }
  for (const char* jar : {"/usr/share/java/eclipse-jdt-core.jar", "/usr/share/java/guava.jar"}) {
    if (fs::exists(jar)) jars.push_back(jar);
  }
  return jars;
}

TEST(CorpusTest, RealJarsRoundTripAndReassemble) {
  const auto jars = RealJars();
  if (jars.empty()) GTEST_SKIP() << "no corpus at " << test::CorpusDir() << " and no JDT or Guava";
  for (const std::string& jar : jars) {
    const auto [status, last] = RunTool("roundtrip " + jar);
    EXPECT_EQ(status, 0) << jar << ": " << last;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(last, m, std::regex(R"((\d+) classes, (\d+) identical, (\d+) outside the model)")))
        << jar << ": " << last;
    EXPECT_EQ(std::stoul(m[1]), std::stoul(m[2]) + std::stoul(m[3])) << jar;
    if (jar.starts_with(test::CorpusDir())) {
      EXPECT_EQ(m[3], "0") << jar;  // Java ME classes are all inside the model
    }
    const auto [reasmStatus, reasmLast] = RunTool("reasm " + jar);
    EXPECT_EQ(reasmStatus, 0) << jar << ": " << reasmLast;
    EXPECT_TRUE(std::regex_match(reasmLast, std::regex(R"((\d+) methods, \1 identical)")))
        << jar << ": " << reasmLast;
  }
}

TEST(CorpusTest, ToolFailsOnADifferingClass) {
  // A Code attribute whose length disagrees with its content is read by its structure and
  // written with the true length: the tool must see the difference.
  test::TempDir dir;
  dir.Write("Bad.class", test::Bytes(
      "CAFEBABE 0003 002D 0003 01 0004 436F6465 07 0001 0021 0002 0002 0000 0000"
      " 0001 0001 0001 0001 0001 0001 00000099 0001 0001 00000001 B1 0000 0000 0000"));
  const auto [status, last] = RunTool("roundtrip " + dir.Path());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(last, "1 classes, 0 identical, 0 outside the model");
}

/// Offsets of each method's instructions as `javap -c -p` prints them, in class order.
std::vector<std::vector<std::size_t>> JavapOffsets(const std::string& folder,
                                                   const std::vector<std::string>& classes) {
  std::string command = "javap -c -p -cp '" + folder + "'";
  for (const std::string& name : classes) command += " '" + name + "'";
  int status = -1;
  const std::string out = test::RunCommand(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out.substr(0, 500);
  std::vector<std::vector<std::size_t>> methods;
  const std::regex instruction(R"(^\s*(\d+): [a-z].*)");
  std::istringstream in(out);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (line == "    Code:") {
      methods.emplace_back();
    } else if (!methods.empty() && std::regex_match(line, match, instruction)) {
      methods.back().push_back(std::stoul(match[1]));
    }
  }
  return methods;
}

TEST(CorpusTest, InstructionWalkAgreesWithJavap) {
  std::vector<std::string> sources;
  for (const std::string& jar : RealJars()) {
    if (!jar.ends_with("guava.jar")) sources.push_back(jar);
  }
  if (sources.empty()) GTEST_SKIP() << "no corpus at " << test::CorpusDir() << " and no JDT";
  test::TempDir dir;
  const OpcodeTable& table = test::SourceOpcodeTable();
  std::size_t compared = 0;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const std::string folder = dir.Path() + std::to_string(s);
    // From the large JAR a slice of one package is enough.
    const std::string pattern = sources[s].ends_with("eclipse-jdt-core.jar")
                                    ? " 'org/eclipse/jdt/internal/compiler/parser/*.class'"
                                    : " '*.class'";
    int status = -1;
    test::RunCommand("unzip -q -o '" + sources[s] + "'" + pattern + " -d '" + folder + "'",
                     &status);
    ASSERT_EQ(status, 0) << sources[s];
    std::vector<std::string> names;
    std::vector<std::vector<std::size_t>> ours;
    std::vector<std::string> paths;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      if (item.path().extension() == ".class") paths.push_back(item.path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
      test::RecordingNotifier notifier;
      NullProgress progress;
      TClassFile cls;
      try {
        cls = ReadClassFile(test::ReadBytes(path), path, progress, notifier);
      } catch (const std::exception&) {
      }
      if (!notifier.boxes.empty()) continue;  // outside the model
      std::string name = path.substr(folder.size() + 1);
      name = name.substr(0, name.size() - 6);
      names.push_back(name);
      for (const TCodeAttribute* code : CodeAttributes(cls)) {
        std::vector<std::size_t> offsets;
        Disassemble(code->Code, false, cls, table, &offsets);
        ours.push_back(offsets);
      }
    }
    const auto theirs = JavapOffsets(folder, names);
    ASSERT_EQ(ours.size(), theirs.size()) << sources[s];
    for (std::size_t m = 0; m < ours.size(); ++m) {
      EXPECT_EQ(ours[m], theirs[m]) << sources[s] << " method " << m;
    }
    compared += ours.size();
  }
  EXPECT_GE(compared, 300u);  // a few hundred methods at least
  std::cout << compared << " methods compared with javap\n";
}

}  // namespace
}  // namespace kov
