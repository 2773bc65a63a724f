#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>
#include <string_view>

#include "platform/Log.h"

namespace kov {

/// The colour a log line's mark asks for ("!" red, "$" blue, "*" lime, "^" green), and the
/// text drawn without the mark; an invalid colour for a line without a mark.
QColor MarkColour(std::string_view line);

/// The program's log as a list: one row per line, following the log as it grows or is
/// cleared.
class LogModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit LogModel(Log& log, QObject* parent = nullptr);
  ~LogModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  /// The log selected a line (the one appended last).
  void LineSelected(int row);

 private:
  Log& log_;
  int handle_;
  int rows_ = 0;
};

/// The log list of the page "Общее": each line drawn by its colour mark, the mark itself not
/// drawn, a selected line in the selection colours; the lines are at least 13 pixels high;
/// a pop-up menu saves the log to a file or copies it.
class LogView : public QListView {
  Q_OBJECT

 public:
  explicit LogView(Log& log, QWidget* parent = nullptr);

  /// The pop-up menu's entries: "Сохранить Log в &файл" and "Копировать Log в &буфер
  /// обмена"; the window connects them.
  QAction* SaveAction() const { return save_; }
  QAction* CopyAction() const { return copy_; }

 private:
  QAction* save_;
  QAction* copy_;
  int pendingRow_ = -1;  ///< the line to select once the window gets to its events
};

}  // namespace kov
