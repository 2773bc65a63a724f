#include "ui/OptionsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kov {

OptionsPage::OptionsPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  Captions& texts = services_.Texts();
  auto* group = new QGroupBox("Автоматизация", this);
  auto* groupLayout = new QVBoxLayout(group);
  const struct {
    const char* name;
    const char* caption;
    bool AdaptOptions::*field;
    int key;
  } boxes[] = {
      {"AutoKey", "Пробовать автоматически определять раскладку клавишь", &AdaptOptions::AutoKey,
       76},
      {"AutoAPI", "Автоматически добавлять необходимые API", &AdaptOptions::AutoAPI, 77},
      {"AutoNokiaFIX", "Автоматически применять Nokia Canvas FIX", &AdaptOptions::AutoNokiaFIX, 82},
  };
  for (const auto& row : boxes) {
    auto* box = new QCheckBox(row.caption, group);
    box->setObjectName(row.name);
    groupLayout->addWidget(box);
    texts.Add(TextSection::kInterfeas, row.key, box);
    boxes_.emplace_back(box, row.field);
    connect(box, &QCheckBox::clicked, this, [this, field = row.field](bool on) {
      WindowModel& model = services_.Model();
      model.options.*field = on;
      model.Changed(ModelPart::kOptions);
    });
  }
  texts.Add(TextSection::kInterfeas, 81, group);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(1);
}

void OptionsPage::Refresh() {
  const WindowModel& model = services_.Model();
  for (const auto& [box, field] : boxes_) {
    const QSignalBlocker quiet(box);
    box->setChecked(model.options.*field);
  }
}

}  // namespace kov
