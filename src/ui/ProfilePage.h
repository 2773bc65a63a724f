#pragma once

#include <QWidget>

#include "ui/WindowServices.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kov {

/// The page "Профиль" of profile-editing mode: the profile name field with the list of the
/// existing profiles always open below it, "Сохранить", "Сохранить как" and "Выход".
class ProfilePage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit ProfilePage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

  /// "Сохранить как" with the save dialog's answer (empty: cancelled).
  void SaveAs(const QString& path);

 protected:
  /// Discards the key presses of characters a file name may not hold.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseName(int row);

  WindowServices& services_;
  QLineEdit* name_;
  QListWidget* names_;
  QPushButton* save_;
};

}  // namespace kov
