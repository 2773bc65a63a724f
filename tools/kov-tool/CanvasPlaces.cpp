// canvas-places: finds each placeholder of a ready-made canvas class with the class reader
// and the disassembler, and writes its place (1-based position in the file's hex text) into
// the canvas descriptor, so the run patches the right bytes.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "Commands.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace kov::tool {
namespace {

/// One line of places.txt: which instruction carries the placeholder of a descriptor key.
struct PlaceEntry {
  std::string key;          ///< "Section.Key" of the descriptor
  std::string instruction;  ///< sipush, bipush or iconst_1
  std::string valueText;    ///< the operand as written ("0x7A01"), "-" for iconst_1
  int value = -1;           ///< the operand, -1 for iconst_1
  std::string anchor;       ///< the static field the next instruction stores into, "-" for none
};

/// One instruction of a method's code and where its opcode stands in the file.
struct Instruction {
  std::string mnemonic;
  std::string operand;     ///< the first operand's hex digits, "" when none
  std::size_t fileOffset;  ///< byte offset of the opcode in the class file
};

/// The value of hex digits, or -1 when the text is empty or not hex.
long HexValue(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return -1;
  long value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

/// Parses places.txt; "#" starts a comment line. Errors say "file:line: message".
std::vector<PlaceEntry> ReadPlaceTable(const std::string& path) {
  std::istringstream in(ReadFileBytes(path));
  std::vector<PlaceEntry> entries;
  std::unordered_set<std::string> keys;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
    if (words.size() != 4) throw KovError(where + "expected KEY INSTRUCTION VALUE ANCHOR");
    PlaceEntry entry{words[0], words[1], words[2], -1, words[3]};
    if (!keys.insert(entry.key).second) throw KovError(where + entry.key + " is listed twice");
    if (entry.instruction == "sipush" || entry.instruction == "bipush") {
      const long limit = entry.instruction == "sipush" ? 0xFFFF : 0xFF;
      const bool prefixed = entry.valueText.starts_with("0x") || entry.valueText.starts_with("0X");
      const long value = prefixed ? HexValue(std::string_view(entry.valueText).substr(2)) : -1;
      if (value < 0 || value > limit) {
        throw KovError(where + "'" + entry.valueText + "' is not a hex " + entry.instruction +
                       " operand (0x...)");
      }
      entry.value = static_cast<int>(value);
    } else if (entry.instruction == "iconst_1") {
      if (entry.valueText != "-" || entry.anchor == "-") {
        throw KovError(where + "iconst_1 takes no value and needs an anchor field");
      }
    } else {
      throw KovError(where + "unknown instruction '" + entry.instruction + "'");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

/// The pool slot at a 1-based index given as hex, or nullptr outside the pool.
const TConstPool* SlotAt(const TClassFile& cls, std::string_view indexHex) {
  const long index = HexValue(indexHex);
  if (index < 1 || static_cast<std::size_t>(index) > cls.ConstantPool.size()) return nullptr;
  return &cls.ConstantPool[static_cast<std::size_t>(index) - 1];
}

/// Whether a putstatic operand refers to the named field of the class itself.
bool IsOwnField(const TClassFile& cls, std::string_view fieldRef, const std::string& name) {
  const TConstPool* ref = SlotAt(cls, fieldRef);
  if (ref == nullptr || HexValue(ref->Tag) != 9 ||
      HexValue(ref->ClassIndex) != HexValue(cls.ThisClass)) {
    return false;
  }
  const TConstPool* nameAndType = SlotAt(cls, ref->NameAndTypeIndex);
  return nameAndType != nullptr && HexValue(nameAndType->Tag) == 12 &&
         PoolUtf8(cls, nameAndType->NameIndex) == name;
}

/// The byte offset where the first method begins: the class written without methods and
/// class attributes ends with the method count and the attribute count, two bytes each.
std::size_t MethodsOffset(const TClassFile& cls, Notifier& notifier) {
  TClassFile head;
  head.Magic = cls.Magic;
  head.MinorVersion = cls.MinorVersion;
  head.MajorVersion = cls.MajorVersion;
  head.ConstantPool = cls.ConstantPool;
  head.AccessFlags = cls.AccessFlags;
  head.ThisClass = cls.ThisClass;
  head.SuperClass = cls.SuperClass;
  head.Interfaces = cls.Interfaces;
  head.Fields = cls.Fields;
  return WriteClassFile(head, notifier).size() / 2 - 2;
}

/// The instructions of every method's code, method by method, each with its file offset.
/// The offsets follow the writer's layout; the writer reproduces the file byte for byte,
/// which is checked first, and each method's code is checked to stand where it is placed.
std::vector<std::vector<Instruction>> ListInstructions(const TClassFile& cls,
                                                       const std::string& fileHex,
                                                       const OpcodeTable& table,
                                                       const std::string& name) {
  CollectingNotifier notifier;
  if (WriteClassFile(cls, notifier) != fileHex || !notifier.boxes.empty()) {
    throw KovError(name +
                   ": the class model does not reproduce the file, so no place can be "
                   "taken from it");
  }
  std::vector<std::vector<Instruction>> methods;
  std::size_t at = MethodsOffset(cls, notifier);
  for (const TMethodInfo& method : cls.Methods) {
    at += 8;  // access flags, name, descriptor, attribute count
    for (const TCodeAttribute& attribute : method.Attributes) {
      if (!IsCodeAttributeName(cls, attribute.NameIndex)) {
        at += 6 + attribute.Attributes.at(0).Info.size() / 2;
        continue;
      }
      const std::size_t codeAt = at + 14;  // name, length, max stack, max locals, code length
      if (2 * codeAt + attribute.Code.size() > fileHex.size() ||
          fileHex.compare(2 * codeAt, attribute.Code.size(), attribute.Code) != 0) {
        throw KovError(name + ": method code expected at byte " + std::to_string(codeAt) +
                       " is not there");
      }
      std::vector<std::size_t> offsets;
      const std::vector<std::string> lines =
          Disassemble(attribute.Code, false, cls, table, &offsets);
      std::vector<Instruction>& code = methods.emplace_back();
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // An opcode listed by several table entries gives several lines at one offset.
        if (i > 0 && offsets[i] == offsets[i - 1]) continue;
        const std::size_t comma = lines[i].find(',');
        std::string operand;
        if (comma != std::string::npos) {
          const std::size_t end = lines[i].find(',', comma + 1);
          operand = lines[i].substr(comma + 2, end == std::string::npos ? end : end - comma - 2);
        }
        code.push_back({lines[i].substr(0, comma), operand, codeAt + offsets[i]});
      }
      at = codeAt + attribute.Code.size() / 2 + 2 + 8 * attribute.ExceptionTable.size() + 2;
      for (const TGenericAttribute& nested : attribute.Attributes) at += 6 + nested.Info.size() / 2;
    }
  }
  return methods;
}

/// Where a placeholder was found, or why it was not.
struct PlaceResult {
  std::size_t opcodeOffset = 0;
  std::size_t place = 0;
  std::string error;
};

/// The one instruction that carries the placeholder, across the code of every method.
PlaceResult FindPlace(const PlaceEntry& entry, const TClassFile& cls,
                      const std::vector<std::vector<Instruction>>& methods) {
  const std::string what =
      entry.instruction + (entry.value >= 0 ? " " + entry.valueText : std::string());
  const bool anchored = entry.anchor != "-";
  std::vector<const Instruction*> hits;
  std::size_t unstored = 0;
  for (const std::vector<Instruction>& code : methods) {
    for (std::size_t i = 0; i < code.size(); ++i) {
      const Instruction& instruction = code[i];
      if (instruction.mnemonic != entry.instruction) continue;
      if (entry.value >= 0 && HexValue(instruction.operand) != entry.value) continue;
      const bool stored = anchored && i + 1 < code.size() && code[i + 1].mnemonic == "putstatic" &&
                          IsOwnField(cls, code[i + 1].operand, entry.anchor);
      // A bare iconst_1 is everywhere: only the one that sets the anchor field is the switch.
      if (entry.value < 0 && !stored) continue;
      if (anchored && !stored) ++unstored;
      hits.push_back(&instruction);
    }
  }
  PlaceResult result;
  if (hits.empty()) {
    result.error = "no " + what + (anchored ? " stored into field " + entry.anchor : "") +
                   " in the code of the class";
  } else if (hits.size() > 1) {
    result.error = what + (entry.value < 0 ? " stored into field " + entry.anchor : "") + " occurs " +
                   std::to_string(hits.size()) + " times in the code, expected once";
  } else if (unstored > 0) {
    result.error = what + " is not stored into field " + entry.anchor + " by the next instruction";
  } else {
    result.opcodeOffset = hits[0]->fileOffset;
    // The opcode's first digit, or past the opcode to the operand's first digit.
    result.place = 2 * result.opcodeOffset + 1 + (entry.value >= 0 ? 2 : 0);
  }
  return result;
}

/// Whether a token is "Section.Key": letters, a dot, then letters and digits.
bool IsPlaceKey(std::string_view token) {
  const std::size_t dot = token.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == token.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (i != dot && !(letter || (digit && i > dot))) return false;
  }
  return true;
}

/// Calls `visit(begin, end)` for each "@Section.Key@" of the text, left to right; the
/// range covers the at-signs.
template <typename Visit>
void ForEachPlaceToken(const std::string& text, Visit visit) {
  std::size_t open = text.find('@');
  while (open != std::string::npos) {
    const std::size_t close = text.find('@', open + 1);
    if (close == std::string::npos) return;
    if (IsPlaceKey(std::string_view(text).substr(open + 1, close - open - 1))) {
      visit(open, close + 1);
      open = text.find('@', close + 1);
    } else {
      open = close;
    }
  }
}

/// One row of the table printed on standard output.
std::string TableRow(const PlaceEntry& entry, const PlaceResult& result) {
  char row[160];
  std::snprintf(row, sizeof row, "%-19s %-9s %-7s %-13s opcode at byte %5zu  place %zu\n",
                entry.key.c_str(), entry.instruction.c_str(), entry.valueText.c_str(),
                entry.anchor.c_str(), result.opcodeOffset, result.place);
  return row;
}

}  // namespace

int RunCanvasPlaces(const std::vector<std::string>& args) {
  if (args.size() != 4 && args.size() != 5) {
    throw KovError("usage: kov-tool canvas-places CLASS TEMPLATE PLACES OUT [OPCODES]");
  }
  const std::string& classPath = args[0];
  const std::string& templatePath = args[1];
  const std::string& placesPath = args[2];
  const std::string& outPath = args[3];
  const OpcodeTable table = LoadOpcodeTable(args.size() == 5 ? args[4] : OpcodeListPath());
  const std::vector<PlaceEntry> entries = ReadPlaceTable(placesPath);
  const std::string text = ReadFileBytes(templatePath);

  NullProgress progress;
  CollectingNotifier notifier;
  const TClassFile cls = LoadClassFile(classPath, progress, notifier);
  if (!notifier.boxes.empty()) throw KovError(classPath + ": " + OneLine(notifier.boxes[0]));
  const auto methods =
      ListInstructions(cls, BytesToHex(ReadFileBytes(classPath)), table, classPath);

  std::unordered_set<std::string> wanted;
  std::vector<std::string> errors;
  ForEachPlaceToken(text, [&](std::size_t begin, std::size_t end) {
    const std::string key = text.substr(begin + 1, end - begin - 2);
    if (!wanted.insert(key).second) return;
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const PlaceEntry& entry) { return entry.key == key; });
    if (!listed) errors.push_back(key + ": no placeholder listed in " + placesPath);
  });
  std::unordered_map<std::string, std::string> placeOf;
  std::string report;
  for (const PlaceEntry& entry : entries) {
    if (!wanted.contains(entry.key)) continue;
    const PlaceResult result = FindPlace(entry, cls, methods);
    if (!result.error.empty()) {
      errors.push_back(entry.key + ": " + result.error);
      continue;
    }
    placeOf[entry.key] = std::to_string(result.place);
    report += TableRow(entry, result);
  }
  if (!errors.empty()) {
    for (const std::string& error : errors) std::cerr << classPath << ": " << error << "\n";
    std::cerr << "kov-tool canvas-places: " << outPath << " not written\n";
    return 1;
  }
  std::cout << report;

  std::string out;
  std::size_t copied = 0;
  ForEachPlaceToken(text, [&](std::size_t begin, std::size_t end) {
    out.append(text, copied, begin - copied);
    out += placeOf.at(text.substr(begin + 1, end - begin - 2));
    copied = end;
  });
  out.append(text, copied);
  // The descriptor ends with exactly one line break.
  out.erase(out.find_last_not_of('\n') + 1);
  out += '\n';
  WriteFileAtomic(outPath, out);
  return 0;
}

}  // namespace kov::tool
