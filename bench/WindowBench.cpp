// The adaptation of one JAR through the main window (the path field, "Открыть", the options
// of a profile loaded as the menu loads it, "Адаптировать JAR") beside the console batch
// with the same profile: the window must add little to the work. Offscreen; the JAR is the
// largest of /work/shared/corpus (FPlay.jar) or KOV_BENCH_JAR, the profile the shipped
// Nokia176x220.jap with full disassembly, from FPlay's 240x320 screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Batch.h"
#include "app/ErrorReport.h"
#include "app/Profiles.h"
#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Progress.h"
#include "ui/GeneralPage.h"
#include "ui/MainWindow.h"

namespace {

namespace fs = std::filesystem;

class QuietNotifier : public kov::Notifier {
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

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

std::string SourceJar() {
  if (const char* jar = std::getenv("KOV_BENCH_JAR")) return jar;
  return (BuildFolder().parent_path().parent_path() / "shared/corpus/FPlay.jar").string();
}

/// A copy of the build's program folder and a profile in it with full disassembly.
struct Setup {
  Setup() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root = fs::temp_directory_path() / ("kov-window-bench-" + std::to_string(stamp));
    fs::create_directories(root);
    fs::copy(BuildFolder() / "kov-pv", root / "kov-pv", fs::copy_options::recursive);
    fs::remove_all(root / "kov-pv/temp");
    fs::remove(root / "kov-pv/Options.ini");
    profile = (root / "kov-pv/profile/Nokia176x220.jap").string();
    kov::IniFile ini = kov::IniFile::Load(profile);
    ini.Write("General", "CreateBAK", "0");
    ini.Write("Mode", "Asm", "1");
    ini.Write("Mode", "FullAsm", "1");
    // FPlay draws for 240x320: its constants are found and changed, as in a real port.
    ini.Write("Displey", "ToSize", "240x320");
    ini.Write("Displey", "FromSize", "176x220");
    ini.Save(profile);
  }
  ~Setup() { fs::remove_all(root); }

  std::string Program() const { return (root / "kov-pv").string() + "/"; }
  /// A fresh copy of the game to adapt in place.
  std::string Game() const {
    const std::string jar = (root / "game.jar").string();
    fs::copy_file(SourceJar(), jar, fs::copy_options::overwrite_existing);
    return jar;
  }

  fs::path root;
  std::string profile;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "WindowBench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(argc, argv);
  return application;
}

void BM_AdaptThroughTheWindow(benchmark::State& state) {
  App();
  Setup& setup = Shared();
  kov::NullProgress progress;
  QuietNotifier notifier;
  kov::Context context(setup.Program(), progress, notifier);
  kov::WindowModel model(context);
  kov::ErrorReport report(context, kov::ReportFace::kMainWindow);
  kov::MainWindow window(model, report, {});
  window.show();
  QCoreApplication::processEvents();
  auto* general = static_cast<kov::GeneralPage*>(window.PageWidget(kov::Page::kGeneral));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string jar = setup.Game();
    state.ResumeTiming();
    general->Choose(QString::fromStdString(jar));
    general->OpenButton()->click();
    report.RunAction([&] { kov::LoadProfileFromMenu(model, setup.profile); });
    QCoreApplication::processEvents();
    general->AdaptButton()->click();
    QCoreApplication::processEvents();
    if (model.open) state.SkipWithError("the adaptation through the window failed");
  }
}
BENCHMARK(BM_AdaptThroughTheWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_AdaptByTheBatch(benchmark::State& state) {
  Setup& setup = Shared();
  kov::NullProgress progress;
  QuietNotifier notifier;
  kov::Context context(setup.Program(), progress, notifier);
  kov::BatchArguments arguments;
  arguments.profilePath = setup.profile;
  arguments.noMessage = true;
  for (auto _ : state) {
    state.PauseTiming();
    arguments.jarPath = setup.Game();
    state.ResumeTiming();
    if (kov::RunBatch(context, arguments, nullptr) != kov::BatchStatus::kWritten) {
      state.SkipWithError("the batch failed");
    }
  }
}
BENCHMARK(BM_AdaptByTheBatch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
