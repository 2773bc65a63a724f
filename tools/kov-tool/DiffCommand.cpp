// diff: how two JARs differ, entry by entry, class by class and method by method, one fact
// per line so that the output can be searched and compared.

#include <cstdio>
#include <iostream>
#include <map>

#include "ClassCompare.h"
#include "ClassSources.h"
#include "Commands.h"
#include "platform/Error.h"

namespace kov::tool {
namespace {

std::string Crc(std::uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", crc);
  return text;
}

/// "a" when both sides are the same, else "a/b".
std::string Pair(const std::string& a, const std::string& b) { return a == b ? a : a + "/" + b; }

class DiffPrinter {
 public:
  explicit DiffPrinter(std::ostream& out) : out_(out) {}

  bool Differs() const { return differs_; }

  /// Starts a line of the kind given; the caller ends it.
  std::ostream& Line(std::string_view kind) {
    differs_ = true;
    return out_ << kind << ' ';
  }

  void Method(const ClassView& a, const MethodCode& ma, const MethodCode& mb) {
    const auto& ia = ma.instructions;
    const auto& ib = mb.instructions;
    const std::size_t first = FirstShapeDifference(ia, ib);
    if (ia.size() != ib.size() || first != ia.size() || ma.hasCode != mb.hasCode) {
      const std::string at = first < ia.size() ? std::to_string(ia[first].offset) : "end";
      Line("shape") << a.name << ' ' << ma.name << ' ' << ia.size() << " -> " << ib.size()
                    << " instructions, first at " << at << '\n';
      return;
    }
    for (std::size_t i = 0; i < ia.size(); ++i) {
      if (ia[i].key == ib[i].key) continue;
      Line("operand") << a.name << ' ' << ma.name << ' '
                      << Pair(std::to_string(ia[i].offset), std::to_string(ib[i].offset)) << ' '
                      << Pair(ia[i].mnemonic, ib[i].mnemonic) << ' ' << ia[i].value << " -> "
                      << ib[i].value << '\n';
    }
  }

  void Class(const ClassView& a, const ClassView& b) {
    if (a.name != b.name) Line("this") << a.name << ' ' << a.name << " -> " << b.name << '\n';
    if (a.superName != b.superName) {
      Line("super") << a.name << ' ' << a.superName << " -> " << b.superName << '\n';
    }
    const ClassComparison comparison = CompareClasses(a, b);
    for (const auto& [from, to] : comparison.renames) {
      Line("rename") << a.name << ' ' << from << " -> " << to << '\n';
    }
    for (const std::string& name : comparison.referencesRemoved) {
      Line("reference-removed") << a.name << ' ' << name << '\n';
    }
    for (const std::string& name : comparison.referencesAdded) {
      Line("reference-added") << a.name << ' ' << name << '\n';
    }
    for (std::size_t i : comparison.methodsRemoved) {
      Line("method-removed") << a.name << ' ' << a.methods[i].name << '\n';
    }
    for (std::size_t j : comparison.methodsAdded) {
      Line("method-added") << a.name << ' ' << b.methods[j].name << '\n';
    }
    for (const auto& [i, j] : comparison.methods) Method(a, a.methods[i], b.methods[j]);
  }

 private:
  std::ostream& out_;
  bool differs_ = false;
};

/// The entries by name; the first of two entries with one name stands.
std::map<std::string, const JarEntry*> ByName(const std::vector<JarEntry>& entries) {
  std::map<std::string, const JarEntry*> names;
  for (const JarEntry& entry : entries) names.emplace(entry.name, &entry);
  return names;
}

}  // namespace

int RunDiff(const std::vector<std::string>& args) {
  if (args.size() != 2) throw KovError("usage: kov-tool diff A.jar B.jar");
  const OpcodeTable table = LoadOpcodeTable(OpcodeListPath());
  const std::vector<JarEntry> entriesA = ReadJarEntries(args[0]);
  const std::vector<JarEntry> entriesB = ReadJarEntries(args[1]);
  const auto namesA = ByName(entriesA);
  const auto namesB = ByName(entriesB);
  std::map<std::string, std::pair<const JarEntry*, const JarEntry*>> names;
  for (const auto& [name, entry] : namesA) names[name].first = entry;
  for (const auto& [name, entry] : namesB) names[name].second = entry;

  DiffPrinter printer(std::cout);
  for (const auto& [name, pair] : names) {
    const auto [a, b] = pair;
    if (b == nullptr) {
      printer.Line("removed") << name << '\n';
    } else if (a == nullptr) {
      printer.Line("added") << name << '\n';
    } else if (a->size != b->size || a->crc != b->crc || a->bytes != b->bytes) {
      printer.Line("changed") << name << " size " << a->size << " -> " << b->size << " crc "
                              << Crc(a->crc) << " -> " << Crc(b->crc) << '\n';
      if (IsClassName(name)) {
        printer.Class(ReadClassView(a->bytes, args[0] + "!" + name, table),
                      ReadClassView(b->bytes, args[1] + "!" + name, table));
      }
    }
  }
  std::cout << std::flush;
  return printer.Differs() ? 1 : 0;
}

}  // namespace kov::tool
