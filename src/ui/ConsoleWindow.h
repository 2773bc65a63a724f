#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "app/ConsoleProgress.h"

class QLabel;
class QProgressBar;

namespace kov {

/// `ConsoleWindow`: the small tool window of a console run with a display: the overall bar,
/// "Операция:" with the operation's text, and the step bar. It closes at the end of the run,
/// but stays open after an error so that the result window's message and the window can be
/// read; it cannot be closed while the run is going.
class ConsoleWindow : public QWidget, public BatchConsole {
  Q_OBJECT

 public:
  explicit ConsoleWindow(QWidget* parent = nullptr);

  void SetOperation(std::string_view text) override;
  void ShowProgress(int overall, std::int64_t step, std::int64_t stepMax) override;
  void Interrupt() override {}
  void Close(bool stopped) override;

  /// Marks the run as going (the window refuses to close) or over.
  void SetRunning(bool running) { running_ = running; }

  QProgressBar* OverallBar() const { return overall_; }
  QProgressBar* StepBar() const { return step_; }
  QLabel* OperationLabel() const { return operation_; }

 signals:
  /// The window was closed (by the run's end or by the user afterwards).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  /// Lets the window repaint while the run holds the thread, at most every 16 ms.
  void Repaint(bool now);

  QProgressBar* overall_;
  QLabel* operation_;
  QProgressBar* step_;
  QElapsedTimer sincePaint_;
  bool running_ = false;
};

}  // namespace kov
