// Extraction and packing of a JAR of 2,000 small entries (about 5 MB): class-like text that
// deflates well, incompressible pictures that are stored, and some incompressible data that
// is deflated anyway. Set KOV_BENCH_KEEP=1 to keep the files and compare with zip/unzip.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Notifier.h"
#include "platform/Progress.h"
#include "workspace/Archive.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 2000;
constexpr int kFolders = 16;

class SilentNotifier : public kov::Notifier {
 public:
  void MessageBox(const std::string&) override {}
  void ShowMes(const std::string&) override {}
  std::string ShowWriteMes(const std::string&, const std::string& initial) override {
    return initial;
  }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& initial) override {
    return initial;
  }
};

std::string ClassLikeText(std::mt19937& random, std::size_t size) {
  static const char* const kWords[] = {"aload_0",   "getfield", "invokevirtual",    "iconst_1",
                                       "Canvas",    "repaint",  "keyPressed",       "Graphics",
                                       "drawImage", "ireturn",  "java/lang/String", "sipush"};
  std::string text;
  while (text.size() < size) {
    text += kWords[random() % std::size(kWords)];
    text += ' ';
    text += std::to_string(random() % 320);
    text += (random() % 4 == 0) ? '\n' : ' ';
  }
  text.resize(size);
  return text;
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

/// The program folder with the bench JAR beside it, built once for all benchmarks.
class BenchData {
 public:
  BenchData()
      : root_(fs::temp_directory_path() /
              ("kov-archive-bench-" + std::to_string(std::random_device{}()))),
        ctx_((root_ / "prog").string(), progress_, notifier_) {
    std::mt19937 random(20261212);
    for (int i = 0; i < kEntries; ++i) {
      const std::string folder = "pkg" + std::to_string(i % kFolders) + "/";
      std::string name;
      std::string bytes;
      if (i % 10 < 7) {
        name = folder + "C" + std::to_string(i) + ".class";
        bytes = ClassLikeText(random, 1000 + random() % 4000);
      } else if (i % 10 < 9) {
        name = folder + "img" + std::to_string(i) + ".png";
        bytes = RandomBytes(random, 2500 + random() % 11000);
      } else {
        name = folder + "data" + std::to_string(i) + ".bin";
        bytes = RandomBytes(random, 1000 + random() % 4000);
      }
      Write(ctx_.WorkDir() + name, bytes);
    }
    Write(ctx_.WorkDir() + "META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n");
    jar_ = (root_ / "bench.jar").string();
    if (!kov::PackWorkDir(ctx_, jar_)) std::abort();
    std::fprintf(stderr, "bench JAR: %s, %lld bytes\n", jar_.c_str(),
                 static_cast<long long>(kov::FileSizeOf(jar_)));
  }
  ~BenchData() {
    if (std::getenv("KOV_BENCH_KEEP") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  kov::Context& Ctx() { return ctx_; }
  const std::string& Jar() const { return jar_; }
  std::string Output() const { return (root_ / "out.jar").string(); }

 private:
  static void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
  kov::NullProgress progress_;
  SilentNotifier notifier_;
  kov::Context ctx_;
  std::string jar_;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

void BM_UnZip(benchmark::State& state) {
  BenchData& data = Data();
  for (auto _ : state) {
    state.PauseTiming();
    kov::DeleteTree(data.Ctx().WorkDir());
    state.ResumeTiming();
    if (!kov::UnZip(data.Ctx(), data.Jar())) state.SkipWithError("UnZip failed");
  }
  state.SetItemsProcessed(state.iterations() * (kEntries + 1));
  state.SetBytesProcessed(state.iterations() * kov::FileSizeOf(data.Jar()));
}
BENCHMARK(BM_UnZip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackWorkDir(benchmark::State& state) {
  BenchData& data = Data();
  kov::DeleteTree(data.Ctx().WorkDir());
  kov::UnZip(data.Ctx(), data.Jar());
  // 1: one thread deflates every entry; 0: one per core.
  data.Ctx().SetPackThreads(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    if (!kov::PackWorkDir(data.Ctx(), data.Output())) state.SkipWithError("pack failed");
  }
  state.SetItemsProcessed(state.iterations() * (kEntries + 1));
  state.SetBytesProcessed(state.iterations() * kov::FileSizeOf(data.Output()));
}
BENCHMARK(BM_PackWorkDir)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
