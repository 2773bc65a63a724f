// The whole adaptation of a fuzzed JAR in a program folder holding the build's data: the
// catalogues, a shipped profile, the open (extraction, class scan, images, manifest) and the
// adaptation (renames, screen sizes, API packages, helper canvas, images, packing, JAD).
//
// An input that begins with "PK" is the JAR itself. Any other input lists the JAR's entries,
// which the target packs (stored) before the run: entries are separated by lines "#-8<-#",
// each entry's first line its name and the rest its bytes, so that the fuzzer mutates class
// files and pictures directly rather than through their compression.
//
// The run takes one of several settings by the input's hash (the console batch with the
// Nokia profile; the window's run with each method of the screen patches, the extra
// manifest lines and the user file, or with the output replacing the input). Errors must be
// KovErrors, caught at the action boundary. Besides crashes it checks that nothing is lost
// and nothing is claimed that did not happen: an adapted JAR exists exactly when the run
// answers that it was written, and holds the marker file; the input JAR is left as it was,
// or, when the output replaces it, replaced with the original kept as its backup; nothing
// is written in the program folder outside WorkDir, and a finished run removes WorkDir.

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "adapt/AdaptJar.h"
#include "adapt/Images.h"
#include "app/Batch.h"
#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace fs = std::filesystem;

namespace {

using kov::fuzz::Check;

struct Setting {
  const char* profile;
  bool batch;        ///< through RunBatch
  bool extras;       ///< the extra manifest lines and the user file
  bool replaceJar;   ///< the output is the input JAR itself (backup rule)
};

constexpr Setting kSettings[] = {
    {"profile/Nokia176x220.jap", true, false, false},
    {"profile/SonyEricsson240x320.jap", false, true, false},  // disassembly
    {"profile/Touch240x400.jap", false, false, false},        // masks, touch canvas
    {"profile/AsmScan.jap", false, true, false},              // instruction scan
    {"profile/Nokia176x220.jap", false, false, true},
};

/// The JAR's entries stored in a new archive at `path`; entries that libzip refuses are left
/// out.
void PackEntries(std::string_view input, const std::string& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  Check(archive != nullptr, "the JAR of the entries can be created");
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t cut = input.find("\n#-8<-#\n");
    parts.push_back(input.substr(0, cut));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 8);
  }
  for (const std::string_view part : parts) {
    const std::size_t newline = part.find('\n');
    const std::string name(part.substr(0, newline));
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view() : part.substr(newline + 1);
    zip_source_t* source = zip_source_buffer(archive, body.data(), body.size(), 0);
    if (source == nullptr) continue;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) zip_discard(archive);
}

bool HoldsMarker(const std::string& jar) {
  int code = 0;
  zip_t* archive = zip_open(jar.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) return false;
  const bool found = zip_name_locate(archive, std::string(kov::kMarkerFileName).c_str(), 0) >= 0;
  zip_discard(archive);
  return found;
}

std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void LoadAsBatch(kov::WindowModel& model, const std::string& profile) {
  kov::LoadProfile(model, profile);
  kov::SourceLayoutChanged(model);
  kov::CanvasChanged(model);
  kov::LoadProfile(model, profile);
}

/// The window's open and adaptation with a profile's options, as the console batch runs
/// them, errors caught as the action boundary catches them. Answers whether a JAR was
/// written.
bool RunInWindow(kov::Context& ctx, const Setting& setting, const std::string& prog,
                 const std::string& jar, const std::string& out) {
  kov::WindowModel model(ctx);
  bool written = false;
  try {
    kov::LoadCatalogues(model, false);
    LoadAsBatch(model, prog + setting.profile);
    kov::ExtOptions& ext = model.options.ExtOption;
    ext.MANIFEST = setting.extras;
    ext.MRepl = true;
    ext.Param = {"MIDlet-Name=Adapted", "Adapted-By=KOV/PV", "MIDlet-1=Game, /icon.png, Main"};
    ext.AddFile = setting.extras;
    ext.FName = "META-INF/readme.txt";
    ext.FText = {"adapted", ""};
    kov::ChooseJar(model, jar);
    if (!setting.replaceJar) {
      model.saveTo = out;
      model.toName = "adapted.jar";
    }
    if (kov::OpenJar(model)) {
      if (model.options.ImageReSize) {
        kov::AutoSelectImages(ctx, model.images, model.sourceSizes.Shown());
      }
      written = kov::AdaptJar(model);
      Check(!model.open && !kov::DirectoryExists(ctx.WorkDir()),
            "a finished run closes the JAR and removes WorkDir");
    }
  } catch (const kov::KovError&) {
    if (model.workDirClaim) {
      kov::DeleteTree(ctx.WorkDir());
      kov::ReleaseWorkDir(model);
    }
  }
  return written;
}

class Pipeline {
 public:
  Pipeline() : prog_(kov::fuzz::ProgramFolder("prog")) {
    // The instruction scan with coordinate pairs, which no shipped profile takes.
    std::string asmScan = kov::ReadFileBytes(prog_ + "profile/Nokia176x220.jap");
    asmScan.replace(asmScan.find("FullAsm=1"), 9, "FullAsm=0");
    asmScan.replace(asmScan.find("Asm=0"), 5, "Asm=1");
    kov::fuzz::WriteFile(prog_ + "profile/AsmScan.jap", asmScan);
    kov::fuzz::Remove(prog_ + "temp");
    programEntries_ = EntriesOf(prog_);
    programEntries_.insert("temp.lock");
  }

  void Run(std::string_view input) {
    std::size_t hash = 0;
    for (const char c : input) hash = hash * 31 + static_cast<unsigned char>(c);
    const Setting& setting = kSettings[hash % std::size(kSettings)];

    const std::string games = kov::fuzz::FreshFolder("games");
    const std::string out = kov::fuzz::FreshFolder("out");
    const std::string jar = games + "game.jar";
    if (input.starts_with("PK")) {
      kov::fuzz::WriteFile(jar, input);
    } else {
      PackEntries(input, jar);
    }
    const std::string original = kov::ReadFileBytes(jar);

    kov::NullProgress progress;
    kov::fuzz::CountingNotifier notifier;
    kov::Context ctx(prog_, progress, notifier);
    bool written = false;
    std::string output = out + "adapted.jar";
    if (setting.batch) {
      kov::BatchArguments arguments;
      arguments.profilePath = prog_ + setting.profile;
      arguments.jarPath = jar;
      arguments.saveTo = out;
      arguments.toName = "adapted.jar";
      arguments.noMessage = true;
      written = kov::RunBatch(ctx, arguments, nullptr) == kov::BatchStatus::kWritten;
    } else {
      written = RunInWindow(ctx, setting, prog_, jar, out);
      if (setting.replaceJar) output = jar;
    }

    if (std::getenv("KOV_FUZZ_VERBOSE") != nullptr) {
      std::fprintf(stderr, "setting %zu, written %d\n", static_cast<std::size_t>(&setting - kSettings), written);
      for (const std::string& line : ctx.GetLog().Lines()) std::fprintf(stderr, "log: %s\n", line.c_str());
      for (const std::string& name : EntriesOf(games)) std::fprintf(stderr, "games: %s\n", name.c_str());
    }
    Check(EntriesOf(prog_) == programEntries_ || EntriesOf(prog_) == WithTemp(programEntries_),
          "nothing is written in the program folder outside WorkDir");
    if (setting.replaceJar) {
      Check(kov::FileExists(jar), "the input JAR is never lost");
      const bool replaced = kov::ReadFileBytes(jar) != original;
      Check(replaced == written, "the input JAR is replaced exactly when the run says written");
      if (replaced) {
        Check(HoldsMarker(jar), "a written JAR holds the marker file");
        Check(kov::ReadFileBytes(jar + ".bak") == original, "the replaced JAR is kept as backup");
      }
    } else {
      Check(kov::FileExists(jar) && kov::ReadFileBytes(jar) == original,
            "the input JAR stays as it was");
      Check(kov::FileExists(output) == written,
            "an adapted JAR exists exactly when the run says written");
      if (written) Check(HoldsMarker(output), "a written JAR holds the marker file");
    }
    kov::fuzz::Remove(ctx.WorkDir());
  }

 private:
  static std::set<std::string> WithTemp(std::set<std::string> entries) {
    entries.insert("temp");
    return entries;
  }

  std::string prog_;
  std::set<std::string> programEntries_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Pipeline pipeline;
  pipeline.Run(kov::fuzz::AsText(data, size));
  return 0;
}
