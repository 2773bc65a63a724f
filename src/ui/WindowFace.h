#pragma once

#include <cstddef>

#include "app/CommandLine.h"
#include "platform/Context.h"

// The window face as the loadable module `kov-window.so` exports it: the program loads it
// only when a window is to be shown, so that a console run maps no window library. Both
// sides are built from the same sources by the same build; the version guards against a
// module left from another build.

/// The version of this interface.
inline constexpr int kWindowFaceVersion = 1;

extern "C" {
/// kWindowFaceVersion of the module.
int kov_window_face_version();
/// The console batch in its window (RunBatchWindow); answers the exit status.
int kov_window_run_batch(int* argc, char** argv, kov::Context* context,
                         const kov::BatchArguments* arguments);
/// The usage in a message box, waiting (ShowUsageBox).
void kov_window_show_usage(int* argc, char** argv, const char* text, std::size_t length);
/// The windowed or profile-editing mode (RunMainWindow); answers the exit status.
int kov_window_run_main(int* argc, char** argv, kov::Context* context,
                        const kov::CommandLine* commandLine);
}
