#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/ClassFile.h"
#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov::test {

/// Class file bytes built constant by constant: version 45.3, constants deduplicated, each
/// method with one Code attribute whose code is given as hex digits.
class ClassBuilder {
 public:
  ClassBuilder(std::string_view thisName, std::string_view superName) {
    thisClass_ = Class(thisName);
    superClass_ = Class(superName);
  }

  std::uint16_t Utf8(std::string_view text) {
    return Add(std::string("\x01", 1) + U16(text.size()) + std::string(text));
  }
  std::uint16_t Class(std::string_view name) { return Add("\x07" + U16(Utf8(name))); }
  std::uint16_t String(std::string_view text) { return Add("\x08" + U16(Utf8(text))); }
  std::uint16_t NameAndType(std::string_view name, std::string_view descriptor) {
    return Add("\x0C" + U16(Utf8(name)) + U16(Utf8(descriptor)));
  }
  std::uint16_t Methodref(std::string_view owner, std::string_view name,
                          std::string_view descriptor) {
    return Add("\x0A" + U16(Class(owner)) + U16(NameAndType(name, descriptor)));
  }

  /// A method named `name` whose code is the bytes of the hex digits `codeHex`.
  void Method(std::string_view name, std::string_view descriptor, std::string_view codeHex,
              std::uint16_t access = 0x0001) {
    std::string code;
    HexToBytes(codeHex, code);
    std::string method = U16(access) + U16(Utf8(name)) + U16(Utf8(descriptor)) + U16(1);
    const std::string body = U16(8) + U16(8) + U32(code.size()) + code + U16(0) + U16(0);
    method += U16(Utf8("Code")) + U32(body.size()) + body;
    methods_.push_back(method);
  }

  /// The number of constants so far.
  std::size_t PoolSize() const { return pool_.size(); }

  std::string Bytes() const {
    std::string out = "\xCA\xFE\xBA\xBE" + U16(3) + U16(45) + U16(pool_.size() + 1);
    for (const std::string& entry : pool_) out += entry;
    out += U16(0x0021) + U16(thisClass_) + U16(superClass_) + U16(0) + U16(0);
    out += U16(methods_.size());
    for (const std::string& method : methods_) out += method;
    return out + U16(0);
  }

  static std::string U16(std::size_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
  }
  static std::string U32(std::size_t value) { return U16(value >> 16) + U16(value & 0xFFFF); }

 private:
  std::uint16_t Add(const std::string& entry) {
    for (std::size_t i = 0; i < pool_.size(); ++i) {
      if (pool_[i] == entry) return static_cast<std::uint16_t>(i + 1);
    }
    pool_.push_back(entry);
    return static_cast<std::uint16_t>(pool_.size());
  }

  std::vector<std::string> pool_;
  std::vector<std::string> methods_;
  std::uint16_t thisClass_ = 0;
  std::uint16_t superClass_ = 0;
};

/// A program folder with a context whose language file words the messages of the screen and
/// rename steps as "N s1|s2|s3|s4|s5", so a log line shows every parameter.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : programDir_(root_.Path() + "prog/"), context_(programDir_, progress_, notifier_) {
    std::string language = "[Strings]\r\n";
    for (int number :
         {0, 8, 9, 10, 11, 12, 43, 44, 48, 51, 52, 53, 54, 55, 56, 57, 58, 61, 71, 72}) {
      language += std::to_string(number) + "=" + std::to_string(number) + " %s|%s2|%s3|%s4|%s5\r\n";
    }
    root_.Write("prog/lng/Test.lng", language);
    context_.SetLanguageFile("/lng/Test.lng");
  }

  std::string WriteWork(const std::string& relative, const std::string& bytes) const {
    return root_.Write("prog/temp/" + relative, bytes);
  }

  /// The log lines, their trailing blanks removed.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::string line : context_.GetLog().Lines()) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '|')) line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  /// The code of the first method named `name`, as hex digits.
  std::string CodeOf(const std::string& path, const std::string& name) {
    const TClassFile classFile = LoadClassFile(path, progress_, notifier_);
    for (const TMethodInfo& method : classFile.Methods) {
      if (PoolUtf8(classFile, method.NameIndex) == name) return method.Attributes.at(0).Code;
    }
    return "(no method " + name + ")";
  }

  TempDir root_;
  std::string programDir_;
  NullProgress progress_;
  RecordingNotifier notifier_;
  Context context_;
};

}  // namespace kov::test
