#include "ui/ResultWindow.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace kov {
namespace {

constexpr int kTextLeft = 88;
constexpr int kMinWidth = 279;
constexpr int kHeight = 128;
constexpr int kIconSize = 32;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QLabel* IconLabel(QWidget* parent, QStyle::StandardPixmap icon) {
  auto* label = new QLabel(parent);
  label->setPixmap(parent->style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
  label->setGeometry(14, 16, kIconSize, kIconSize);
  return label;
}

/// Centres a top-level widget on the screen it is on (or the primary one).
void CentreOnScreen(QWidget* widget) {
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  widget->move(area.center() - QPoint(widget->width() / 2, widget->height() / 2));
}

}  // namespace

ResultWindow::ResultWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle("KOV PV");
  resultIcon_ = IconLabel(this, QStyle::SP_MessageBoxInformation);
  inputIcon_ = IconLabel(this, QStyle::SP_MessageBoxQuestion);
  result_ = new QLabel("Результат", this);
  prompt_ = new QLabel(this);
  field_ = new QLineEdit(this);
  ok_ = new QPushButton("ОК", this);
  ok_->setDefault(true);
  // Escape rejects a dialog, which closes it like the button does.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  ShowFace(false);
}

void ResultWindow::ShowFace(bool input) {
  resultIcon_->setVisible(!input);
  result_->setVisible(!input);
  inputIcon_->setVisible(input);
  prompt_->setVisible(input);
  field_->setVisible(input);

  QLabel* label = input ? prompt_ : result_;
  label->adjustSize();
  label->move(kTextLeft, input ? 18 : 32);
  const int width = std::max(kMinWidth, kTextLeft + label->width() + 20);
  setFixedSize(width, kHeight);
  field_->setGeometry(kTextLeft, 37, width - kTextLeft - 30, field_->sizeHint().height());
  ok_->setGeometry(width / 2 - 57, 64, 75, 25);
  CentreOnScreen(this);
}

void ResultWindow::MessageBox(const std::string& text) {
  QMessageBox::information(nullptr, "KOV PV", FromUtf8(text));
}

void ResultWindow::ShowMes(const std::string& message) {
  result_->setText(FromUtf8(message));
  ShowFace(false);
  setModal(false);
  show();
  raise();
}

std::string ResultWindow::ShowWriteMes(const std::string& prompt, const std::string& initial) {
  prompt_->setText(FromUtf8(prompt));
  field_->setText(FromUtf8(initial));
  ShowFace(true);
  exec();  // there is no cancel: whatever the field holds is the answer
  return field_->text().toStdString();
}

std::string ResultWindow::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& initial) {
  bool accepted = false;
  const QString text = QInputDialog::getText(nullptr, FromUtf8(caption), FromUtf8(prompt),
                                             QLineEdit::Normal, FromUtf8(initial), &accepted);
  return accepted ? text.toStdString() : std::string();
}

}  // namespace kov
