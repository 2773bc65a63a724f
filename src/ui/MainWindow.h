#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "ui/WindowServices.h"

class QAction;
class QMenu;
class QProgressBar;
class QTabWidget;

namespace kov {

/// The pages of the main window, in tab order.
enum class Page {
  kGeneral,
  kProfile,
  kMainOptions,
  kDisplay,
  kImages,
  kKeyboard,
  kManifest,
  kOptions,
  kSpecialOptions,
  kCount
};

/// The main window: the nine pages of options, the log and the JAR buttons, the menu bar,
/// a view of the window model. Its first showing runs the start-up (FormCreate with the
/// window's own steps: progress bars, error handlers, drops, list icons, language texts,
/// language menu, the first visible page); closing it runs FormDestroy. Every control shows
/// the model through the pages' Refresh, and every edit is a call on the model.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(WindowModel& model, ErrorReport& report, WindowArguments arguments,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  WindowServices& Services() { return services_; }
  QTabWidget* Tabs() const { return tabs_; }
  QWidget* PageWidget(Page page) const { return pages_[static_cast<std::size_t>(page)]; }
  /// The menu entries by their [Menu] key (1 to 18; the sub-menus included).
  QAction* MenuAction(int key) const;
  QMenu* LanguageMenu() const { return languageMenu_; }
  QAction* FaqAction() const { return faq_; }

  /// Shows the model as it is now on every page, the menus and the tabs.
  void RefreshAll();

  /// Applies the language texts (the language window first when no valid file is set).
  void ApplyTexts();

  /// Fills the language menu from the language files (Part of the start-up and a switch).
  void BuildLanguageMenu();

  /// Saves a picture of every shown page into the folder, as NUMBER-NAME.png.
  void SavePages(const QString& folder);

  /// Runs the dropped files' rule: the first name into `JarPath`, the adaptation when
  /// DragAdapt was on at start-up.
  void DropFiles(const std::vector<std::string>& names);

 signals:
  /// The start-up of the first showing is done.
  void Started();
  /// The window was closed (after FormDestroy).
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  /// Shows the model once the window next gets to its events (changes come in runs).
  void QueueRefresh();
  void BuildMenus();
  void BuildPages();
  void StartUp();
  void Pump();
  void ChooseLanguage(int entry, const QString& caption);
  void OpenHelp(const QString& anchor);
  void ShowAbout();
  void SaveProfileDialog();
  void LoadProfileDialog();

  WindowModel& model_;
  ErrorReport& report_;
  WindowArguments arguments_;
  WindowServices services_;
  QTabWidget* tabs_ = nullptr;
  std::vector<QWidget*> pages_;
  std::vector<PageView*> views_;
  std::vector<QAction*> menuActions_;  ///< by [Menu] key - 1
  QMenu* languageMenu_ = nullptr;
  QAction* faq_ = nullptr;
  QElapsedTimer sincePump_;
  int modelWatch_ = 0;
  bool started_ = false;
  bool refreshQueued_ = false;
};

/// "/?" with a display: the usage in a message box, waiting until it is closed. Makes the
/// application object unless one exists.
void ShowUsageBox(int& argc, char** argv, std::string_view usage);

/// The windowed and the profile-editing mode: the result window as the notifier, the main
/// window shown until it is closed. Makes the application object unless one exists.
/// Answers the program's exit status.
int RunMainWindow(int& argc, char** argv, Context& context, const CommandLine& commandLine);

}  // namespace kov
