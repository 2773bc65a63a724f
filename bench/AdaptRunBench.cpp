// Whole adaptation runs (OpenJar, then AdaptJar) for a Nokia 176x208 phone from Siemens keys at
// 132x176: over a JAR of 1,000 generated classes (Java sources written and compiled once with
// ecj at start), by masks and by full disassembly, and over each JAR of /work/shared/corpus (or
// KOV_CORPUS). The program folder is the build's kov-pv beside this program. Compare with:
//   unzip -q JAR -d DIR && time javap -c -p $(find DIR -name '*.class') > /dev/null

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "adapt/AdaptJar.h"
#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Progress.h"

namespace {

namespace fs = std::filesystem;

constexpr int kClasses = 1000;

fs::path ProgramFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kov-pv";
}

fs::path BenchRoot() {
  static const fs::path root =
      fs::temp_directory_path() /
      ("kov-adapt-bench-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  return root;
}

// Classes with the screen sizes in constants, fields and arithmetic, as games have them.
std::string ClassSource(int index) {
  const std::string name = "C" + std::to_string(index);
  std::string text = "package gen;\npublic class " + name + " {\n";
  text += "  int w = 176; int h = 208; int[] cells = new int[132];\n";
  text += "  static final int TOP = " + std::to_string(index % 200) + ";\n";
  for (int method = 0; method < 8; ++method) {
    text += "  int m" + std::to_string(method) + "(int x, int y) {\n";
    text += "    int s = 0;\n    for (int i = 0; i < 176; i += 8) { s += i * y / 208 + x % 132; }\n";
    text += "    if (x > 120 && y < 160) { s += w - h + TOP; } else { s -= 176 * 208; }\n";
    text += "    switch (x) { case 1: s += 11; break; case 2: s += 132; break; default: s ^= 65537; }\n";
    text += "    String t = \"" + name + " label " + std::to_string(method) + "\";\n";
    text += "    return s + t.length() + cells.length;\n  }\n";
  }
  text += "}\n";
  return text;
}

// The generated JAR, made once.
std::string GeneratedJar() {
  static const std::string jar = [] {
    const fs::path folder = BenchRoot() / "gen";
    fs::create_directories(folder / "src" / "gen");
    for (int index = 0; index < kClasses; ++index) {
      std::ofstream(folder / "src" / "gen" / ("C" + std::to_string(index) + ".java"))
          << ClassSource(index);
    }
    fs::create_directories(folder / "out" / "META-INF");
    std::ofstream(folder / "out" / "META-INF" / "MANIFEST.MF")
        << "Manifest-Version: 1.0\r\nMIDlet-1: Gen, , gen.C0\r\nMIDlet-Name: Gen\r\n"
           "MIDlet-Vendor: Bench\r\nMIDlet-Version: 1.0\r\n\r\n";
    const std::string compile = "ecj -source 1.3 -target 1.1 -nowarn -d '" +
                                (folder / "out").string() + "' '" + (folder / "src").string() +
                                "'";
    const std::string pack = "cd '" + (folder / "out").string() + "' && zip -qr '" +
                             (folder / "gen.jar").string() + "' META-INF gen";
    if (std::system(compile.c_str()) != 0 || std::system(pack.c_str()) != 0) {
      std::cerr << "cannot build the generated JAR\n";
      return std::string();
    }
    return (folder / "gen.jar").string();
  }();
  return jar;
}

// A program folder and a model set up as the start-up sets it.
struct Setup {
  std::string prog = (BenchRoot() / "prog").string() + "/";
  kov::NullProgress progress;
  kov::SilentNotifier notifier;
  kov::Context context{prog, progress, notifier};
  kov::WindowModel model{context};

  Setup() {
    fs::create_directories(prog);
    for (const char* entry : {"key", "map", "API", "touchmap", "IntMasks.ini", "Opcode.lst",
                              "KOV.ini", "lng"}) {
      fs::copy(ProgramFolder() / entry, prog + entry,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    kov::LoadCanvasCatalogue(model);
    kov::LoadKeyLayouts(model);
    kov::LoadApiPackages(model);
    kov::FillKeyNames(model);
    kov::LoadApiTable(model, prog + "KOV.ini");
    const kov::IniFile kov = kov::IniFile::Load(prog + "KOV.ini");
    model.targetSizes.Clear();
    for (int j = 1; j <= kov.ReadInt("Screen", "n", 0); ++j) {
      model.targetSizes.entries.push_back(kov.ReadString("Screen", std::to_string(j), ""));
    }
    model.sourceSizes.entries = model.targetSizes.entries;
    kov::ChooseTargetLayout(model, IndexOf(model.targetLayouts, "Nokia Series 40/60"));
    kov::ChooseSourceLayout(model, IndexOf(model.sourceLayouts, "Siemens x65/x75"));
    model.targetSizes.SelectText("176x208");
    model.sourceSizes.SelectText("132x176");
  }

  static int IndexOf(const kov::ListControl& list, const std::string& text) {
    const auto at = std::find(list.entries.begin(), list.entries.end(), text);
    return at == list.entries.end() ? -1 : static_cast<int>(at - list.entries.begin());
  }
};

void AdaptRun(benchmark::State& state, const std::string& source, bool fullAsm) {
  if (source.empty() || !fs::exists(source)) {
    state.SkipWithError("no JAR");
    return;
  }
  Setup setup;
  const std::string jar = (BenchRoot() / "games" / fs::path(source).filename()).string();
  fs::create_directories(fs::path(jar).parent_path());
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(source, jar, fs::copy_options::overwrite_existing);
    kov::ChooseJar(setup.model, jar);
    state.ResumeTiming();
    if (!kov::OpenJar(setup.model)) {
      state.SkipWithError("cannot open");
      return;
    }
    setup.model.options.BAK = false;
    setup.model.options.Asm = fullAsm;
    setup.model.options.FullAsm = fullAsm;
    if (!kov::AdaptJar(setup.model)) {
      state.SkipWithError("adaptation failed");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(source));
}

void RegisterAll() {
  for (const bool fullAsm : {false, true}) {
    const std::string method = fullAsm ? "FullAsm" : "Masks";
    benchmark::RegisterBenchmark(("AdaptRun/Generated1000/" + method).c_str(),
                                 [fullAsm](benchmark::State& state) {
                                   AdaptRun(state, GeneratedJar(), fullAsm);
                                 })
        ->Unit(benchmark::kMillisecond);
    const char* corpusEnv = std::getenv("KOV_CORPUS");
    const fs::path corpus = corpusEnv ? corpusEnv : "/work/shared/corpus";
    if (!fs::is_directory(corpus)) continue;
    std::vector<std::string> jars;
    for (const auto& entry : fs::directory_iterator(corpus)) {
      if (entry.path().extension() == ".jar") jars.push_back(entry.path().string());
    }
    std::sort(jars.begin(), jars.end());
    for (const std::string& jar : jars) {
      benchmark::RegisterBenchmark(
          ("AdaptRun/" + fs::path(jar).stem().string() + "/" + method).c_str(),
          [jar, fullAsm](benchmark::State& state) { AdaptRun(state, jar, fullAsm); })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(BenchRoot(), error);
  return 0;
}
