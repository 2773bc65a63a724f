// Writing TClassFile back as hex text: stored fields as they stand, counts and lengths
// recomputed from the content.

#include <fstream>

#include "classfile/ClassFile.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

class ClassWriter {
 public:
  ClassWriter(const TClassFile& cls, Notifier& notifier) : cls_(cls), notifier_(notifier) {}

  std::string Write() {
    out_.reserve(EstimateSize());
    out_ += cls_.Magic;
    out_ += cls_.MinorVersion;
    out_ += cls_.MajorVersion;
    Count(cls_.ConstantPool.size() + 1, 4);
    for (std::size_t p = 0; p < cls_.ConstantPool.size(); ++p) WriteSlot(cls_.ConstantPool[p], p);
    out_ += cls_.AccessFlags;
    out_ += cls_.ThisClass;
    out_ += cls_.SuperClass;
    Count(cls_.Interfaces.size() / 4, 4);
    out_ += cls_.Interfaces;
    Count(cls_.Fields.size(), 4);
    for (const TFieldInfo& field : cls_.Fields) {
      WriteMemberHead(field);
      WriteGenerics(field.Attributes);
    }
    Count(cls_.Methods.size(), 4);
    for (const TMethodInfo& method : cls_.Methods) {
      WriteMemberHead(method);
      Count(method.Attributes.size(), 4);
      for (const TCodeAttribute& attribute : method.Attributes) WriteMethodAttribute(attribute);
    }
    WriteGenerics(cls_.Attributes);
    return std::move(out_);
  }

 private:
  void Count(std::size_t value, int width) {
    out_ += HexOfWidth(static_cast<std::int64_t>(value), width);
  }

  void WriteSlot(const TConstPool& slot, std::size_t position) {
    const int tag = TagOf(slot.Tag);
    switch (tag) {
      case 1:
      case 2:
        out_ += slot.Tag;
        Count(slot.Bytes.size() / 2, 4);
        out_ += slot.Bytes;
        break;
      case 3:
      case 4:
        out_ += slot.Tag;
        out_ += slot.Value;
        break;
      case 5:
      case 6:
        if (slot.Bytes.starts_with("End:")) break;  // the second slot is not in the file
        out_ += slot.Tag;
        out_ += slot.HighBytes;
        out_ += slot.LowBytes;
        break;
      case 7:
        out_ += slot.Tag;
        out_ += slot.NameIndex;
        break;
      case 8:
        out_ += slot.Tag;
        out_ += slot.StringIndex;
        break;
      case 9:
      case 10:
      case 11:
        out_ += slot.Tag;
        out_ += slot.ClassIndex;
        out_ += slot.NameAndTypeIndex;
        break;
      case 12:
        out_ += slot.Tag;
        out_ += slot.NameIndex;
        out_ += slot.DescriptorIndex;
        break;
      default:
        notifier_.MessageBox(BadConstantMessage(tag, position));
        break;
    }
  }

  /// The tag's value; a tag that is not hex counts as outside the model.
  static int TagOf(const std::string& tag) {
    int value = 0;
    for (char c : tag) {
      const int digit = HexDigitValue(c);
      if (digit < 0 || value > 0xFFFF) return -1;
      value = value * 16 + digit;
    }
    return value;
  }

  template <typename Member>
  void WriteMemberHead(const Member& member) {
    out_ += member.AccessFlags;
    out_ += member.NameIndex;
    out_ += member.DescriptorIndex;
  }

  void WriteGeneric(const TGenericAttribute& attribute) {
    out_ += attribute.NameIndex;
    Count(attribute.Info.size() / 2, 8);
    out_ += attribute.Info;
  }

  void WriteGenerics(const std::vector<TGenericAttribute>& attributes) {
    Count(attributes.size(), 4);
    for (const TGenericAttribute& attribute : attributes) WriteGeneric(attribute);
  }

  void WriteMethodAttribute(const TCodeAttribute& attribute) {
    if (!IsCodeAttributeName(cls_, attribute.NameIndex)) {
      if (attribute.Attributes.empty()) {
        throw KovError("method attribute " + attribute.NameIndex + " has no body to write");
      }
      WriteGeneric(attribute.Attributes[0]);
      return;
    }
    std::size_t length = 12 + attribute.Code.size() / 2 + 8 * attribute.ExceptionTable.size();
    for (const TGenericAttribute& nested : attribute.Attributes) {
      length += 6 + nested.Info.size() / 2;
    }
    out_ += attribute.NameIndex;
    Count(length, 8);
    out_ += attribute.MaxStack;
    out_ += attribute.MaxLocals;
    Count(attribute.Code.size() / 2, 8);
    out_ += attribute.Code;
    Count(attribute.ExceptionTable.size(), 4);
    for (const TExceptionEntry& entry : attribute.ExceptionTable) {
      out_ += entry.StartPc;
      out_ += entry.EndPc;
      out_ += entry.HandlerPc;
      out_ += entry.CatchType;
    }
    WriteGenerics(attribute.Attributes);
  }

  std::size_t EstimateSize() const {
    std::size_t size = 64 + cls_.Interfaces.size();
    for (const TConstPool& slot : cls_.ConstantPool) size += 24 + slot.Bytes.size();
    for (const TMethodInfo& method : cls_.Methods) {
      for (const TCodeAttribute& attribute : method.Attributes) {
        size += 64 + attribute.Code.size() + 16 * attribute.ExceptionTable.size();
        for (const TGenericAttribute& nested : attribute.Attributes) {
          size += 12 + nested.Info.size();
        }
      }
    }
    for (const TFieldInfo& field : cls_.Fields) {
      size += 32;
      for (const TGenericAttribute& a : field.Attributes) size += 12 + a.Info.size();
    }
    for (const TGenericAttribute& a : cls_.Attributes) size += 12 + a.Info.size();
    return size;
  }

  const TClassFile& cls_;
  Notifier& notifier_;
  std::string out_;
};

}  // namespace

std::string WriteClassFile(const TClassFile& classFile, Notifier& notifier) {
  return ClassWriter(classFile, notifier).Write();
}

void SaveClassFile(const std::string& path, const TClassFile& classFile, Notifier& notifier) {
  std::string bytes;
  if (!HexToBytes(WriteClassFile(classFile, notifier), bytes)) {
    throw KovError("\"" + path + "\": the class file holds text that is not hex");
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw KovError("Cannot write file \"" + path + "\"");
}

}  // namespace kov
