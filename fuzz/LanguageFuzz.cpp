// Feeds text, as a language file of the program folder (lng/*.lng), to the language window
// and menu, the menu's click that makes it the active file (KOV.ini written), and the log's
// numbered messages and interface texts worded from it, placeholders filled. Errors must be
// KovErrors.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Languages.h"
#include "model/WindowModel.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string prog = kov::fuzz::ProgramFolder("prog");
  kov::fuzz::WriteFile(prog + "lng/Fuzz.lng", kov::fuzz::AsText(data, size));
  kov::fuzz::WriteFile(prog + "KOV.ini", kov::ReadFileBytes(kov::fuzz::BuildProgramDir() + "KOV.ini"));

  kov::NullProgress progress;
  kov::fuzz::CountingNotifier notifier;
  kov::Context ctx(prog, progress, notifier);
  kov::WindowModel model(ctx);
  const std::vector<kov::LanguageFileInfo> files = kov::ListLanguageFiles(ctx);
  const std::vector<kov::LanguageMenuEntry> menu = kov::LanguageMenu(ctx);
  kov::fuzz::Check(menu.size() == files.size(), "one menu entry per language file");
  for (std::size_t i = 0; i < files.size(); ++i) {
    kov::LanguageWindowLine(files[i]);
    if (!files[i].path.ends_with("/Fuzz.lng")) continue;
    // The caption as the menu shows it, with an accelerator mark as Qt adds one.
    kov::ClickLanguageMenu(model, static_cast<int>(i), "&" + menu[i].caption);
  }

  ctx.SetLanguageFile("/lng/Fuzz.lng");
  kov::fuzz::Check(kov::LanguageFileValid(ctx), "the language file is there");
  for (int number = 0; number < 100; ++number) {
    ctx.LogMessage(number, "a%s", "b%s2", "", "d", "%s5");
  }
  for (const char* section : {"Interfeas", "Strings", "info"}) {
    for (int number = 0; number < 130; ++number) ctx.Text(number, section, "%s");
  }
  for (const std::string& line : ctx.GetLog().Lines()) kov::TerminalLine(line);
  return 0;
}
