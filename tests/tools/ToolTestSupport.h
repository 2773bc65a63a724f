#pragma once

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kov::test {

/// What a kov-tool run gave.
struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;  ///< standard output, and standard error when asked
};

/// Runs the program folder's kov-tool with the arguments (quoted by the caller).
inline ToolRun RunTool(const std::string& arguments, bool withErrors = false) {
  ToolRun run;
  const std::string out =
      RunCommand(ProgramDir() + "kov-tool " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"),
                 &run.status);
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) run.lines.push_back(line);
  return run;
}

/// A JAR built from tests/tools/java/NAME and tests/tools/res/NAME.
inline std::string FixtureJar(const std::string& name) {
  return Quoted(std::string(KOV_TOOLS_FIXTURES) + name + ".jar");
}

/// The whole file ("" when it cannot be read).
inline std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// Whether some line matches the pattern whole.
inline bool HasLine(const std::vector<std::string>& lines, const std::string& pattern) {
  const std::regex re(pattern);
  for (const std::string& line : lines) {
    if (std::regex_match(line, re)) return true;
  }
  return false;
}

}  // namespace kov::test
