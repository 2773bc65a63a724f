#include "model/Controls.h"

namespace kov {

std::string ListControl::Shown() const {
  if (selected < 0 || selected >= static_cast<int>(entries.size())) return {};
  return entries[static_cast<std::size_t>(selected)];
}

bool ListControl::SelectText(std::string_view text) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) {
      selected = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void ListControl::SelectIndex(int index) {
  selected = (index >= 0 && index < static_cast<int>(entries.size())) ? index : -1;
}

void ListControl::Clear() {
  entries.clear();
  selected = -1;
}

void CheckListControl::Add(std::string entry) {
  entries.push_back(std::move(entry));
  checked.push_back(false);
}

void CheckListControl::Clear() {
  ListControl::Clear();
  checked.clear();
}

void GridControl::Resize(int newRows, int newColumns) {
  std::vector<std::string> resized(static_cast<std::size_t>(newRows * newColumns));
  for (int row = 0; row < std::min(rows, newRows); ++row) {
    for (int column = 0; column < std::min(columns, newColumns); ++column) {
      resized[static_cast<std::size_t>(row * newColumns + column)] = Cell(row, column);
    }
  }
  rows = newRows;
  columns = newColumns;
  cells = std::move(resized);
}

std::string& GridControl::Cell(int row, int column) {
  return cells.at(static_cast<std::size_t>(row * columns + column));
}

const std::string& GridControl::Cell(int row, int column) const {
  return cells.at(static_cast<std::size_t>(row * columns + column));
}

}  // namespace kov
