#include "ui/MainOptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"

namespace kov {
namespace {

/// A descriptor text under its caption: long texts wrap instead of widening the page.
QLabel* ValueLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel("-----", parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setIndent(12);
  return label;
}

QStringList Entries(const ListControl& list) {
  QStringList entries;
  for (const std::string& entry : list.entries) entries << Q(entry);
  return entries;
}

}  // namespace

MainOptionsPage::MainOptionsPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  WindowModel& model = services_.Model();
  Captions& texts = services_.Texts();

  // "Canvas": the catalogue and what the chosen descriptor says of its canvas.
  auto* canvasGroup = new QGroupBox("Canvas", this);
  auto* canvasCaption = new QLabel("При адаптации использовать Canvas:", canvasGroup);
  canvasList_ = new QComboBox(canvasGroup);
  canvasList_->setObjectName("canvasList");
  canvasList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  canvasList_->setMinimumContentsLength(16);
  auto* refresh = new QPushButton("Обновить список", canvasGroup);
  refresh->setObjectName("refreshCanvases");
  auto* supports = new QGroupBox("Данный Canvas поддерживает:", canvasGroup);
  auto* keysCaption = new QLabel("работу с следующими наборами клавишь:", supports);
  auto* optionsCaption = new QLabel("использовани следующих опций:", supports);
  auto* fileCaption = new QLabel("Имя файла:", supports);
  auto* commentCaption = new QLabel("Комментарии:", supports);
  canvasKeys_ = ValueLabel("canvasKeys", supports);
  canvasOptions_ = ValueLabel("canvasOptions", supports);
  canvasFile_ = ValueLabel("canvasFile", supports);
  canvasComment_ = ValueLabel("canvasComment", supports);

  auto* chooser = new QHBoxLayout;
  chooser->addWidget(canvasList_, 1);
  chooser->addWidget(refresh);
  auto* supportsLayout = new QVBoxLayout(supports);
  for (auto [caption, value] : {std::pair{keysCaption, canvasKeys_},
                                {optionsCaption, canvasOptions_},
                                {fileCaption, canvasFile_},
                                {commentCaption, canvasComment_}}) {
    supportsLayout->addWidget(caption);
    supportsLayout->addWidget(value);
  }
  supportsLayout->addStretch(1);
  auto* canvasLayout = new QVBoxLayout(canvasGroup);
  canvasLayout->addWidget(canvasCaption);
  canvasLayout->addLayout(chooser);
  canvasLayout->addWidget(supports, 1);

  // "Эскиз Canvas'a": the descriptor's picture.
  auto* pictureGroup = new QGroupBox("Эскиз Canvas'a", this);
  picture_ = new QLabel(pictureGroup);
  picture_->setObjectName("canvasPicture");
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumSize(128, 128);
  // The picture follows its place, never the other way round.
  picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  picture_->installEventFilter(this);
  auto* pictureLayout = new QVBoxLayout(pictureGroup);
  pictureLayout->addWidget(picture_, 1);

  // "Адаптация".
  auto* adaptGroup = new QGroupBox("Адаптация", this);
  QCheckBox* jad = OptionBox("JAD", "Создать JAD файл", &AdaptOptions::JAD);
  QCheckBox* bak = OptionBox("BAK", "Создать резервную копию файла", &AdaptOptions::BAK);
  QCheckBox* music = OptionBox("music", "Не добавлять файлы с милодиями", &AdaptOptions::music);
  nokiaFix_ = OptionBox("NokiaFix", "Nokia Canvas FIX ", &AdaptOptions::NokiaFix);
  auto* adaptLayout = new QVBoxLayout(adaptGroup);
  for (QCheckBox* box : {jad, bak, music, nokiaFix_}) adaptLayout->addWidget(box);
  adaptLayout->addStretch(1);

  // "API": the packages the run may add.
  auto* apiGroup = new QGroupBox("API", this);
  addApi_ = new QCheckBox("Включить в дистрибутив приложения API:", apiGroup);
  addApi_->setObjectName("AddApi");
  apiList_ = new QListWidget(apiGroup);
  apiList_->setObjectName("apiList");
  autoSelect_ = new QPushButton("Выбрать автоматически", apiGroup);
  autoSelect_->setObjectName("apiAutoSelect");
  auto* apiLayout = new QVBoxLayout(apiGroup);
  apiLayout->addWidget(addApi_);
  apiLayout->addWidget(apiList_, 1);
  apiLayout->addWidget(autoSelect_, 0, Qt::AlignRight);

  auto* layout = new QGridLayout(this);
  layout->addWidget(canvasGroup, 0, 0);
  layout->addWidget(pictureGroup, 0, 1);
  layout->addWidget(adaptGroup, 1, 0);
  layout->addWidget(apiGroup, 1, 1);
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 2);
  layout->setRowStretch(0, 3);
  layout->setRowStretch(1, 2);

  texts.Add(TextSection::kInterfeas, 1, canvasGroup);
  texts.Add(TextSection::kInterfeas, 2, canvasCaption);
  texts.Add(TextSection::kInterfeas, 3, supports);
  texts.Add(TextSection::kInterfeas, 4, keysCaption);
  texts.Add(TextSection::kInterfeas, 5, optionsCaption);
  texts.Add(TextSection::kInterfeas, 6, fileCaption);
  texts.Add(TextSection::kInterfeas, 7, music);
  texts.Add(TextSection::kInterfeas, 8, bak);
  texts.Add(TextSection::kInterfeas, 9, jad);
  texts.Add(TextSection::kInterfeas, 10, commentCaption);
  texts.Add(TextSection::kInterfeas, 11, refresh);
  texts.Add(TextSection::kInterfeas, 12, pictureGroup);
  texts.Add(TextSection::kInterfeas, 13, adaptGroup);
  texts.Add(TextSection::kInterfeas, 16, apiGroup);
  texts.Add(TextSection::kInterfeas, 17, addApi_);
  texts.Add(TextSection::kInterfeas, 23, autoSelect_);

  connect(canvasList_, &QComboBox::activated, this,
          [this, &model](int index) { services_.Edit([&] { ChooseCanvas(model, index); }); });
  connect(refresh, &QPushButton::clicked, this,
          [this, &model] { services_.Edit([&] { LoadCanvasCatalogue(model); }); });
  connect(addApi_, &QCheckBox::clicked, this,
          [this, &model](bool on) { services_.Edit([&] { SetAddApi(model, on); }); });
  connect(apiList_, &QListWidget::itemChanged, this, [this, &model](QListWidgetItem* item) {
    const int row = apiList_->row(item);
    const bool on = item->checkState() == Qt::Checked;
    services_.Edit([&] { CheckApiPackage(model, row, on); });
  });
  connect(autoSelect_, &QPushButton::clicked, this,
          [this, &model] { services_.Edit([&] { AutoSelect(model, AutoSelectMode::kUser); }); });
}

QCheckBox* MainOptionsPage::OptionBox(const char* name, const char* caption,
                                      bool AdaptOptions::*field) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(name);
  boxes_.emplace_back(box, field);
  connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
    WindowModel& model = services_.Model();
    model.options.*field = on;
    model.Changed(ModelPart::kOptions);
  });
  return box;
}

void MainOptionsPage::Refresh() {
  const WindowModel& model = services_.Model();
  for (const auto& [box, field] : boxes_) {
    const QSignalBlocker quiet(box);
    box->setChecked(model.options.*field);
  }
  nokiaFix_->setEnabled(model.Enabled(Control::kNokiaFix));
  RefreshCanvas();
  RefreshApi();
}

void MainOptionsPage::RefreshCanvas() {
  const WindowModel& model = services_.Model();
  {
    const QSignalBlocker quiet(canvasList_);
    const QStringList entries = Entries(model.canvasList);
    QStringList shown;
    for (int i = 0; i < canvasList_->count(); ++i) shown << canvasList_->itemText(i);
    if (shown != entries) {
      canvasList_->clear();
      canvasList_->addItems(entries);
    }
    canvasList_->setCurrentIndex(
        model.canvasList.selected < canvasList_->count() ? model.canvasList.selected : -1);
    canvasList_->setEnabled(model.canvasList.enabled);
  }
  const WindowModel::CanvasInfo& info = model.canvasInfo;
  canvasKeys_->setText(Q(info.key));
  canvasOptions_->setText(Q(info.option));
  canvasFile_->setText(Q(info.fName));
  canvasComment_->setText(Q(info.comment));
  if (info.picture.width == shownPicture_.width && info.picture.height == shownPicture_.height &&
      info.picture.pixels == shownPicture_.pixels) {
    return;
  }
  shownPicture_ = info.picture;
  fullPicture_ = QPixmap::fromImage(ImageOf(info.picture));
  FitPicture();
}

void MainOptionsPage::FitPicture() {
  // A picture larger than its place is shown smaller, never cut.
  const QSize room = picture_->contentsRect().size();
  if (!fullPicture_.isNull() && !room.isEmpty() &&
      (fullPicture_.width() > room.width() || fullPicture_.height() > room.height())) {
    picture_->setPixmap(fullPicture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    picture_->setPixmap(fullPicture_);
  }
}

bool MainOptionsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::Resize) FitPicture();
  return QWidget::eventFilter(watched, event);
}

void MainOptionsPage::RefreshApi() {
  const WindowModel& model = services_.Model();
  const QSignalBlocker quiet(apiList_);
  const QStringList entries = Entries(model.apiPackages);
  if (apiList_->count() != entries.size()) {
    apiList_->clear();
    for (const QString& entry : entries) {
      auto* item = new QListWidgetItem(entry, apiList_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  for (int row = 0; row < apiList_->count(); ++row) {
    QListWidgetItem* item = apiList_->item(row);
    item->setText(entries[row]);
    item->setCheckState(model.apiPackages.Checked(static_cast<std::size_t>(row)) ? Qt::Checked
                                                                                 : Qt::Unchecked);
  }
  apiList_->setEnabled(model.apiPackages.enabled);
  {
    const QSignalBlocker quietBox(addApi_);
    addApi_->setChecked(model.options.AddApi);
  }
  autoSelect_->setEnabled(model.Enabled(Control::kApiAutoSelect));
}

}  // namespace kov
