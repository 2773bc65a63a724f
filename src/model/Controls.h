#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// A list control without a widget: its entries, the selected index (-1 for none) and
/// whether it is enabled.
struct ListControl {
  std::vector<std::string> entries;
  int selected = -1;
  bool enabled = true;

  /// The list's shown text: the selected entry, or empty when nothing is selected.
  std::string Shown() const;

  /// Selects the first entry equal to the text (exact, case-sensitive); with no equal
  /// entry the selection stays and the answer is false. Runs no change handler.
  bool SelectText(std::string_view text);

  /// Selects an index without a range check: an index outside the list selects nothing.
  void SelectIndex(int index);

  /// Removes every entry and the selection.
  void Clear();
};

/// A list with a check mark per entry.
struct CheckListControl : ListControl {
  std::vector<bool> checked;

  /// Appends an unchecked entry.
  void Add(std::string entry);
  void Clear();
  bool Checked(std::size_t index) const { return index < checked.size() && checked[index]; }
};

/// A grid of texts, rows by columns, addressed from 0.
struct GridControl {
  int rows = 0;
  int columns = 0;
  std::vector<std::string> cells;
  bool enabled = true;

  /// Changes the shape; cells that stay keep their text, new ones are empty.
  void Resize(int newRows, int newColumns);
  std::string& Cell(int row, int column);
  const std::string& Cell(int row, int column) const;
};

/// A decoded picture for the window: rows of 0xAARRGGBB pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool Empty() const { return width == 0 || height == 0; }
};

}  // namespace kov
