#include "ui/ImagesPage.h"

#include <QCheckBox>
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

#include "adapt/Images.h"
#include "catalog/EnableRules.h"

namespace kov {
namespace {

QLabel* Caption(const char* text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

ImagesPage::ImagesPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  Captions& texts = services_.Texts();

  imageGroup_ = new QGroupBox("Изображение", this);
  imageGroup_->setObjectName("imageGroup");
  QLabel* listCaption = Caption("Изображени в приложении:", "imageListCaption", imageGroup_);
  list_ = new QListWidget(imageGroup_);
  list_->setObjectName("imageList");
  QLabel* previewCaption = Caption("Эскиз:", "imagePreviewCaption", imageGroup_);
  preview_ = new QLabel(imageGroup_);
  preview_->setObjectName("imagePreview");
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setMinimumSize(160, 160);
  // The picture is scaled to the room the layout gives, never the other way round.
  preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  QLabel* sizeCaption = Caption("Размер:", "imageSizeCaption", imageGroup_);
  sizeText_ = new QLabel(imageGroup_);
  sizeText_->setObjectName("imageSize");
  auto_ = new QPushButton("Выбрать автоматически", imageGroup_);
  auto_->setObjectName("imagesAuto");
  all_ = new QPushButton("Выбрать все", imageGroup_);
  all_->setObjectName("imagesAll");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(auto_);
  buttons->addWidget(all_);
  buttons->addStretch(1);
  auto* size = new QHBoxLayout;
  size->addWidget(sizeCaption);
  size->addWidget(sizeText_, 1);
  auto* imageLayout = new QGridLayout(imageGroup_);
  imageLayout->addWidget(listCaption, 0, 0);
  imageLayout->addWidget(list_, 1, 0);
  imageLayout->addLayout(buttons, 2, 0);
  imageLayout->addWidget(previewCaption, 0, 1);
  imageLayout->addWidget(preview_, 1, 1);
  imageLayout->addLayout(size, 2, 1);
  imageLayout->setColumnStretch(0, 1);
  imageLayout->setColumnStretch(1, 1);
  imageLayout->setRowStretch(1, 1);

  auto* options = new QGroupBox("Опции", this);
  options->setObjectName("imageOptionsGroup");
  pngOptimize_ = new QCheckBox("Оптимизировать PNG графику", options);
  pngOptimize_->setObjectName("PNGOptimize");
  imageReSize_ = new QCheckBox("Изменять размер изображений (пропорционально)", options);
  imageReSize_->setObjectName("ImageReSize");
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(pngOptimize_);
  optionsLayout->addWidget(imageReSize_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(imageGroup_, 1);
  layout->addWidget(options);

  texts.Add(TextSection::kInterfeas, 49, imageGroup_);
  texts.Add(TextSection::kInterfeas, 50, listCaption);
  texts.Add(TextSection::kInterfeas, 51, previewCaption);
  texts.Add(TextSection::kInterfeas, 54, sizeCaption);
  texts.Add(TextSection::kInterfeas, 55, auto_);
  texts.Add(TextSection::kInterfeas, 56, all_);
  texts.Add(TextSection::kInterfeas, 78, options);
  texts.Add(TextSection::kInterfeas, 75, pngOptimize_);
  texts.Add(TextSection::kInterfeas, 34, imageReSize_);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    services_.Edit([this, row] { ChooseImage(services_.Model(), row); });
  });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    const bool on = item->checkState() == Qt::Checked;
    services_.Edit([this, row, on] { CheckImage(services_.Model(), row, on); });
  });
  connect(auto_, &QPushButton::clicked, this,
          [this] { services_.Edit([this] { AutoSelectImages(services_.Model()); }); });
  connect(all_, &QPushButton::clicked, this,
          [this] { services_.Edit([this] { SelectAllImages(services_.Model()); }); });
  connect(pngOptimize_, &QCheckBox::clicked, this, [this](bool on) {
    WindowModel& model = services_.Model();
    model.options.PNGOptimize = on;
    model.Changed(ModelPart::kOptions);
  });
  connect(imageReSize_, &QCheckBox::clicked, this, [this](bool on) {
    services_.Edit([this, on] { SetImageReSize(services_.Model(), on); });
  });
}

void ImagesPage::Refresh() {
  const WindowModel& model = services_.Model();
  imageGroup_->setEnabled(model.Enabled(Control::kImageGroup));
  ShowList();
  ShowPreview();
  sizeText_->setText(Q(model.imageSizeText));
  {
    const QSignalBlocker quiet(pngOptimize_);
    pngOptimize_->setChecked(model.options.PNGOptimize);
  }
  pngOptimize_->setEnabled(model.Enabled(Control::kPngOptimize));
  {
    const QSignalBlocker quiet(imageReSize_);
    imageReSize_->setChecked(model.options.ImageReSize);
  }
  imageReSize_->setEnabled(model.Enabled(Control::kImageReSize));
}

void ImagesPage::ShowList() {
  const CheckListControl& images = services_.Model().images;
  const QSignalBlocker quiet(list_);
  const int count = static_cast<int>(images.entries.size());
  while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
  for (int i = 0; i < count; ++i) {
    const QString text = Q(images.entries[static_cast<std::size_t>(i)]);
    QListWidgetItem* item = list_->item(i);
    const Qt::CheckState state =
        images.Checked(static_cast<std::size_t>(i)) ? Qt::Checked : Qt::Unchecked;
    if (item == nullptr) {
      item = new QListWidgetItem(text, list_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      // An item shows its check box only once it has a check state.
      item->setCheckState(state);
      continue;
    }
    if (item->text() != text) item->setText(text);
    if (item->checkState() != state) item->setCheckState(state);
  }
  if (list_->currentRow() != images.selected) list_->setCurrentRow(images.selected);
  list_->setEnabled(images.enabled);
}

void ImagesPage::ShowPreview() {
  const Picture& picture = services_.Model().imagePreview;
  const QSize room = preview_->contentsRect().size();
  if (room == shownRoom_ && picture.width == shown_.width && picture.height == shown_.height &&
      picture.pixels == shown_.pixels) {
    return;
  }
  shown_ = picture;
  shownRoom_ = room;
  QImage image = ImageOf(picture);
  if (image.isNull()) {
    preview_->clear();
    return;
  }
  // A picture larger than the room is shown whole, scaled down; a smaller one as it is.
  if (image.width() > room.width() || image.height() > room.height()) {
    image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  preview_->setPixmap(QPixmap::fromImage(image));
}

void ImagesPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowPreview();
}

}  // namespace kov
