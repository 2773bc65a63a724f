#include "workspace/Manifest.h"

#include <filesystem>
#include <system_error>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace kov {

namespace {

constexpr const char* kRule = "---------------------";
constexpr const char* kNothing = "----";
constexpr const char* kCrLf = "\r\n";

/// The manifest's lines as stored; throws naming the file when it is missing or unreadable.
std::vector<std::string> ReadManifestLines(const Context& ctx, const char* purpose) {
  const std::string path = ManifestPath(ctx);
  if (!FileExists(path)) {
    throw KovError(std::string("Cannot ") + purpose + ": the manifest " + path + " does not exist");
  }
  return SplitLines(ReadFileBytes(path));
}

/// The text from a 1-based character position on; empty when the line is shorter.
std::string From(const std::string& line, std::size_t position) {
  return line.size() >= position ? line.substr(position - 1) : std::string();
}

/// "key: value" from a key=value line: both parts trimmed; a line without "=" is all key.
/// Byte-order marks at a key's start are dropped: the first key opens the saved file, where
/// a mark would be read as the file's own and the key would change on the next load (and
/// a phone would take it for part of the name).
std::string AttributeLine(std::string_view row) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::size_t equals = row.find('=');
  std::string key = Trim(row.substr(0, equals));
  while (key.starts_with(kBom)) key = Trim(std::string_view(key).substr(kBom.size()));
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : row.substr(equals + 1);
  return key + ": " + Trim(value) + kCrLf;
}

}  // namespace

std::string ManifestPath(const Context& ctx) { return ctx.WorkDir() + "META-INF/MANIFEST.MF"; }

bool AdaptMANIFEST(Context& ctx) {
  const std::vector<std::string> lines = ReadManifestLines(ctx, "show the manifest");
  ctx.LogMessage(0, kRule);
  std::string name;
  std::string version;
  std::string vendor;
  std::string label;
  for (const std::string& raw : lines) {
    // The positions assume the key at the start of the line and one blank after the colon.
    const std::string line = DecodeText(raw);
    if (line.find("MIDlet-Name:") != std::string::npos) name = From(line, 14);
    if (line.find("MIDlet-Version:") != std::string::npos) version = From(line, 17);
    if (line.find("MIDlet-Vendor:") != std::string::npos) vendor = From(line, 16);
    if (line.find("MIDlet-1:") != std::string::npos) {
      const std::size_t comma = line.find(',');
      label = comma != std::string::npos && comma > 10 ? line.substr(10, comma - 10) : "";
    }
  }
  if (!Trim(name).empty()) {
    ctx.LogMessage(35, name);
  } else {
    ctx.LogMessage(35, Trim(label).empty() ? kNothing : label);
  }
  ctx.LogMessage(36, Trim(version).empty() ? kNothing : version);
  ctx.LogMessage(37, Trim(vendor).empty() ? kNothing : vendor);
  ctx.LogMessage(0, kRule);
  return true;
}

std::optional<std::string> ManifestRowOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::size_t valueStart = colon + 1;
  if (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
  std::string row(line.substr(0, colon));
  row += '=';
  row += line.substr(valueStart);
  return row;
}

bool LoadManifestTable(Context& ctx, std::vector<std::string>& table) {
  ctx.LogMessage(29);
  table.clear();
  const std::string path = ManifestPath(ctx);
  if (!FileExists(path)) {
    ctx.LogMessage(30);
    return false;
  }
  ctx.LogMessage(31);
  for (const std::string& line : SplitLines(DecodeText(ReadFileBytes(path)))) {
    if (std::optional<std::string> row = ManifestRowOf(line)) table.push_back(std::move(*row));
  }
  ctx.LogMessage(34);
  return true;
}

void SaveManifestTable(Context& ctx, const std::vector<std::string>& table) {
  ctx.LogMessage(29);
  const std::string path = ManifestPath(ctx);
  if (!FileExists(path)) {
    throw KovError("Cannot save the manifest: " + path + " does not exist");
  }
  ctx.LogMessage(33);
  std::string text;
  for (const std::string& row : table) text += AttributeLine(row);
  text += kCrLf;
  WriteFileAtomic(path, text);
  ctx.LogMessage(34);
}

bool ManifestSaveAllowed(const std::vector<std::string>& table) { return table.size() >= 2; }

bool AddTableRow(Context& ctx, std::vector<std::string>& table) {
  const std::string answer =
      ctx.GetNotifier().InputBox(ctx.Text(42, "Interfeas"), ctx.Text(43, "Interfeas"), "");
  if (answer.empty()) return false;
  table.push_back(answer + "=");
  return true;
}

bool DeleteTableRow(std::vector<std::string>& table, int selected) {
  if (selected < 0 || selected >= static_cast<int>(table.size())) return false;
  table.erase(table.begin() + selected);
  return true;
}

std::pair<std::string, std::string> TableRowCells(std::string_view row) {
  const std::size_t equals = row.find('=');
  if (equals == std::string_view::npos) return {std::string(row), std::string()};
  return {std::string(row.substr(0, equals)), std::string(row.substr(equals + 1))};
}

bool EditTableCell(std::vector<std::string>& table, int row, int column, std::string_view text) {
  if (row < 0 || row >= static_cast<int>(table.size()) || column < 0 || column > 1) return false;
  std::string& line = table[static_cast<std::size_t>(row)];
  auto [key, value] = TableRowCells(line);
  (column == 0 ? key : value) = std::string(text);
  line = key + "=" + value;
  return true;
}

void MergeManifest(Context& ctx, const std::vector<std::string>& extraLines, bool mRepl) {
  const std::vector<std::string> lines = ReadManifestLines(ctx, "merge the manifest");
  std::string extraText;
  for (const std::string& extra : extraLines) extraText += extra + kCrLf;

  std::string seen;
  std::string out;
  for (const std::string& line : lines) {
    seen += '\r';
    seen += line;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      out += line + kCrLf;
      continue;
    }
    const std::string keyed = line.substr(0, colon) + "=";
    if (mRepl && extraText.find(keyed) != std::string::npos) {
      for (const std::string& extra : extraLines) {
        if (extra.find(keyed) != std::string::npos) out += AttributeLine(extra);
      }
    } else {
      out += line + kCrLf;
    }
  }
  for (const std::string& extra : extraLines) {
    const std::size_t equals = extra.find('=');
    if (equals == std::string::npos) continue;
    if (seen.find(extra.substr(0, equals) + ":") == std::string::npos) {
      out += AttributeLine(extra);
    }
  }

  // The new manifest is complete in MANIFEST_.MF before it replaces the old one in one step.
  const std::string path = ManifestPath(ctx);
  const std::string merged = FolderOf(path) + "MANIFEST_.MF";
  WriteFileAtomic(merged, out);
  std::error_code error;
  fs::rename(merged, path, error);
  if (error) {
    throw KovError("Cannot replace the manifest " + path + " by " + merged + ": " +
                   error.message());
  }
}

}  // namespace kov
