#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <functional>

namespace kov {

/// A text field of digits with up and down arrows beside it: typing takes only the digits
/// 0 to 9 (and Backspace, Delete, the cursor keys), the arrows step the number. The text is
/// the model's; every change by the user is handed on whole.
class NumberBox : public QAbstractSpinBox {
  Q_OBJECT

 public:
  /// `edited` gets the new text after each change by the user.
  NumberBox(std::function<void(const QString&)> edited, QWidget* parent = nullptr);

  /// Shows a text without handing it on.
  void ShowText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& position) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  std::function<void(const QString&)> edited_;
};

}  // namespace kov
