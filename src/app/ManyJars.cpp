#include "app/ManyJars.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <thread>

#include "adapt/AdaptJar.h"
#include "app/Batch.h"
#include "platform/Files.h"
#include "platform/Notifier.h"
#include "platform/Process.h"
#include "platform/Progress.h"

namespace fs = std::filesystem;

namespace kov {
namespace {

bool IsJarName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jar";
}

/// An absolute, normal form of a path as typed; "" stays "".
std::string Absolute(const std::string& typed) {
  if (typed.empty()) return typed;
  std::error_code error;
  const fs::path absolute = fs::absolute(typed, error);
  return (error ? fs::path(typed) : absolute).lexically_normal().string();
}

std::string AsFolder(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string WithoutJarSuffix(const std::string& name) {
  return IsJarName(name) ? name.substr(0, name.size() - 4) : name;
}

/// Keeps the first message a run raises (its first error, or its warning), shown nowhere:
/// the batch prints it on the JAR's result line.
class FirstMessage : public Notifier {
 public:
  void MessageBox(const std::string& text) override { Keep(text); }
  void ShowMes(const std::string& message) override { Keep(message); }
  std::string ShowWriteMes(const std::string&, const std::string& initial) override {
    return initial;
  }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& initial) override {
    return initial;
  }
  const std::string& Text() const { return text_; }

 private:
  void Keep(const std::string& text) {
    if (!text_.empty()) return;
    // One line: the error texts of the log come with line breaks and indents.
    std::string line;
    for (char c : text) {
      const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
      if (blank) {
        if (!line.empty() && line.back() != ' ') line += ' ';
      } else if (!(c == '!' && (line.empty() || line.back() == ' '))) {
        line += c;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text_ = line;
  }

  std::string text_;
};

/// The work folders and locks of batches whose process is gone: "temp-PID-SLOT" and
/// "temp-PID-SLOT.lock" in the folder of the work folders.
void RemoveStaleWorkFolders(const std::string& stateDir) {
  static const std::regex kName(R"(temp-([0-9]{1,9})-[0-9]{1,4}(\.lock)?)");
  std::error_code error;
  for (fs::directory_iterator it(stateDir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, kName)) continue;
    const long owner = std::stol(match[1].str());
    if (owner == CurrentProcessId() || ProcessIsRunning(owner)) continue;
    if (match[2].matched) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    } else {
      DeleteTree(it->path().string());
    }
  }
}

/// What the batch hands one child: its JAR's own arguments and work folder.
struct Run {
  std::size_t index = 0;
  BatchArguments arguments;
};

/// The child: one batch over one JAR, in its own work folder; it says its result (the
/// first message raised) and answers its status.
int RunChild(Context& context, const Run& run, const std::string& workFolder,
             const std::function<void(std::string_view)>& say) {
  FirstMessage message;
  NullProgress progress;
  context.SetWorkFolderName(workFolder);
  // One JAR per core already: more threads would only take turns.
  context.SetPackThreads(1);
  context.SetNotifier(message);
  context.SetProgress(progress);
  int status = static_cast<int>(BatchStatus::kFailed);
  std::string text;
  try {
    for (const std::string& log : run.arguments.saveLogs) CreateFolders(FolderOf(log));
    status = static_cast<int>(RunBatch(context, run.arguments, nullptr));
    text = message.Text();
  } catch (const std::exception& error) {
    text = error.what();
  }
  say(std::string_view(text).substr(0, 2048));
  return status;
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace

std::vector<JarOfMany> CollectJars(const std::vector<std::string>& inputs,
                                   std::vector<std::string>& missing) {
  std::vector<JarOfMany> jars;
  std::set<std::string> seen;
  const auto add = [&](const fs::path& file, std::string subfolder) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(file, error);
    if (error) key = file;
    if (seen.insert(key.string()).second) jars.push_back({file.string(), std::move(subfolder)});
  };
  for (const std::string& input : inputs) {
    const fs::path path(Absolute(input));
    std::error_code error;
    if (fs::is_directory(path, error)) {
      std::vector<fs::path> found;
      const auto options = fs::directory_options::skip_permission_denied;
      for (fs::recursive_directory_iterator it(path, options, error), end; !error && it != end;
           it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsJarName(it->path())) found.push_back(it->path());
      }
      std::sort(found.begin(), found.end());
      for (const fs::path& file : found) {
        const fs::path below = file.parent_path().lexically_relative(path);
        add(file, below.empty() || below == "." ? std::string() : AsFolder(below.string()));
      }
    } else if (fs::is_regular_file(path, error)) {
      add(path, {});
    } else {
      missing.push_back(input);
    }
  }
  return jars;
}

int WorstStatus(const std::vector<int>& statuses) {
  const auto rank = [](int status) {
    switch (status) {
      case 0:
        return 0;
      case static_cast<int>(BatchStatus::kLogNotWritten):
        return 1;
      case static_cast<int>(BatchStatus::kJarNotFound):
        return 2;
      default:
        return 3;
    }
  };
  int worst = 0;
  for (int status : statuses) {
    if (rank(status) > rank(worst)) worst = status;
  }
  return worst;
}

int RunBatchOfMany(Context& context, const BatchArguments& arguments, std::ostream& out,
                   std::ostream& err, bool progress, bool errIsTerminal) {
  const auto say = [&](const std::string& text) {
    if (!arguments.noMessage) context.GetNotifier().ShowMes(text);
  };
  const auto refuse = [&](const std::string& text) {
    err << "kov: " << text << '\n' << std::flush;
    return static_cast<int>(BatchStatus::kFailed);
  };
  if (!arguments.toName.empty()) {
    return refuse("/ToName names the output of one JAR; a batch of many JARs cannot use it");
  }
  const std::string profile = Absolute(arguments.profileAsTyped);
  if (profile.empty() || !FileExists(profile)) {
    say("Profile not found!");
    return static_cast<int>(BatchStatus::kProfileNotFound);
  }
  std::vector<std::string> logFolders;
  for (const std::string& typed : arguments.saveLogsAsTyped) {
    std::error_code error;
    if (typed.back() != '/' && !fs::is_directory(typed, error)) {
      return refuse("/SaveLog " + typed + ": a batch of many JARs writes one log per JAR, " +
                    "so /SaveLog names a folder (an existing one, or a name ending with /)");
    }
    logFolders.push_back(AsFolder(Absolute(typed)));
  }
  const std::string saveTo = AsFolder(Absolute(arguments.saveToAsTyped));

  std::vector<std::string> missing;
  const std::vector<JarOfMany> jars = CollectJars(arguments.inputs, missing);
  const std::size_t total = jars.size() + missing.size();
  if (total == 0) {
    say("File not found!");
    return static_cast<int>(BatchStatus::kJarNotFound);
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<int> statuses;
  std::size_t done = 0;
  const auto report = [&](int status, const std::string& jar, const std::string& detail) {
    statuses.push_back(status);
    ++done;
    if (progress && errIsTerminal) err << '\r';
    out << status << '\t' << jar << '\t' << detail << '\n' << std::flush;
    if (progress && errIsTerminal) {
      err << "kov: " << done << " of " << total << " JARs done" << std::flush;
    }
  };
  for (const std::string& input : missing) {
    report(static_cast<int>(BatchStatus::kJarNotFound), input, "File not found!");
  }

  // Each JAR's own batch; two JARs that would write the same output are not both run.
  std::vector<Run> runs;
  std::map<std::string, std::string> outputs;
  for (std::size_t i = 0; i < jars.size(); ++i) {
    const JarOfMany& jar = jars[i];
    Run run{i, arguments};
    run.arguments.jarPath = jar.path;
    run.arguments.profilePath = profile;
    run.arguments.saveTo = saveTo.empty() ? std::string() : saveTo + jar.subfolder;
    run.arguments.toName.clear();
    run.arguments.noMessage = false;  // the child keeps its messages for the result line
    run.arguments.saveLogs.clear();
    const std::string stem = WithoutJarSuffix(FileNameOf(jar.path));
    for (const std::string& folder : logFolders) {
      run.arguments.saveLogs.push_back(folder + jar.subfolder + stem + ".log");
    }
    const std::string output = OutputPathOf(jar.path, run.arguments.saveTo, "");
    const auto [place, fresh] = outputs.emplace(output, jar.path);
    if (!fresh) {
      report(static_cast<int>(BatchStatus::kFailed), jar.path,
             "Not adapted: " + place->second + " of this batch is written to " + output);
      continue;
    }
    runs.push_back(std::move(run));
  }

  RemoveStaleWorkFolders(context.StateDir());
  const int jobs = arguments.jobs > 0 ? arguments.jobs : DefaultJobs();
  const std::string prefix = "temp-" + std::to_string(CurrentProcessId()) + "-";
  struct Child {
    const Run* run;
    int slot;
    int pipe;
  };
  std::map<long, Child> children;
  std::vector<int> freeSlots;
  for (int slot = jobs; slot >= 1; --slot) freeSlots.push_back(slot);
  std::size_t next = 0;
  out << std::flush;
  err << std::flush;
  while (next < runs.size() || !children.empty()) {
    while (next < runs.size() && !freeSlots.empty()) {
      const Run& run = runs[next];
      const int slot = freeSlots.back();
      const std::string workFolder = prefix + std::to_string(slot) + "/";
      const std::optional<ChildProcess> started =
          StartChild([&](const std::function<void(std::string_view)>& say) {
            return RunChild(context, run, workFolder, say);
          });
      if (!started) {
        if (children.empty()) return refuse("cannot start a run: no process or pipe");
        break;  // the runs still going free a place
      }
      freeSlots.pop_back();
      children.emplace(started->pid, Child{&run, slot, started->pipe});
      ++next;
    }
    const std::optional<ChildEnd> ended = WaitForAnyChild();
    if (!ended) break;
    const auto child = children.find(ended->pid);
    if (child == children.end()) continue;
    std::string detail = ReadPipeToEnd(child->second.pipe);
    int status = ended->signaled ? static_cast<int>(BatchStatus::kFailed) : ended->code;
    if (ended->signaled) detail = "The run ended with signal " + std::to_string(ended->code);
    const std::string workFolder = prefix + std::to_string(child->second.slot);
    // A run that ended early may have left its work; the next run of the slot starts clean.
    DeleteTree(context.StateDir() + workFolder + "/");
    const Run& run = *child->second.run;
    if (status == 0 || status == static_cast<int>(BatchStatus::kLogNotWritten)) {
      const std::string output = OutputPathOf(run.arguments.jarPath, run.arguments.saveTo, "");
      detail = detail.empty() ? output : output + " (" + detail + ")";
    } else if (detail.empty()) {
      detail = "Not written";
    }
    report(status, run.arguments.jarPath, detail);
    freeSlots.push_back(child->second.slot);
    children.erase(child);
  }
  for (int slot = 1; slot <= jobs; ++slot) {
    std::error_code ignored;
    fs::remove(context.StateDir() + prefix + std::to_string(slot) + ".lock", ignored);
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::size_t written =
      static_cast<std::size_t>(std::count_if(statuses.begin(), statuses.end(), [](int s) {
        return s == 0 || s == static_cast<int>(BatchStatus::kLogNotWritten);
      }));
  if (progress && errIsTerminal) err << '\n' << std::flush;
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.2f s (%.1f JARs per second)", seconds,
                seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
  out << "kov: " << total << (total == 1 ? " JAR, " : " JARs, ") << written << " written, "
      << total - written << " not written, in " << rate << '\n'
      << std::flush;
  return WorstStatus(statuses);
}

}  // namespace kov
