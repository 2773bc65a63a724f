// context: what the scaling by context reads of every int constant of a game, and what it
// would make of it, without writing anything.

#include <iostream>

#include "ClassSources.h"
#include "Commands.h"
#include "adapt/ContextScaling.h"
#include "platform/Error.h"

namespace kov::tool {

int RunContext(const std::vector<std::string>& args) {
  if (args.size() < 3) throw KovError("usage: kov-tool context FROM-SIZE TO-SIZE PATH...");
  // The program names the target size "from" and the source "to".
  const ScreenInputs screen = ReadScreenInputs(args[1], args[0], false, "0");
  std::vector<ContextClass> classes;
  ForEachClass({args.begin() + 2, args.end()}, [&](const ClassSource& source) {
    classes.push_back({source.name, source.bytes});
  });
  std::size_t changed = 0;
  ScaleByContext(
      classes, screen, [&](const ContextChange&) { ++changed; },
      [&](const ContextRefusal& r) {
        std::cout << classes[r.classIndex].name << " " << r.method << " left: " << r.why << "\n";
      },
      [&](const ContextDecision& d) {
        std::cout << classes[d.classIndex].name << " " << d.method << " @" << d.offset << " "
                  << d.value << " " << d.axis << " ";
        if (d.unit)
          std::cout << *d.unit;
        else
          std::cout << "-";
        if (d.to) std::cout << " -> " << *d.to;
        std::cout << "\n";
      });
  std::cout << classes.size() << " classes, " << changed << " constants changed\n";
  return 0;
}

}  // namespace kov::tool
