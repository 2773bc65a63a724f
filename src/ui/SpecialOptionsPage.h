#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "ui/WindowServices.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace kov {

/// The page "СпецОпции": the extra manifest lines, the marker file `UserFile` and the file
/// manager's context-menu settings. Its texts stay Russian whatever the language.
class SpecialOptionsPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit SpecialOptionsPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 private:
  QCheckBox* Box(const char* name, const char* caption, QWidget* parent,
                 bool& (*field)(WindowModel&), void (*set)(WindowModel&, bool) = nullptr);

  WindowServices& services_;
  QTableWidget* extraLines_;
  QLineEdit* fileName_;
  QPlainTextEdit* fileText_;
  QLineEdit* prefix_;
  std::vector<QWidget*> manifestControls_;  ///< switched by `ExtOption.MANIFEST`
  std::vector<QWidget*> userFileControls_;  ///< switched by `ExtOption.AddFile`
  std::vector<std::pair<QCheckBox*, bool& (*)(WindowModel&)>> boxes_;
};

}  // namespace kov
