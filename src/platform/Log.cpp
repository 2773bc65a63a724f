#include "platform/Log.h"

#include <algorithm>

namespace kov {

void Log::Clear() {
  lines_.clear();
  selected_ = -1;
  Notify(Change::kCleared);
}

void Log::Append(std::string line) {
  lines_.push_back(std::move(line));
  selected_ = static_cast<int>(lines_.size()) - 1;
  Notify(Change::kAppended);
}

std::string Log::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

int Log::Subscribe(Observer observer) {
  observers_.emplace_back(nextHandle_, std::move(observer));
  return nextHandle_++;
}

void Log::Unsubscribe(int handle) {
  std::erase_if(observers_, [handle](const auto& entry) { return entry.first == handle; });
}

void Log::Notify(Change change) {
  for (const auto& [handle, observer] : observers_) observer(change);
}

std::string FillPlaceholders(std::string text, std::string_view s1, std::string_view s2,
                             std::string_view s3, std::string_view s4, std::string_view s5) {
  // Placeholders are looked for in the message's own wording only, never inside a value
  // already put in: a file name holding "%s2" must reach the log as it is.
  struct Piece {
    std::string text;
    bool wording;
  };
  std::vector<Piece> pieces{{std::move(text), true}};
  const std::pair<std::string_view, std::string_view> replacements[] = {
      {"%s", s1}, {"%s2", s2}, {"%s3", s3}, {"%s4", s4}, {"%s5", s5}};
  for (const auto& [placeholder, value] : replacements) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (!pieces[i].wording) continue;
      const std::size_t at = pieces[i].text.find(placeholder);
      if (at == std::string::npos) continue;
      std::string after = pieces[i].text.substr(at + placeholder.size());
      pieces[i].text.resize(at);
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    {Piece{std::string(value), false}, Piece{std::move(after), true}});
      break;
    }
  }
  std::string filled;
  for (const Piece& piece : pieces) filled += piece.text;
  return filled;
}

bool HasColourMark(std::string_view line) {
  return !line.empty() && std::string_view("!$*^").find(line.front()) != std::string_view::npos;
}

std::string TerminalLine(std::string_view line) {
  if (!HasColourMark(line)) return std::string(line);
  const char* colour = "";
  switch (line.front()) {
    case '!': colour = "\x1b[31m"; break;
    case '$': colour = "\x1b[34m"; break;
    case '*': colour = "\x1b[92m"; break;
    default: colour = "\x1b[32m"; break;  // '^'
  }
  return colour + std::string(line.substr(1)) + "\x1b[0m";
}

}  // namespace kov
