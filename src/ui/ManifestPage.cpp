#include "ui/ManifestPage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "workspace/Manifest.h"

namespace kov {
namespace {

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    table->setItem(row, column, new QTableWidgetItem(text));
  } else if (item->text() != text) {
    item->setText(text);
  }
}

}  // namespace

QTableWidget* KeyValueTable(const char* name, QWidget* parent) {
  auto* table = new QTableWidget(0, 2, parent);
  table->setObjectName(name);
  table->setHorizontalHeaderItem(0, new QTableWidgetItem("Параметр"));
  table->setHorizontalHeaderItem(1, new QTableWidgetItem("Значение"));
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setDefaultSectionSize(180);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  return table;
}

void ShowTableRows(QTableWidget* table, const std::vector<std::string>& rows) {
  const QSignalBlocker quiet(table);
  const int count = static_cast<int>(rows.size());
  if (table->rowCount() != count) table->setRowCount(count);
  for (int row = 0; row < count; ++row) {
    const auto [key, value] = TableRowCells(rows[static_cast<std::size_t>(row)]);
    SetCell(table, row, 0, Q(key));
    SetCell(table, row, 1, Q(value));
  }
}

ManifestPage::ManifestPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  Captions& texts = services_.Texts();
  table_ = KeyValueTable("manifestTable", this);
  addKey_ = new QAction("Добавить ключ", table_);
  addKey_->setObjectName("manifestAddKey");
  deleteKey_ = new QAction("Удалить ключ", table_);
  deleteKey_->setObjectName("manifestDeleteKey");
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);
  table_->addAction(addKey_);
  table_->addAction(deleteKey_);
  save_ = new QPushButton("Сохранить", this);
  save_->setObjectName("manifestSave");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);

  texts.Add(TextSection::kInterfeas, 18, save_);
  // The column titles are replaced as a pair.
  texts.Add(TextSection::kInterfeas, 19,
            [this](const QString& text) { table_->horizontalHeaderItem(0)->setText(text); });
  texts.Add(TextSection::kInterfeas, 20,
            [this](const QString& text) { table_->horizontalHeaderItem(1)->setText(text); });

  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    WindowModel& model = services_.Model();
    const int row = item->row();
    const int column = item->column();
    const std::string text = S(item->text());
    services_.Edit([&] {
      if (EditTableCell(model.manifestTable, row, column, text)) model.Changed(ModelPart::kLists);
    });
  });
  connect(addKey_, &QAction::triggered, this, [this] { services_.Actions().AddManifestKey(); });
  connect(deleteKey_, &QAction::triggered, this,
          [this] { services_.Actions().DeleteManifestKey(table_->currentRow()); });
  connect(save_, &QPushButton::clicked, this, [this] { services_.Actions().SaveManifest(); });
}

void ManifestPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  services_.Edit([this] { ShowManifestPage(services_.Model()); });
}

void ManifestPage::Refresh() {
  const WindowModel& model = services_.Model();
  ShowTableRows(table_, model.manifestTable);
  table_->setEditTriggers(model.manifestEditMode ? QAbstractItemView::DoubleClicked |
                                                       QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::AnyKeyPressed
                                                 : QAbstractItemView::NoEditTriggers);
  save_->setEnabled(model.Enabled(Control::kManifestSave));
}

}  // namespace kov
