#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "adapt/ScreenSize.h"
#include "platform/Context.h"

namespace kov {

/// `MaskRunWidth`: the length of the n-th run (1 or 2) of consecutive "?" in the mask,
/// rounded up to an even number; 0 when the mask has no such run.
std::size_t MaskRunWidth(std::string_view mask, int n);

/// One pair the matching took: where it stands and what was written.
struct TakenPair {
  std::size_t offset = 0;  ///< byte offset of the first instruction in the matched text
  long long first = 0;     ///< t', the first value as written (the old one when it did not fit)
  std::string text;        ///< "WxH" as logged, the values the code holds now
  std::size_t mask = 0;    ///< index of the coordinate mask that matched
};

/// The coordinate-pair matching over one working text `t` (hex digits) with the search copy
/// `s` shared by all masks: every occurrence of a mask's prefix at a byte boundary past the
/// first two bytes whose window matches the mask, and whose two values are the operands of
/// two instructions one right after the other (`starts`: the instruction length at each
/// byte offset of `t`, 0 where none starts), gives a pair; the pair is written into `t` when
/// its scaled values fit the target screen, each operand whose width holds its new value,
/// and taken (to be logged) with the values the code holds afterwards, in the order the
/// instructions push them; a pair neither of whose operands could be written is not taken. Operand
/// bytes in `written` are left alone, and the bytes a pair writes are added to it. `beforeFirst`
/// runs once, before the first occurrence that matches its mask is examined.
std::vector<TakenPair> MatchCoordinatePairs(std::string& t, std::string& s,
                                            const std::vector<std::uint8_t>& starts,
                                            const std::vector<ScreenMask>& masks,
                                            const ScreenInputs& screen,
                                            std::set<std::size_t>& written,
                                            const std::function<void()>& beforeFirst = {});

/// `PairsInMethods`: the matching on the first attribute's code of every method (log 72: t',
/// the pair, file name, method name, code offset), then the class file written back.
/// `written` receives the operand bytes it wrote, per method. Answers whether a pair changed.
bool PairsInMethods(Context& context, const std::string& path, const ScreenInputs& screen,
                    const std::vector<ScreenMask>& masks, WrittenBytes* written = nullptr);

/// `PairsInFile`: the matching on the raw file (log 43: t', the pair, file name, file offset,
/// mask name); log 48 with the file name when writing back fails. `written` receives the
/// file offsets it wrote. Answers whether a pair changed.
bool PairsInFile(Context& context, const std::string& path, const ScreenInputs& screen,
                 const std::vector<ScreenMask>& masks, WrittenBytes* written = nullptr);

}  // namespace kov
