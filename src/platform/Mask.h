#pragma once

#include <string_view>

namespace kov {

/// Whether the text matches the wildcard mask as a whole: "*" stands for any run of
/// characters (path separators included), "?" for exactly one character; letters are
/// compared without regard to case (ASCII and Cyrillic).
bool MatchesMask(std::string_view text, std::string_view mask);

/// Matching of command-line and dialog values: the value's lower-case form is matched
/// against the mask. A mask that begins with a drive ("?:\*.jar", "?:\*") means an absolute
/// path: on this platform its "?:\" matches the leading "/" of the value.
bool MatchesPathMask(std::string_view value, std::string_view mask);

}  // namespace kov
