#pragma once

#include "app/CommandLine.h"
#include "platform/Context.h"

namespace kov {

/// The console batch with a display: shows the console window, runs the batch 10 ms after it
/// appears, with the result window showing the batch's messages, and answers the batch's
/// exit status once the console window and any message shown are closed. Makes the
/// application object unless one exists.
int RunBatchWindow(int& argc, char** argv, Context& context, const BatchArguments& arguments);

}  // namespace kov
