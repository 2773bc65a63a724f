#pragma once

#include <QPixmap>
#include <QWidget>
#include <utility>
#include <vector>

#include "ui/WindowServices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kov {

/// The page "Основные опции": the canvas catalogue and the chosen descriptor, the group
/// "Адаптация", the canvas picture and the API packages.
class MainOptionsPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit MainOptionsPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 protected:
  /// Fits the canvas picture to its place when that changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* OptionBox(const char* name, const char* caption, bool AdaptOptions::*field);
  void RefreshCanvas();
  void RefreshApi();
  void FitPicture();

  WindowServices& services_;
  QComboBox* canvasList_;
  QLabel* canvasKeys_;
  QLabel* canvasOptions_;
  QLabel* canvasFile_;
  QLabel* canvasComment_;
  QLabel* picture_;
  QCheckBox* nokiaFix_;
  QCheckBox* addApi_;
  QListWidget* apiList_;
  QPushButton* autoSelect_;
  std::vector<std::pair<QCheckBox*, bool AdaptOptions::*>> boxes_;
  Picture shownPicture_;  ///< the picture on show, to convert a new one only
  QPixmap fullPicture_;   ///< the picture on show at its own size
};

}  // namespace kov
