#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeCompare.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"

namespace kov::tool {

/// A method with its instructions.
struct MethodCode {
  std::string name;        ///< name and descriptor: "paint(Ljavax/microedition/lcdui/Graphics;)V"
  std::string methodName;  ///< the name alone
  std::string descriptor;
  bool hasCode = false;  ///< false for an abstract or native method
  std::vector<Instruction> instructions;
};

/// A class file read for comparing with another build of it.
struct ClassView {
  TClassFile cls;
  std::string name;       ///< this class
  std::string superName;  ///< "" for java/lang/Object's own class file
  std::vector<MethodCode> methods;
};

/// Reads a class file for comparing. Throws KovError naming `name` when it is malformed,
/// including a constant the class-file model cannot hold.
ClassView ReadClassView(std::string_view bytes, const std::string& name, const OpcodeTable& table);

/// How two builds of a class relate: the classes one refers to where the other refers to
/// another, and which methods are the same method.
struct ClassComparison {
  /// Class names referred to only by the first build, each paired with the name the second
  /// refers to in the same places (superclass, descriptors, aligned instructions).
  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<std::string> referencesRemoved;  ///< only in the first build, unpaired
  std::vector<std::string> referencesAdded;    ///< only in the second build, unpaired
  /// Method indices (first, second) of the same method: the same name and descriptor, or the
  /// same name and the descriptor with the renames applied; in the first build's order.
  std::vector<std::pair<std::size_t, std::size_t>> methods;
  std::vector<std::size_t> methodsRemoved;  ///< first build's methods without a partner
  std::vector<std::size_t> methodsAdded;    ///< second build's methods without a partner
};

/// Compares two builds of a class.
ClassComparison CompareClasses(const ClassView& a, const ClassView& b);

}  // namespace kov::tool
