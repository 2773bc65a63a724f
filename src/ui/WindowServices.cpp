#include "ui/WindowServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

namespace kov {

QImage ImageOf(const Picture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                picture.width, row);
  }
  return image;
}

void Captions::Add(TextSection section, int key, Setter setter) {
  setters_.emplace(std::make_pair(static_cast<int>(section), key), std::move(setter));
}

void Captions::Add(TextSection section, int key, QAbstractButton* button) {
  Add(section, key, [button](const QString& text) { button->setText(text); });
}

void Captions::Add(TextSection section, int key, QLabel* label) {
  Add(section, key, [label](const QString& text) { label->setText(text); });
}

void Captions::Add(TextSection section, int key, QGroupBox* group) {
  Add(section, key, [group](const QString& text) { group->setTitle(text); });
}

void Captions::Add(TextSection section, int key, QAction* action) {
  Add(section, key, [action](const QString& text) { action->setText(text); });
}

void Captions::Add(TextSection section, int key, QMenu* menu) {
  Add(section, key, [menu](const QString& text) { menu->setTitle(text); });
}

void Captions::Add(TextSection section, int key, QTabWidget* tabs, QWidget* page) {
  // A hidden page has no tab: its caption waits in the page's title until it is shown.
  Add(section, key, [tabs, page](const QString& text) {
    page->setWindowTitle(text);
    const int index = tabs->indexOf(page);
    if (index >= 0) tabs->setTabText(index, text);
  });
}

void Captions::Apply(const Context& context) const {
  for (const auto& [where, setter] : setters_) {
    const char* section =
        where.first == static_cast<int>(TextSection::kMenu) ? "Menu" : "Interfeas";
    setter(Q(context.Text(where.second, section)));
  }
}

bool WindowServices::Long(const std::function<void()>& operation) {
  if (busy_) return false;
  busy_ = true;
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{busy_};
  operation();
  return true;
}

}  // namespace kov
