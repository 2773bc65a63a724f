#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Context.h"

namespace kov {

/// WorkDir's manifest: WorkDir + "META-INF/MANIFEST.MF".
std::string ManifestPath(const Context& ctx);

/// `AdaptMANIFEST`: logs the manifest's summary between two lines of message 0: the name
/// (35; the first MIDlet's label when there is no name), the version (36) and the vendor
/// (37), "----" for each that is empty. Answers true. Throws KovError naming the file when
/// the manifest is missing or unreadable.
bool AdaptMANIFEST(Context& ctx);

/// The table row of one manifest line: the first ":" becomes "=", one blank after it is
/// absorbed ("Key: Value" and "Key:Value" both give "Key=Value"); none for a line without
/// a colon (continuation and empty lines).
std::optional<std::string> ManifestRowOf(std::string_view line);

/// `LoadManifestTable`: logs 29 and empties the table; without a manifest logs 30 and
/// answers false; otherwise logs 31, appends one row per line that has a colon, logs 34 and
/// answers true (the table goes into edit mode). Throws KovError naming the file when the
/// manifest exists but cannot be read.
bool LoadManifestTable(Context& ctx, std::vector<std::string>& table);

/// `SaveManifestTable`: logs 29, writes the manifest anew from the rows (trimmed key, ": ",
/// trimmed value; then one empty line; every line ended by CR LF; the file replaced
/// atomically) with 33 before and 34 after. Throws KovError naming the file when there is
/// no manifest to replace or it cannot be written.
void SaveManifestTable(Context& ctx, const std::vector<std::string>& table);

/// The enable rule of "Сохранить" on the page "MANIFEST.MF": two or more rows.
bool ManifestSaveAllowed(const std::vector<std::string>& table);

/// "Добавить ключ" / "Добавить": asks through the notifier's input box (caption and prompt
/// are interface texts 42 and 43); a non-empty answer is appended as "answer=". Answers
/// whether a row was added.
bool AddTableRow(Context& ctx, std::vector<std::string>& table);

/// "Удалить ключ" / "Удалить": deletes the selected row; answers false, changing nothing,
/// when the index names no row.
bool DeleteTableRow(std::vector<std::string>& table, int selected);

/// A key=value row as the table's two cells: the text before its first "=" and the text
/// after it; a row without "=" is all key, with an empty value.
std::pair<std::string, std::string> TableRowCells(std::string_view row);

/// A cell edited in place: the row becomes key=value with the new text as its key (column
/// 0) or its value (column 1). A key holding "=" is split at that "=" when next shown, as a
/// loaded row would be. Answers false, changing nothing, for a cell outside the table.
bool EditTableCell(std::vector<std::string>& table, int row, int column, std::string_view text);

/// `MergeManifest`: rewrites the manifest through META-INF/MANIFEST_.MF with the extra
/// key=value lines: with mRepl an extra line whose key occurs in a manifest line's key
/// replaces that line; every extra line whose key occurs in no manifest line is appended.
/// Keys are matched as case-sensitive substrings; lines are read with CR LF or LF and
/// written with CR LF. Throws KovError naming the file, touching nothing, when the manifest
/// is missing or unreadable, or when the new one cannot be written.
void MergeManifest(Context& ctx, const std::vector<std::string>& extraLines, bool mRepl);

}  // namespace kov
