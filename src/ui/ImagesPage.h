#pragma once

#include <QWidget>

#include "ui/WindowServices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kov {

/// the page "Изображения": the image list with its preview and the image options.
class ImagesPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit ImagesPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowList();
  void ShowPreview();

  WindowServices& services_;
  QGroupBox* imageGroup_;
  QListWidget* list_;
  QLabel* preview_;
  QLabel* sizeText_;
  QPushButton* auto_;
  QPushButton* all_;
  QCheckBox* pngOptimize_;
  QCheckBox* imageReSize_;
  /// The picture the preview shows and the room it was scaled to, to scale it again only
  /// when either changed.
  Picture shown_;
  QSize shownRoom_;
};

}  // namespace kov
