#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ErrorReport.h"
#include "app/JarActions.h"
#include "model/WindowModel.h"

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace kov {

/// The language file sections whose texts replace the window's built-in captions.
enum class TextSection { kMenu, kInterfeas };

/// Every caption the language file may replace: the control's setter under its section and
/// key. Controls are made with their built-in Russian texts; Apply sets each from the active
/// language file, [Menu] keys first, then [Interfeas] keys, each in key order, so that a key
/// that feeds two controls gives both the same text. A missing key shows its number.
class Captions {
 public:
  using Setter = std::function<void(const QString&)>;

  void Add(TextSection section, int key, Setter setter);
  void Add(TextSection section, int key, QAbstractButton* button);
  void Add(TextSection section, int key, QLabel* label);
  void Add(TextSection section, int key, QGroupBox* group);
  void Add(TextSection section, int key, QAction* action);
  void Add(TextSection section, int key, QMenu* menu);
  /// The caption of a page's tab.
  void Add(TextSection section, int key, QTabWidget* tabs, QWidget* page);

  void Apply(const Context& context) const;

 private:
  std::multimap<std::pair<int, int>, Setter> setters_;
};

/// A decoded picture (0xAARRGGBB rows) as a Qt image; a null image for an empty picture.
QImage ImageOf(const Picture& picture);

/// Text of the program (UTF-8) for a widget.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A widget's text for the program.
inline std::string S(const QString& text) { return text.toStdString(); }

/// What every page of the main window works with: the model it shows, the actions behind
/// its buttons, the error boundary, the caption table, and the guard that lets only one long
/// operation run at a time.
class WindowServices {
 public:
  WindowServices(WindowModel& model, ErrorReport& report)
      : model_(model), report_(report), actions_(model, report) {}

  WindowModel& Model() { return model_; }
  JarActions& Actions() { return actions_; }
  Captions& Texts() { return captions_; }

  /// Runs an edit of the user through the action boundary: an error ends it with the stop
  /// banner in the log.
  void Edit(const std::function<void()>& edit) { report_.RunAction(edit); }

  /// Runs a long operation (open, adapt, close, restore, a drop) unless one is running:
  /// the window keeps painting meanwhile, and a second click while one runs does nothing.
  /// Answers whether it ran.
  bool Long(const std::function<void()>& operation);
  bool Busy() const { return busy_; }

  /// The list icons of the program folder, loaded at start-up: img/Mobi.bmp before a key
  /// layout, img/Size.bmp before a screen size (empty when missing).
  QIcon layoutIcon;
  QIcon sizeIcon;

 private:
  WindowModel& model_;
  ErrorReport& report_;
  JarActions actions_;
  Captions captions_;
  bool busy_ = false;
};

/// A page of the main window: shows its part of the model on every change.
class PageView {
 public:
  virtual ~PageView() = default;
  virtual void Refresh() = 0;
};

}  // namespace kov
