// Two builds of one class set side by side: renamed references and paired methods.

#include "ClassCompare.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "ClassSources.h"
#include "Commands.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov::tool {
namespace {

using NameSet = std::set<std::string>;

/// Every class name the class refers to in a CONSTANT_Class entry or a descriptor.
NameSet ReferencedClasses(const ClassView& view) {
  NameSet names;
  const auto add = [&](std::string_view descriptor) {
    for (std::string& name : ClassNamesIn(descriptor)) names.insert(std::move(name));
  };
  for (const TConstPool& slot : view.cls.ConstantPool) {
    if (slot.Tag == "07") {
      for (std::string& name : ClassNamesOfClass(PoolUtf8(view.cls, slot.NameIndex))) {
        names.insert(std::move(name));
      }
    }
    if (slot.Tag == "0C") add(PoolUtf8(view.cls, slot.DescriptorIndex));
  }
  for (const TFieldInfo& field : view.cls.Fields) add(PoolUtf8(view.cls, field.DescriptorIndex));
  for (const MethodCode& method : view.methods) add(method.descriptor);
  return names;
}

/// Counts, for each pair of names that stand in the same place in the two builds, how
/// often they do; only names that one build alone refers to can pair.
class RenameVotes {
 public:
  RenameVotes(const NameSet& onlyA, const NameSet& onlyB) : onlyA_(onlyA), onlyB_(onlyB) {}

  void Vote(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && onlyA_.contains(a[i]) && onlyB_.contains(b[i])) ++votes_[{a[i], b[i]}];
    }
  }

  /// The pairs, most votes first, each name in one pair at most.
  std::vector<std::pair<std::string, std::string>> Renames() const {
    std::vector<std::pair<std::pair<std::string, std::string>, int>> ranked(votes_.begin(),
                                                                            votes_.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    std::vector<std::pair<std::string, std::string>> renames;
    NameSet usedA;
    NameSet usedB;
    for (const auto& [pair, count] : ranked) {
      if (usedA.contains(pair.first) || usedB.contains(pair.second)) continue;
      usedA.insert(pair.first);
      usedB.insert(pair.second);
      renames.push_back(pair);
    }
    std::sort(renames.begin(), renames.end());
    return renames;
  }

 private:
  const NameSet& onlyA_;
  const NameSet& onlyB_;
  std::map<std::pair<std::string, std::string>, int> votes_;
};

/// The name and descriptor of each member.
using Members = std::vector<std::pair<std::string, std::string>>;

Members FieldsOf(const TClassFile& cls) {
  Members fields;
  for (const TFieldInfo& field : cls.Fields) {
    fields.emplace_back(PoolUtf8(cls, field.NameIndex), PoolUtf8(cls, field.DescriptorIndex));
  }
  return fields;
}

Members MethodsOf(const ClassView& view) {
  Members methods;
  for (const MethodCode& method : view.methods) {
    methods.emplace_back(method.methodName, method.descriptor);
  }
  return methods;
}

/// Votes for the descriptors of members that are alone with their name in both builds.
void VoteByUniqueName(const Members& a, const Members& b, RenameVotes& votes) {
  std::unordered_map<std::string_view, std::vector<std::size_t>> namesA;
  std::unordered_map<std::string_view, std::vector<std::size_t>> namesB;
  for (std::size_t i = 0; i < a.size(); ++i) namesA[a[i].first].push_back(i);
  for (std::size_t j = 0; j < b.size(); ++j) namesB[b[j].first].push_back(j);
  for (const auto& [name, indices] : namesA) {
    const auto found = namesB.find(name);
    if (indices.size() != 1 || found == namesB.end() || found->second.size() != 1) continue;
    votes.Vote(ClassNamesIn(a[indices[0]].second), ClassNamesIn(b[found->second[0]].second));
  }
}

void VoteByInstructions(const MethodCode& a, const MethodCode& b, RenameVotes& votes) {
  if (!SameShape(a.instructions, b.instructions)) return;
  for (std::size_t i = 0; i < a.instructions.size(); ++i) {
    votes.Vote(a.instructions[i].classes, b.instructions[i].classes);
  }
}

/// The descriptor with each class the renames name replaced by its new name.
std::string Renamed(std::string_view descriptor,
                    const std::map<std::string, std::string, std::less<>>& renames) {
  std::string renamed;
  std::size_t at = 0;
  while (at < descriptor.size()) {
    const std::size_t start = descriptor.find('L', at);
    const std::size_t end = start == std::string_view::npos ? start : descriptor.find(';', start);
    if (end == std::string_view::npos) break;
    renamed += descriptor.substr(at, start + 1 - at);
    const std::string_view name = descriptor.substr(start + 1, end - start - 1);
    const auto found = renames.find(name);
    renamed += found != renames.end() ? std::string_view(found->second) : name;
    at = end;
  }
  renamed += descriptor.substr(at);
  return renamed;
}

}  // namespace

ClassView ReadClassView(std::string_view bytes, const std::string& name, const OpcodeTable& table) {
  NullProgress progress;
  CollectingNotifier notifier;
  ClassView view;
  view.cls = ReadClassFile(bytes, name, progress, notifier);
  if (!notifier.boxes.empty()) throw KovError(name + ": " + OneLine(notifier.boxes.front()));
  const TClassFile& cls = view.cls;
  view.name = ConstantText(cls, cls.ThisClass);
  if (HexToInt(cls.SuperClass) != 0) view.superName = ConstantText(cls, cls.SuperClass);
  for (const TMethodInfo& info : cls.Methods) {
    MethodCode method;
    method.methodName = PoolUtf8(cls, info.NameIndex);
    method.descriptor = PoolUtf8(cls, info.DescriptorIndex);
    method.name = method.methodName + method.descriptor;
    for (const TCodeAttribute& attribute : info.Attributes) {
      if (!IsCodeAttributeName(cls, attribute.NameIndex)) continue;
      method.hasCode = true;
      method.instructions = ReadInstructions(cls, attribute.Code, table);
      break;
    }
    view.methods.push_back(std::move(method));
  }
  return view;
}

ClassComparison CompareClasses(const ClassView& a, const ClassView& b) {
  ClassComparison comparison;
  const NameSet referencedA = ReferencedClasses(a);
  const NameSet referencedB = ReferencedClasses(b);
  NameSet onlyA;
  NameSet onlyB;
  std::set_difference(referencedA.begin(), referencedA.end(), referencedB.begin(),
                      referencedB.end(), std::inserter(onlyA, onlyA.end()));
  std::set_difference(referencedB.begin(), referencedB.end(), referencedA.begin(),
                      referencedA.end(), std::inserter(onlyB, onlyB.end()));

  std::unordered_map<std::string, std::size_t> methodsB;
  for (std::size_t j = 0; j < b.methods.size(); ++j) methodsB.emplace(b.methods[j].name, j);

  RenameVotes votes(onlyA, onlyB);
  votes.Vote(ClassNamesOfClass(a.name), ClassNamesOfClass(b.name));
  votes.Vote(ClassNamesOfClass(a.superName), ClassNamesOfClass(b.superName));
  VoteByUniqueName(MethodsOf(a), MethodsOf(b), votes);
  VoteByUniqueName(FieldsOf(a.cls), FieldsOf(b.cls), votes);
  for (const MethodCode& method : a.methods) {
    const auto found = methodsB.find(method.name);
    if (found != methodsB.end()) VoteByInstructions(method, b.methods[found->second], votes);
  }
  comparison.renames = votes.Renames();

  std::map<std::string, std::string, std::less<>> renameMap(comparison.renames.begin(),
                                                            comparison.renames.end());
  NameSet renamedFrom;
  NameSet renamedTo;
  for (const auto& [from, to] : comparison.renames) {
    renamedFrom.insert(from);
    renamedTo.insert(to);
  }
  for (const std::string& name : onlyA) {
    if (!renamedFrom.contains(name)) comparison.referencesRemoved.push_back(name);
  }
  for (const std::string& name : onlyB) {
    if (!renamedTo.contains(name)) comparison.referencesAdded.push_back(name);
  }

  std::vector<bool> paired(b.methods.size(), false);
  for (std::size_t i = 0; i < a.methods.size(); ++i) {
    const MethodCode& method = a.methods[i];
    auto found = methodsB.find(method.name);
    if (found == methodsB.end() || paired[found->second]) {
      found = methodsB.find(method.methodName + Renamed(method.descriptor, renameMap));
    }
    if (found == methodsB.end() || paired[found->second]) {
      comparison.methodsRemoved.push_back(i);
      continue;
    }
    paired[found->second] = true;
    comparison.methods.emplace_back(i, found->second);
  }
  for (std::size_t j = 0; j < b.methods.size(); ++j) {
    if (!paired[j]) comparison.methodsAdded.push_back(j);
  }
  return comparison;
}

}  // namespace kov::tool
