#include "ui/ConsoleWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace kov {
namespace {

constexpr int kClientWidth = 435;
constexpr int kClientHeight = 80;
constexpr int kBarWidth = 417;
constexpr int kBarHeight = 17;
constexpr qint64 kPaintPauseMs = 16;

QProgressBar* Bar(QWidget* parent, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setGeometry(9, top, kBarWidth, kBarHeight);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

}  // namespace

ConsoleWindow::ConsoleWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setWindowTitle("KOV PV Console ");
  setFixedSize(kClientWidth, kClientHeight);
  overall_ = Bar(this, 8);
  auto* caption = new QLabel("Операция:", this);
  caption->move(9, 32);
  caption->adjustSize();
  operation_ = new QLabel(this);
  operation_->setGeometry(9 + caption->width() + 6, 32, kBarWidth - caption->width() - 6,
                          caption->height());
  step_ = Bar(this, 55);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
  sincePaint_.start();
}

void ConsoleWindow::SetOperation(std::string_view text) {
  operation_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  Repaint(true);
}

void ConsoleWindow::ShowProgress(int overall, std::int64_t step, std::int64_t stepMax) {
  const bool moved = overall != overall_->value();
  overall_->setValue(std::clamp(overall, 0, 100));
  // The bar holds an int range: a step count past it is shown in proportion.
  const std::int64_t maximum = std::max<std::int64_t>(stepMax, 1);
  const int scaledMax = static_cast<int>(std::min<std::int64_t>(maximum, 1'000'000));
  step_->setRange(0, scaledMax);
  step_->setValue(
      static_cast<int>(std::clamp<std::int64_t>(step, 0, maximum) * scaledMax / maximum));
  Repaint(moved);
}

void ConsoleWindow::Close(bool stopped) {
  running_ = false;
  if (!stopped) close();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

void ConsoleWindow::Repaint(bool now) {
  if (!now && sincePaint_.elapsed() < kPaintPauseMs) return;
  // Input waits until the run is over; painting and window-system events do not.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  sincePaint_.restart();
}

}  // namespace kov
