#pragma once

#include <string>
#include <string_view>

namespace kov {

/// Whether the number field beside "отклонение по высоте:" (`Wid`) may show the text: only
/// the digits 0 to 9, so a typed letter or minus sign is refused. Empty is accepted (the
/// user erased the digits).
bool NumberFieldAccepts(std::string_view text);

/// The number field's up and down arrows: the text's number moved by `steps`, kept within
/// 0 and kMaxScreenSide (a deviation below a screen side cannot exceed the largest side).
/// A text that is no number counts as 0.
std::string StepNumberField(std::string_view text, int steps);

}  // namespace kov
