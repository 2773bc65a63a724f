#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "ui/WindowServices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kov {

class IconComboBox;
class PickGrid;

/// the page "Клавиатура": the key layouts, the key grid and the touch screen settings.
class KeyboardPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit KeyboardPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 private:
  /// The key grid's title of column 1 or 2 (the language file's words for them).
  void SetTitle(int column, const QString& title);
  /// Makes the title row as high as its titles need.
  void FitTitles();
  void ShowTouch();

  WindowServices& services_;
  QGroupBox* layoutGroup_;
  IconComboBox* targetLayouts_;
  IconComboBox* sourceLayouts_;
  QGroupBox* keyGroup_;
  PickGrid* keyGrid_;
  std::array<QString, 2> titles_;
  QGroupBox* touchGroup_;
  PickGrid* touchGrid_;
  QLabel* touchMapCaption_;
  QComboBox* touchMaps_;
  QPushButton* save_;
  QPushButton* apply_;
  QCheckBox* onRePres_;
  QCheckBox* onRelas_;
  QCheckBox* noKey_;
};

}  // namespace kov
