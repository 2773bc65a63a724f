#pragma once

#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/ConsoleProgress.h"
#include "platform/Context.h"

namespace kov {

/// How a console run ended: the program's exit status.
enum class BatchStatus : int {
  kWritten = 0,          ///< the adapted JAR was written (warnings, if any, on stderr)
  kFailed = 1,           ///< the JAR was not written: the open failed, an error ended the
                         ///< run before the JAR was replaced, or packing failed
  kProfileNotFound = 3,  ///< "Profile not found!"
  kJarNotFound = 4,      ///< "File not found!"
  kLogNotWritten = 5,    ///< the JAR was written but a "/SaveLog" file was not
};

/// The operation texts beside "Операция:".
inline constexpr std::string_view kOpenOperation = "Open app...";
inline constexpr std::string_view kAdaptOperation = "Adapt app...";

/// `AppendTextFile`: appends the text and one CR LF to the file, creating it when missing.
/// Answers whether the file was written.
bool AppendTextFile(const std::string& path, std::string_view text);

/// `RunBatch`: the unattended run of one JAR on a window model of its own: the catalogues,
/// the profile (loaded twice around the source layout and canvas handlers), the output name
/// and folder, the open, with ImageReSize the pictures "Выбрать автоматически" ticks for the
/// source size, and the adaptation with their operation texts on the console (none
/// with "/NoProgress"), then the log into every "/SaveLog" file. The messages of the result
/// window go through the context's notifier unless "/NoMessage", and so do the run's warnings
/// ("Warning: ..."). An output path inside WorkDir is refused before the open. An error that
/// escapes a step ends the run with the stop banner in the log; the log files are still
/// written, as no window stays open to show it. The status says the JAR was written whenever
/// it was replaced. Never writes Options.ini or KOV.ini.
BatchStatus RunBatch(Context& context, const BatchArguments& arguments, BatchConsole* console);

}  // namespace kov
