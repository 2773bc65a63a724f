#include "app/Settings.h"

#include <exception>

#include "app/Profiles.h"
#include "app/ShellActions.h"
#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/CatalogFiles.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"
#include "platform/Ini.h"

namespace kov {
namespace {

// Runs one start-up step; its KovError is kept (the first one only) so the steps after it
// still run and the window does not start half set up. The caller throws it at the end.
template <typename Step>
void RunStep(std::exception_ptr& first, Step step) {
  try {
    step();
  } catch (const KovError&) {
    if (!first) first = std::current_exception();
  }
}

void ReadScreenSizes(WindowModel& model, const IniFile& kov) {
  const int count = BoundedCount(kov, "Screen", "n");
  model.targetSizes.Clear();
  for (int j = 1; j <= count; ++j) {
    model.targetSizes.entries.push_back(kov.ReadString("Screen", std::to_string(j), ""));
  }
  model.sourceSizes.Clear();
  model.sourceSizes.entries = model.targetSizes.entries;
  model.listedScreenSizes = static_cast<int>(model.targetSizes.entries.size());
}

void LoadCataloguesInto(WindowModel& model, bool readShellExt, std::exception_ptr& first) {
  RunStep(first, [&] { LoadCanvasCatalogue(model); });
  LoadKeyLayouts(model);
  LoadApiPackages(model);
  FillKeyNames(model);
  const IniFile kov = IniFile::Load(KovIniPath(model));
  LoadApiTable(model, KovIniPath(model));
  model.context.SetLanguageFile(kov.ReadString("Options", "LanguageFile", ""));
  ReadScreenSizes(model, kov);
  if (readShellExt) {
    model.typeMenu = kov.ReadBool("ShellExt", "TypeMenu", true);
    model.pref = kov.ReadString("ShellExt", "Pref", "[Adapted-KOV]");
  }
  model.Changed(ModelPart::kLists);
  model.Changed(ModelPart::kOptions);
}

void WriteOptions(WindowModel& model, IniFile& ini) {
  const AdaptOptions& o = model.options;
  const auto flag = [&](std::string_view section, std::string_view key, bool value) {
    ini.Write(section, key, value ? "1" : "0");
  };
  const auto number = [&](std::string_view key, int value) {
    ini.Write("General", key, std::to_string(value));
  };
  number("FromKey", model.targetLayouts.selected);
  number("ToKey", model.sourceLayouts.selected);
  number("Canvas", model.canvasList.selected);
  // A size a profile added for this run has no KOV.ini index: the next start would read its
  // index as another entry or none, so the file keeps the choice it held before.
  const auto sizeIndex = [&](std::string_view key, const ListControl& sizes) {
    if (sizes.selected < model.listedScreenSizes) number(key, sizes.selected);
  };
  sizeIndex("FromSize", model.targetSizes);
  sizeIndex("ToSize", model.sourceSizes);
  for (const auto& [key, value] : {std::pair<const char*, bool>{"JAD", o.JAD},
                                   {"BAK", o.BAK},
                                   {"music", o.music},
                                   {"NoKey", o.NoKey},
                                   {"AddApi", o.AddApi},
                                   {"SetFull", o.SetFull},
                                   {"ReSizeScreen", o.ReSizeScreen},
                                   {"ImageReSize", o.ImageReSize},
                                   {"dWid", o.dWid},
                                   {"ReplAll", o.ReplAll},
                                   {"if", o.If},
                                   {"Asing", o.Asing},
                                   {"Return", o.Return},
                                   {"Param", o.Param},
                                   {"Kord", o.Kord},
                                   {"OnRePres", o.OnRePres},
                                   {"OnRelas", o.OnRelas}}) {
    flag("General", key, value);
  }
  ini.Write("General", "Wid", o.Wid);
  flag("ExtOption", "AddFile", o.ExtOption.AddFile);
  flag("ExtOption", "MANIFEST", o.ExtOption.MANIFEST);
  flag("ExtOption", "MRepl", o.ExtOption.MRepl);
  ini.Write("ExtOption", "FName", o.ExtOption.FName);
  ini.Write("ExtOption", "FText", JoinList(o.ExtOption.FText));
  ini.Write("ExtOption", "Param", JoinList(o.ExtOption.Param));
  for (const auto& [key, value] : {std::pair<const char*, bool>{"FullAsm", o.FullAsm},
                                   {"Asm", o.Asm},
                                   {"Context", o.Context},
                                   {"PNGOptimize", o.PNGOptimize},
                                   {"AutoKey", o.AutoKey},
                                   {"AutoAPI", o.AutoAPI},
                                   {"AutoNokiaFIX", o.AutoNokiaFIX}}) {
    flag("General", key, value);
  }
  number("TouchMap", model.touchMaps.selected);
  flag("General", "NoAdaptDisp", o.NoAdaptDisp);
}

}  // namespace

std::string OptionsIniPath(const WindowModel& model) {
  return BelowProgramDir(model.context.SettingsDir(), "Options.ini");
}

std::string KovIniPath(const WindowModel& model) {
  return BelowProgramDir(model.context.SettingsDir(), "KOV.ini");
}

void LoadCatalogues(WindowModel& model, bool readShellExt) {
  std::exception_ptr first;
  LoadCataloguesInto(model, readShellExt, first);
  if (first) std::rethrow_exception(first);
}

void ReadOptionsIni(WindowModel& model) {
  const IniFile ini = IniFile::Load(OptionsIniPath(model));
  if (!ini.ReadBool("General", "Save", true)) {
    model.autoSave = false;
    model.Changed(ModelPart::kOptions);
    return;
  }
  AdaptOptions& o = model.options;
  const auto flag = [&](std::string_view key, bool fallback) {
    return ini.ReadBool("General", key, fallback);
  };
  o.Wid = ini.ReadString("General", "Wid", "10");
  model.targetLayouts.SelectIndex(ini.ReadInt("General", "FromKey", 0));
  model.canvasList.SelectIndex(ini.ReadInt("General", "Canvas", 0));
  model.targetSizes.SelectIndex(ini.ReadInt("General", "FromSize", 1));
  TargetLayoutChanged(model);
  model.sourceLayouts.SelectIndex(ini.ReadInt("General", "ToKey", 1));
  model.sourceSizes.SelectIndex(ini.ReadInt("General", "ToSize", 1));
  o.JAD = flag("JAD", false);
  o.BAK = flag("BAK", true);
  o.music = flag("music", false);
  o.NoKey = flag("NoKey", false);
  o.AddApi = flag("AddApi", false);
  o.SetFull = flag("SetFull", true);
  o.ReSizeScreen = flag("ReSizeScreen", true);
  o.ImageReSize = flag("ImageReSize", false);
  o.dWid = flag("dWid", false);
  o.ReplAll = flag("ReplAll", false);
  o.If = flag("if", true);
  o.Asing = flag("Asing", true);
  o.Return = flag("Return", true);
  o.Param = flag("Param", true);
  o.Kord = flag("Kord", true);
  o.OnRePres = flag("OnRePres", true);
  o.OnRelas = flag("OnRelas", true);
  model.dragAdapt = flag("DragAdapt", false);
  model.dragAdaptInForce = model.dragAdapt;
  o.ExtOption.AddFile = ini.ReadBool("ExtOption", "AddFile", false);
  ApplyExtAddFileRule(model);
  o.ExtOption.MANIFEST = ini.ReadBool("ExtOption", "MANIFEST", false);
  ApplyExtManifestRule(model);
  o.ExtOption.MRepl = ini.ReadBool("ExtOption", "MRepl", true);
  o.ExtOption.FName = ini.ReadString("ExtOption", "FName", "Adapted.txt");
  o.ExtOption.FText = SplitList(
      ini.ReadString("ExtOption", "FText", "This game adapted by KOV 1.1 Pravel Edition"));
  o.ExtOption.Param = SplitList(ini.ReadString("ExtOption", "Param", "Adapted-By=KOV/PV"));
  o.FullAsm = flag("FullAsm", true);
  o.Asm = flag("Asm", false);
  o.Context = flag("Context", false);
  o.PNGOptimize = flag("PNGOptimize", false);
  o.AutoKey = flag("AutoKey", false);
  o.AutoAPI = flag("AutoAPI", false);
  o.AutoNokiaFIX = flag("AutoNokiaFIX", true);
  model.touchMaps.SelectIndex(ini.ReadInt("General", "TouchMap", 0));
  o.NoAdaptDisp = flag("NoAdaptDisp", false);
  model.Changed(ModelPart::kOptions);
  model.Changed(ModelPart::kLists);
  // The boxes just set run their click rules, as the window's boxes do when set.
  ApplyOptionRules(model);
}

void FormCreate(WindowModel& model, const WindowArguments& arguments) {
  std::exception_ptr first;
  LoadCataloguesInto(model, true, first);
  RunStep(first, [&] { ReadOptionsIni(model); });
  // Also when Options.ini is not read: the fields follow their boxes from the start.
  ApplyExtAddFileRule(model);
  ApplyExtManifestRule(model);
  RunStep(first, [&] { SourceLayoutChanged(model); });
  RunStep(first, [&] { CanvasChanged(model); });

  model.context.GetLog().Clear();
  model.context.GetLog().Append(kLogHeader);
  model.context.GetLog().Append(" ");

  model.toName.clear();
  model.saveTo.clear();
  if (!arguments.jarPath.empty()) ChooseJar(model, arguments.jarPath);
  model.toName = arguments.toName;

  if (model.profileEditMode) {
    RunStep(first, [&] { CreateProfile(model); });
  } else {
    SetEnabled(model, false);
    model.profilePageShown = false;
  }
  model.Changed(ModelPart::kState);
  if (first) std::rethrow_exception(first);
}

void FormDestroy(WindowModel& model) {
  const std::string optionsPath = OptionsIniPath(model);
  IniFile options = IniFile::Load(optionsPath);
  options.Write("General", "DragAdapt", model.dragAdapt ? "1" : "0");
  const bool saveAll = model.autoSave && !model.profileEditMode;
  if (saveAll) WriteOptions(model, options);
  options.Save(optionsPath);
  if (saveAll) {
    IniWriteBool(KovIniPath(model), "ShellExt", "TypeMenu", model.typeMenu);
    IniWriteString(KovIniPath(model), "ShellExt", "Pref", model.pref);
    // The file managers' actions show Pref and TypeMenu: installed ones follow them.
    RefreshShellActions(model.context);
  }
}

void ToggleAutoSave(WindowModel& model) {
  model.autoSave = !model.autoSave;
  IniWriteString(KovIniPath(model), "Options", "AutoSave", model.autoSave ? "True" : "False");
  IniWriteBool(OptionsIniPath(model), "General", "Save", model.autoSave);
  model.Changed(ModelPart::kOptions);
}

void ToggleDragAdapt(WindowModel& model) {
  model.dragAdapt = !model.dragAdapt;
  model.Changed(ModelPart::kOptions);
}

}  // namespace kov
