#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/ClassLayout.h"

namespace kov {

/// A Code attribute rewritten with some instructions in other forms, in its place in the
/// class file: the offset of its attribute_length field, the bytes from there to the end of
/// the attribute as read, and the new bytes (length field and body) to put there.
struct WidenedCode {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string bytes;
};

/// The code offsets an instruction may jump to: a branch's or jsr's target, a switch's
/// default then its cases. Empty for any other instruction. The instruction must be one that
/// DecodeInstructions gave for the same code.
std::vector<std::size_t> BranchTargets(std::string_view code, const Instruction& instruction);

/// Rewrites one method's code with some instructions replaced: `replaced` maps the code
/// offset of an instruction to its new bytes (the same push in a longer form, say), which
/// may be longer than the old. Every offset that depends on code positions follows: branch
/// offsets (a goto or jsr that no longer reaches takes its wide form; a conditional branch
/// becomes the opposite condition over a goto_w), switch padding and targets, the exception
/// table, LineNumberTable, LocalVariableTable and LocalVariableTypeTable, the code length
/// and the attribute length. Nothing, with the reason in `why`, when the code cannot be
/// rewritten: it does not decode, a replaced offset is no instruction, the method carries
/// stack map frames (a StackMapTable, which would have to be computed again), or the code
/// would outgrow 65535 bytes.
std::optional<WidenedCode> WidenCode(const ClassLayout& layout, const ClassLayout::Code& code,
                                     const std::map<std::size_t, std::string>& replaced,
                                     std::string* why);

}  // namespace kov
