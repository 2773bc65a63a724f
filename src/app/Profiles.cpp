#include "app/Profiles.h"

#include <exception>
#include <optional>

#include "app/ShellActions.h"
#include "catalog/Canvases.h"
#include "catalog/CatalogFiles.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"
#include "model/ScreenSizeText.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

void RefillNames(WindowModel& model) {
  FillProfileNames(model);
  SetProfileName(model, std::string());
}

/// A profile's size value, read before anything is set so that a bad one changes nothing.
/// Throws KovError naming the profile, the key and the value when it is no screen size.
ScreenSize ReadProfileSize(const IniFile& ini, const std::string& path, std::string_view key) {
  const std::string text = ini.ReadString("Displey", key, "176x220");
  const std::optional<ScreenSize> size = ParseScreenSize(text);
  if (!size) {
    throw KovError("Profile \"" + FileNameOf(path) + "\": [Displey] " + std::string(key) + "=" +
                   text + " is not a screen size (width x height)");
  }
  return *size;
}

/// Selects the entry equal to the size, by text first, else by the size it reads as; a size
/// the list lacks is appended for this run (KOV.ini stays as it is), so that a profile may
/// name any screen.
void SelectProfileSize(ListControl& sizes, ScreenSize size) {
  const std::string text = ScreenSizeText(size);
  if (sizes.SelectText(text)) return;
  for (std::size_t i = 0; i < sizes.entries.size(); ++i) {
    if (ParseScreenSize(sizes.entries[i]) == size) {
      sizes.SelectIndex(static_cast<int>(i));
      return;
    }
  }
  sizes.entries.push_back(text);
  sizes.SelectIndex(static_cast<int>(sizes.entries.size()) - 1);
}

}  // namespace

bool LoadProfile(WindowModel& model, const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  const ScreenSize sourceSize = ReadProfileSize(ini, path, "ToSize");
  const ScreenSize targetSize = ReadProfileSize(ini, path, "FromSize");
  AdaptOptions& o = model.options;
  o.JAD = ini.ReadBool("General", "CreateJAD", false);
  o.BAK = ini.ReadBool("General", "CreateBAK", true);
  o.music = ini.ReadBool("General", "NoAddMusic", false);
  o.AddApi = ini.ReadBool("General", "AddApi", false);
  o.AutoAPI = ini.ReadBool("General", "AutoAPI", false);
  model.canvasList.SelectText(ini.ReadString("General", "CanvasName", "Canvas Clasic"));

  o.SetFull = ini.ReadBool("Displey", "SetFullScreen", true);
  SelectProfileSize(model.sourceSizes, sourceSize);
  SelectProfileSize(model.targetSizes, targetSize);
  o.ImageReSize = ini.ReadBool("Displey", "ImageReSize", false);
  o.ReSizeScreen = ini.ReadBool("Displey", "ReSizeScreen", true);
  o.PNGOptimize = ini.ReadBool("Displey", "PNGOptimize", false);
  o.dWid = ini.ReadBool("Displey", "dWid", false);
  o.Wid = ini.ReadString("Displey", "Wid", "10");
  o.NoAdaptDisp = ini.ReadBool("Displey", "NoAdaptDisp", false);

  o.NoKey = ini.ReadBool("Key", "NoAdaptKey", false);
  model.targetLayouts.SelectText(ini.ReadString("Key", "FromKey", "Error"));
  TargetLayoutChanged(model);
  model.sourceLayouts.SelectText(ini.ReadString("Key", "ToKey", "Error"));
  o.OnRePres = ini.ReadBool("Key", "OnRePres", true);
  o.OnRelas = ini.ReadBool("Key", "OnRelas", true);
  o.AutoKey = ini.ReadBool("Key", "AutoKey", false);
  model.touchMaps.SelectIndex(ini.ReadInt("Key", "TouchMap", 0));
  // The run reads the touch grid, so it must show the map the list now selects.
  TouchMapChosen(model);

  o.AutoNokiaFIX = ini.ReadBool("Mode", "NokiaCanvFix", true);
  o.FullAsm = ini.ReadBool("Mode", "FullAsm", true);
  o.Asm = ini.ReadBool("Mode", "Asm", false);
  o.Context = ini.ReadBool("Mode", "Context", false);
  model.Changed(ModelPart::kOptions);
  model.Changed(ModelPart::kLists);
  // The boxes' click rules follow their new states, as the window's boxes would.
  ApplyOptionRules(model);
  return true;
}

void SaveProfile(WindowModel& model, const std::string& path) {
  const AdaptOptions& o = model.options;
  IniFile ini = IniFile::Load(path);
  const auto flag = [&](std::string_view section, std::string_view key, bool value) {
    ini.Write(section, key, value ? "1" : "0");
  };
  flag("General", "CreateJAD", o.JAD);
  flag("General", "CreateBAK", o.BAK);
  flag("General", "NoAddMusic", o.music);
  flag("General", "AddApi", o.AddApi);
  flag("General", "AutoAPI", o.AutoAPI);
  ini.Write("General", "CanvasName", model.canvasList.Shown());
  flag("Displey", "SetFullScreen", o.SetFull);
  ini.Write("Displey", "ToSize", model.sourceSizes.Shown());
  ini.Write("Displey", "FromSize", model.targetSizes.Shown());
  flag("Displey", "ImageReSize", o.ImageReSize);
  flag("Displey", "ReSizeScreen", o.ReSizeScreen);
  flag("Displey", "PNGOptimize", o.PNGOptimize);
  flag("Displey", "dWid", o.dWid);
  ini.Write("Displey", "Wid", o.Wid);
  flag("Displey", "NoAdaptDisp", o.NoAdaptDisp);
  flag("Key", "NoAdaptKey", o.NoKey);
  ini.Write("Key", "FromKey", model.targetLayouts.Shown());
  ini.Write("Key", "ToKey", model.sourceLayouts.Shown());
  flag("Key", "OnRePres", o.OnRePres);
  flag("Key", "OnRelas", o.OnRelas);
  flag("Key", "AutoKey", o.AutoKey);
  ini.Write("Key", "TouchMap", std::to_string(model.touchMaps.selected));
  flag("Mode", "NokiaCanvFix", o.AutoNokiaFIX);
  flag("Mode", "FullAsm", o.FullAsm);
  flag("Mode", "Asm", o.Asm);
  flag("Mode", "Context", o.Context);
  ini.Save(path);
  model.context.GetNotifier().ShowMes(model.context.Text(80, "Interfeas"));
}

bool LoadProfileFromMenu(WindowModel& model, const std::string& path) {
  if (!FileExists(path)) return false;
  LoadProfile(model, path);
  model.context.GetNotifier().ShowMes(model.context.Text(81, "Interfeas"));
  return true;
}

void FillProfileNames(WindowModel& model) {
  model.profileNames.Clear();
  ListFiles(BelowProgramDir(model.context.ProgramDir(), "profile/"), "*.jap",
            model.profileNames.entries, true, false, 0);
  model.Changed(ModelPart::kLists);
}

void CreateProfile(WindowModel& model) {
  FillProfileNames(model);
  model.profilePageShown = true;
  model.generalPageShown = false;
  model.manifestPageShown = false;
  // The mode is entered before the pages are enabled: the touch group, which otherwise
  // needs an open JAR, is then editable too.
  model.profileEditMode = true;
  std::exception_ptr canvasError;
  try {
    SetEnabled(model, true);
  } catch (const KovError&) {
    canvasError = std::current_exception();
  }
  for (const Control control : {Control::kMenuAutoSave, Control::kMenuDragAdapt, Control::kMenuOpen,
                                Control::kMenuRestore, Control::kMenuAdapt}) {
    model.SetEnabled(control, false);
  }
  model.SetEnabled(Control::kProfileSave, !model.profileName.empty());
  model.Changed(ModelPart::kState);
  model.Changed(ModelPart::kEnabled);
  if (canvasError) std::rethrow_exception(canvasError);
}

bool ProfileNameAccepts(std::string_view typed) {
  return typed.find_first_of(kRefusedNameCharacters) == std::string_view::npos;
}

bool TypeProfileName(WindowModel& model, std::string_view typed) {
  if (!ProfileNameAccepts(typed)) return false;
  SetProfileName(model, model.profileName + std::string(typed));
  return true;
}

void SetProfileName(WindowModel& model, std::string name) {
  model.profileName = std::move(name);
  model.SetEnabled(Control::kProfileSave, !model.profileName.empty());
  model.Changed(ModelPart::kOptions);
  model.Changed(ModelPart::kEnabled);
}

void SaveNamedProfile(WindowModel& model) {
  if (model.profileName.empty() || !ProfileNameAccepts(model.profileName) ||
      model.profileName == "..") {
    throw KovError("'" + model.profileName + "' is not a valid profile name");
  }
  SaveProfile(model,
              BelowProgramDir(model.context.ProgramDir(), "profile/") + model.profileName + ".jap");
  RefillNames(model);
  // A new profile is a new action in the file managers, where they are installed.
  RefreshShellActions(model.context);
}

void SaveProfileAs(WindowModel& model, const std::string& path) {
  SaveProfile(model, path);
  RefillNames(model);
}

}  // namespace kov
