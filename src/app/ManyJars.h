#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Context.h"

namespace kov {

/// One JAR of a batch of many: where it is and the folder below a named folder that it was
/// found in ("" for a JAR named itself, else ending with '/'), which its output and log keep.
struct JarOfMany {
  std::string path;
  std::string subfolder;
};

/// The JARs that the inputs name: a JAR as named, and every "*.jar" (any case) below a
/// folder, recursively, in name order; each file once, however often it is named. Inputs
/// that are neither a file nor a folder go to `missing`.
std::vector<JarOfMany> CollectJars(const std::vector<std::string>& inputs,
                                   std::vector<std::string>& missing);

/// How one JAR of the batch ended.
struct JarResult {
  int status = 1;      ///< the exit status a batch of this JAR alone would have had
  std::string detail;  ///< the output when written (with a warning, if any), else the first error
};

/// The exit status of a batch of many: 0 when every JAR was written (with its logs), else
/// that of the worst failure: not written (1) before not found (4) before a log not
/// written (5).
int WorstStatus(const std::vector<int>& statuses);

/// Runs the console batch over many JARs (IsBatchOfMany): the profile once checked, then
/// every JAR adapted with it, `jobs` at a time (the number of cores when 0), each in a
/// child process with a work folder of its own beside WorkDir ("temp-PID-SLOT/"),
/// outputs in /SaveTo (below it, the folder a JAR was found in) or in place, and with
/// /SaveLog naming a folder, one log per JAR there. Writes one result line per JAR on `out`
/// as each ends ("STATUS<TAB>JAR<TAB>DETAIL"), then a summary line; the count of JARs done
/// on `err` when `progress` is on and `err` is a terminal. Answers the exit status.
int RunBatchOfMany(Context& context, const BatchArguments& arguments, std::ostream& out,
                   std::ostream& err, bool progress, bool errIsTerminal);

}  // namespace kov
