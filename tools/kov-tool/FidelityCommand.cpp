// fidelity: how close an adaptation comes to a studio's own port of the same game, constant
// by constant, over the methods whose code lines up in the source build, the studio's build
// and the adaptation.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

/// The score's slots: every int push, iinc amount and switch key of the aligned methods,
/// with the source's value s, the studio's t and ours a. A key code (s and t both in
/// -99..-1) is no slot: remapping keys is another step's work.
struct SlotTally {
  std::size_t slots = 0;
  std::size_t keyCodes = 0;
  std::size_t same = 0;      ///< s != t, a == t
  std::size_t other = 0;     ///< s != t, a neither s nor t
  std::size_t left = 0;      ///< s != t, a == s
  std::size_t spurious = 0;  ///< s == t, a != s

  void Count(long long s, long long t, long long a) {
    if (s >= -99 && s <= -1 && t >= -99 && t <= -1) {
      ++keyCodes;
      return;
    }
    ++slots;
    if (s == t) {
      if (a != s) ++spurious;
    } else if (a == t) {
      ++same;
    } else if (a == s) {
      ++left;
    } else {
      ++other;
    }
  }
};

/// The last space-separated item of a text.
std::string_view LastItem(std::string_view text) {
  const std::size_t space = text.rfind(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

/// The slot values of an instruction, in order: its int constant, its iinc amount or its
/// switch keys; none for any other instruction (or a number that does not read).
std::vector<long long> SlotValues(const Instruction& in) {
  std::vector<long long> values;
  const auto add = [&](std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) values.push_back(value);
  };
  if (in.intConstant) {
    add(in.value);
  } else if (in.mnemonic == "iinc" || (in.mnemonic == "wide" && in.value.starts_with("iinc "))) {
    add(LastItem(in.value));
  } else if (in.mnemonic == "tableswitch" || in.mnemonic == "lookupswitch") {
    std::string_view rest = in.value;
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view item = rest.substr(0, space);
      const std::size_t colon = item.find(':');
      if (colon != std::string_view::npos && item.substr(0, colon) != "default") {
        add(item.substr(0, colon));
      }
      if (space == std::string_view::npos) break;
      rest.remove_prefix(space + 1);
    }
  }
  return values;
}

/// The width and height a PNG's header gives; nothing for bytes that are no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(std::string_view bytes) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const auto be32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return std::pair{be32(16), be32(20)};
}

std::string SizeText(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& size) {
  return size ? std::to_string(size->first) + "x" + std::to_string(size->second) : "?";
}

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
    const SlotTally& t = slots_;
    const std::size_t scored = t.same + t.other + t.left + t.spurious;
    char figures[96];
    std::snprintf(figures, sizeof figures, "score %.2f spurious %.1f%%",
                  scored == 0 ? 0.0 : static_cast<double>(t.same) / static_cast<double>(scored),
                  t.slots == 0
                      ? 0.0
                      : 100.0 * static_cast<double>(t.spurious) / static_cast<double>(t.slots));
    std::cout << "slots " << t.slots << " same " << t.same << " other " << t.other << " left "
              << t.left << " spurious " << t.spurious << " key-codes " << t.keyCodes << ' '
              << figures << '\n';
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
      const std::vector<long long> sv = SlotValues(s);
      const std::vector<long long> tv = SlotValues(studio.instructions[k]);
      const std::vector<long long> av = SlotValues(ours.instructions[k]);
      // A switch whose cases differ in number has no slots that line up.
      if (tv.size() != sv.size() || av.size() != sv.size()) continue;
      for (std::size_t j = 0; j < sv.size(); ++j) slots_.Count(sv[j], tv[j], av[j]);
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
  SlotTally slots_;
};

/// The pictures of all three builds by name: each one whose size differs somewhere, then
/// how many the studio resized and how many of ours have the studio's size.
void CompareImages(const std::vector<JarEntry>& source, const std::vector<JarEntry>& studio,
                   const std::vector<JarEntry>& ours) {
  std::map<std::string, const JarEntry*> studioPngs;
  std::map<std::string, const JarEntry*> ourPngs;
  for (const JarEntry& entry : studio) {
    if (IsPngName(entry.name)) studioPngs.emplace(entry.name, &entry);
  }
  for (const JarEntry& entry : ours) {
    if (IsPngName(entry.name)) ourPngs.emplace(entry.name, &entry);
  }
  std::size_t all = 0;
  std::size_t resized = 0;
  std::size_t agree = 0;
  std::size_t agreeResized = 0;
  for (const JarEntry& entry : source) {
    const auto t = studioPngs.find(entry.name);
    const auto a = ourPngs.find(entry.name);
    if (!IsPngName(entry.name) || t == studioPngs.end() || a == ourPngs.end()) continue;
    const auto s = PngSize(entry.bytes);
    const auto ts = PngSize(t->second->bytes);
    const auto as = PngSize(a->second->bytes);
    if (!s || !ts || !as) continue;
    ++all;
    const bool studioResized = *ts != *s;
    if (studioResized) ++resized;
    if (*as == *ts) {
      ++agree;
      if (studioResized) ++agreeResized;
    }
    if (studioResized || *as != *s) {
      std::cout << "image " << entry.name << ' ' << SizeText(s) << " -> " << SizeText(ts)
                << " ours " << SizeText(as) << '\n';
    }
  }
  std::cout << "images " << all << " in all three, studio resized " << resized
            << ", ours the studio's size " << agree << " (of the resized " << agreeResized << ")\n";
}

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
  CompareImages(source, studio, ours);
  std::cout << std::flush;
  return 0;
}

}  // namespace kov::tool
