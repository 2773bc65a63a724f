#pragma once

#include <QWidget>
#include <vector>

#include "ui/WindowServices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kov {

class IconComboBox;
class NumberBox;

/// the page "Дисплей": the screen sizes and the screen-constant method with its conditions.
class DisplayPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit DisplayPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 private:
  /// A check box of a plain option: a click sets the field and tells the model.
  QCheckBox* OptionBox(const char* caption, const char* name, int key, bool AdaptOptions::*field);
  /// A check box whose click runs a model operation.
  QCheckBox* RuleBox(const char* caption, const char* name, int key,
                     void (*operation)(WindowModel&, bool));
  /// Shows a check box's option and enabled flag.
  void ShowBox(QCheckBox* box, bool checked, Control control);

  WindowServices& services_;
  QGroupBox* targetGroup_;
  QLabel* targetCaption_;
  IconComboBox* targetSizes_;
  QCheckBox* setFull_;
  QCheckBox* reSizeScreen_;
  QGroupBox* sourceGroup_;
  QLabel* sourceCaption_;
  IconComboBox* sourceSizes_;
  QCheckBox* dWid_;
  NumberBox* wid_;
  QRadioButton* masks_;
  QRadioButton* asm_;
  QRadioButton* context_;
  QCheckBox* fullAsm_;
  QCheckBox* replAll_;
  QGroupBox* caseGroup_;
  /// The five "В случаях:" boxes with their options and controls.
  struct CaseBox {
    QCheckBox* box;
    bool AdaptOptions::*field;
    Control control;
  };
  std::vector<CaseBox> cases_;
  QCheckBox* noAdaptDisp_;
};

}  // namespace kov
