#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"

namespace kov::tool {

/// One instruction of a method's code, as two builds of the method are compared.
struct Instruction {
  std::size_t offset = 0;  ///< byte offset in the code
  std::string mnemonic;
  /// What two instructions must share to stand at the same place: the mnemonic, except that
  /// every push of an int constant (iconst, bipush, sipush, ldc of an int) is "int" and ldc
  /// and ldc_w of any other constant are "ldc", so a constant that outgrew its push aligns.
  std::string shape;
  /// The operands as shown: numbers in decimal, pool references resolved, branch targets as
  /// "@offset"; empty for an instruction without operands.
  std::string value;
  /// What two aligned instructions compare: the value with branch targets given as
  /// instruction numbers, so that a longer push earlier in the code changes no branch.
  std::string key;
  bool intConstant = false;  ///< an int push; value is its decimal number
  /// The class names its pool operand refers to (ConstantClassNames), for finding renames.
  std::vector<std::string> classes;
};

/// The instructions of a method's code (hex text) in code order, by the walk of Disassemble.
std::vector<Instruction> ReadInstructions(const TClassFile& cls, std::string_view code,
                                          const OpcodeTable& table);

/// The index of the first instruction whose shape differs, or the shorter length when one
/// sequence begins the other; equal to both lengths when the shapes are the same.
std::size_t FirstShapeDifference(const std::vector<Instruction>& a,
                                 const std::vector<Instruction>& b);

/// Whether the two sequences have the same shape instruction by instruction.
bool SameShape(const std::vector<Instruction>& a, const std::vector<Instruction>& b);

/// No partner: the instruction has none in the other sequence.
inline constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);

/// For each instruction of `a`, the index of the instruction of `b` it stands with along a
/// longest common subsequence of shapes, or kNoPartner. The common head and tail are paired
/// in linear time; a middle part too large to pair cheaply stays unpaired.
std::vector<std::size_t> AlignInstructions(const std::vector<Instruction>& a,
                                           const std::vector<Instruction>& b);

/// The constant at a 1-based pool index given as hex, as one line of text: a class name,
/// "owner.name:descriptor" for member references, a quoted string (escaped), a number
/// (long with "L", float with "f", double with "d"); "#N" for an index outside the pool.
std::string ConstantText(const TClassFile& cls, std::string_view indexHex);

/// The class names of a field or method descriptor's "L...;" items, in order.
std::vector<std::string> ClassNamesIn(std::string_view descriptor);

/// The class a CONSTANT_Class name refers to: the name itself, or an array's element class
/// (none for an array of a primitive type).
std::vector<std::string> ClassNamesOfClass(std::string_view name);

/// The class names the pool constant at the index refers to, in order: a class, the owner
/// and the descriptor's classes of a member reference, a name and type's descriptor classes.
std::vector<std::string> ConstantClassNames(const TClassFile& cls, std::string_view indexHex);

}  // namespace kov::tool
