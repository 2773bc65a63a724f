#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/AdaptOptions.h"
#include "model/Controls.h"
#include "platform/Context.h"
#include "platform/Progress.h"

namespace kov {

/// Every control whose enabled state the behaviour reads or sets. Lists and grids carry
/// their own `enabled`; these are the rest: pages, groups, check boxes, buttons, menus.
enum class Control {
  // "Общее"
  kOpenButton,
  kAdaptButton,
  kRestoreButton,
  // Pages switched by SetEnabled.
  kDisplayPage,
  kKeyboardPage,
  kManifestPage,
  // "Основные опции"
  kNokiaFix,
  kApiAutoSelect,
  // "Дисплей"
  kTargetSizeGroup,    ///< "Общие настройки"
  kTargetSizeCaption,  ///< "Размер дисплея вашего телефона:"
  kSetFull,
  kReSizeScreen,
  kNoAdaptDisp,
  kSourceSizeGroup,    ///< the application-size group
  kSourceSizeCaption,  ///< "Размер дисплея приложения"
  kDWid,               ///< "отклонение по высоте:"
  kWid,                ///< the number field with its arrows
  kAlgorithmMasks,     ///< "По маскам"
  kAlgorithmAsm,       ///< "Деассемблированием class файлов"
  kAlgorithmContext,   ///< "По контексту значений"
  kFullAsm,
  kReplAll,
  kCaseGroup,  ///< "В случаях:"
  kCaseIf,
  kCaseAssign,
  kCaseReturn,
  kCaseParam,
  kCaseKord,
  // "Изображения"
  kImageReSize,
  kImageGroup,  ///< "Изображение" with the list, preview, captions and both buttons
  kPngOptimize,
  // "Клавиатура"
  kLayoutGroup,   ///< "Базовые раскладки клавиатуры"
  kKeyGridGroup,  ///< "Заменяемые клавиши"
  kNoKey,
  kTouchGroup,  ///< "Настройка Touch Screen"
  kTouchOnRePres,
  kTouchOnRelas,
  kTouchSave,
  kTouchApply,
  kTouchMapCaption,  ///< "Раскладка:"
  // "MANIFEST.MF"
  kManifestSave,
  // "СпецОпции"
  kExtManifestLines,  ///< the label, table and buttons of the extra lines, and `MRepl`
  kExtUserFile,       ///< the labels and fields of `UserFile`
  // Menu entries and the profile page.
  kMenuAutoSave,
  kMenuDragAdapt,
  kMenuOpen,
  kMenuRestore,
  kMenuAdapt,
  kProfileSave,
  kCount
};

/// What changed, so a view can refresh only that.
enum class ModelPart { kState, kOptions, kLists, kGrids, kEnabled, kCanvasInfo, kJar, kProgress };

/// The two progress indicators as model state; Pump hands over to the window, if any.
class ModelProgress : public Progress {
 public:
  explicit ModelProgress(std::function<void(ModelPart)> notify) : notify_(std::move(notify)) {}

  void SetOverall(int percent) override;
  void SetStepMax(std::int64_t maximum) override;
  void SetStep(std::int64_t position) override;
  void Pump() override;

  /// Installed by a window: lets it process its pending events (it throttles them).
  void SetPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }

  int overall = 0;
  std::int64_t step = 0;
  std::int64_t stepMax = 100;

 private:
  std::function<void(ModelPart)> notify_;
  std::function<void()> pumpHook_;
};

/// The main window's state without a widget. The Qt window shows it and forwards the
/// user's edits as calls on the operations that act on it; the console batch drives the
/// same model with no window; tests drive it directly. Operations change fields and then
/// call Changed with the part they touched.
class WindowModel {
 public:
  /// Binds the context's progress to this model's indicators.
  explicit WindowModel(Context& context);
  /// Hands the context back a progress that goes nowhere.
  ~WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  Context& context;
  AdaptOptions options;
  ModelProgress progress;

  // Program settings.
  bool autoSave = true;         ///< the AutoSave menu entry's tick mark
  bool dragAdapt = false;       ///< the `DragAdapt` menu entry's tick mark
  bool dragAdaptInForce = false;  ///< `DragAdapt` as read at start-up: what a drop does
  bool typeMenu = true;         ///< KOV.ini [ShellExt] TypeMenu
  std::string pref = "[Adapted-KOV]";  ///< KOV.ini [ShellExt] Pref

  // Process-wide values.
  std::string jarPath;  ///< `JarPath`
  std::string toName;   ///< `ToName`, empty when unset
  std::string saveTo;   ///< `SaveTo`, empty when unset
  bool profileEditMode = false;  ///< `ProfileEditMode`

  // Window state.
  bool open = false;       ///< a JAR is open (`WorkDir` filled)
  bool openShown = true;   ///< "Открыть" shown; "Закрыть" lies under it
  bool profilePageShown = false;
  bool generalPageShown = true;
  bool manifestPageShown = true;
  /// The claim on `WorkDir` while a JAR is open (a WorkDirLock); empty when none is held.
  std::shared_ptr<void> workDirClaim;

  // Lists and grids.
  ListControl canvasList;     ///< "При адаптации использовать Canvas:" (`Canvas`)
  ListControl targetLayouts;  ///< target layouts (`FromKey`)
  ListControl sourceLayouts;  ///< source layouts (`ToKey`)
  ListControl targetSizes;    ///< "Размер дисплея вашего телефона:" (`FromSize`)
  ListControl sourceSizes;    ///< "Размер дисплея приложения" (`ToSize`)
  /// How many entries of each size list KOV.ini gave; the entries after them were added by
  /// a profile for this run and have no index in KOV.ini.
  int listedScreenSizes = 0;
  ListControl touchMaps;      ///< "Раскладка:" (`TouchMap`)
  ListControl profileNames;   ///< the profile page's name list
  CheckListControl apiPackages;  ///< the API package list
  CheckListControl images;       ///< `ImageList`: paths below `WorkDir`, beginning with "/"
  GridControl keyGrid;    ///< `KeyGrid`: 22 rows (0 the header) by 3 columns
  GridControl touchGrid;  ///< `TouchGrid`: 4 or 5 rows by 3 columns
  std::vector<std::string> targetPicks;  ///< the target pick list (column 2 of `KeyGrid`)
  std::vector<std::string> sourcePicks;  ///< the source pick list (column 1, `TouchGrid`)
  std::string profileName;               ///< the profile page's name field

  // Catalogue tables, filled at start-up.
  struct CanvasEntry {
    std::string file;   ///< the descriptor's bare file name, reopened from key/
    std::string fName;  ///< its [Main] FName
  };
  std::vector<CanvasEntry> canvases;
  struct LayoutEntry {
    std::string path;
    std::string model;  ///< [Info] Model
  };
  std::vector<LayoutEntry> layouts;
  int lastLayout = -1;                       ///< count - 1
  std::vector<std::string> apiPackagePaths;  ///< line for line with apiPackages
  struct ApiEntry {
    std::string name;       ///< display name, matched against a package's Name
    std::string className;  ///< the string looked for in class files
  };
  std::vector<ApiEntry> apiTable;            ///< `ApiTable`
  std::string touchDir = "/touchmap/3x4/";   ///< `TouchDir`, below ProgramDir
  std::vector<std::string> touchMapPaths;    ///< line for line with touchMaps

  // The chosen canvas descriptor as the page shows it.
  struct CanvasInfo {
    std::string key = "-----";
    std::string option = "-----";
    std::string fName = "-----";
    std::string comment = "-----";
    Picture picture;
  } canvasInfo;

  // What the open found.
  std::vector<std::string> classList;    ///< `ClassList`: full paths
  std::vector<bool> apiUsage;            ///< `ApiUsage`, one flag per `ApiTable` entry
  std::vector<std::string> manifestTable;  ///< `ManifestTable`: one key=value row per line
  bool manifestEditMode = false;
  std::vector<std::string> melodies;     ///< the melody list of the run
  Picture imagePreview;                  ///< "Эскиз:"
  std::string imageSizeText;             ///< "Размер:"

  /// The enabled state of a control.
  bool Enabled(Control control) const { return enabled_[static_cast<std::size_t>(control)]; }
  void SetEnabled(Control control, bool enabled) {
    enabled_[static_cast<std::size_t>(control)] = enabled;
  }

  /// Registers an observer of changes; returns a handle for Unsubscribe.
  int Subscribe(std::function<void(ModelPart)> observer);
  void Unsubscribe(int handle);

  /// Tells the observers that a part changed.
  void Changed(ModelPart part);

 private:
  std::array<bool, static_cast<std::size_t>(Control::kCount)> enabled_;
  std::vector<std::pair<int, std::function<void(ModelPart)>>> observers_;
  int nextHandle_ = 1;
};

}  // namespace kov
