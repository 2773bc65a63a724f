#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// The program's one log: lines are only appended, or the whole log is cleared. A line's
/// first character may be a colour mark ("!" red, "$" blue, "*" lime, "^" green) that
/// stays part of the stored text. Observers (the window, the console) see every change.
class Log {
 public:
  enum class Change { kCleared, kAppended };
  using Observer = std::function<void(Change)>;

  /// Removes every line.
  void Clear();

  /// Appends a line and makes it the selected one.
  void Append(std::string line);

  const std::vector<std::string>& Lines() const { return lines_; }

  /// Index of the selected line, -1 when there is none.
  int Selected() const { return selected_; }

  /// The whole log as it is saved and copied: every line followed by CR LF, marks kept.
  std::string Text() const;

  /// Registers an observer; returns a handle for Unsubscribe.
  int Subscribe(Observer observer);
  void Unsubscribe(int handle);

 private:
  void Notify(Change change);

  std::vector<std::string> lines_;
  int selected_ = -1;
  std::vector<std::pair<int, Observer>> observers_;
  int nextHandle_ = 1;
};

/// Fills the placeholders of a message text: "%s" by s1, then "%s2" to "%s5", each once at
/// its first occurrence, in that order. A missing placeholder is skipped; an empty argument
/// removes its placeholder. Since "%s" is found first, it may eat the start of "%s2".
std::string FillPlaceholders(std::string text, std::string_view s1, std::string_view s2,
                             std::string_view s3, std::string_view s4, std::string_view s5);

/// The colour marks a log line may begin with.
bool HasColourMark(std::string_view line);

/// A log line for a terminal: a colour mark becomes the terminal colour of its line (red,
/// blue, bright green, green) and is dropped; other lines stay as they are.
std::string TerminalLine(std::string_view line);

}  // namespace kov
