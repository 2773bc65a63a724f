// dump and disasm: the model and the text form of class files, JAR entries and folders.

#include <filesystem>
#include <functional>
#include <iostream>

#include "ClassSources.h"
#include "Commands.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"
#include "platform/ProgramPath.h"

namespace kov::tool {
namespace {

/// The class read from its bytes, constant texts resolved; the reader's messages go to
/// standard error with the class's name.
TClassFile ReadResolved(const ClassSource& source) {
  NullProgress progress;
  CollectingNotifier notifier;
  TClassFile cls;
  try {
    cls = ReadClassFile(source.bytes, source.name, progress, notifier);
  } catch (const KovError&) {
    for (const std::string& box : notifier.boxes) std::cerr << OneLine(box) << "\n";
    throw;
  }
  for (const std::string& box : notifier.boxes) std::cerr << OneLine(box) << "\n";
  ResolvePoolTexts(cls);
  return cls;
}

/// Whether an argument names something to read (a file or a folder).
bool IsPath(const std::string& argument) { return std::filesystem::exists(argument); }

/// Calls `show` for every class under the paths; with more than one class, or any input
/// that is not a single class file, each class's output starts with a header line
/// "### NAME". A class that cannot be read is reported and the others still shown; answers
/// the number of classes that could not be read.
int ForEachShown(const std::vector<std::string>& paths,
                 const std::function<void(const TClassFile&)>& show) {
  const bool single =
      paths.size() == 1 && std::filesystem::is_regular_file(paths[0]) && IsClassName(paths[0]);
  int failed = 0;
  ForEachClass(paths, [&](const ClassSource& source) {
    if (!single) std::cout << "### " << source.name << "\n";
    try {
      show(ReadResolved(source));
    } catch (const KovError& error) {
      if (single) throw;
      std::cerr << "kov-tool: " << error.what() << "\n";
      ++failed;
    }
  });
  return failed;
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

namespace {

void Dump(const TClassFile& cls) {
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
}

/// The text form of the methods (all, or those named `method` by name or "name
/// descriptor"); answers whether one was shown.
bool Disasm(const TClassFile& cls, const OpcodeTable& table, const std::string& method) {
  bool found = false;
  for (const TMethodInfo& info : cls.Methods) {
    const std::string title = MethodTitle(cls, info);
    if (!method.empty() && PoolText(cls, info.NameIndex) != method && title != method) continue;
    found = true;
    std::cout << "== " << title << "\n";
    for (const TCodeAttribute& attribute : info.Attributes) {
      if (!IsCodeAttributeName(cls, attribute.NameIndex)) continue;
      for (const std::string& line : Disassemble(attribute.Code, true, cls, table)) {
        std::cout << line << "\n";
      }
    }
  }
  return found;
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
  if (args.empty()) throw KovError("usage: kov-tool dump PATH...");
  return ForEachShown(args, Dump) == 0 ? 0 : 1;
}

int RunDisasm(const std::vector<std::string>& args) {
  if (args.empty()) throw KovError("usage: kov-tool disasm PATH... | FILE.class METHOD");
  // "disasm FILE.class METHOD": a second argument that names nothing on disk is a method.
  std::vector<std::string> paths = args;
  std::string method;
  if (args.size() == 2 && !IsPath(args[1])) {
    method = args[1];
    paths.pop_back();
  }
  const OpcodeTable table = LoadOpcodeTable(OpcodeListPath());
  bool found = false;
  const int failed = ForEachShown(paths, [&](const TClassFile& cls) {
    found = Disasm(cls, table, method) || found;
  });
  if (!method.empty() && !found) {
    std::cerr << "kov-tool disasm: no method '" << method << "'\n";
    return 1;
  }
  return failed == 0 ? 0 : 1;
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
