// fidelity: how close an adaptation comes to a studio's own port of the same game, constant
// by constant, over the methods whose code lines up in the source build, the studio's build
// and the adaptation.

#include <iostream>
#include <map>

#include "ClassCompare.h"
#include "ClassSources.h"
#include "Commands.h"
#include "platform/Error.h"

namespace kov::tool {
namespace {

/// What the adaptation did with one operand, against the studio's port.
enum class Verdict { kSame, kDifferent, kMissed, kAdded };

struct Tally {
  std::size_t studio = 0;
  std::size_t same = 0;
  std::size_t different = 0;
  std::size_t missed = 0;
  std::size_t added = 0;

  void Count(Verdict verdict) {
    if (verdict != Verdict::kAdded) ++studio;
    switch (verdict) {
      case Verdict::kSame:
        ++same;
        break;
      case Verdict::kDifferent:
        ++different;
        break;
      case Verdict::kMissed:
        ++missed;
        break;
      case Verdict::kAdded:
        ++added;
        break;
    }
  }
};

constexpr const char* kVerdictNames[] = {"same", "different", "missed", "added"};

/// The three builds of one class, with the source's methods paired to the other two.
struct ClassTriple {
  const ClassView& source;
  const ClassView& studio;
  const ClassView& ours;
};

class FidelityCount {
 public:
  void Class(const ClassTriple& c) {
    const auto studioOf = Partners(CompareClasses(c.source, c.studio));
    const auto oursOf = Partners(CompareClasses(c.source, c.ours));
    for (std::size_t i = 0; i < c.source.methods.size(); ++i) {
      const MethodCode& method = c.source.methods[i];
      const auto studio = studioOf.find(i);
      const auto ours = oursOf.find(i);
      if (!method.hasCode || studio == studioOf.end() || ours == oursOf.end()) continue;
      ++methods_;
      const MethodCode& ms = c.studio.methods[studio->second];
      const MethodCode& mo = c.ours.methods[ours->second];
      const bool studioAligns = SameShape(method.instructions, ms.instructions);
      const bool oursAligns = SameShape(method.instructions, mo.instructions);
      if (!studioAligns) Unaligned(c.source, method, "studio", ms);
      if (!oursAligns) Unaligned(c.source, method, "ours", mo);
      if (studioAligns && oursAligns) {
        ++aligned_;
        Method(c.source, method, ms, mo);
      } else {
        PartlyAligned(c.source, method, ms, mo);
      }
    }
  }

  void Summary() const {
    std::cout << "methods " << methods_ << " in all three, " << aligned_ << " aligned\n";
    Print("screen", screen_);
    Print("other", other_);
    Print("screen-partial", partial_);
  }

 private:
  static std::map<std::size_t, std::size_t> Partners(const ClassComparison& comparison) {
    return {comparison.methods.begin(), comparison.methods.end()};
  }

  static void Unaligned(const ClassView& cls, const MethodCode& source, const char* build,
                        const MethodCode& other) {
    std::cout << "unaligned " << build << ' ' << cls.name << ' ' << source.name << ' '
              << source.instructions.size() << " -> " << other.instructions.size()
              << " instructions\n";
  }

  static void Print(const char* category, const Tally& t) {
    std::cout << category << " studio " << t.studio << " same " << t.same << " different "
              << t.different << " missed " << t.missed << " added " << t.added << '\n';
  }

  void Method(const ClassView& cls, const MethodCode& source, const MethodCode& studio,
              const MethodCode& ours) {
    for (std::size_t k = 0; k < source.instructions.size(); ++k) {
      const Instruction& s = source.instructions[k];
      const bool screen = s.intConstant;
      Compare(cls, source, s, studio.instructions[k], ours.instructions[k],
              screen ? "screen" : "other", screen ? screen_ : other_);
    }
  }

  /// The int pushes of a method whose code differs in shape, where the three builds agree
  /// around them (a common subsequence of shapes). Other operands are left out: branch
  /// targets and pool references move with every inserted instruction.
  void PartlyAligned(const ClassView& cls, const MethodCode& source, const MethodCode& studio,
                     const MethodCode& ours) {
    const auto studioAt = AlignInstructions(source.instructions, studio.instructions);
    const auto oursAt = AlignInstructions(source.instructions, ours.instructions);
    for (std::size_t k = 0; k < source.instructions.size(); ++k) {
      const Instruction& s = source.instructions[k];
      if (!s.intConstant || studioAt[k] == kNoPartner || oursAt[k] == kNoPartner) continue;
      Compare(cls, source, s, studio.instructions[studioAt[k]], ours.instructions[oursAt[k]],
              "screen-partial", partial_);
    }
  }

  static void Compare(const ClassView& cls, const MethodCode& method, const Instruction& s,
                      const Instruction& t, const Instruction& o, const char* category,
                      Tally& tally) {
    const bool studioChanged = t.key != s.key;
    const bool oursChanged = o.key != s.key;
    if (!studioChanged && !oursChanged) return;
    const Verdict verdict = !oursChanged     ? Verdict::kMissed
                            : !studioChanged ? Verdict::kAdded
                            : t.key == o.key ? Verdict::kSame
                                             : Verdict::kDifferent;
    tally.Count(verdict);
    std::cout << kVerdictNames[static_cast<int>(verdict)] << ' ' << category << ' ' << cls.name
              << ' ' << method.name << ' ' << s.offset << ' ' << s.mnemonic << ' ' << s.value
              << " -> " << t.value << " ours " << o.value << '\n';
  }

  std::size_t methods_ = 0;
  std::size_t aligned_ = 0;
  Tally screen_;
  Tally other_;
  Tally partial_;
};

std::map<std::string, const JarEntry*> ClassEntries(const std::vector<JarEntry>& entries) {
  std::map<std::string, const JarEntry*> classes;
  for (const JarEntry& entry : entries) {
    if (IsClassName(entry.name)) classes.emplace(entry.name, &entry);
  }
  return classes;
}

}  // namespace

int RunFidelity(const std::vector<std::string>& args) {
  if (args.size() != 3) throw KovError("usage: kov-tool fidelity SOURCE.jar STUDIO.jar OURS.jar");
  const OpcodeTable table = LoadOpcodeTable(OpcodeListPath());
  const std::vector<JarEntry> source = ReadJarEntries(args[0]);
  const std::vector<JarEntry> studio = ReadJarEntries(args[1]);
  const std::vector<JarEntry> ours = ReadJarEntries(args[2]);
  const auto studioClasses = ClassEntries(studio);
  const auto ourClasses = ClassEntries(ours);
  FidelityCount count;
  for (const auto& [name, entry] : ClassEntries(source)) {
    const auto s = studioClasses.find(name);
    const auto o = ourClasses.find(name);
    if (s == studioClasses.end() || o == ourClasses.end()) {
      std::cout << "missing " << name << (s == studioClasses.end() ? " studio" : "")
                << (o == ourClasses.end() ? " ours" : "") << '\n';
      continue;
    }
    const ClassView sourceView = ReadClassView(entry->bytes, args[0] + "!" + name, table);
    const ClassView studioView = ReadClassView(s->second->bytes, args[1] + "!" + name, table);
    const ClassView ourView = ReadClassView(o->second->bytes, args[2] + "!" + name, table);
    count.Class({sourceView, studioView, ourView});
  }
  count.Summary();
  std::cout << std::flush;
  return 0;
}

}  // namespace kov::tool
