#include "ui/LanguageWindow.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "app/Languages.h"
#include "ui/WindowServices.h"

namespace kov {
namespace {

/// The highlight colour lightened 65 % towards white, the hover colour of "OK".
QColor HoverColour(const QColor& highlight) {
  const auto lighten = [](int c) { return static_cast<int>(std::lround(c + (255 - c) * 0.65)); };
  return {lighten(highlight.red()), lighten(highlight.green()), lighten(highlight.blue())};
}

/// "OK" takes the hover colour while the mouse is over it, the button face again when the
/// mouse moves over the list or the window.
class HoverFilter : public QObject {
 public:
  HoverFilter(QPushButton* ok, QObject* parent) : QObject(parent), ok_(ok) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      QPalette colours = ok_->palette();
      const QColor face = ok_->parentWidget()->palette().color(QPalette::Button);
      colours.setColor(
          QPalette::Button,
          watched == ok_ ? HoverColour(ok_->palette().color(QPalette::Highlight)) : face);
      ok_->setPalette(colours);
    }
    return false;
  }

 private:
  QPushButton* ok_;
};

}  // namespace

void RunLanguageWindow(QWidget* parent, WindowModel& model) {
  QDialog window(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window.setObjectName("LanguageWindow");
  window.setWindowTitle("Language choice");
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel("Please choose program language:", &window));
  auto* list = new QListWidget(&window);
  list->setObjectName("languages");
  layout->addWidget(list);
  auto* ok = new QPushButton("OK", &window);
  ok->setObjectName("ok");
  ok->setFlat(true);
  ok->setAutoFillBackground(true);
  layout->addWidget(ok);

  const std::vector<LanguageFileInfo> files = ListLanguageFiles(model.context);
  for (const LanguageFileInfo& file : files) list->addItem(Q(LanguageWindowLine(file)));
  if (!files.empty()) list->setCurrentRow(0);

  auto* hover = new HoverFilter(ok, &window);
  for (QWidget* watched :
       {static_cast<QWidget*>(ok), static_cast<QWidget*>(list), static_cast<QWidget*>(&window)}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(hover);
  }

  // With no line to take (an empty list), OK closes the window and the built-in captions
  // stay.
  // An error is carried out of the event loop and thrown after it.
  std::exception_ptr failed;
  const auto take = [&] {
    const int row = list->currentRow();
    try {
      if (row >= 0 && static_cast<std::size_t>(row) < files.size()) {
        UseLanguageFile(model, files[static_cast<std::size_t>(row)]);
      }
    } catch (...) {
      failed = std::current_exception();
    }
    window.accept();
  };
  QObject::connect(ok, &QPushButton::clicked, &window, take);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &window, take);
  window.exec();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace kov
