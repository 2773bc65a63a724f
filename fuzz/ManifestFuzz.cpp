// Feeds bytes, as META-INF/MANIFEST.MF of an opened JAR, to the manifest steps: the
// summary of the open, the manifest table with its save, the merge of extra lines (the
// input's second part, after a line "#-8<-#", one line per extra line) and the JAD written
// from the manifest. Besides crashes it checks that saving the table is a fixed point after
// one save and that the JAD holds the manifest's lines and the JAR's two lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/Text.h"
#include "workspace/Jad.h"
#include "workspace/Manifest.h"

namespace {

using kov::fuzz::Check;

std::string WithCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = kov::fuzz::SplitParts(kov::fuzz::AsText(data, size), 2);
  const std::string prog = kov::fuzz::FreshFolder("prog");
  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  kov::Context ctx(prog, progress, notifier);
  const std::string manifest = kov::ManifestPath(ctx);
  kov::fuzz::WriteFile(manifest, parts[0]);

  kov::AdaptMANIFEST(ctx);
  std::vector<std::string> table;
  Check(kov::LoadManifestTable(ctx, table), "a manifest that is there loads");
  for (std::size_t row = 0; row < table.size(); ++row) {
    const auto [key, value] = kov::TableRowCells(table[row]);
    std::vector<std::string> copy = table;
    Check(kov::EditTableCell(copy, static_cast<int>(row), 1, value) && copy == table,
          "a cell edited to its own text leaves the table");
    (void)key;
  }

  // The JAD from the manifest as it was read.
  const std::string jar = prog + "out/Game.jar";
  kov::fuzz::WriteFile(jar, "jar");
  Check(kov::CreateJAD(ctx, jar), "a JAD is written");
  const std::string jad = kov::ReadFileBytes(kov::JadPathOf(jar));
  const std::string lines = WithCrLf(kov::SplitLines(parts[0]));
  Check(jad == lines + "MIDlet-Jar-Size: 3\r\nMIDlet-Jar-URL: Game.jar\r\n",
        "the JAD holds the manifest's lines and the JAR's size and name");

  // The merge of the extra lines, both ways.
  const std::vector<std::string> extra = kov::SplitLines(parts[1]);
  for (const bool replace : {true, false}) {
    kov::fuzz::WriteFile(manifest, parts[0]);
    kov::MergeManifest(ctx, extra, replace);
    Check(!kov::FileExists(prog + "temp/META-INF/MANIFEST_.MF"), "the merge leaves no file");
    std::vector<std::string> merged;
    kov::LoadManifestTable(ctx, merged);
  }

  // The table saved, loaded and saved again gives the same file.
  kov::SaveManifestTable(ctx, table);
  const std::string saved = kov::ReadFileBytes(manifest);
  std::vector<std::string> reloaded;
  kov::LoadManifestTable(ctx, reloaded);
  kov::SaveManifestTable(ctx, reloaded);
  Check(kov::ReadFileBytes(manifest) == saved, "saving the table is a fixed point");
  return 0;
}
