// The screen-size patches over 1,000 real class files: the first 1,000 classes (by path) that
// the class model covers (constant kinds 1-12) of eclipse-jdt-core.jar, or of the JAR named by
// KOV_BENCH_JAR, extracted to a temporary folder and restored before every iteration. The masks and
// the opcode table are the shipped data/IntMasks.ini and data/Opcode.lst; the screens 176x208 to
// 240x320, deviation 10. Compare with: time javap -c -p -cp FOLDER <the same classes> > /dev/null

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "adapt/CoordinatePairs.h"
#include "adapt/ScreenSize.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kClasses = 1000;

class CountingNotifier : public kov::SilentNotifier {
 public:
  void MessageBox(const std::string&) override { ++boxes; }
  int boxes = 0;
};

struct Corpus {
  fs::path folder;
  std::vector<std::string> paths;
  std::vector<std::string> bytes;
  std::size_t totalBytes = 0;

  Corpus() {
    const char* jar = std::getenv("KOV_BENCH_JAR");
    const std::string source = jar ? jar : "/usr/share/java/eclipse-jdt-core.jar";
    folder = fs::temp_directory_path() /
             ("kov-screen-bench-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    const std::string command =
        "unzip -q -o '" + source + "' '*.class' -d '" + folder.string() + "'";
    if (std::system(command.c_str()) != 0) {
      std::cerr << "cannot extract " << source << "\n";
      return;
    }
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      if (item.path().extension() == ".class") paths.push_back(item.path().string());
    }
    std::sort(paths.begin(), paths.end());
    // Only classes the model covers: constant kinds 1 to 12, as in Java ME classes.
    std::vector<std::string> inModel;
    kov::NullProgress progress;
    for (const std::string& path : paths) {
      if (inModel.size() == kClasses) break;
      CountingNotifier notifier;
      try {
        kov::LoadClassFile(path, progress, notifier);
      } catch (const kov::KovError&) {
        continue;
      }
      if (notifier.boxes != 0) continue;
      inModel.push_back(path);
      bytes.push_back(kov::ReadFileBytes(path));
      totalBytes += bytes.back().size();
    }
    paths = std::move(inModel);
    std::cerr << "screen bench: " << paths.size() << " classes, " << totalBytes << " bytes in "
              << folder.string() << "\n";
  }
  ~Corpus() {
    std::error_code error;
    fs::remove_all(folder, error);
  }
  void Restore() const {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      std::ofstream(paths[i], std::ios::binary | std::ios::trunc) << bytes[i];
    }
  }
};

const Corpus& TheCorpus() {
  static const Corpus corpus;
  return corpus;
}

// The shipped data folder serves as the program folder: IntMasks.ini and Opcode.lst.
std::string DataDir() { return (fs::path(__FILE__).parent_path() / ".." / "data").string(); }

struct Setup {
  kov::NullProgress progress;
  kov::SilentNotifier notifier;
  kov::Context context{DataDir(), progress, notifier};
  kov::ScreenInputs screen{240, 320, 176, 208, 10};
  kov::MaskTables masks;
  kov::OpcodeTable table;
  Setup() {
    masks = kov::LoadMasks(context, kov::AdaptOptions{});
    table = kov::LoadOpcodeTable(context.ProgramDir() + "Opcode.lst");
  }
};

template <typename Step>
void RunOverCorpus(benchmark::State& state, Step step) {
  const Corpus& corpus = TheCorpus();
  if (corpus.paths.empty()) {
    state.SkipWithError("no classes");
    return;
  }
  Setup setup;
  std::size_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    corpus.Restore();
    setup.context.GetLog().Clear();
    state.ResumeTiming();
    for (const std::string& path : corpus.paths) changed += step(setup, path) ? 1 : 0;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.paths.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.totalBytes));
  state.counters["changed"] =
      static_cast<double>(changed) / static_cast<double>(state.iterations());
}

void BM_SizeByScan(benchmark::State& state) {
  RunOverCorpus(state, [](Setup& s, const std::string& path) {
    return kov::SizeByScan(s.context, path, s.screen);
  });
}

void BM_PairsInMethodsThenSizeByScan(benchmark::State& state) {
  RunOverCorpus(state, [](Setup& s, const std::string& path) {
    kov::WrittenBytes written;
    const bool pairs =
        kov::PairsInMethods(s.context, path, s.screen, s.masks.coordinates, &written);
    return kov::SizeByScan(s.context, path, s.screen, &written) || pairs;
  });
}

void BM_SizeByMasks(benchmark::State& state) {
  RunOverCorpus(state, [](Setup& s, const std::string& path) {
    return kov::SizeByMasks(s.context, path, s.screen, s.masks.masks);
  });
}

void BM_PairsInFileThenSizeByMasks(benchmark::State& state) {
  RunOverCorpus(state, [](Setup& s, const std::string& path) {
    kov::WrittenBytes written;
    const bool pairs = kov::PairsInFile(s.context, path, s.screen, s.masks.coordinates, &written);
    return kov::SizeByMasks(s.context, path, s.screen, s.masks.masks, &written) || pairs;
  });
}

void BM_SizeByDisassembly(benchmark::State& state) {
  RunOverCorpus(state, [](Setup& s, const std::string& path) {
    return kov::SizeByDisassembly(s.context, path, s.screen, s.table);
  });
}

BENCHMARK(BM_SizeByScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairsInMethodsThenSizeByScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeByMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairsInFileThenSizeByMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeByDisassembly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
