#include "ui/KeyboardPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "ui/IconComboBox.h"
#include "ui/PickGrid.h"

namespace kov {
namespace {

constexpr int kLayoutTextOffset = 20;
constexpr int kKeyRows = 22;

QGroupBox* Group(const char* title, const char* name, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  return group;
}

QLabel* Caption(const char* text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

void ShowCheck(QCheckBox* box, bool checked, bool enabled) {
  if (box->isChecked() != checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
  }
  box->setEnabled(enabled);
}

}  // namespace

KeyboardPage::KeyboardPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  WindowModel& model = services_.Model();
  Captions& texts = services_.Texts();

  layoutGroup_ = Group("Базовые раскладки клавиатуры", "layoutGroup", this);
  QLabel* targetCaption = Caption(
      "Выберите раскладку под которую требуется адаптировать приложение:", "targetLayoutCaption",
      layoutGroup_);
  targetLayouts_ = new IconComboBox(kLayoutTextOffset, layoutGroup_);
  targetLayouts_->setObjectName("FromKey");
  QLabel* sourceCaption = Caption(
      "Выберите раскладку с использованием которой написано приложение:", "sourceLayoutCaption",
      layoutGroup_);
  sourceLayouts_ = new IconComboBox(kLayoutTextOffset, layoutGroup_);
  sourceLayouts_->setObjectName("ToKey");
  for (IconComboBox* list : {targetLayouts_, sourceLayouts_}) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(16);
  }
  auto* layoutLayout = new QGridLayout(layoutGroup_);
  layoutLayout->addWidget(targetCaption, 0, 0);
  layoutLayout->addWidget(targetLayouts_, 0, 1);
  layoutLayout->addWidget(sourceCaption, 1, 0);
  layoutLayout->addWidget(sourceLayouts_, 1, 1);
  layoutLayout->setColumnStretch(0, 1);

  keyGroup_ = Group("Заменяемые клавиши", "keyGridGroup", this);
  keyGrid_ = new PickGrid(
      [&model](int row, int column) -> const std::vector<std::string>* {
        if (row < 1 || row >= kKeyRows) return nullptr;
        if (column == 1) return &model.sourcePicks;
        if (column == 2) return &model.targetPicks;
        return nullptr;
      },
      [this](int row, int column, const QString& text) {
        services_.Edit([&] { EditKeyCell(services_.Model(), row, column, S(text)); });
      },
      keyGroup_);
  keyGrid_->setObjectName("keyGrid");
  keyGrid_->SetFixed(1, 1);
  keyGrid_->setColumnCount(3);
  keyGrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  keyGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Long column titles take a second line rather than being cut.
  keyGrid_->setWordWrap(true);
  connect(keyGrid_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this] { FitTitles(); });
  titles_ = {"Клавиша приложения", "Клавиша телефона"};
  auto* keyLayout = new QVBoxLayout(keyGroup_);
  keyLayout->addWidget(keyGrid_);

  touchGroup_ = Group("Настройка Touch Screen", "touchGroup", this);
  QLabel* touchCaption =
      Caption("Карта эмуляции клавишь на дисплее:", "touchGridCaption", touchGroup_);
  touchGrid_ = new PickGrid(
      [&model](int /*row*/, int /*column*/) { return &model.sourcePicks; },
      [this](int row, int column, const QString& text) {
        services_.Edit([&] { EditTouchCell(services_.Model(), row, column, S(text)); });
      },
      touchGroup_);
  touchGrid_->setObjectName("touchGrid");
  touchGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  touchGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  touchGrid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  touchMapCaption_ = new QLabel("Раскладка:", touchGroup_);
  touchMapCaption_->setObjectName("touchMapCaption");
  touchMaps_ = new QComboBox(touchGroup_);
  touchMaps_->setObjectName("TouchMap");
  save_ = new QPushButton("Сохранить", touchGroup_);
  save_->setObjectName("touchSave");
  apply_ = new QPushButton("Приенить", touchGroup_);
  apply_->setObjectName("touchApply");
  onRePres_ = new QCheckBox("Обрабатывать повторное нажатие", touchGroup_);
  onRePres_->setObjectName("OnRePres");
  onRelas_ = new QCheckBox("Обрабатывать отпускание клавиши", touchGroup_);
  onRelas_->setObjectName("OnRelas");
  auto* mapRow = new QHBoxLayout;
  mapRow->addWidget(touchMapCaption_);
  mapRow->addWidget(touchMaps_, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(save_);
  buttonRow->addWidget(apply_);
  buttonRow->addStretch(1);
  auto* touchLayout = new QVBoxLayout(touchGroup_);
  touchLayout->addWidget(touchCaption);
  touchLayout->addWidget(touchGrid_);
  touchLayout->addLayout(mapRow);
  touchLayout->addLayout(buttonRow);
  touchLayout->addWidget(onRePres_);
  touchLayout->addWidget(onRelas_);

  noKey_ = new QCheckBox("Не адаптировать клавиатуру", this);
  noKey_->setObjectName("NoKey");

  auto* right = new QVBoxLayout;
  right->addWidget(touchGroup_);
  right->addStretch(1);
  right->addWidget(noKey_);
  auto* lower = new QHBoxLayout;
  lower->addWidget(keyGroup_, 1);
  lower->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(layoutGroup_);
  layout->addLayout(lower, 1);

  texts.Add(TextSection::kInterfeas, 15, noKey_);
  texts.Add(TextSection::kInterfeas, 18, save_);
  texts.Add(TextSection::kInterfeas, 58, layoutGroup_);
  texts.Add(TextSection::kInterfeas, 59, targetCaption);
  texts.Add(TextSection::kInterfeas, 60, sourceCaption);
  texts.Add(TextSection::kInterfeas, 61, touchGroup_);
  texts.Add(TextSection::kInterfeas, 62, onRePres_);
  texts.Add(TextSection::kInterfeas, 63, onRelas_);
  texts.Add(TextSection::kInterfeas, 64, touchCaption);
  texts.Add(TextSection::kInterfeas, 66, keyGroup_);
  texts.Add(TextSection::kInterfeas, 67, [this](const QString& text) { SetTitle(1, text); });
  texts.Add(TextSection::kInterfeas, 68, [this](const QString& text) { SetTitle(2, text); });
  texts.Add(TextSection::kInterfeas, 83, apply_);
  texts.Add(TextSection::kInterfeas, 85, touchMapCaption_);

  connect(targetLayouts_, &QComboBox::activated, this, [this](int index) {
    services_.Edit([this, index] { ChooseTargetLayout(services_.Model(), index); });
  });
  connect(sourceLayouts_, &QComboBox::activated, this, [this](int index) {
    services_.Edit([this, index] { ChooseSourceLayout(services_.Model(), index); });
  });
  connect(touchMaps_, &QComboBox::activated, this, [this](int index) {
    services_.Edit([this, index] { ChooseTouchMap(services_.Model(), index); });
  });
  connect(save_, &QPushButton::clicked, this,
          [this] { services_.Edit([this] { SaveTouchMap(services_.Model()); }); });
  connect(apply_, &QPushButton::clicked, this,
          [this] { services_.Edit([this] { ApplyTouchMap(services_.Model()); }); });
  connect(onRePres_, &QCheckBox::clicked, this, [&model](bool on) {
    model.options.OnRePres = on;
    model.Changed(ModelPart::kOptions);
  });
  connect(onRelas_, &QCheckBox::clicked, this, [&model](bool on) {
    model.options.OnRelas = on;
    model.Changed(ModelPart::kOptions);
  });
  connect(noKey_, &QCheckBox::clicked, this,
          [this](bool on) { services_.Edit([this, on] { SetNoKey(services_.Model(), on); }); });
}

void KeyboardPage::SetTitle(int column, const QString& title) {
  titles_[static_cast<std::size_t>(column - 1)] = title;
  if (keyGrid_->rowCount() == 0) return;
  keyGrid_->ShowCell(0, column, title);
  FitTitles();
}

void KeyboardPage::FitTitles() {
  if (keyGrid_->rowCount() > 0) keyGrid_->resizeRowToContents(0);
}

void KeyboardPage::Refresh() {
  const WindowModel& model = services_.Model();
  layoutGroup_->setEnabled(model.Enabled(Control::kLayoutGroup));
  ShowComboList(targetLayouts_, model.targetLayouts, services_.layoutIcon);
  ShowComboList(sourceLayouts_, model.sourceLayouts, services_.layoutIcon);

  keyGroup_->setEnabled(model.Enabled(Control::kKeyGridGroup));
  keyGrid_->Show(model.keyGrid);
  // Row 0 is the header: its titles are the window's words, not the model's.
  for (int column = 1; column <= 2 && model.keyGrid.rows > 0; ++column) {
    keyGrid_->ShowCell(0, column, titles_[static_cast<std::size_t>(column - 1)]);
  }
  FitTitles();

  ShowTouch();
  ShowCheck(noKey_, model.options.NoKey, model.Enabled(Control::kNoKey));
}

void KeyboardPage::ShowTouch() {
  const WindowModel& model = services_.Model();
  touchGroup_->setEnabled(model.Enabled(Control::kTouchGroup));
  const int rows = touchGrid_->rowCount();
  touchGrid_->Show(model.touchGrid);
  if (rows != touchGrid_->rowCount() || touchGrid_->height() != touchGrid_->FullHeight()) {
    touchGrid_->setFixedHeight(touchGrid_->FullHeight());
  }
  touchMapCaption_->setEnabled(model.Enabled(Control::kTouchMapCaption));
  ShowComboList(touchMaps_, model.touchMaps);
  save_->setEnabled(model.Enabled(Control::kTouchSave));
  apply_->setEnabled(model.Enabled(Control::kTouchApply));
  ShowCheck(onRePres_, model.options.OnRePres, model.Enabled(Control::kTouchOnRePres));
  ShowCheck(onRelas_, model.options.OnRelas, model.Enabled(Control::kTouchOnRelas));
}

}  // namespace kov
