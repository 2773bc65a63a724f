#include "ui/LogView.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTimer>

#include "ui/WindowServices.h"

namespace kov {
namespace {

/// The Part's fixed line height; a taller font gets the room it needs instead of clipping.
constexpr int kLineHeight = 13;

/// Draws a line by its mark: the mark chooses the colour and is not drawn; a selected line
/// keeps the selection colours.
class LogDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const std::string line = index.data(Qt::UserRole).toString().toStdString();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    QColor colour = selected ? palette.highlightedText().color() : palette.text().color();
    const QColor marked = MarkColour(line);
    const std::string_view shown =
        marked.isValid() ? std::string_view(line).substr(1) : std::string_view(line);
    if (marked.isValid() && !selected) colour = marked;
    painter->setPen(colour);
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(shown));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width(), std::max(kLineHeight, option.fontMetrics.height())};
  }
};

}  // namespace

QColor MarkColour(std::string_view line) {
  if (line.empty()) return {};
  switch (line.front()) {
    case '!':
      return QColor(255, 0, 0);
    case '$':
      return QColor(0, 0, 255);
    case '*':
      return QColor(0, 255, 0);
    case '^':
      return QColor(0, 128, 0);
    default:
      return {};
  }
}

LogModel::LogModel(Log& log, QObject* parent) : QAbstractListModel(parent), log_(log) {
  rows_ = static_cast<int>(log_.Lines().size());
  handle_ = log_.Subscribe([this](Log::Change change) {
    if (change == Log::Change::kCleared) {
      beginResetModel();
      rows_ = 0;
      endResetModel();
      return;
    }
    const int count = static_cast<int>(log_.Lines().size());
    if (count > rows_) {
      beginInsertRows(QModelIndex(), rows_, count - 1);
      rows_ = count;
      endInsertRows();
    }
    emit LineSelected(log_.Selected());
  });
}

LogModel::~LogModel() { log_.Unsubscribe(handle_); }

int LogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const std::string& line = log_.Lines()[static_cast<std::size_t>(index.row())];
  if (role == Qt::UserRole) return Q(line);
  if (role == Qt::DisplayRole) {
    return Q(MarkColour(line).isValid() ? std::string_view(line).substr(1)
                                        : std::string_view(line));
  }
  return {};
}

LogView::LogView(Log& log, QWidget* parent) : QListView(parent) {
  auto* model = new LogModel(log, this);
  setModel(model);
  setItemDelegate(new LogDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The log draws on white, as the window does.
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  // Lines come in runs: the selection and the scrolling follow the last of them once the
  // window gets to its events.
  connect(model, &LogModel::LineSelected, this, [this, model](int row) {
    if (row < 0) return;
    const bool queued = pendingRow_ >= 0;
    pendingRow_ = row;
    if (queued) return;
    QTimer::singleShot(0, this, [this, model] {
      const QModelIndex index = model->index(pendingRow_);
      pendingRow_ = -1;
      if (!index.isValid()) return;
      setCurrentIndex(index);
      scrollTo(index);
    });
  });
  save_ = new QAction("Сохранить Log в &файл", this);
  copy_ = new QAction("Копировать Log в &буфер обмена", this);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  addAction(save_);
  addAction(copy_);
}

}  // namespace kov
