#include "ui/GeneralPage.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/LogView.h"

namespace kov {
namespace {

QProgressBar* Bar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFixedHeight(17);
  return bar;
}

}  // namespace

QString GeneralPage::DialogFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    entries << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return entries.join(";;");
}

GeneralPage::GeneralPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  WindowModel& model = services_.Model();
  Captions& texts = services_.Texts();
  log_ = new LogView(model.context.GetLog(), this);
  path_ = new QLineEdit(this);
  choose_ = new QPushButton("Выбрать JAR", this);
  open_ = new QPushButton("Открыть", this);
  close_ = new QPushButton("Закрыть", this);
  adapt_ = new QPushButton("Адаптировать JAR", this);
  restore_ = new QPushButton("Восстановить", this);
  exit_ = new QPushButton("Выход", this);
  overall_ = Bar(this);
  step_ = Bar(this);

  // "Закрыть" lies under "Открыть": one place, one of the two shown.
  openClose_ = new QStackedLayout;
  openClose_->addWidget(open_);
  openClose_->addWidget(close_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(choose_);
  buttons->addLayout(openClose_);
  buttons->addWidget(adapt_);
  buttons->addWidget(restore_);
  buttons->addStretch(1);
  buttons->addWidget(exit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addWidget(path_);
  layout->addLayout(buttons);
  layout->addWidget(overall_);
  layout->addWidget(step_);

  texts.Add(TextSection::kMenu, 2, choose_);
  texts.Add(TextSection::kMenu, 3, adapt_);
  texts.Add(TextSection::kMenu, 10, log_->SaveAction());
  texts.Add(TextSection::kMenu, 11, log_->CopyAction());
  texts.Add(TextSection::kInterfeas, 25, restore_);
  texts.Add(TextSection::kInterfeas, 26, exit_);
  texts.Add(TextSection::kInterfeas, 28, open_);
  texts.Add(TextSection::kInterfeas, 29, close_);

  connect(path_, &QLineEdit::textEdited, this,
          [this](const QString& text) { services_.Actions().Choose(S(text)); });
  connect(choose_, &QPushButton::clicked, this, &GeneralPage::PickJar);
  connect(open_, &QPushButton::clicked, this, &GeneralPage::Open);
  connect(close_, &QPushButton::clicked, this, &GeneralPage::Close);
  connect(adapt_, &QPushButton::clicked, this, &GeneralPage::Adapt);
  connect(restore_, &QPushButton::clicked, this, &GeneralPage::Restore);
  connect(exit_, &QPushButton::clicked, this, [this] { window()->close(); });
}

void GeneralPage::PickJar() {
  if (services_.Busy()) return;
  const Context& context = services_.Model().context;
  const QString path =
      QFileDialog::getOpenFileName(this, Q(context.Text(44, "Interfeas")), QString(),
                                   DialogFilter(Q(context.Text(45, "Interfeas"))));
  if (!path.isEmpty()) Choose(path);
}

void GeneralPage::Choose(const QString& path) { services_.Actions().Choose(S(path)); }

void GeneralPage::Open() {
  services_.Long([this] { services_.Actions().Open(); });
}

void GeneralPage::Close() {
  services_.Long([this] { services_.Actions().Close(); });
}

void GeneralPage::Adapt() {
  if (!services_.Model().Enabled(Control::kAdaptButton)) return;
  services_.Long([this] { services_.Actions().Adapt(); });
}

void GeneralPage::Restore() {
  services_.Long([this] { services_.Actions().Restore(); });
}

void GeneralPage::Refresh() {
  const WindowModel& model = services_.Model();
  if (path_->text() != Q(model.jarPath)) {
    const QSignalBlocker quiet(path_);
    path_->setText(Q(model.jarPath));
  }
  openClose_->setCurrentWidget(model.openShown ? open_ : close_);
  open_->setEnabled(model.Enabled(Control::kOpenButton));
  adapt_->setEnabled(model.Enabled(Control::kAdaptButton));
  restore_->setEnabled(model.Enabled(Control::kRestoreButton));
  RefreshProgress();
}

void GeneralPage::RefreshProgress() {
  const ModelProgress& progress = services_.Model().progress;
  // A bar repaints at once when its value is set; with updates held back it is painted
  // with the rest of the window instead.
  overall_->setUpdatesEnabled(false);
  step_->setUpdatesEnabled(false);
  overall_->setValue(std::clamp(progress.overall, 0, 100));
  // The bar holds an int range: a step count past it is shown in proportion.
  const std::int64_t maximum = std::max<std::int64_t>(progress.stepMax, 1);
  const int scaledMax = static_cast<int>(std::min<std::int64_t>(maximum, 1'000'000));
  step_->setRange(0, scaledMax);
  step_->setValue(
      static_cast<int>(std::clamp<std::int64_t>(progress.step, 0, maximum) * scaledMax / maximum));
  overall_->setUpdatesEnabled(true);
  step_->setUpdatesEnabled(true);
}

}  // namespace kov
