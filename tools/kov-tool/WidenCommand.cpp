// widen: every bipush of every method in its sipush form, the code around it moved: a check
// that widening keeps classes verifying and running.

#include <filesystem>
#include <iostream>
#include <map>

#include "Commands.h"
#include "classfile/ClassLayout.h"
#include "classfile/CodeWidening.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace kov::tool {
namespace {

constexpr unsigned char kBipush = 0x10;
constexpr unsigned char kSipush = 0x11;

/// Widens one class file in place; answers the number of bipush instructions widened.
std::size_t WidenFile(const std::string& path, std::size_t& refused) {
  const std::string bytes = ReadFileBytes(path);
  std::string widened;
  std::size_t count = 0;
  {
    const ClassLayout layout = ClassLayout::Read(bytes, path);
    ClassEdit edit(layout);
    for (const ClassLayout::Code& code : layout.Codes()) {
      std::vector<Instruction> instructions;
      if (!DecodeInstructions(layout.CodeBytes(code), instructions)) continue;
      std::map<std::size_t, std::string> replaced;
      for (const Instruction& instruction : instructions) {
        if (instruction.opcode != kBipush) continue;
        // The same value, sign-extended into the two bytes of a sipush.
        const auto value = static_cast<std::int16_t>(
            static_cast<std::int8_t>(layout.Bytes()[code.start + instruction.offset + 1]));
        const auto raw = static_cast<std::uint16_t>(value);
        replaced[instruction.offset] = {static_cast<char>(kSipush), static_cast<char>(raw >> 8),
                                        static_cast<char>(raw & 0xFF)};
      }
      if (replaced.empty()) continue;
      std::string why;
      const std::optional<WidenedCode> result = WidenCode(layout, code, replaced, &why);
      if (!result) {
        std::cerr << path << ": method " << layout.Utf8(code.nameIndex) << " left as it is: " << why
                  << "\n";
        ++refused;
        continue;
      }
      edit.Replace(result->offset, result->length, result->bytes);
      count += replaced.size();
    }
    if (count == 0) return 0;
    widened = edit.Bytes();
  }
  WriteFileAtomic(path, widened);
  return count;
}

}  // namespace

int RunWiden(const std::vector<std::string>& args) {
  if (args.empty()) throw KovError("usage: kov-tool widen PATH...");
  std::size_t classes = 0;
  std::size_t pushes = 0;
  std::size_t refused = 0;
  for (const std::string& argument : args) {
    std::vector<std::string> files;
    if (std::filesystem::is_directory(argument)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file() && entry.path().extension() == ".class") {
          files.push_back(entry.path().string());
        }
      }
    } else {
      files.push_back(argument);
    }
    for (const std::string& file : files) {
      ++classes;
      pushes += WidenFile(file, refused);
    }
  }
  std::cout << classes << " classes, " << pushes << " bipush widened, " << refused
            << " methods left as they were\n";
  return refused == 0 ? 0 : 1;
}

}  // namespace kov::tool
