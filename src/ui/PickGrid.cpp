#include "ui/PickGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "ui/WindowServices.h"

namespace kov {
namespace {

class PickDelegate : public QStyledItemDelegate {
 public:
  PickDelegate(PickGrid::Picks picks, PickGrid::Commit commit, QObject* parent)
      : QStyledItemDelegate(parent), picks_(std::move(picks)), commit_(std::move(commit)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& index) const override {
    const std::vector<std::string>* picks = picks_(index.row(), index.column());
    if (picks == nullptr) return nullptr;
    auto* editor = new QComboBox(parent);
    editor->setObjectName("cellEditor");
    editor->setEditable(true);
    editor->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& pick : *picks) editor->addItem(Q(pick));
    // Choosing an entry takes it at once, as leaving the editor would; a closed editor
    // has handed its text on already.
    connect(editor, &QComboBox::activated, this, [this, editor] {
      if (editor->isVisible()) emit const_cast<PickDelegate*>(this)->commitData(editor);
    });
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (box->currentText() == text) return;
    const int found = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(found);
    box->setEditText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                    const QModelIndex& index) const override {
    const QString text = static_cast<QComboBox*>(editor)->currentText();
    if (text == index.data(Qt::DisplayRole).toString()) return;
    commit_(index.row(), index.column(), text);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& /*index*/) const override {
    editor->setGeometry(option.rect);
  }

 private:
  PickGrid::Picks picks_;
  PickGrid::Commit commit_;
};

}  // namespace

PickGrid::PickGrid(Picks picks, Commit commit, QWidget* parent)
    : QTableWidget(parent), picks_(picks) {
  setItemDelegate(new PickDelegate(std::move(picks), std::move(commit), this));
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  setWordWrap(false);
}

void PickGrid::SetFixed(int rows, int columns) {
  fixedRows_ = rows;
  fixedColumns_ = columns;
}

void PickGrid::ShowCell(int row, int column, const QString& text) {
  QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) {
    cell = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (row < fixedRows_ || column < fixedColumns_) {
      // The active colour: a grid made while disabled would keep the greyed one.
      cell->setBackground(palette().brush(QPalette::Active, QPalette::Button));
    } else if (picks_(row, column) != nullptr) {
      flags |= Qt::ItemIsEditable;
    }
    cell->setFlags(flags);
    cell->setText(text);
    setItem(row, column, cell);
    return;
  }
  if (cell->text() != text) cell->setText(text);
}

void PickGrid::Show(const GridControl& grid) {
  if (rowCount() != grid.rows) setRowCount(grid.rows);
  if (columnCount() != grid.columns) setColumnCount(grid.columns);
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      ShowCell(row, column, Q(grid.Cell(row, column)));
    }
  }
  setEnabled(grid.enabled);
}

int PickGrid::FullHeight() const { return verticalHeader()->length() + 2 * frameWidth(); }

}  // namespace kov
