// Where things stand in a class file's bytes, and edits that may move them.

#include "classfile/ClassLayout.h"

#include <array>
#include <unordered_set>

#include "platform/Error.h"

namespace kov {
namespace {

constexpr unsigned char kTableSwitch = 0xAA;
constexpr unsigned char kLookupSwitch = 0xAB;
constexpr unsigned char kWide = 0xC4;
constexpr unsigned char kIinc = 0x84;

/// Fixed instruction lengths by opcode (0: no such instruction, or a length the code
/// decides: the switches and wide).
constexpr std::array<std::uint8_t, 256> FixedLengths() {
  std::array<std::uint8_t, 256> length{};
  for (int op = 0x00; op <= 0xC9; ++op) length[op] = 1;
  for (int op :
       {0x10, 0x12, 0x15, 0x16, 0x17, 0x18, 0x19, 0x36, 0x37, 0x38, 0x39, 0x3A, 0xA9, 0xBC}) {
    length[op] = 2;
  }
  for (int op : {0x11, 0x13, 0x14, 0x84, 0xBB, 0xBD, 0xC0, 0xC1, 0xC6, 0xC7}) length[op] = 3;
  for (int op = 0x99; op <= 0xA8; ++op) length[op] = 3;  // conditional branches, goto, jsr
  for (int op = 0xB2; op <= 0xB8; ++op) length[op] = 3;  // fields and invocations
  length[0xB9] = 5;                                      // invokeinterface
  length[0xBA] = 5;                                      // invokedynamic
  length[0xC5] = 4;                                      // multianewarray
  length[0xC8] = 5;                                      // goto_w
  length[0xC9] = 5;                                      // jsr_w
  length[kTableSwitch] = 0;
  length[kLookupSwitch] = 0;
  length[kWide] = 0;
  return length;
}

constexpr std::array<std::uint8_t, 256> kFixedLength = FixedLengths();

/// A bounds-checked cursor; every failure names the file and the offset.
class Cursor {
 public:
  Cursor(std::string_view bytes, std::string_view name) : bytes_(bytes), name_(name) {}

  std::size_t Offset() const { return at_; }
  std::uint32_t Read(std::size_t size, const char* what) {
    Need(size, what);
    const std::uint32_t value = ReadBigEndian(bytes_, at_, size);
    at_ += size;
    return value;
  }
  void Skip(std::size_t size, const char* what) {
    Need(size, what);
    at_ += size;
  }
  [[noreturn]] void Fail(std::size_t offset, const std::string& message) const {
    throw KovError(std::string(name_) + ": offset " + std::to_string(offset) + ": " + message);
  }

 private:
  void Need(std::size_t size, const char* what) const {
    if (size > bytes_.size() - at_) {
      Fail(at_, std::string("truncated class file: ") + what + " needs " + std::to_string(size) +
                    " bytes, " + std::to_string(bytes_.size() - at_) + " left");
    }
  }

  std::string_view bytes_;
  std::string_view name_;
  std::size_t at_ = 0;
};

/// The size of a constant's body after its tag; 0 for a tag the JVM does not know.
std::size_t BodySize(unsigned char tag, Cursor& in) {
  switch (tag) {
    case 1:
    case 2:  // read like UTF-8, as the class reader does
      return in.Read(2, "UTF-8 length");
    case 7:
    case 8:
    case 16:
    case 19:
    case 20:
      return 2;
    case 15:
      return 3;
    case 3:
    case 4:
    case 9:
    case 10:
    case 11:
    case 12:
    case 17:
    case 18:
      return 4;
    case 5:
    case 6:
      return 8;
    default:
      return 0;
  }
}

void SkipAttributes(Cursor& in) {
  const std::uint32_t count = in.Read(2, "attributes_count");
  for (std::uint32_t i = 0; i < count; ++i) {
    in.Skip(2, "attribute_name_index");
    in.Skip(in.Read(4, "attribute_length"), "attribute");
  }
}

std::string U16Bytes(std::uint32_t value) {
  return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

}  // namespace

std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

ClassLayout ClassLayout::Read(std::string_view bytes, std::string_view name) {
  ClassLayout layout;
  layout.bytes_ = bytes;
  Cursor in(bytes, name);
  if (in.Read(4, "magic") != 0xCAFEBABE) in.Fail(0, "not a class file (no CAFEBABE)");
  in.Skip(4, "version");
  const std::uint32_t count = in.Read(2, "constant_pool_count");
  layout.offsets_.assign(count == 0 ? 1 : count, 0);
  for (std::size_t k = 1; k < count; ++k) {
    const std::size_t at = in.Offset();
    const auto tag = static_cast<unsigned char>(in.Read(1, "constant tag"));
    const std::size_t body = BodySize(tag, in);
    if (body == 0 && tag != 1 && tag != 2)
      in.Fail(at, "unknown constant tag " + std::to_string(tag));
    in.Skip(body, "constant");
    layout.offsets_[k] = at;
    if (tag == 5 || tag == 6) ++k;  // a long or double takes two slots
  }
  layout.poolEnd_ = in.Offset();
  in.Skip(6, "access_flags, this_class, super_class");
  in.Skip(std::size_t{2} * in.Read(2, "interfaces_count"), "interfaces");
  const std::uint32_t fields = in.Read(2, "fields_count");
  for (std::uint32_t i = 0; i < fields; ++i) {
    in.Skip(6, "field");
    SkipAttributes(in);
  }
  const std::uint32_t methods = in.Read(2, "methods_count");
  for (std::uint32_t m = 0; m < methods; ++m) {
    const auto accessFlags = static_cast<std::uint16_t>(in.Read(2, "method access_flags"));
    const auto nameIndex = static_cast<std::uint16_t>(in.Read(2, "method name_index"));
    const auto descriptorIndex = static_cast<std::uint16_t>(in.Read(2, "method descriptor_index"));
    const std::uint32_t attributes = in.Read(2, "method attributes_count");
    for (std::uint32_t a = 0; a < attributes; ++a) {
      const std::uint16_t attributeName = static_cast<std::uint16_t>(in.Read(2, "attribute name"));
      const std::uint32_t length = in.Read(4, "attribute_length");
      const std::size_t start = in.Offset();
      in.Skip(length, "attribute");
      if (layout.Utf8(attributeName) != "Code") continue;
      if (length < 8) in.Fail(start, "Code attribute too short");
      const std::uint32_t codeLength = ReadBigEndian(bytes, start + 4, 4);
      if (codeLength > length - 8) in.Fail(start + 4, "code_length past the Code attribute");
      layout.codes_.push_back({m, nameIndex, descriptorIndex, start + 8, codeLength, accessFlags});
    }
  }
  SkipAttributes(in);
  return layout;
}

unsigned char ClassLayout::Tag(std::size_t index) const {
  if (index == 0 || index >= offsets_.size() || offsets_[index] == 0) return 0;
  return static_cast<unsigned char>(bytes_[offsets_[index]]);
}

std::size_t ClassLayout::OffsetOf(std::size_t index) const {
  return Tag(index) == 0 ? 0 : offsets_[index];
}

std::uint16_t ClassLayout::U16(std::size_t offset) const {
  return static_cast<std::uint16_t>(ReadBigEndian(bytes_, offset, 2));
}

std::string_view ClassLayout::Utf8(std::size_t index) const {
  if (Tag(index) != 1) return {};
  const std::size_t at = offsets_[index];
  return bytes_.substr(at + 3, U16(at + 1));
}

std::string_view ClassLayout::ClassName(std::size_t index) const {
  return Tag(index) == 7 ? Utf8(U16(offsets_[index] + 1)) : std::string_view();
}

std::uint16_t ClassLayout::RefClass(std::size_t index) const {
  const unsigned char tag = Tag(index);
  return tag >= 9 && tag <= 11 ? U16(offsets_[index] + 1) : 0;
}

std::uint16_t ClassLayout::RefNameAndType(std::size_t index) const {
  const unsigned char tag = Tag(index);
  return tag >= 9 && tag <= 11 ? U16(offsets_[index] + 3) : 0;
}

std::string_view ClassLayout::NameOf(std::size_t nameAndType) const {
  return Tag(nameAndType) == 12 ? Utf8(U16(offsets_[nameAndType] + 1)) : std::string_view();
}

std::string_view ClassLayout::DescriptorOf(std::size_t nameAndType) const {
  return Tag(nameAndType) == 12 ? Utf8(U16(offsets_[nameAndType] + 3)) : std::string_view();
}

bool DecodeInstructions(std::string_view code, std::vector<Instruction>& out) {
  std::size_t at = 0;
  while (at < code.size()) {
    const auto opcode = static_cast<unsigned char>(code[at]);
    std::size_t length = kFixedLength[opcode];
    if (opcode == kWide) {
      if (at + 1 >= code.size()) return false;
      length = static_cast<unsigned char>(code[at + 1]) == kIinc ? 6 : 4;
    } else if (opcode == kTableSwitch || opcode == kLookupSwitch) {
      // The operands start at the next multiple of four from the start of the code.
      const std::size_t operands = (at + 4) & ~std::size_t{3};
      if (operands + (opcode == kTableSwitch ? 12 : 8) > code.size()) return false;
      if (opcode == kTableSwitch) {
        const auto low = static_cast<std::int32_t>(ReadBigEndian(code, operands + 4, 4));
        const auto high = static_cast<std::int32_t>(ReadBigEndian(code, operands + 8, 4));
        if (high < low) return false;
        const std::uint64_t entries = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
        if (entries > code.size()) return false;
        length = operands + 12 + 4 * entries - at;
      } else {
        const auto pairs = static_cast<std::int32_t>(ReadBigEndian(code, operands + 4, 4));
        if (pairs < 0 || static_cast<std::uint64_t>(pairs) > code.size()) return false;
        length = operands + 8 + 8 * static_cast<std::size_t>(pairs) - at;
      }
    }
    if (length == 0 || length > code.size() - at) return false;
    out.push_back({at, length, opcode});
    at += length;
  }
  return true;
}

std::size_t PoolOperandWidth(unsigned char opcode) {
  switch (opcode) {
    case 0x12:  // ldc
      return 1;
    case 0x13:  // ldc_w
    case 0x14:  // ldc2_w
    case 0xB2:  // getstatic
    case 0xB3:  // putstatic
    case 0xB4:  // getfield
    case 0xB5:  // putfield
    case 0xB6:  // invokevirtual
    case 0xB7:  // invokespecial
    case 0xB8:  // invokestatic
    case 0xB9:  // invokeinterface
    case 0xBA:  // invokedynamic
    case 0xBB:  // new
    case 0xBD:  // anewarray
    case 0xC0:  // checkcast
    case 0xC1:  // instanceof
    case 0xC5:  // multianewarray
      return 2;
    default:
      return 0;
  }
}

std::vector<std::uint8_t> InstructionStarts(std::string_view code) {
  std::vector<std::uint8_t> starts(code.size(), 0);
  std::vector<Instruction> instructions;
  if (!DecodeInstructions(code, instructions)) return starts;
  for (const Instruction& instruction : instructions) {
    // Only the fixed-size instructions matter to the patch steps; a switch is marked with
    // the largest length that fits so that it still counts as a start.
    starts[instruction.offset] =
        static_cast<std::uint8_t>(instruction.length > 255 ? 255 : instruction.length);
  }
  return starts;
}

std::vector<std::uint8_t> InstructionStarts(const ClassLayout& layout) {
  std::vector<std::uint8_t> starts(layout.Bytes().size(), 0);
  for (const ClassLayout::Code& code : layout.Codes()) {
    const std::vector<std::uint8_t> inCode = InstructionStarts(layout.CodeBytes(code));
    std::copy(inCode.begin(), inCode.end(),
              starts.begin() + static_cast<std::ptrdiff_t>(code.start));
  }
  return starts;
}

std::uint16_t ClassEdit::Append(std::string entry) {
  const std::size_t index = layout_.PoolCount() + added_.size();
  if (index > 0xFFFF - 1) throw KovError("The constant pool cannot take another constant");
  added_.push_back(std::move(entry));
  return static_cast<std::uint16_t>(index);
}

std::uint16_t ClassEdit::Utf8(std::string_view text) {
  for (std::size_t k = 1; k < layout_.PoolCount(); ++k) {
    if (layout_.Tag(k) == 1 && !utf8_.contains(k) && layout_.Utf8(k) == text) {
      return static_cast<std::uint16_t>(k);
    }
  }
  const std::string entry =
      "\x01" + U16Bytes(static_cast<std::uint32_t>(text.size())) + std::string(text);
  for (std::size_t i = 0; i < added_.size(); ++i) {
    if (added_[i] == entry) return static_cast<std::uint16_t>(layout_.PoolCount() + i);
  }
  if (text.size() > 0xFFFF)
    throw KovError("A UTF-8 constant cannot hold " + std::to_string(text.size()) + " bytes");
  return Append(entry);
}

std::uint16_t ClassEdit::Class(std::string_view name) {
  for (std::size_t k = 1; k < layout_.PoolCount(); ++k) {
    if (layout_.Tag(k) != 7) continue;
    const std::uint16_t nameIndex = layout_.U16(layout_.OffsetOf(k) + 1);
    if (!utf8_.contains(nameIndex) && layout_.ClassName(k) == name)
      return static_cast<std::uint16_t>(k);
  }
  const std::string entry = "\x07" + U16Bytes(Utf8(name));
  for (std::size_t i = 0; i < added_.size(); ++i) {
    if (added_[i] == entry) return static_cast<std::uint16_t>(layout_.PoolCount() + i);
  }
  return Append(entry);
}

std::uint16_t ClassEdit::Integer(std::int32_t value) {
  const std::string entry = "\x03" + U16Bytes(static_cast<std::uint32_t>(value) >> 16) +
                            U16Bytes(static_cast<std::uint32_t>(value) & 0xFFFF);
  for (std::size_t k = 1; k < layout_.PoolCount(); ++k) {
    if (layout_.Tag(k) == 3 && layout_.Bytes().substr(layout_.OffsetOf(k), 5) == entry) {
      return static_cast<std::uint16_t>(k);
    }
  }
  for (std::size_t i = 0; i < added_.size(); ++i) {
    if (added_[i] == entry) return static_cast<std::uint16_t>(layout_.PoolCount() + i);
  }
  return Append(entry);
}

void ClassEdit::Replace(std::size_t offset, std::size_t length, std::string bytes) {
  if (offset < layout_.PoolEnd() || offset + length > layout_.Bytes().size()) {
    throw KovError("A replaced range must lie after the constant pool");
  }
  ranges_[offset] = {length, std::move(bytes)};
}

std::uint16_t ClassEdit::NewMethodref(std::uint16_t classIndex, std::uint16_t nameAndType) {
  return Append("\x0A" + U16Bytes(classIndex) + U16Bytes(nameAndType));
}

void ClassEdit::SetUtf8(std::size_t index, std::string text) {
  if (layout_.Tag(index) != 1)
    throw KovError("Constant " + std::to_string(index) + " is no UTF-8 constant");
  utf8_[index] = std::move(text);
}

void ClassEdit::SetU16(std::size_t offset, std::uint16_t value) { fields_[offset] = value; }

std::string ClassEdit::Bytes() const {
  std::string patched(layout_.Bytes());
  for (const auto& [offset, value] : fields_) {
    patched[offset] = static_cast<char>(value >> 8);
    patched[offset + 1] = static_cast<char>(value & 0xFF);
  }
  const std::size_t count = layout_.PoolCount() + added_.size();
  std::string out = patched.substr(0, 8) + U16Bytes(static_cast<std::uint32_t>(count));
  out.reserve(patched.size() + 64 * (added_.size() + utf8_.size()));
  std::size_t copied = 10;  // the pool is copied up to each rewritten constant
  for (const auto& [index, text] : utf8_) {
    if (text.size() > 0xFFFF) {
      throw KovError("A UTF-8 constant cannot hold " + std::to_string(text.size()) + " bytes");
    }
    const std::size_t at = layout_.OffsetOf(index);
    out.append(patched, copied, at - copied);
    out += "\x01" + U16Bytes(static_cast<std::uint32_t>(text.size())) + text;
    copied = at + 3 + layout_.U16(at + 1);
  }
  out.append(patched, copied, layout_.PoolEnd() - copied);
  for (const std::string& entry : added_) out += entry;
  copied = layout_.PoolEnd();
  for (const auto& [offset, range] : ranges_) {
    out.append(patched, copied, offset - copied);
    out += range.second;
    copied = offset + range.first;
  }
  out.append(patched, copied);
  return out;
}

bool RenameClassEverywhere(ClassEdit& edit, const ClassLayout& layout, std::string_view from,
                           std::string_view to) {
  std::unordered_set<std::size_t> literals;
  for (std::size_t k = 1; k < layout.PoolCount(); ++k) {
    if (layout.Tag(k) == 8) literals.insert(layout.U16(layout.OffsetOf(k) + 1));
  }
  const std::string inDescriptor = "L" + std::string(from) + ";";
  const std::string replacement = "L" + std::string(to) + ";";
  bool changed = false;
  for (std::size_t k = 1; k < layout.PoolCount(); ++k) {
    const std::string_view text = layout.Utf8(k);
    if (layout.Tag(k) != 1 || literals.contains(k)) continue;
    if (text == from) {
      edit.SetUtf8(k, std::string(to));
      changed = true;
      continue;
    }
    std::size_t at = text.find(inDescriptor);
    if (at == std::string_view::npos) continue;
    std::string renamed;
    std::size_t copied = 0;
    for (; at != std::string_view::npos; at = text.find(inDescriptor, copied)) {
      renamed.append(text, copied, at - copied);
      renamed += replacement;
      copied = at + inDescriptor.size();
    }
    renamed.append(text, copied);
    edit.SetUtf8(k, std::move(renamed));
    changed = true;
  }
  return changed;
}

}  // namespace kov
