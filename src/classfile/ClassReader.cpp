// Reading a class file into TClassFile through one bounds-checked cursor over the bytes.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "classfile/ClassFile.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

/// A cursor over the whole file: every read checks the remaining length first, so no count
/// in the file is trusted and nothing past the end is ever read.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, std::string_view name) : bytes_(bytes), name_(name) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Left() const { return bytes_.size() - offset_; }

  /// Takes `size` bytes, appends their hex to `hex` and answers their value (big-endian,
  /// meaningful for sizes up to 4).
  std::uint32_t ReadHex(std::size_t size, std::string& hex, const char* what) {
    const std::string_view item = Take(size, what);
    hex.clear();
    AppendHex(hex, item);
    std::uint32_t value = 0;
    for (char c : item) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
  }

  /// Takes `size` bytes; throws naming the file and the offset when fewer remain.
  std::string_view Take(std::size_t size, const char* what) {
    if (size > bytes_.size() - offset_) {
      throw KovError(std::string(name_) + ": offset " + std::to_string(offset_) +
                     ": truncated class file: " + what + " needs " + std::to_string(size) +
                     " bytes, " + std::to_string(bytes_.size() - offset_) + " left");
    }
    const std::string_view item = bytes_.substr(offset_, size);
    offset_ += size;
    return item;
  }

  [[noreturn]] void Fail(std::size_t offset, const std::string& message) const {
    throw KovError(std::string(name_) + ": offset " + std::to_string(offset) + ": " + message);
  }

 private:
  std::string_view bytes_;
  std::string_view name_;
  std::size_t offset_ = 0;
};

class ClassReader {
 public:
  ClassReader(std::string_view bytes, std::string_view name, Progress& progress,
              Notifier& notifier)
      : in_(bytes, name), progress_(progress), notifier_(notifier) {}

  TClassFile Read() {
    TClassFile cls;
    in_.ReadHex(4, cls.Magic, "magic");
    in_.ReadHex(2, cls.MinorVersion, "minor_version");
    in_.ReadHex(2, cls.MajorVersion, "major_version");
    const std::uint32_t poolCount = in_.ReadHex(2, cls.ConstantPoolCount, "constant_pool_count");
    ReadPool(cls, poolCount == 0 ? 0 : poolCount - 1);
    Pump();

    in_.ReadHex(2, cls.AccessFlags, "access_flags");
    in_.ReadHex(2, cls.ThisClass, "this_class");
    in_.ReadHex(2, cls.SuperClass, "super_class");
    const std::uint32_t interfaces = in_.ReadHex(2, cls.InterfacesCount, "interfaces_count");
    AppendHex(cls.Interfaces, in_.Take(std::size_t{2} * interfaces, "interfaces"));

    const std::uint32_t fields = in_.ReadHex(2, cls.FieldsCount, "fields_count");
    for (std::uint32_t i = 0; i < fields; ++i) {
      TFieldInfo& field = cls.Fields.emplace_back();
      const std::uint32_t count = ReadMemberHead(field);
      for (std::uint32_t a = 0; a < count; ++a) ReadGeneric(field.Attributes.emplace_back());
      Pump();
    }

    const std::uint32_t methods = in_.ReadHex(2, cls.MethodsCount, "methods_count");
    for (std::uint32_t i = 0; i < methods; ++i) {
      ReadMethod(cls, cls.Methods.emplace_back());
      Pump();
    }

    const std::uint32_t attributes = in_.ReadHex(2, cls.AttributesCount, "attributes_count");
    for (std::uint32_t a = 0; a < attributes; ++a) ReadGeneric(cls.Attributes.emplace_back());
    progress_.SetStep(0);
    return cls;
  }

 private:
  void Pump() {
    progress_.SetStep(static_cast<std::int64_t>(in_.Offset()));
    progress_.Pump();
  }

  void ReadPool(TClassFile& cls, std::size_t slots) {
    // Every slot takes at least one byte of the file (the second slot of a long shares the
    // first one's nine), so the bytes left bound what a false count can make us allocate.
    cls.ConstantPool.reserve(std::min(slots, in_.Left() + 1));
    for (std::size_t p = 0; p < slots; ++p) {
      if (p % 256 == 255) Pump();
      TConstPool& slot = cls.ConstantPool.emplace_back();
      const std::size_t tagOffset = in_.Offset();
      const std::uint32_t tag = in_.ReadHex(1, slot.Tag, "constant tag");
      switch (tag) {
        case 1:
        case 2: {
          const std::uint32_t length = in_.ReadHex(2, slot.Length, "UTF-8 length");
          AppendHex(slot.Bytes, in_.Take(length, "UTF-8 bytes"));
          break;
        }
        case 3:
        case 4:
          in_.ReadHex(4, slot.Value, "constant value");
          break;
        case 5:
        case 6: {
          in_.ReadHex(4, slot.HighBytes, "high_bytes");
          in_.ReadHex(4, slot.LowBytes, "low_bytes");
          if (p + 1 >= slots) {
            in_.Fail(tagOffset, "long or double constant in the last pool slot " +
                                    std::to_string(p + 1));
          }
          TConstPool second;
          second.Tag = slot.Tag;
          second.HighBytes = slot.HighBytes;
          second.LowBytes = slot.LowBytes;
          second.Bytes = "End:" + std::to_string(p + 1);
          cls.ConstantPool.push_back(std::move(second));
          ++p;
          break;
        }
        case 7:
          in_.ReadHex(2, slot.NameIndex, "name_index");
          break;
        case 8:
          in_.ReadHex(2, slot.StringIndex, "string_index");
          break;
        case 9:
        case 10:
        case 11:
          in_.ReadHex(2, slot.ClassIndex, "class_index");
          in_.ReadHex(2, slot.NameAndTypeIndex, "name_and_type_index");
          break;
        case 12:
          in_.ReadHex(2, slot.NameIndex, "name_index");
          in_.ReadHex(2, slot.DescriptorIndex, "descriptor_index");
          break;
        default:
          // Outside the model: only the tag is kept and the next byte is read as the next
          // slot's tag; such a file usually ends in a truncation error.
          notifier_.MessageBox(BadConstantMessage(static_cast<int>(tag), p));
          break;
      }
    }
  }

  template <typename Member>
  std::uint32_t ReadMemberHead(Member& member) {
    in_.ReadHex(2, member.AccessFlags, "access_flags");
    in_.ReadHex(2, member.NameIndex, "name_index");
    in_.ReadHex(2, member.DescriptorIndex, "descriptor_index");
    return in_.ReadHex(2, member.AttributesCount, "attributes_count");
  }

  void ReadGeneric(TGenericAttribute& attribute) {
    in_.ReadHex(2, attribute.NameIndex, "attribute_name_index");
    ReadGenericBody(attribute);
  }

  void ReadGenericBody(TGenericAttribute& attribute) {
    const std::uint32_t length = in_.ReadHex(4, attribute.AttributeLength, "attribute_length");
    AppendHex(attribute.Info, in_.Take(length, "attribute body"));
  }

  void ReadMethod(const TClassFile& cls, TMethodInfo& method) {
    const std::uint32_t count = ReadMemberHead(method);
    for (std::uint32_t a = 0; a < count; ++a) {
      TCodeAttribute& attribute = method.Attributes.emplace_back();
      in_.ReadHex(2, attribute.NameIndex, "attribute_name_index");
      if (!IsCodeAttributeName(cls, attribute.NameIndex)) {
        TGenericAttribute& whole = attribute.Attributes.emplace_back();
        whole.NameIndex = attribute.NameIndex;
        ReadGenericBody(whole);
        continue;
      }
      in_.ReadHex(4, attribute.AttributeLength, "attribute_length");
      in_.ReadHex(2, attribute.MaxStack, "max_stack");
      in_.ReadHex(2, attribute.MaxLocals, "max_locals");
      const std::uint32_t codeLength = in_.ReadHex(4, attribute.CodeLength, "code_length");
      AppendHex(attribute.Code, in_.Take(codeLength, "code"));
      const std::uint32_t entries =
          in_.ReadHex(2, attribute.ExceptionTableLength, "exception_table_length");
      for (std::uint32_t e = 0; e < entries; ++e) {
        TExceptionEntry& entry = attribute.ExceptionTable.emplace_back();
        in_.ReadHex(2, entry.StartPc, "start_pc");
        in_.ReadHex(2, entry.EndPc, "end_pc");
        in_.ReadHex(2, entry.HandlerPc, "handler_pc");
        in_.ReadHex(2, entry.CatchType, "catch_type");
      }
      const std::uint32_t nested = in_.ReadHex(2, attribute.AttributesCount, "attributes_count");
      for (std::uint32_t n = 0; n < nested; ++n) ReadGeneric(attribute.Attributes.emplace_back());
    }
  }

  ByteReader in_;
  Progress& progress_;
  Notifier& notifier_;
};

}  // namespace

std::string BadConstantMessage(int tag, std::size_t position) {
  return "ErroR!!!\nConstant type:" + std::to_string(tag) + "\nN Const Pool:" +
         std::to_string(position);
}

TClassFile ReadClassFile(std::string_view bytes, std::string_view name, Progress& progress,
                         Notifier& notifier) {
  return ClassReader(bytes, name, progress, notifier).Read();
}

TClassFile LoadClassFile(const std::string& path, Progress& progress, Notifier& notifier) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw KovError("Cannot open file \"" + path + "\"");
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw KovError("Cannot read file \"" + path + "\"");
  progress.SetStepMax(static_cast<std::int64_t>(bytes.size()));
  return ReadClassFile(bytes, path, progress, notifier);
}

}  // namespace kov
