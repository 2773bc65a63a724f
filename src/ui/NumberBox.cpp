#include "ui/NumberBox.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "model/NumberField.h"
#include "ui/WindowServices.h"

namespace kov {

NumberBox::NumberBox(std::function<void(const QString&)> edited, QWidget* parent)
    : QAbstractSpinBox(parent), edited_(std::move(edited)) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { edited_(text); });
}

void NumberBox::ShowText(const QString& text) {
  if (lineEdit()->text() == text) return;
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->setText(text);
}

void NumberBox::stepBy(int steps) {
  const QString text = Q(StepNumberField(S(lineEdit()->text()), steps));
  ShowText(text);
  edited_(text);
}

QValidator::State NumberBox::validate(QString& input, int& /*position*/) const {
  return NumberFieldAccepts(S(input)) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const {
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QSize NumberBox::sizeHint() const {
  // Room for four digits beside the arrows.
  QSize size = QAbstractSpinBox::sizeHint();
  size.setWidth(std::max(size.width(), fontMetrics().horizontalAdvance("00000") + 30));
  return size;
}

QSize NumberBox::minimumSizeHint() const { return sizeHint(); }

}  // namespace kov
