#include "ClassFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TestSupport.h"

namespace kov::test {

std::string FixtureClassDir() { return KOV_CLASSFILE_FIXTURES; }

bool HaveFixtureClasses() { return std::filesystem::exists(FixtureClassDir() + "stamp"); }

std::vector<std::string> FixtureClassFiles() {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(FixtureClassDir())) {
    if (item.path().extension() == ".class") files.push_back(item.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

const OpcodeTable& SourceOpcodeTable() {
  static const OpcodeTable table = LoadOpcodeTable(SourceDir() + "/data/Opcode.lst");
  return table;
}

TClassFile ReadQuietly(const std::string& bytes, const std::string& name) {
  NullProgress progress;
  SilentNotifier notifier;
  return ReadClassFile(bytes, name, progress, notifier);
}

std::string WriteBytes(const TClassFile& cls) {
  SilentNotifier notifier;
  std::string bytes;
  EXPECT_TRUE(HexToBytes(WriteClassFile(cls, notifier), bytes));
  return bytes;
}

std::string Bytes(std::string_view spacedHex) {
  std::string hex;
  for (char c : spacedHex) {
    if (c != ' ') hex += c;
  }
  std::string bytes;
  EXPECT_TRUE(HexToBytes(hex, bytes)) << spacedHex;
  return bytes;
}

}  // namespace kov::test
