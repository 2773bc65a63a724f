#include "ui/SpecialOptionsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalog/EnableRules.h"
#include "ui/ManifestPage.h"
#include "workspace/Manifest.h"

namespace kov {
namespace {

/// The memo's lines as the option holds them; an empty memo has none.
std::vector<std::string> LinesOf(const QString& text) {
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(S(line));
  return lines;
}

QString TextOf(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  return text.join('\n');
}

}  // namespace

SpecialOptionsPage::SpecialOptionsPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  WindowModel& model = services_.Model();

  // The extra manifest lines, merged during a run.
  auto* manifest = Box(
      "MANIFEST", "MANIFEST.MF", this,
      [](WindowModel& m) -> bool& { return m.options.ExtOption.MANIFEST; }, &SetExtManifest);
  auto* linesCaption = new QLabel("Добавлять автоматически в файл MANIFEST.MF строки:", this);
  linesCaption->setWordWrap(true);
  extraLines_ = KeyValueTable("extraLines", this);
  auto* add = new QPushButton("Добавить", this);
  add->setObjectName("extraAdd");
  auto* remove = new QPushButton("Удалить", this);
  remove->setObjectName("extraDelete");
  auto* settings = new QGroupBox("Настройки", this);
  Box("MRepl", "Перезаписывать существующие параметры", settings,
      [](WindowModel& m) -> bool& { return m.options.ExtOption.MRepl; });
  auto* settingsLayout = new QVBoxLayout(settings);
  settingsLayout->addWidget(boxes_.back().first);
  manifestControls_ = {linesCaption, extraLines_, add, remove, settings};

  auto* lineButtons = new QHBoxLayout;
  lineButtons->addWidget(add);
  lineButtons->addWidget(remove);
  lineButtons->addStretch(1);
  auto* manifestLayout = new QVBoxLayout;
  manifestLayout->addWidget(manifest);
  manifestLayout->addWidget(linesCaption);
  manifestLayout->addWidget(extraLines_, 1);
  manifestLayout->addLayout(lineButtons);
  manifestLayout->addWidget(settings);

  // The marker file `UserFile` added to the archive.
  auto* addFile = Box(
      "AddFile", "Добавлять в архив файл", this,
      [](WindowModel& m) -> bool& { return m.options.ExtOption.AddFile; }, &SetExtAddFile);
  auto* nameCaption = new QLabel("Имя файла:", this);
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName("FName");
  auto* textCaption = new QLabel("Содержимое:", this);
  fileText_ = new QPlainTextEdit(this);
  fileText_->setObjectName("FText");
  auto* overwrite = Box("AddFileOverwrite", "Перезаписывать, еcли файл уже существует", this,
                        [](WindowModel& m) -> bool& { return m.options.AddFileOverwrite; });
  userFileControls_ = {nameCaption, fileName_, textCaption, fileText_};

  auto* fileLayout = new QVBoxLayout;
  fileLayout->addWidget(addFile);
  fileLayout->addWidget(nameCaption);
  fileLayout->addWidget(fileName_);
  fileLayout->addWidget(textCaption);
  fileLayout->addWidget(fileText_, 1);
  fileLayout->addWidget(overwrite);

  // The file manager's context menu.
  auto* shellMenu = new QGroupBox("Контексое меню", this);
  auto* prefixCaption = new QLabel("Префикс для пункта меню \"Адаптирова в ...\":", shellMenu);
  prefix_ = new QLineEdit(shellMenu);
  prefix_->setObjectName("Pref");
  auto* nested = Box("TypeMenu", "Вложенное контексное меню", shellMenu,
                     [](WindowModel& m) -> bool& { return m.typeMenu; });
  auto* shellLayout = new QGridLayout(shellMenu);
  shellLayout->addWidget(prefixCaption, 0, 0);
  shellLayout->addWidget(prefix_, 0, 1);
  shellLayout->addWidget(nested, 1, 0, 1, 2);
  shellLayout->setColumnStretch(1, 1);

  auto* layout = new QGridLayout(this);
  layout->addLayout(manifestLayout, 0, 0);
  layout->addLayout(fileLayout, 0, 1);
  layout->addWidget(shellMenu, 1, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(0, 1);

  connect(extraLines_, &QTableWidget::itemChanged, this, [this, &model](QTableWidgetItem* item) {
    const int row = item->row();
    const int column = item->column();
    const std::string text = S(item->text());
    services_.Edit([&] {
      if (EditTableCell(model.options.ExtOption.Param, row, column, text)) {
        model.Changed(ModelPart::kOptions);
      }
    });
  });
  connect(add, &QPushButton::clicked, this, [this] { services_.Actions().AddExtraLine(); });
  connect(remove, &QPushButton::clicked, this,
          [this] { services_.Actions().DeleteExtraLine(extraLines_->currentRow()); });
  connect(fileName_, &QLineEdit::textEdited, this, [&model](const QString& text) {
    model.options.ExtOption.FName = S(text);
    model.Changed(ModelPart::kOptions);
  });
  connect(fileText_, &QPlainTextEdit::textChanged, this, [this, &model] {
    model.options.ExtOption.FText = LinesOf(fileText_->toPlainText());
    model.Changed(ModelPart::kOptions);
  });
  connect(prefix_, &QLineEdit::textEdited, this, [&model](const QString& text) {
    model.pref = S(text);
    model.Changed(ModelPart::kOptions);
  });
}

QCheckBox* SpecialOptionsPage::Box(const char* name, const char* caption, QWidget* parent,
                                   bool& (*field)(WindowModel&), void (*set)(WindowModel&, bool)) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  boxes_.emplace_back(box, field);
  connect(box, &QCheckBox::clicked, this, [this, field, set](bool on) {
    WindowModel& model = services_.Model();
    if (set != nullptr) {
      services_.Edit([&] { set(model, on); });
      return;
    }
    field(model) = on;
    model.Changed(ModelPart::kOptions);
  });
  return box;
}

void SpecialOptionsPage::Refresh() {
  WindowModel& model = services_.Model();
  const ExtOptions& ext = model.options.ExtOption;
  for (const auto& [box, field] : boxes_) {
    const QSignalBlocker quiet(box);
    box->setChecked(field(model));
  }
  ShowTableRows(extraLines_, ext.Param);
  if (fileName_->text() != Q(ext.FName)) {
    const QSignalBlocker quiet(fileName_);
    fileName_->setText(Q(ext.FName));
  }
  // Compared as lines, so that typing a line break at the end is not undone.
  if (LinesOf(fileText_->toPlainText()) != ext.FText) {
    const QSignalBlocker quiet(fileText_);
    fileText_->setPlainText(TextOf(ext.FText));
  }
  if (prefix_->text() != Q(model.pref)) {
    const QSignalBlocker quiet(prefix_);
    prefix_->setText(Q(model.pref));
  }
  for (QWidget* control : manifestControls_) {
    control->setEnabled(model.Enabled(Control::kExtManifestLines));
  }
  for (QWidget* control : userFileControls_) {
    control->setEnabled(model.Enabled(Control::kExtUserFile));
  }
}

}  // namespace kov
