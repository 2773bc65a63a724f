#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// A class file read in place: where each constant, the class names and each method's code
/// stand in the bytes. The patch steps use it to change only what an instruction holds and
/// to edit the constant pool without the hex model. Reading is bounds-checked like the class
/// reader: bytes that are no well-formed class file throw KovError "<name>: offset N: ...".
class ClassLayout {
 public:
  /// One method's Code attribute.
  struct Code {
    std::size_t method = 0;  ///< index in the methods table
    std::uint16_t nameIndex = 0;
    std::uint16_t descriptorIndex = 0;
    std::size_t start = 0;  ///< file offset of the first code byte
    std::size_t length = 0;
    std::uint16_t accessFlags = 0;  ///< the method's
  };

  static ClassLayout Read(std::string_view bytes, std::string_view name);

  std::string_view Bytes() const { return bytes_; }
  /// constant_pool_count: valid indices are 1 to PoolCount() - 1.
  std::size_t PoolCount() const { return offsets_.size(); }
  /// The tag of a constant; 0 for index 0, an index past the pool or a long's second slot.
  unsigned char Tag(std::size_t index) const;
  /// The file offset of a constant's tag byte (0 where Tag is 0).
  std::size_t OffsetOf(std::size_t index) const;
  /// The 16-bit number at a file offset (the caller keeps inside the bytes).
  std::uint16_t U16(std::size_t offset) const;
  /// The text of a UTF-8 constant; "" for any other index.
  std::string_view Utf8(std::size_t index) const;
  /// The name of a class constant; "" for any other index.
  std::string_view ClassName(std::size_t index) const;
  /// For a field, method or interface method reference: its class and name-and-type
  /// indices; 0 for any other index.
  std::uint16_t RefClass(std::size_t index) const;
  std::uint16_t RefNameAndType(std::size_t index) const;
  /// For a name-and-type constant: its name and descriptor texts; "" otherwise.
  std::string_view NameOf(std::size_t nameAndType) const;
  std::string_view DescriptorOf(std::size_t nameAndType) const;

  /// The offset just past the last constant, where access_flags stands.
  std::size_t PoolEnd() const { return poolEnd_; }
  std::size_t SuperClassOffset() const { return poolEnd_ + 4; }
  std::uint16_t ThisClass() const { return U16(poolEnd_ + 2); }
  std::uint16_t SuperClass() const { return U16(poolEnd_ + 4); }
  std::string_view ThisName() const { return ClassName(ThisClass()); }
  std::string_view SuperName() const { return ClassName(SuperClass()); }

  const std::vector<Code>& Codes() const { return codes_; }
  std::string_view CodeBytes(const Code& code) const {
    return bytes_.substr(code.start, code.length);
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> offsets_;  ///< per pool index; 0 where there is no constant
  std::size_t poolEnd_ = 0;
  std::vector<Code> codes_;
};

/// The unsigned big-endian number of `size` (1 to 4) bytes at `at`, as class files store
/// them; the caller keeps inside the bytes.
std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t at, std::size_t size);

/// One instruction of method code.
struct Instruction {
  std::size_t offset = 0;  ///< from the first byte of the code
  std::size_t length = 0;  ///< opcode and operands, switch padding included
  unsigned char opcode = 0;
};

/// The instructions of method code in order. Answers false (leaving what was decoded so far)
/// when a byte is no instruction of the JVM or an instruction runs past the end: such code
/// is not patched at all.
bool DecodeInstructions(std::string_view code, std::vector<Instruction>& out);

/// Whether an instruction's operand at byte 1 is a constant pool index, and its width (1 for
/// ldc, 2 otherwise); 0 when it has none.
std::size_t PoolOperandWidth(unsigned char opcode);

/// For every byte of the file, the length of the instruction that starts there, or 0 where
/// none does (outside method code, inside operands, in code that does not decode).
std::vector<std::uint8_t> InstructionStarts(const ClassLayout& layout);

/// The same for one method's code, offsets counted from its first byte.
std::vector<std::uint8_t> InstructionStarts(std::string_view code);

/// Edits of a class file that may move bytes: UTF-8 constants rewritten at any length,
/// constants appended to the pool, 16-bit fields set. Offsets are those of the bytes read;
/// Bytes() composes the new file. Nothing after the constant pool holds a file offset, so
/// the pool may grow or shrink freely.
class ClassEdit {
 public:
  explicit ClassEdit(const ClassLayout& layout) : layout_(layout) {}

  /// The index of a UTF-8 constant with this text, appended when there is none.
  std::uint16_t Utf8(std::string_view text);
  /// The index of a class constant with this name, appended when there is none.
  std::uint16_t Class(std::string_view name);
  /// A new method reference (tag 10) to a class and name-and-type.
  std::uint16_t NewMethodref(std::uint16_t classIndex, std::uint16_t nameAndType);
  /// The index of an integer constant with this value, appended when there is none.
  std::uint16_t Integer(std::int32_t value);
  /// Replaces the bytes [offset, offset + length) of the bytes read, after the constant
  /// pool (a whole attribute, say), by others of any length. Ranges must not overlap.
  void Replace(std::size_t offset, std::size_t length, std::string bytes);
  /// Rewrites the text of an existing UTF-8 constant.
  void SetUtf8(std::size_t index, std::string text);
  /// Sets the 16-bit field at an offset of the bytes read.
  void SetU16(std::size_t offset, std::uint16_t value);

  bool Changed() const {
    return !utf8_.empty() || !added_.empty() || !fields_.empty() || !ranges_.empty();
  }
  /// The edited class file. Throws KovError when the pool would outgrow 65535 entries or a
  /// rewritten UTF-8 text 65535 bytes.
  std::string Bytes() const;

 private:
  std::uint16_t Append(std::string entry);

  const ClassLayout& layout_;
  std::map<std::size_t, std::string> utf8_;      ///< index -> new text
  std::vector<std::string> added_;               ///< appended constants, whole
  std::map<std::size_t, std::uint16_t> fields_;  ///< offset -> value
  std::map<std::size_t, std::pair<std::size_t, std::string>> ranges_;  ///< offset -> length, bytes
};

/// Renames a class wherever a class file names it: the UTF-8 constant that is exactly its
/// name and every descriptor or array class name that holds it as "L<name>;". Constants that
/// are string literals keep their text. Answers whether a constant changed.
bool RenameClassEverywhere(ClassEdit& edit, const ClassLayout& layout, std::string_view from,
                           std::string_view to);

}  // namespace kov
