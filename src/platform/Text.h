#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// The text without the blanks (space, tab, CR, LF) around it.
std::string Trim(std::string_view text);

/// Lower-case form of UTF-8 text: ASCII and Cyrillic letters (U+0400..U+052F, Ё among them);
/// other bytes, invalid ones too, unchanged.
std::string ToLower(std::string_view text);

/// Whether the bytes are valid UTF-8 (overlong forms, surrogates and points above U+10FFFF
/// are not).
bool IsValidUtf8(std::string_view bytes);

/// Windows-1251 bytes as UTF-8 text; 0x98, which the code page leaves unassigned, becomes
/// U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

/// Text as read from a file: a leading UTF-8 byte-order mark removed, the rest kept when it
/// is valid UTF-8, else decoded as Windows-1251.
std::string DecodeText(std::string_view bytes);

/// The text split into lines at LF, CR LF or a lone CR; no empty last line for a final break.
std::vector<std::string> SplitLines(std::string_view text);

/// Decimal integer text of the whole (trimmed) text, optional sign; throws KovError naming
/// the text when it is not one or is beyond the int range ("'abc' is not a valid integer
/// value").
int ParseInt(std::string_view text);

}  // namespace kov
