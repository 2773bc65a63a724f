// Method code rewritten with instructions of other lengths, every code position following.

#include "classfile/CodeWidening.h"

#include <cstdint>
#include <vector>

namespace kov {
namespace {

constexpr unsigned char kGoto = 0xA7;
constexpr unsigned char kJsr = 0xA8;
constexpr unsigned char kGotoW = 0xC8;
constexpr unsigned char kJsrW = 0xC9;
constexpr unsigned char kTableSwitch = 0xAA;
constexpr unsigned char kLookupSwitch = 0xAB;
constexpr std::size_t kMaxCode = 65535;

void Put(std::string& out, std::uint32_t value, std::size_t size) {
  for (std::size_t i = size; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool IsConditional(unsigned char op) {
  return (op >= 0x99 && op <= 0xA6) || op == 0xC6 || op == 0xC7;
}

/// The opposite condition of a conditional branch.
unsigned char Opposite(unsigned char op) {
  return op >= 0xC6 ? static_cast<unsigned char>(((op - 0xC6) ^ 1) + 0xC6)
                    : static_cast<unsigned char>(((op - 0x99) ^ 1) + 0x99);
}

bool IsShortBranch(unsigned char op) { return IsConditional(op) || op == kGoto || op == kJsr; }

/// One instruction as it will be written.
struct Planned {
  Instruction old;
  std::string replaced;    ///< new bytes, empty when it keeps its form
  bool far = false;        ///< a short branch that must take its wide form
  std::size_t offset = 0;  ///< its new offset
  std::size_t length = 0;  ///< its new length
};

/// A switch's length at a new offset: its operands after the old padding, behind the new.
std::size_t SwitchLength(const Instruction& old, std::size_t at) {
  const std::size_t oldOperands = (old.offset + 4) & ~std::size_t{3};
  const std::size_t body = old.offset + old.length - oldOperands;
  const std::size_t newOperands = (at + 4) & ~std::size_t{3};
  return newOperands - at + body;
}

std::size_t PlannedLength(const Planned& p, std::size_t at) {
  if (!p.replaced.empty()) return p.replaced.size();
  const unsigned char op = p.old.opcode;
  if (op == kTableSwitch || op == kLookupSwitch) return SwitchLength(p.old, at);
  if (p.far) return IsConditional(op) ? 8 : 5;
  return p.old.length;
}

}  // namespace

std::vector<std::size_t> BranchTargets(std::string_view code, const Instruction& i) {
  std::vector<std::size_t> targets;
  const auto at = static_cast<std::int64_t>(i.offset);
  if (IsShortBranch(i.opcode)) {
    targets.push_back(static_cast<std::size_t>(
        at + static_cast<std::int16_t>(ReadBigEndian(code, i.offset + 1, 2))));
  } else if (i.opcode == kGotoW || i.opcode == kJsrW) {
    targets.push_back(static_cast<std::size_t>(
        at + static_cast<std::int32_t>(ReadBigEndian(code, i.offset + 1, 4))));
  } else if (i.opcode == kTableSwitch || i.opcode == kLookupSwitch) {
    const std::size_t operands = (i.offset + 4) & ~std::size_t{3};
    targets.push_back(
        static_cast<std::size_t>(at + static_cast<std::int32_t>(ReadBigEndian(code, operands, 4))));
    if (i.opcode == kTableSwitch) {
      const auto low = static_cast<std::int32_t>(ReadBigEndian(code, operands + 4, 4));
      const auto high = static_cast<std::int32_t>(ReadBigEndian(code, operands + 8, 4));
      for (std::int64_t k = 0; k <= std::int64_t{high} - low; ++k) {
        targets.push_back(static_cast<std::size_t>(
            at + static_cast<std::int32_t>(
                     ReadBigEndian(code, operands + 12 + 4 * static_cast<std::size_t>(k), 4))));
      }
    } else {
      const std::uint32_t pairs = ReadBigEndian(code, operands + 4, 4);
      for (std::uint32_t k = 0; k < pairs; ++k) {
        targets.push_back(static_cast<std::size_t>(
            at + static_cast<std::int32_t>(ReadBigEndian(code, operands + 12 + 8 * k, 4))));
      }
    }
  }
  return targets;
}

std::optional<WidenedCode> WidenCode(const ClassLayout& layout, const ClassLayout::Code& code,
                                     const std::map<std::size_t, std::string>& replaced,
                                     std::string* why) {
  const auto refuse = [why](const char* reason) -> std::optional<WidenedCode> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  const std::string_view bytes = layout.Bytes();
  const std::string_view old = layout.CodeBytes(code);
  std::vector<Instruction> instructions;
  if (!DecodeInstructions(old, instructions)) return refuse("the code does not decode");

  // New offsets per old instruction start, and for the end of the code.
  std::vector<Planned> plan;
  plan.reserve(instructions.size());
  std::map<std::size_t, std::size_t> index;  // old offset -> plan index
  for (const Instruction& i : instructions) {
    index[i.offset] = plan.size();
    plan.push_back({i, {}, false, 0, 0});
  }
  for (const auto& [offset, form] : replaced) {
    const auto found = index.find(offset);
    if (found == index.end()) return refuse("a replaced offset is no instruction");
    plan[found->second].replaced = form;
  }
  const auto newOffset = [&](std::size_t oldOffset, std::size_t end) -> std::optional<std::size_t> {
    if (oldOffset == old.size()) return end;
    const auto found = index.find(oldOffset);
    if (found == index.end()) return std::nullopt;
    return plan[found->second].offset;
  };
  std::size_t end = 0;
  // Lay out, widen the branches that no longer reach, and again until nothing changes: a
  // wider branch moves what follows it, and the switch padding follows the positions.
  for (bool changed = true; changed;) {
    changed = false;
    std::size_t at = 0;
    for (Planned& p : plan) {
      p.offset = at;
      p.length = PlannedLength(p, at);
      at += p.length;
    }
    end = at;
    if (end > kMaxCode) return refuse("the code would outgrow 65535 bytes");
    for (Planned& p : plan) {
      if (p.far || !p.replaced.empty() || !IsShortBranch(p.old.opcode)) continue;
      const std::optional<std::size_t> target = newOffset(BranchTargets(old, p.old).front(), end);
      if (!target) return refuse("a branch target is no instruction");
      const std::int64_t jump =
          static_cast<std::int64_t>(*target) - static_cast<std::int64_t>(p.offset);
      if (jump < -32768 || jump > 32767) {
        p.far = true;
        changed = true;
      }
    }
  }

  // The new code.
  std::string out;
  out.reserve(end);
  for (const Planned& p : plan) {
    const std::string_view was = old.substr(p.old.offset, p.old.length);
    if (!p.replaced.empty()) {
      out += p.replaced;
      continue;
    }
    const unsigned char op = p.old.opcode;
    const std::vector<std::size_t> targets = BranchTargets(old, p.old);
    std::vector<std::int64_t> jumps;
    for (const std::size_t target : targets) {
      const std::optional<std::size_t> to = newOffset(target, end);
      if (!to) return refuse("a branch target is no instruction");
      jumps.push_back(static_cast<std::int64_t>(*to) - static_cast<std::int64_t>(p.offset));
    }
    if (IsShortBranch(op) && p.far) {
      if (IsConditional(op)) {
        // The opposite condition skips a wide goto to the old target.
        out += static_cast<char>(Opposite(op));
        Put(out, 8, 2);
        out += static_cast<char>(kGotoW);
        Put(out, static_cast<std::uint32_t>(jumps.front() - 3), 4);
      } else {
        out += static_cast<char>(op == kGoto ? kGotoW : kJsrW);
        Put(out, static_cast<std::uint32_t>(jumps.front()), 4);
      }
    } else if (IsShortBranch(op)) {
      out += static_cast<char>(op);
      Put(out, static_cast<std::uint32_t>(jumps.front()), 2);
    } else if (op == kGotoW || op == kJsrW) {
      out += static_cast<char>(op);
      Put(out, static_cast<std::uint32_t>(jumps.front()), 4);
    } else if (op == kTableSwitch || op == kLookupSwitch) {
      out += static_cast<char>(op);
      while (out.size() % 4 != 0) out += '\0';
      const std::size_t operands = ((p.old.offset + 4) & ~std::size_t{3}) - p.old.offset;
      std::string body(was.substr(operands));
      const auto set = [&body](std::size_t at, std::int64_t value) {
        std::string four;
        Put(four, static_cast<std::uint32_t>(value), 4);
        body.replace(at, 4, four);
      };
      set(0, jumps[0]);
      if (op == kTableSwitch) {
        for (std::size_t k = 1; k < jumps.size(); ++k) set(12 + 4 * (k - 1), jumps[k]);
      } else {
        for (std::size_t k = 1; k < jumps.size(); ++k) set(12 + 8 * (k - 1), jumps[k]);
      }
      out += body;
    } else {
      out += was;
    }
  }
  if (out.size() != end) return refuse("the laid-out code and the written code differ");

  // The rest of the attribute: exception table and the tables that follow code positions.
  const std::size_t lengthField = code.start - 12;
  const std::size_t bodyStart = code.start - 8;
  const std::size_t attributeEnd = bodyStart + ReadBigEndian(bytes, lengthField, 4);
  std::size_t at = code.start + code.length;
  std::string rest;
  const auto moved = [&](std::size_t oldOffset) -> std::optional<std::size_t> {
    return newOffset(oldOffset, end);
  };
  const std::uint32_t handlers = ReadBigEndian(bytes, at, 2);
  Put(rest, handlers, 2);
  at += 2;
  for (std::uint32_t h = 0; h < handlers; ++h, at += 8) {
    for (std::size_t field = 0; field < 3; ++field) {
      const std::optional<std::size_t> to = moved(ReadBigEndian(bytes, at + 2 * field, 2));
      if (!to || *to > 0xFFFF) return refuse("an exception range is no instruction");
      Put(rest, static_cast<std::uint32_t>(*to), 2);
    }
    rest.append(bytes.substr(at + 6, 2));
  }
  const std::uint32_t attributes = ReadBigEndian(bytes, at, 2);
  Put(rest, attributes, 2);
  at += 2;
  for (std::uint32_t a = 0; a < attributes; ++a) {
    const std::string_view name = layout.Utf8(ReadBigEndian(bytes, at, 2));
    const std::uint32_t length = ReadBigEndian(bytes, at + 2, 4);
    const std::size_t info = at + 6;
    std::string body;
    if (name == "LineNumberTable") {
      const std::uint32_t count = ReadBigEndian(bytes, info, 2);
      Put(body, count, 2);
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::optional<std::size_t> to = moved(ReadBigEndian(bytes, info + 2 + 4 * k, 2));
        if (!to) return refuse("a line number is on no instruction");
        Put(body, static_cast<std::uint32_t>(*to), 2);
        body.append(bytes.substr(info + 4 + 4 * k, 2));
      }
    } else if (name == "LocalVariableTable" || name == "LocalVariableTypeTable") {
      const std::uint32_t count = ReadBigEndian(bytes, info, 2);
      Put(body, count, 2);
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::size_t entry = info + 2 + 10 * k;
        const std::uint32_t from = ReadBigEndian(bytes, entry, 2);
        const std::optional<std::size_t> start = moved(from);
        const std::optional<std::size_t> stop = moved(from + ReadBigEndian(bytes, entry + 2, 2));
        if (!start || !stop) return refuse("a local variable's range is no instruction");
        Put(body, static_cast<std::uint32_t>(*start), 2);
        Put(body, static_cast<std::uint32_t>(*stop - *start), 2);
        body.append(bytes.substr(entry + 4, 6));
      }
    } else if (name == "StackMap") {
      // The frames of preverified CLDC classes: each frame's offset, and the offsets of
      // the "new" instructions that uninitialised types name, follow the code.
      const std::uint32_t frames = ReadBigEndian(bytes, info, 2);
      Put(body, frames, 2);
      std::size_t p = info + 2;
      const auto types = [&](std::size_t count) -> bool {
        for (std::size_t t = 0; t < count; ++t) {
          const auto tag = static_cast<unsigned char>(bytes[p]);
          body += static_cast<char>(tag);
          ++p;
          if (tag == 7) {
            body.append(bytes.substr(p, 2));
            p += 2;
          } else if (tag == 8) {
            const std::optional<std::size_t> to = moved(ReadBigEndian(bytes, p, 2));
            if (!to) return false;
            Put(body, static_cast<std::uint32_t>(*to), 2);
            p += 2;
          } else if (tag > 8) {
            return false;
          }
        }
        return true;
      };
      for (std::uint32_t f = 0; f < frames; ++f) {
        const std::optional<std::size_t> to = moved(ReadBigEndian(bytes, p, 2));
        if (!to) return refuse("a stack map frame is on no instruction");
        Put(body, static_cast<std::uint32_t>(*to), 2);
        p += 2;
        const std::uint32_t locals = ReadBigEndian(bytes, p, 2);
        body.append(bytes.substr(p, 2));
        p += 2;
        if (!types(locals)) return refuse("a stack map frame does not read");
        const std::uint32_t stack = ReadBigEndian(bytes, p, 2);
        body.append(bytes.substr(p, 2));
        p += 2;
        if (!types(stack)) return refuse("a stack map frame does not read");
      }
      if (p != info + length) return refuse("a stack map does not read");
    } else if (name == "StackMapTable") {
      return refuse("the method carries stack map frames of a newer class file");
    } else {
      return refuse("the code carries an attribute whose positions are not known");
    }
    rest.append(bytes.substr(at, 2));
    Put(rest, static_cast<std::uint32_t>(body.size()), 4);
    rest += body;
    at = info + length;
  }
  if (at != attributeEnd) return refuse("the Code attribute does not read");

  WidenedCode widened;
  widened.offset = lengthField;
  widened.length = attributeEnd - lengthField;
  std::string attribute;
  attribute.append(bytes.substr(bodyStart, 4));  // max_stack, max_locals
  Put(attribute, static_cast<std::uint32_t>(out.size()), 4);
  attribute += out;
  attribute += rest;
  Put(widened.bytes, static_cast<std::uint32_t>(attribute.size()), 4);
  widened.bytes += attribute;
  return widened;
}

}  // namespace kov
