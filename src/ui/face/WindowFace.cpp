#include "ui/WindowFace.h"

#include <string_view>

#include "ui/BatchWindow.h"
#include "ui/MainWindow.h"

extern "C" {

__attribute__((visibility("default"))) int kov_window_face_version() {
  return kWindowFaceVersion;
}

__attribute__((visibility("default"))) int kov_window_run_batch(
    int* argc, char** argv, kov::Context* context, const kov::BatchArguments* arguments) {
  return kov::RunBatchWindow(*argc, argv, *context, *arguments);
}

__attribute__((visibility("default"))) void kov_window_show_usage(int* argc, char** argv,
                                                                  const char* text,
                                                                  std::size_t length) {
  kov::ShowUsageBox(*argc, argv, std::string_view(text, length));
}

__attribute__((visibility("default"))) int kov_window_run_main(
    int* argc, char** argv, kov::Context* context, const kov::CommandLine* commandLine) {
  return kov::RunMainWindow(*argc, argv, *context, *commandLine);
}
}
