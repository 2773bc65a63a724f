// Reading and writing class files and disassembling their methods, over the classes of
// eclipse-jdt-core.jar (or the JAR named by KOV_BENCH_JAR) extracted to a temporary folder.
// Compare with: time javap -c -p -cp FOLDER <the same classes> > /dev/null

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

#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"

namespace {

namespace fs = std::filesystem;

class CountingNotifier : public kov::SilentNotifier {
 public:
  void MessageBox(const std::string&) override { ++boxes; }
  int boxes = 0;
};

/// The classes inside the model, extracted once and kept as files and bytes.
struct Corpus {
  fs::path folder;
  std::vector<std::string> paths;
  std::vector<std::string> bytes;
  std::size_t totalBytes = 0;
  std::vector<kov::TClassFile> classes;  // read and resolved
  std::size_t methods = 0;

  Corpus() {
    const char* jar = std::getenv("KOV_BENCH_JAR");
    const std::string source = jar ? jar : "/usr/share/java/eclipse-jdt-core.jar";
    folder = fs::temp_directory_path() / ("kov-classfile-bench-" +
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
    std::vector<std::string> inModel;
    kov::NullProgress progress;
    for (const std::string& path : paths) {
      std::ifstream file(path, std::ios::binary);
      std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      CountingNotifier notifier;
      try {
        kov::TClassFile cls = kov::ReadClassFile(content, path, progress, notifier);
        if (notifier.boxes != 0) continue;
        kov::ResolvePoolTexts(cls);
        for (const auto& method : cls.Methods) {
          for (const auto& attribute : method.Attributes) {
            if (kov::IsCodeAttributeName(cls, attribute.NameIndex)) ++methods;
          }
        }
        classes.push_back(std::move(cls));
        inModel.push_back(path);
        totalBytes += content.size();
        bytes.push_back(std::move(content));
      } catch (const kov::KovError&) {
      }
    }
    paths = inModel;
    std::cerr << "bench corpus: " << paths.size() << " classes in the model, " << totalBytes
              << " bytes, " << methods << " methods with code, in " << folder << "\n";
    // The class list for the javap comparison.
    std::ofstream list(folder / "classes.txt");
    for (const std::string& path : paths) {
      std::string name = path.substr(folder.string().size() + 1);
      list << name.substr(0, name.size() - 6) << "\n";
    }
  }
  ~Corpus() {
    if (std::getenv("KOV_BENCH_KEEP") == nullptr) {
      std::error_code error;
      fs::remove_all(folder, error);
    }
  }
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

const kov::OpcodeTable& Table() {
  // Opcode.lst of the source tree this file belongs to.
  static const kov::OpcodeTable table = kov::LoadOpcodeTable(
      (fs::path(__FILE__).parent_path().parent_path() / "data" / "Opcode.lst").string());
  return table;
}

void BM_ReadWriteInMemory(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  kov::NullProgress progress;
  kov::SilentNotifier notifier;
  std::string written;
  for (auto _ : state) {
    for (const std::string& bytes : corpus.bytes) {
      const kov::TClassFile cls = kov::ReadClassFile(bytes, "bench", progress, notifier);
      kov::HexToBytes(kov::WriteClassFile(cls, notifier), written);
      benchmark::DoNotOptimize(written.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.bytes.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.totalBytes));
}
BENCHMARK(BM_ReadWriteInMemory)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveFiles(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  kov::NullProgress progress;
  kov::SilentNotifier notifier;
  const std::string out = (corpus.folder / "out.class").string();
  for (auto _ : state) {
    for (const std::string& path : corpus.paths) {
      const kov::TClassFile cls = kov::LoadClassFile(path, progress, notifier);
      kov::SaveClassFile(out, cls, notifier);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.paths.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.totalBytes));
}
BENCHMARK(BM_LoadAndSaveFiles)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  kov::NullProgress progress;
  kov::SilentNotifier notifier;
  for (auto _ : state) {
    for (const std::string& bytes : corpus.bytes) {
      benchmark::DoNotOptimize(kov::ReadClassFile(bytes, "bench", progress, notifier));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.bytes.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.totalBytes));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_DisassembleMethods(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  const kov::OpcodeTable& table = Table();
  for (auto _ : state) {
    for (const kov::TClassFile& cls : corpus.classes) {
      for (const auto& method : cls.Methods) {
        for (const auto& attribute : method.Attributes) {
          if (!kov::IsCodeAttributeName(cls, attribute.NameIndex)) continue;
          benchmark::DoNotOptimize(kov::Disassemble(attribute.Code, true, cls, table));
        }
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.methods));
}
BENCHMARK(BM_DisassembleMethods)->Unit(benchmark::kMillisecond);

void BM_DisassembleAndAssembleMethods(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  const kov::OpcodeTable& table = Table();
  kov::SilentNotifier notifier;
  for (auto _ : state) {
    for (const kov::TClassFile& cls : corpus.classes) {
      for (const auto& method : cls.Methods) {
        for (const auto& attribute : method.Attributes) {
          if (!kov::IsCodeAttributeName(cls, attribute.NameIndex)) continue;
          benchmark::DoNotOptimize(
              kov::Assemble(kov::Disassemble(attribute.Code, true, cls, table), table, notifier));
        }
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.methods));
}
BENCHMARK(BM_DisassembleAndAssembleMethods)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
