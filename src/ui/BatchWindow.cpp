#include "ui/BatchWindow.h"

#include <QApplication>
#include <QTimer>
#include <optional>

#include "app/Batch.h"
#include "ui/ConsoleWindow.h"
#include "ui/ResultWindow.h"

namespace kov {

int RunBatchWindow(int& argc, char** argv, Context& context, const BatchArguments& arguments) {
  std::optional<QApplication> application;
  if (QCoreApplication::instance() == nullptr) application.emplace(argc, argv);
  QApplication::setApplicationName("KOV PV");
  // The program ends when both windows are closed: a message shown at the end is left for
  // the user to read, though the console window has gone.
  const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);

  ResultWindow result;
  ConsoleWindow console;
  Notifier& previous = context.GetNotifier();
  context.SetNotifier(result);
  bool over = false;
  const auto quitWhenClosed = [&] {
    if (over && !console.isVisible() && !result.isVisible()) QCoreApplication::quit();
  };
  QObject::connect(&console, &ConsoleWindow::Closed, &console, quitWhenClosed,
                   Qt::QueuedConnection);
  QObject::connect(&result, &QDialog::finished, &console, quitWhenClosed, Qt::QueuedConnection);

  BatchStatus status = BatchStatus::kFailed;
  QTimer::singleShot(10, &console, [&] {
    console.SetRunning(true);
    status = RunBatch(context, arguments, &console);
    over = true;
    quitWhenClosed();
  });
  console.show();
  QApplication::exec();

  context.SetNotifier(previous);
  QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
  return static_cast<int>(status);
}

}  // namespace kov
