#pragma once

#include <QString>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "model/Controls.h"

namespace kov {

/// A grid of texts in which selecting an editable cell places over it a drop-down list that
/// also takes typed text, filled with the cell's pick list; when that editor loses the focus
/// (or an entry is chosen, or Enter is pressed) its text is handed on as the cell's new text.
/// The grid itself never changes a cell: it shows the model's grid.
class PickGrid : public QTableWidget {
  Q_OBJECT

 public:
  /// The pick list of a cell, or nullptr for a cell without an editor.
  using Picks = std::function<const std::vector<std::string>*(int row, int column)>;
  /// Takes an editor's text for a cell.
  using Commit = std::function<void(int row, int column, const QString& text)>;

  PickGrid(Picks picks, Commit commit, QWidget* parent = nullptr);

  /// The first `rows` rows and `columns` columns are drawn as captions (no editor).
  void SetFixed(int rows, int columns);

  /// Shows a grid of the model: its shape, its cells and its enabled flag. Only cells whose
  /// text differs are written, so an open editor stays.
  void Show(const GridControl& grid);

  /// Writes one cell's text unless it is already shown.
  void ShowCell(int row, int column, const QString& text);

  /// The height of all rows with the frame, for a grid shown without scrolling.
  int FullHeight() const;

 private:
  Picks picks_;
  int fixedRows_ = 0;
  int fixedColumns_ = 0;
};

}  // namespace kov
