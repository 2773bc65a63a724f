#pragma once

#include <QWidget>

#include "ui/WindowServices.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace kov {

class LogView;

/// The page "Общее": the log, the JAR path, the JAR buttons ("Открыть" and "Закрыть" share
/// one place; only one of them is shown) and the two progress bars.
class GeneralPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit GeneralPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;
  /// Moves the two bars to the model's indicators.
  void RefreshProgress();

  /// The open dialog's filter, "name|mask|name|mask", in Qt's form "name (mask);;name (mask)".
  static QString DialogFilter(const QString& filter);

  /// "Выбрать JAR" with the dialog's answer.
  void Choose(const QString& path);

  LogView* Log() const { return log_; }
  QLineEdit* PathField() const { return path_; }
  QPushButton* ChooseButton() const { return choose_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* CloseButton() const { return close_; }
  QPushButton* AdaptButton() const { return adapt_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* ExitButton() const { return exit_; }
  QProgressBar* OverallBar() const { return overall_; }
  QProgressBar* StepBar() const { return step_; }

  /// The JAR buttons as the menu and the drops use them.
  void Open();
  void Close();
  void Adapt();
  void Restore();
  void PickJar();

 private:
  WindowServices& services_;
  LogView* log_;
  QLineEdit* path_;
  QPushButton* choose_;
  QStackedLayout* openClose_;
  QPushButton* open_;
  QPushButton* close_;
  QPushButton* adapt_;
  QPushButton* restore_;
  QPushButton* exit_;
  QProgressBar* overall_;
  QProgressBar* step_;
};

}  // namespace kov
