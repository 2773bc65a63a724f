#include "app/Entry.h"

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Batch.h"
#include "app/Help.h"
#include "app/ManyJars.h"
#include "app/ShellActions.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kov {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

int ReportModeNotBuilt(std::ostream& err, std::string_view mode) {
  err << "kov: " << mode << " is not available in this build yet\n" << std::flush;
  return kModeNotBuiltStatus;
}

/// Lets the console display make room before a message is written over its line.
class InterruptingNotifier : public Notifier {
 public:
  InterruptingNotifier(Notifier& inner, BatchConsole& console) : inner_(inner), console_(console) {}

  void MessageBox(const std::string& text) override {
    console_.Interrupt();
    inner_.MessageBox(text);
  }
  void ShowMes(const std::string& message) override {
    console_.Interrupt();
    inner_.ShowMes(message);
  }
  std::string ShowWriteMes(const std::string& prompt, const std::string& initial) override {
    console_.Interrupt();
    return inner_.ShowWriteMes(prompt, initial);
  }
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& initial) override {
    console_.Interrupt();
    return inner_.InputBox(caption, prompt, initial);
  }

 private:
  Notifier& inner_;
  BatchConsole& console_;
};

/// Result lines ("STATUS<TAB>JAR<TAB>OUTPUT or first error") as people read them: the
/// game's file name, then where it went or why not; other lines as they are.
std::string ReadableResults(const std::string& results) {
  std::string readable;
  for (const std::string& line : SplitLines(results)) {
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) {
      readable += line + "\n";
      continue;
    }
    const std::string status = line.substr(0, first);
    const std::string game = FileNameOf(line.substr(first + 1, second - first - 1));
    const std::string detail = line.substr(second + 1);
    const bool written = status == "0" || status == "5";
    readable += game + (written ? " written to " : " not written: ") + detail + "\n";
  }
  return readable;
}

/// Passes every message on and keeps a copy of those shown without a question.
class CollectingNotifier : public Notifier {
 public:
  CollectingNotifier(Notifier& inner, std::ostream& copies) : inner_(inner), copies_(copies) {}

  void MessageBox(const std::string& text) override {
    copies_ << text << '\n';
    inner_.MessageBox(text);
  }
  void ShowMes(const std::string& message) override {
    copies_ << message << '\n';
    inner_.ShowMes(message);
  }
  std::string ShowWriteMes(const std::string& prompt, const std::string& initial) override {
    return inner_.ShowWriteMes(prompt, initial);
  }
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& initial) override {
    return inner_.InputBox(caption, prompt, initial);
  }

 private:
  Notifier& inner_;
  std::ostream& copies_;
};

int RunConsole(Context& context, const CommandLine& commandLine, bool hasDisplay,
               const EntryStreams& streams) {
  if (commandLine.shellAction && hasDisplay && streams.usageBox) {
    // Started from a file manager, nobody reads standard output: the result lines stay on
    // screen until the user closes them.
    std::ostringstream results;
    Notifier& notifier = context.GetNotifier();
    CollectingNotifier collecting(notifier, results);
    context.SetNotifier(collecting);
    const int status =
        RunBatchOfMany(context, commandLine.batch, results, streams.err, false, false);
    context.SetNotifier(notifier);
    streams.out << results.str() << std::flush;
    streams.usageBox(ReadableResults(results.str()));
    return status;
  }
  if (IsBatchOfMany(commandLine.batch)) {
    return RunBatchOfMany(context, commandLine.batch, streams.out, streams.err,
                          !commandLine.noProgress, streams.errIsTerminal);
  }
  if (commandLine.noProgress) {
    return static_cast<int>(RunBatch(context, commandLine.batch, nullptr));
  }
  if (hasDisplay && streams.consoleWindow) return streams.consoleWindow(commandLine.batch);
  TextConsole console(streams.err, streams.errIsTerminal);
  Notifier& notifier = context.GetNotifier();
  InterruptingNotifier interrupting(notifier, console);
  context.SetNotifier(interrupting);
  const BatchStatus status = RunBatch(context, commandLine.batch, &console);
  context.SetNotifier(notifier);
  return static_cast<int>(status);
}

/// "/ShellExt install" and "/ShellExt remove": the file managers' actions of the user.
int RunShellExt(const Context& context, const std::string& command, const EntryStreams& streams) {
  if (command != "install" && command != "remove") {
    streams.err << "kov: /ShellExt takes install or remove" << (command.empty() ? "" : ", not ")
                << command << '\n'
                << std::flush;
    return 1;
  }
  try {
    const ShellFolders folders = UserShellFolders();
    const bool install = command == "install";
    const std::vector<std::string> paths =
        install ? InstallShellActions(context, folders) : RemoveShellActions(folders);
    for (const std::string& path : paths) {
      streams.out << (install ? "written: " : "removed: ") << path << '\n';
    }
    streams.out << "kov: " << paths.size()
                << (install ? " files of the file managers' actions written"
                            : " files of the file managers' actions removed")
                << '\n'
                << std::flush;
    return 0;
  } catch (const KovError& error) {
    streams.err << "kov: " << error.what() << '\n' << std::flush;
    return 1;
  }
}

}  // namespace

bool HasDisplay(const char* display, const char* waylandDisplay, const char* qtPlatform) {
  if (qtPlatform != nullptr && std::string_view(qtPlatform) == "offscreen") return false;
  return IsSet(display) || IsSet(waylandDisplay);
}

bool HasDisplay() {
  return HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                    std::getenv("QT_QPA_PLATFORM"));
}

int RunEntry(Context& context, const CommandLine& commandLine, bool hasDisplay,
             const EntryStreams& streams) {
  // The Linux way of asking comes first and does nothing else.
  if (commandLine.showHelp || commandLine.showVersion) {
    streams.out << (commandLine.showHelp ? kHelpText : kVersionText) << std::flush;
    return 0;
  }
  if (commandLine.shellExt) return RunShellExt(context, commandLine.shellExtCommand, streams);
  if (commandLine.showUsage) {
    if (hasDisplay && streams.usageBox) {
      streams.usageBox(kUsageText);
    } else if (hasDisplay) {
      context.GetNotifier().MessageBox(std::string(kUsageText));
    } else {
      streams.out << kUsageText << '\n' << std::flush;
    }
  }
  if (commandLine.mode == RunMode::kConsole) {
    return RunConsole(context, commandLine, hasDisplay, streams);
  }
  const std::string_view mode = commandLine.mode == RunMode::kProfileEditing
                                    ? "profile-editing mode (/CreateProfile)"
                                    : "the main window";
  if (!streams.windowsBuilt && !streams.mainWindow) return ReportModeNotBuilt(streams.err, mode);
  if (!hasDisplay) {
    streams.err << "kov: " << mode
                << " needs a display (DISPLAY or WAYLAND_DISPLAY); /NoMainForm runs the "
                   "console batch\n"
                << std::flush;
    return kModeNotBuiltStatus;
  }
  if (!streams.mainWindow) return ReportModeNotBuilt(streams.err, mode);
  return streams.mainWindow(commandLine);
}

}  // namespace kov
