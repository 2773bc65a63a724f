// dump and disasm: the model and the text form of one class file.

#include <iostream>

#include "ClassSources.h"
#include "Commands.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"
#include "platform/ProgramPath.h"

namespace kov::tool {
namespace {

TClassFile LoadResolved(const std::string& path) {
  NullProgress progress;
  CollectingNotifier notifier;
  TClassFile cls;
  try {
    cls = LoadClassFile(path, progress, notifier);
  } catch (const KovError&) {
    for (const std::string& box : notifier.boxes) std::cerr << OneLine(box) << "\n";
    throw;
  }
  for (const std::string& box : notifier.boxes) std::cerr << OneLine(box) << "\n";
  ResolvePoolTexts(cls);
  return cls;
}

void PrintGeneric(const TClassFile& cls, const TGenericAttribute& a, const char* indent) {
  std::cout << indent << "NameIndex=" << a.NameIndex << " <" << PoolText(cls, a.NameIndex)
            << "> AttributeLength=" << a.AttributeLength << " Info=" << a.Info << "\n";
}

void PrintPool(const TClassFile& cls) {
  for (std::size_t p = 0; p < cls.ConstantPool.size(); ++p) {
    const TConstPool& s = cls.ConstantPool[p];
    std::cout << "  #" << p + 1 << " Tag=" << s.Tag;
    auto field = [](const char* name, const std::string& value) {
      if (!value.empty()) std::cout << " " << name << "=" << value;
    };
    field("Length", s.Length);
    field("Bytes", s.Bytes);
    field("ClassIndex", s.ClassIndex);
    field("NameAndTypeIndex", s.NameAndTypeIndex);
    field("StringIndex", s.StringIndex);
    field("Value", s.Value);
    field("HighBytes", s.HighBytes);
    field("LowBytes", s.LowBytes);
    field("NameIndex", s.NameIndex);
    field("DescriptorIndex", s.DescriptorIndex);
    std::cout << " Text=<" << s.Text << ">\n";
  }
}

template <typename Member>
void PrintMemberHead(const TClassFile& cls, const Member& m) {
  std::cout << "  AccessFlags=" << m.AccessFlags << " NameIndex=" << m.NameIndex << " <"
            << PoolText(cls, m.NameIndex) << "> DescriptorIndex=" << m.DescriptorIndex << " <"
            << PoolText(cls, m.DescriptorIndex) << "> AttributesCount=" << m.AttributesCount
            << "\n";
}

/// The method's name and descriptor, as the disassembly's header line shows them.
std::string MethodTitle(const TClassFile& cls, const TMethodInfo& method) {
  return PoolText(cls, method.NameIndex) + " " + PoolText(cls, method.DescriptorIndex);
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
  if (args.size() != 1) throw KovError("usage: kov-tool dump FILE.class");
  const TClassFile cls = LoadResolved(args[0]);
  std::cout << "Magic=" << cls.Magic << " MinorVersion=" << cls.MinorVersion
            << " MajorVersion=" << cls.MajorVersion << "\n";
  std::cout << "ConstantPoolCount=" << cls.ConstantPoolCount << "\n";
  PrintPool(cls);
  std::cout << "AccessFlags=" << cls.AccessFlags << " ThisClass=" << cls.ThisClass << " <"
            << PoolText(cls, cls.ThisClass) << "> SuperClass=" << cls.SuperClass << " <"
            << PoolText(cls, cls.SuperClass) << ">\n";
  std::cout << "InterfacesCount=" << cls.InterfacesCount << " Interfaces=" << cls.Interfaces
            << "\n";
  std::cout << "FieldsCount=" << cls.FieldsCount << "\n";
  for (const TFieldInfo& field : cls.Fields) {
    PrintMemberHead(cls, field);
    for (const TGenericAttribute& a : field.Attributes) PrintGeneric(cls, a, "    ");
  }
  std::cout << "MethodsCount=" << cls.MethodsCount << "\n";
  for (const TMethodInfo& method : cls.Methods) {
    PrintMemberHead(cls, method);
    for (const TCodeAttribute& a : method.Attributes) {
      if (!IsCodeAttributeName(cls, a.NameIndex)) {
        PrintGeneric(cls, a.Attributes.at(0), "    ");
        continue;
      }
      std::cout << "    NameIndex=" << a.NameIndex << " <Code> AttributeLength="
                << a.AttributeLength << " MaxStack=" << a.MaxStack << " MaxLocals="
                << a.MaxLocals << " CodeLength=" << a.CodeLength << "\n      Code=" << a.Code
                << "\n      ExceptionTableLength=" << a.ExceptionTableLength << "\n";
      for (const TExceptionEntry& e : a.ExceptionTable) {
        std::cout << "      StartPc=" << e.StartPc << " EndPc=" << e.EndPc
                  << " HandlerPc=" << e.HandlerPc << " CatchType=" << e.CatchType << "\n";
      }
      std::cout << "      AttributesCount=" << a.AttributesCount << "\n";
      for (const TGenericAttribute& nested : a.Attributes) PrintGeneric(cls, nested, "      ");
    }
  }
  std::cout << "AttributesCount=" << cls.AttributesCount << "\n";
  for (const TGenericAttribute& a : cls.Attributes) PrintGeneric(cls, a, "  ");
  return 0;
}

int RunDisasm(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) throw KovError("usage: kov-tool disasm FILE.class [METHOD]");
  const TClassFile cls = LoadResolved(args[0]);
  const OpcodeTable table = LoadOpcodeTable(OpcodeListPath());
  bool found = false;
  for (const TMethodInfo& method : cls.Methods) {
    const std::string title = MethodTitle(cls, method);
    if (args.size() == 2 && PoolText(cls, method.NameIndex) != args[1] && title != args[1]) {
      continue;
    }
    found = true;
    std::cout << "== " << title << "\n";
    for (const TCodeAttribute& attribute : method.Attributes) {
      if (!IsCodeAttributeName(cls, attribute.NameIndex)) continue;
      for (const std::string& line : Disassemble(attribute.Code, true, cls, table)) {
        std::cout << line << "\n";
      }
    }
  }
  if (!found) {
    std::cerr << "kov-tool disasm: no method '" << args[1] << "'\n";
    return 1;
  }
  return 0;
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += " | ";
    } else {
      line += c;
    }
  }
  return line;
}

std::string OpcodeListPath() { return ProgramFolder() + "Opcode.lst"; }

}  // namespace kov::tool
