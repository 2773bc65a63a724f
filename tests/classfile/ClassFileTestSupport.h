#pragma once

#include <string>
#include <vector>

#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"

namespace kov::test {

/// The folder of the class files ecj compiled from tests/fixtures/classfile (ends in "/").
std::string FixtureClassDir();

/// Whether the compiled fixtures are there.
bool HaveFixtureClasses();

/// The compiled fixture classes, full paths, sorted.
std::vector<std::string> FixtureClassFiles();

/// The whole file; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);

/// Opcode.lst of the source tree, loaded once.
const OpcodeTable& SourceOpcodeTable();

/// Reads a class from bytes with silent progress and notifier.
TClassFile ReadQuietly(const std::string& bytes, const std::string& name = "test.class");

/// WriteClassFile turned into bytes.
std::string WriteBytes(const TClassFile& cls);

/// The bytes of a hex text written with spaces for reading ("CA FE BA BE").
std::string Bytes(std::string_view spacedHex);

}  // namespace kov::test
