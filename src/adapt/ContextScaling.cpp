// Scaling by context: a pass over each method that follows int values on the operand
// stack, through locals, fields, array elements and parameters, to the calls that draw;
// values that meet on the way share an axis (union-find), and the axis the group reaches
// decides how each of its constants scales.

#include "adapt/ContextScaling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "adapt/Scaling.h"
#include "classfile/ClassLayout.h"
#include "classfile/CodeWidening.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"

namespace kov {
namespace {

// Marks a group of values collects.
constexpr std::uint8_t kX = 1;        // an x or width of the screen
constexpr std::uint8_t kY = 2;        // a y or height
constexpr std::uint8_t kExclude = 4;  // a count, an index, a colour, a key: never a size
constexpr std::uint8_t kShort = 8;    // kept in a short or a char: a new value must fit it

constexpr std::uint16_t kStatic = 0x0008;
constexpr int kUnknownUnit = INT32_MIN;
constexpr std::size_t kMaxMembers = 16;

/// The bits of fraction a constant factor or shift takes off (ishr 8, idiv 256: 8) or adds
/// (ishl, imul: negative): 0 for the small factors of halves and doubles (shifts under 4
/// bits, factors under 16), nothing for a large factor that is no power of two.
std::optional<int> UnitBits(unsigned char op, long long factor) {
  if (op == 0x78 || op == 0x7A || op == 0x7C) {
    const int bits = static_cast<int>(factor & 31);
    if (bits < 4) return 0;
    return op == 0x78 ? -bits : bits;
  }
  const long long magnitude = factor < 0 ? -factor : factor;
  if (magnitude < 16) return 0;
  if ((magnitude & (magnitude - 1)) != 0) return std::nullopt;
  int bits = 0;
  while ((1LL << bits) < magnitude) ++bits;
  return op == 0x68 ? -bits : bits;
}

/// Where a call's int arguments go: one letter per parameter of the descriptor
/// ('x', 'y', 'e' for excluded, '-' for nothing known).
struct Sink {
  std::string_view owner;  ///< "" for any class
  std::string_view name;
  std::string_view descriptor;
  std::string_view axes;
  bool box = false;  ///< the first four are x, y, width, height
};

constexpr std::string_view kGraphics = "javax/microedition/lcdui/Graphics";
constexpr std::string_view kImage = "javax/microedition/lcdui/Image";
constexpr std::string_view kDirectGraphics = "com/nokia/mid/ui/DirectGraphics";

constexpr Sink kSinks[] = {
    {kGraphics, "drawImage", "(Ljavax/microedition/lcdui/Image;III)V", "-xy-"},
    // The source region is in the picture's own pixels; only the place on screen scales.
    {kGraphics, "drawRegion", "(Ljavax/microedition/lcdui/Image;IIIIIIII)V", "-----exy-"},
    {kGraphics, "drawString", "(Ljava/lang/String;III)V", "-xy-"},
    {kGraphics, "drawSubstring", "(Ljava/lang/String;IIIII)V", "---xy-"},
    {kGraphics, "drawChar", "(CIII)V", "-xy-"},
    {kGraphics, "drawChars", "([CIIIII)V", "---xy-"},
    {kGraphics, "fillRect", "(IIII)V", "xyxy", true},
    {kGraphics, "drawRect", "(IIII)V", "xyxy", true},
    {kGraphics, "fillRoundRect", "(IIIIII)V", "xyxy--", true},
    {kGraphics, "drawRoundRect", "(IIIIII)V", "xyxy--", true},
    {kGraphics, "setClip", "(IIII)V", "xyxy", true},
    {kGraphics, "clipRect", "(IIII)V", "xyxy", true},
    {kGraphics, "drawLine", "(IIII)V", "xyxy"},
    {kGraphics, "fillArc", "(IIIIII)V", "xyxy--", true},
    {kGraphics, "drawArc", "(IIIIII)V", "xyxy--", true},
    {kGraphics, "fillTriangle", "(IIIIII)V", "xyxyxy"},
    {kGraphics, "copyArea", "(IIIIIII)V", "xyxyxy-"},
    {kGraphics, "translate", "(II)V", "xy"},
    {kGraphics, "drawRGB", "([IIIIIIIZ)V", "---xy---"},
    {kGraphics, "setColor", "(I)V", "e"},
    {kGraphics, "setColor", "(III)V", "eee"},
    {kGraphics, "setGrayScale", "(I)V", "e"},
    {kImage, "createImage", "(II)Ljavax/microedition/lcdui/Image;", "xy"},
    {kDirectGraphics, "drawImage", "(Ljavax/microedition/lcdui/Image;IIII)V", "-xy-e"},
    {kDirectGraphics, "fillTriangle", "(IIIIIII)V", "xyxyxye"},
    {kDirectGraphics, "drawTriangle", "(IIIIIII)V", "xyxyxye"},
    {"javax/microedition/lcdui/Font", "getFont", "(III)Ljavax/microedition/lcdui/Font;", "eee"},
    // The game API and the vendors' game canvases name these alike, often through the
    // game's own subclasses: any owner.
    {"", "setPosition", "(II)V", "xy"},
    {"", "move", "(II)V", "xy"},
    {"", "setRefPixelPosition", "(II)V", "xy"},
    {"", "setViewWindow", "(IIII)V", "xyxy", true},
    {"", "paint", "(Ljavax/microedition/lcdui/Graphics;II)V", "-xy"},
    {"", "setCell", "(III)V", "--e"},
    {"", "fillCells", "(IIIII)V", "----e"},
    {"", "setFrame", "(I)V", "e"},
    {"", "repaint", "(IIII)V", "xyxy", true},
};

/// Owners whose getWidth()/getHeight() measure something other than the screen.
bool MeasuresNoScreen(std::string_view owner) {
  return owner == kImage || owner == "javax/microedition/lcdui/Font" ||
         owner.starts_with("javax/microedition/lcdui/game/") ||
         owner.starts_with("com/siemens/mp/color_game/") || owner == "java/lang/String";
}

std::uint8_t MarkOf(char axis) {
  switch (axis) {
    case 'x':
      return kX;
    case 'y':
      return kY;
    case 'e':
      return kExclude;
    default:
      return 0;
  }
}

/// The parameters of a method descriptor: their stack words (1 or 2) and whether each is an
/// int-like value or an array.
struct Parameter {
  unsigned words = 1;
  bool intLike = false;
  bool array = false;
};

std::vector<Parameter> ParametersOf(std::string_view descriptor, char* returned) {
  std::vector<Parameter> out;
  std::size_t i = descriptor.find('(');
  if (i == std::string_view::npos) return out;
  ++i;
  while (i < descriptor.size() && descriptor[i] != ')') {
    Parameter p;
    std::size_t start = i;
    while (i < descriptor.size() && descriptor[i] == '[') ++i;
    if (i >= descriptor.size()) break;
    p.array = i > start;
    const char c = descriptor[i];
    if (c == 'L') {
      i = descriptor.find(';', i);
      if (i == std::string_view::npos) break;
    }
    ++i;
    if (!p.array) {
      p.words = (c == 'J' || c == 'D') ? 2 : 1;
      p.intLike = c == 'I' || c == 'S' || c == 'B' || c == 'C' || c == 'Z';
    }
    out.push_back(p);
  }
  if (returned) *returned = i + 1 < descriptor.size() ? descriptor[i + 1] : 'V';
  return out;
}

unsigned WordsOfType(std::string_view descriptor) {
  return !descriptor.empty() && (descriptor[0] == 'J' || descriptor[0] == 'D') ? 2 : 1;
}

/// A value on the stack or in a local: the groups' members it is made of, and for an array
/// reference the node of its elements.
struct Value {
  std::vector<int> members;
  int array = -1;
  bool constant = false;  ///< a single constant push, unchanged
  bool derived = false;   ///< multiplied, divided or shifted: a tile index from an x, say
};

/// One side of the screen: source and target lengths, the deviation and the window rule's
/// scaling of a value.
struct SideScale {
  long long s = 0;
  long long t = 0;
  int d = 0;
  std::function<long long(long long)> scale;
};

/// The constant place and size (slots) of one box drawn on one axis.
struct Box {
  std::size_t place = 0;
  std::size_t size = 0;
  char axis = 'x';
};

/// A constant push the scaling may change.
struct PushSlot {
  std::size_t classIndex = 0;
  std::size_t codeIndex = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
  long long value = 0;
};

class Analysis {
 public:
  void AddClass(std::size_t classIndex, const ClassLayout& layout) {
    const auto& codes = layout.Codes();
    for (std::size_t c = 0; c < codes.size(); ++c) Method(classIndex, c, layout, codes[c]);
  }

  /// The axis each constant takes: 'x', 'y', '?' when its uses disagree or say nothing,
  /// 'e' when it is no size.
  void Solve() {
    marks_.assign(parent_.size(), 0);
    for (std::size_t n = 0; n < parent_.size(); ++n) marks_[Find(static_cast<int>(n))] |= own_[n];
    // An argument takes what the parameter's group collects in the method called, unless
    // its own group shows an axis already: a helper that draws at x and at y would
    // otherwise make every group that calls it undecided.
    // A fixed-point group and its pixels share their axis.
    for (int round = 0; round < 8; ++round) {
      bool more = false;
      for (const Scaled& e : scaled_) {
        const int a = Find(e.operand);
        const int b = Find(e.result);
        const std::uint8_t both = marks_[a] | marks_[b];
        more = more || marks_[a] != both || marks_[b] != both;
        marks_[a] = marks_[b] = both;
      }
      if (!more) break;
    }
    const std::vector<std::uint8_t> own = marks_;
    for (int round = 0; round < 8; ++round) {
      bool more = false;
      const auto take = [&](int from, int to) {
        const int a = Find(from);
        if (own[a] & (kX | kY)) return;
        const std::uint8_t before = marks_[a];
        marks_[a] |= marks_[Find(to)] & (kX | kY | kExclude);
        more = more || marks_[a] != before;
      };
      for (const auto& [from, to] : calls_) take(from, to);
      // A result and the values it gives its callers tell each other, both ways, what
      // they do not know themselves: a getter's field learns from where its value is
      // drawn, and a helper such as a random number called for x and for y joins neither.
      for (const auto& [site, result] : results_) {
        take(site, result);
        take(result, site);
      }
      // What a call told the pixels of a tie fills the fixed-point side where nothing did:
      // a position kept in fixed point learns the axis its pixels are drawn at, while a
      // screen size shifted into several quantities learns nothing back from them.
      for (const Scaled& e : scaled_) {
        if (e.bits == kUnknownUnit || e.bits == 0) continue;
        const int fixed = Find(e.bits > 0 ? e.operand : e.result);
        const int pixels = Find(e.bits > 0 ? e.result : e.operand);
        const std::uint8_t axis = marks_[pixels] & (kX | kY);
        if (marks_[fixed] != 0 || (axis != kX && axis != kY)) continue;
        marks_[fixed] = axis;
        more = true;
      }
      if (!more) break;
    }
    SolveUnits();
    // An argument whose group no shift ties takes the units of the parameter it fills: a
    // step added to a fixed-point or unknown quantity is no pixel count. A call's result
    // and the method's result do so both ways: a progress read through a getter and scaled
    // by a factor of its own is no pixel count where it is counted up either.
    std::vector<std::pair<int, int>> edges = calls_;
    for (const auto& [site, result] : results_) {
      edges.emplace_back(site, result);
      edges.emplace_back(result, site);
    }
    for (int round = 0; round < 8; ++round) {
      bool more = false;
      for (const auto& [from, to] : edges) {
        const int a = Find(from);
        const int unit = units_[Find(to)];
        if (tied_.contains(a) || (own[a] & (kX | kY)) || units_[a] == unit) continue;
        units_[a] = unit;
        tied_.insert(a);
        more = true;
      }
      if (!more) break;
    }
  }

  /// Units per group: pixels unless a shift or a large factor ties the group to another.
  /// Groups tied so take their units from a group taken for pixels, first those that
  /// reach the drawing, then those that reach the screen through a call or a tie, then the
  /// side with fewer bits of fraction of a tie (the result of a right shift, the operand
  /// of a left one). Where two ways disagree, or a tie's factor is no power of two, the
  /// units are unknown.
  void SolveUnits() {
    constexpr int kUnset = INT32_MAX;
    units_.assign(parent_.size(), 0);
    std::unordered_map<int, std::vector<std::pair<int, int>>> ties;  // group -> (other, bits)
    for (const Scaled& e : scaled_) {
      const int a = Find(e.operand);
      const int b = Find(e.result);
      units_[a] = units_[b] = kUnset;
      tied_.insert(a);
      tied_.insert(b);
      ties[a].emplace_back(b, e.bits == kUnknownUnit ? kUnknownUnit : -e.bits);
      ties[b].emplace_back(a, e.bits);
    }
    std::vector<int> queue;
    const auto spread = [&](int seed) {
      if (units_[seed] != kUnset) return;
      units_[seed] = 0;
      queue.assign(1, seed);
      while (!queue.empty()) {
        const int g = queue.back();
        queue.pop_back();
        for (const auto& [other, bits] : ties[g]) {
          const int unit =
              units_[g] == kUnknownUnit || bits == kUnknownUnit ? kUnknownUnit : units_[g] + bits;
          if (units_[other] == kUnset) {
            units_[other] = unit;
            queue.push_back(other);
          } else if (unit != kUnknownUnit && units_[other] != unit &&
                     units_[other] != kUnknownUnit) {
            units_[other] = kUnknownUnit;
            queue.push_back(other);
          }
        }
      }
    };
    for (std::size_t n = 0; n < parent_.size(); ++n) {
      if (own_[n] & (kX | kY)) spread(Find(static_cast<int>(n)));
    }
    for (const bool drawn : {true, false}) {
      for (const Scaled& e : scaled_) {
        if (e.bits == kUnknownUnit) continue;
        const int pixels = Find(e.bits > 0 ? e.result : e.operand);
        if (!drawn || (marks_[pixels] & (kX | kY))) spread(pixels);
      }
    }
    for (int& unit : units_) {
      if (unit == kUnset) unit = kUnknownUnit;
    }
  }

  char AxisOf(std::size_t slot) {
    const std::uint8_t m = marks_[Find(slotNodes_[slot])];
    // Groups join through shared locals, fields and comparisons; a count or an index met
    // somewhere in a group that also reaches one axis does not outweigh the drawing.
    const std::uint8_t axis = m & (kX | kY);
    if (axis == kX) return 'x';
    if (axis == kY) return 'y';
    return axis == 0 && (m & kExclude) ? 'e' : '?';
  }

  /// How many bits of fraction the constant's values carry: 0 for pixels, 8 for a
  /// fixed-point position with 8 bits of fraction; kUnknownUnit when nothing tells.
  int UnitOf(std::size_t slot) { return units_[Find(slotNodes_[slot])]; }
  /// Whether the constant ends up in a short or a char.
  bool Narrow(std::size_t slot) { return marks_[Find(slotNodes_[slot])] & kShort; }

  const std::vector<PushSlot>& Slots() const { return slots_; }
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  int NewNode(std::uint8_t mark = 0) {
    parent_.push_back(static_cast<int>(parent_.size()));
    own_.push_back(mark);
    return parent_.back();
  }

  int Named(const std::string& key) {
    const auto [it, added] = named_.try_emplace(key, 0);
    if (added) it->second = NewNode();
    return it->second;
  }

  int Find(int n) {
    while (parent_[n] != n) {
      parent_[n] = parent_[parent_[n]];
      n = parent_[n];
    }
    return n;
  }

  void Union(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[b] = a;
  }

  void UnionAll(const std::vector<int>& members) {
    for (std::size_t k = 1; k < members.size(); ++k) Union(members[0], members[k]);
  }

  void Join(const Value& a, int node) {
    for (const int m : a.members) Union(m, node);
  }

  void Mark(const Value& v, std::uint8_t mark) {
    // A map cell read at x / 16 makes the cell index no size, not the x.
    if (mark == kExclude && v.derived) return;
    for (const int m : v.members) own_[m] |= mark;
  }

  /// Whether a value holds a constant that may need an axis. A zero never scales, and a
  /// comparison such as dy < -dx * 2 (a slope) must not make one group of both distances.
  bool HasConstant(const Value& v) const {
    return std::any_of(v.members.begin(), v.members.end(), [&](int m) {
      const auto it = slotOf_.find(m);
      return it != slotOf_.end() && slots_[it->second].value != 0;
    });
  }

  /// The stack of one method, words as entries; a pop from an empty stack gives nothing
  /// known (code the pass read wrongly stays unchanged rather than failing).
  struct Frame {
    std::vector<Value> stack;
    Value Pop() {
      if (stack.empty()) return {};
      Value v = std::move(stack.back());
      stack.pop_back();
      return v;
    }
    void Pop(unsigned words) {
      for (unsigned i = 0; i < words; ++i) Pop();
    }
    void Push(Value v) {
      if (stack.size() < 4096) stack.push_back(std::move(v));
    }
    void PushUnknown(unsigned words) {
      for (unsigned i = 0; i < words; ++i) Push({});
    }
    /// The dup forms: the top `copied` words once more under the `skipped` words below
    /// them (dup_x1: 1 under 1, dup2_x2: 2 under 2).
    void Dup(unsigned copied, unsigned skipped) {
      std::array<Value, 4> top;
      const unsigned count = copied + skipped;
      for (unsigned i = count; i-- > 0;) top[i] = Pop();
      for (unsigned i = skipped; i < count; ++i) Push(top[i]);
      for (unsigned i = 0; i < count; ++i) Push(std::move(top[i]));
    }
  };

  /// Adds the members of another value. A value of many members (a long sum, many ways
  /// into one instruction) joins them into one group and keeps one, a constant if it has
  /// one: the pass stays linear in the code, whatever the code.
  void Combine(std::vector<int>& into, const std::vector<int>& more) {
    into.insert(into.end(), more.begin(), more.end());
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
    if (into.size() <= kMaxMembers) return;
    UnionAll(into);
    const auto constant =
        std::find_if(into.begin(), into.end(), [&](int m) { return slotOf_.contains(m); });
    into.assign(1, constant != into.end() ? *constant : into.front());
  }

  /// Two ways into one instruction: each value may be either (the two arms of a ?:).
  void Merge(std::vector<Value>& into, const std::vector<Value>& other) {
    if (into.size() != other.size()) return;
    for (std::size_t k = 0; k < into.size(); ++k) {
      Value& v = into[k];
      const Value& w = other[k];
      Combine(v.members, w.members);
      if (v.array < 0)
        v.array = w.array;
      else if (w.array >= 0)
        Union(v.array, w.array);
      v.constant = v.constant && w.members.empty();
      v.derived = v.derived || w.derived;
    }
  }

  void Method(std::size_t classIndex, std::size_t codeIndex, const ClassLayout& layout,
              const ClassLayout::Code& code);
  void Invoke(const ClassLayout& layout, std::uint16_t ref, unsigned char opcode, Frame& frame);
  void FieldAccess(const ClassLayout& layout, std::uint16_t ref, unsigned char opcode,
                   Frame& frame);
  std::string MemberKey(const ClassLayout& layout, std::uint16_t ref) const {
    const std::uint16_t nt = layout.RefNameAndType(ref);
    return std::string(layout.ClassName(layout.RefClass(ref))) + "." +
           std::string(layout.NameOf(nt)) + std::string(layout.DescriptorOf(nt));
  }

  std::vector<int> parent_;
  std::vector<std::uint8_t> own_;
  std::vector<std::uint8_t> marks_;
  std::unordered_map<std::string, int> named_;
  std::vector<std::pair<int, int>> calls_;    ///< argument member -> parameter node
  std::vector<std::pair<int, int>> results_;  ///< call's result node -> method's result node
  std::vector<PushSlot> slots_;
  std::vector<int> slotNodes_;
  std::unordered_map<int, std::size_t> slotOf_;
  /// Operand member -> result node of a shift or large factor: the operand's values are
  /// the result's times 2^bits.
  struct Scaled {
    int operand = 0;
    int result = 0;
    int bits = 0;
  };
  std::vector<Scaled> scaled_;
  std::vector<Box> boxes_;
  std::vector<int> units_;
  std::unordered_set<int> tied_;  ///< groups whose units a shift or a parameter decides  ///< per
                                  ///< group root: 2^units_ per pixel, or kUnknownUnit
};

void Analysis::FieldAccess(const ClassLayout& layout, std::uint16_t ref, unsigned char opcode,
                           Frame& frame) {
  const std::string_view descriptor = layout.DescriptorOf(layout.RefNameAndType(ref));
  const unsigned words = WordsOfType(descriptor);
  const bool array = descriptor.starts_with("[");
  const bool intLike = descriptor == "I" || descriptor == "S" || descriptor == "C";
  const std::string key = MemberKey(layout, ref);
  const bool store = opcode == 0xB3 || opcode == 0xB5;
  const bool instance = opcode == 0xB4 || opcode == 0xB5;
  if (store) {
    Value v = frame.Pop();
    if (words == 2) frame.Pop();
    if (instance) frame.Pop();
    if (intLike) Join(v, Named(key));
    // A byte holds no scaled size: 80 scaled to 160 would read back as -96.
    if (descriptor == "B") Mark(v, kExclude);
    if (descriptor == "S" || descriptor == "C") Mark(v, kShort);
    if (array && v.array >= 0) Union(v.array, Named(key + "[]"));
    return;
  }
  if (instance) frame.Pop();
  Value v;
  if (intLike) v.members.push_back(Named(key));
  if (array) v.array = Named(key + "[]");
  frame.Push(std::move(v));
  if (words == 2) frame.PushUnknown(1);
}

void Analysis::Invoke(const ClassLayout& layout, std::uint16_t ref, unsigned char opcode,
                      Frame& frame) {
  const std::uint16_t nt = layout.RefNameAndType(ref);
  const std::string_view owner = layout.ClassName(layout.RefClass(ref));
  const std::string_view name = layout.NameOf(nt);
  const std::string_view descriptor = layout.DescriptorOf(nt);
  char returned = 'V';
  const std::vector<Parameter> params = ParametersOf(descriptor, &returned);
  std::vector<Value> args(params.size());
  for (std::size_t i = params.size(); i-- > 0;) {
    args[i] = frame.Pop();
    if (params[i].words == 2) frame.Pop();
  }
  if (opcode != 0xB8) frame.Pop();  // the object called

  const Sink* sink = nullptr;
  for (const Sink& s : kSinks) {
    if ((s.owner.empty() || s.owner == owner) && s.name == name && s.descriptor == descriptor) {
      sink = &s;
      break;
    }
  }
  if (sink) {
    for (std::size_t i = 0; i < args.size() && i < sink->axes.size(); ++i) {
      Mark(args[i], MarkOf(sink->axes[i]));
    }
    // A box placed and sized by constants may be centred on the screen.
    for (std::size_t i = 0; sink->box && i < 2 && i + 2 < args.size(); ++i) {
      if (args[i].constant && args[i + 2].constant) {
        boxes_.push_back(
            {slotOf_[args[i].members[0]], slotOf_[args[i + 2].members[0]], i == 0 ? 'x' : 'y'});
      }
    }
  } else if (!owner.starts_with("java")) {
    // A method of the game (or a vendor's): each int argument joins what the parameter
    // meets in the method's body, one way: a helper called with x and with y stays
    // undecided without making its callers so.
    const std::string key = std::string(owner) + "." + std::string(name) + std::string(descriptor);
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!params[i].intLike) continue;
      const int node = Named(key + "#" + std::to_string(i));
      for (const int m : args[i].members) calls_.emplace_back(m, node);
    }
  }

  if (returned == 'V') return;
  Value result;
  if (owner == "java/lang/Math" && descriptor == "(II)I" && (name == "min" || name == "max")) {
    // The smaller or larger of two values of one kind: min(getWidth(), 101).
    result.members = args[0].members;
    Combine(result.members, args[1].members);
    if (HasConstant(args[0]) || HasConstant(args[1])) UnionAll(result.members);
  } else if (owner == "java/lang/Math" && descriptor == "(I)I" && name == "abs") {
    result = args[0];
    result.constant = false;
  }
  if (descriptor == "()I" && (name == "getWidth" || name == "getHeight") &&
      !MeasuresNoScreen(owner)) {
    result.members.push_back(NewNode(name == "getWidth" ? kX : kY));
  }
  frame.Push(std::move(result));
  if (returned == 'J' || returned == 'D') frame.PushUnknown(1);
}

void Analysis::Method(std::size_t classIndex, std::size_t codeIndex, const ClassLayout& layout,
                      const ClassLayout::Code& code) {
  const std::string_view bytes = layout.CodeBytes(code);
  std::vector<Instruction> instructions;
  if (!DecodeInstructions(bytes, instructions)) return;
  const std::string_view file = layout.Bytes();
  const std::size_t maxLocals = code.start >= 6 ? layout.U16(code.start - 6) : 0;

  // Where the stack is known at a join: forward branch targets take the state of the first
  // branch met; exception handlers start with the exception alone.
  std::map<std::size_t, std::vector<Value>> saved;
  const std::size_t table = code.start + code.length;
  if (table + 2 <= file.size()) {
    const std::size_t entries = layout.U16(table);
    for (std::size_t e = 0; e < entries && table + 2 + 8 * (e + 1) <= file.size(); ++e) {
      saved[layout.U16(table + 2 + 8 * e + 4)] = std::vector<Value>(1);
    }
  }

  std::vector<Value> locals(maxLocals + 1);
  {
    char returned = 'V';
    const std::vector<Parameter> params =
        ParametersOf(layout.Utf8(code.descriptorIndex), &returned);
    std::size_t local = (code.accessFlags & kStatic) ? 0 : 1;
    const std::string key = std::string(layout.ThisName()) + "." +
                            std::string(layout.Utf8(code.nameIndex)) +
                            std::string(layout.Utf8(code.descriptorIndex));
    for (std::size_t i = 0; i < params.size() && local < locals.size(); ++i) {
      if (params[i].intLike) locals[local].members.push_back(Named(key + "#" + std::to_string(i)));
      local += params[i].words;
    }
  }
  auto local = [&](std::size_t index) -> Value& {
    if (index >= locals.size()) locals.resize(index + 1);
    return locals[index];
  };

  Frame frame;
  bool dead = false;
  for (const Instruction& in : instructions) {
    const std::size_t at = in.offset;
    const unsigned char op = in.opcode;
    if (const auto it = saved.find(at); it != saved.end()) {
      if (dead)
        frame.stack = std::move(it->second);
      else
        Merge(frame.stack, it->second);
      saved.erase(it);
    } else if (dead) {
      frame.stack.clear();
    }
    dead = false;
    const auto u8 = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const auto u16 = [&](std::size_t k) {
      return static_cast<std::uint16_t>(ReadBigEndian(bytes, at + k, 2));
    };

    const auto pushConstant = [&](long long value) {
      const int node = NewNode();
      slotOf_[node] = slots_.size();
      slots_.push_back({classIndex, codeIndex, at, in.length, value});
      slotNodes_.push_back(node);
      Value v;
      v.members.push_back(node);
      v.constant = true;
      frame.Push(std::move(v));
    };

    // Control flow first: targets remember the stack.
    if (op >= 0x99 && op <= 0xA6) {  // if<cond>, if_icmp<cond>, if_acmp<cond>
      if (op >= 0x9F && op <= 0xA4) {
        Value b = frame.Pop();
        Value a = frame.Pop();
        if (HasConstant(a) || HasConstant(b)) {
          std::vector<int> all = a.members;
          all.insert(all.end(), b.members.begin(), b.members.end());
          for (std::size_t k = 1; k < all.size(); ++k) Union(all[0], all[k]);
        }
      } else {
        frame.Pop(op >= 0xA5 ? 2 : 1);
      }
    }
    switch (op) {
      case 0xC6:
      case 0xC7:
        frame.Pop();
        break;  // ifnull, ifnonnull
      case 0xAA:
      case 0xAB:
        Mark(frame.Pop(), kExclude);
        break;  // switch keys
      default:
        break;
    }
    const std::vector<std::size_t> targets = BranchTargets(bytes, in);
    if (op == 0xA8 || op == 0xC9) {  // jsr: the subroutine starts with its return address
      for (const std::size_t target : targets) {
        auto state = frame.stack;
        state.emplace_back();
        saved.try_emplace(target, std::move(state));
      }
    } else {
      for (const std::size_t target : targets) {
        if (target <= at) continue;
        const auto [it, added] = saved.try_emplace(target, frame.stack);
        if (!added) Merge(it->second, frame.stack);
      }
    }
    if (!targets.empty()) {
      dead = op == 0xA7 || op == 0xC8 || op == 0xAA || op == 0xAB;
      continue;
    }

    switch (op) {
      case 0x00:
        break;
      case 0x01:
        frame.PushUnknown(1);
        break;
      case 0x02:
      case 0x03:
      case 0x04:
      case 0x05:
      case 0x06:
      case 0x07:
      case 0x08:
        pushConstant(static_cast<int>(op) - 0x03);
        break;
      case 0x09:
      case 0x0A:
      case 0x0E:
      case 0x0F:
      case 0x14:
        frame.PushUnknown(2);
        break;
      case 0x0B:
      case 0x0C:
      case 0x0D:
        frame.PushUnknown(1);
        break;
      case 0x10:
        pushConstant(static_cast<std::int8_t>(u8(1)));
        break;
      case 0x11:
        pushConstant(static_cast<std::int16_t>(u16(1)));
        break;
      case 0x12:
      case 0x13: {
        const std::size_t index = op == 0x12 ? u8(1) : u16(1);
        if (layout.Tag(index) == 3) {
          pushConstant(
              static_cast<std::int32_t>(ReadBigEndian(file, layout.OffsetOf(index) + 1, 4)));
        } else {
          frame.PushUnknown(1);
        }
        break;
      }
      case 0x15:
      case 0x17:
      case 0x19:
        frame.Push(local(u8(1)));
        break;
      case 0x16:
      case 0x18:
        frame.PushUnknown(2);
        break;
      case 0x1A:  // iload_n and aload_n: the short forms come in fours
      case 0x1B:
      case 0x1C:
      case 0x1D:
      case 0x2A:
      case 0x2B:
      case 0x2C:
      case 0x2D:
        frame.Push(local((op - 0x1A) % 4));
        break;
      case 0x22:
      case 0x23:
      case 0x24:
      case 0x25:
        frame.PushUnknown(1);
        break;
      case 0x1E:
      case 0x1F:
      case 0x20:
      case 0x21:
      case 0x26:
      case 0x27:
      case 0x28:
      case 0x29:
        frame.PushUnknown(2);
        break;
      case 0x2E:
      case 0x33:
      case 0x34:
      case 0x35:
      case 0x32: {  // int-like and ref arrays
        Mark(frame.Pop(), kExclude);
        const Value array = frame.Pop();
        Value v;
        if (array.array >= 0) {
          if (op == 0x32)
            v.array = array.array;  // rows of a table share its elements
          else
            v.members.push_back(array.array);
        }
        frame.Push(std::move(v));
        break;
      }
      case 0x2F:
      case 0x31:
        Mark(frame.Pop(), kExclude);
        frame.Pop();
        frame.PushUnknown(2);
        break;
      case 0x30:
        Mark(frame.Pop(), kExclude);
        frame.Pop();
        frame.PushUnknown(1);
        break;
      case 0x36:
      case 0x38:
      case 0x3A:
        local(u8(1)) = frame.Pop();
        break;
      case 0x37:
      case 0x39:
        frame.Pop(2);
        local(u8(1)) = {};
        break;
      case 0x3B:  // istore_n, fstore_n, astore_n
      case 0x3C:
      case 0x3D:
      case 0x3E:
      case 0x43:
      case 0x44:
      case 0x45:
      case 0x46:
      case 0x4B:
      case 0x4C:
      case 0x4D:
      case 0x4E:
        local((op - 0x3B) % 4) = frame.Pop();
        break;
      case 0x3F:
      case 0x40:
      case 0x41:
      case 0x42:
      case 0x47:
      case 0x48:
      case 0x49:
      case 0x4A:
        frame.Pop(2);
        local((op - 0x3F) % 4) = {};
        break;
      case 0x4F:
      case 0x54:
      case 0x55:
      case 0x56:
      case 0x53: {
        const Value v = frame.Pop();
        if (op == 0x54) Mark(v, kExclude);  // byte arrays: data, and no room for a size
        if (op == 0x55 || op == 0x56) Mark(v, kShort);
        Mark(frame.Pop(), kExclude);
        const Value array = frame.Pop();
        if (array.array >= 0) {
          if (op == 0x53) {
            if (v.array >= 0) Union(v.array, array.array);
          } else {
            Join(v, array.array);
          }
        }
        break;
      }
      case 0x50:
      case 0x52:
        frame.Pop(2);
        Mark(frame.Pop(), kExclude);
        frame.Pop();
        break;
      case 0x51:
        frame.Pop();
        Mark(frame.Pop(), kExclude);
        frame.Pop();
        break;
      case 0x57:
        frame.Pop();
        break;
      case 0x58:
        frame.Pop(2);
        break;
      // dup, dup_x1, dup_x2, dup2, dup2_x1, dup2_x2: one or two words copied under none,
      // one or two
      case 0x59:
      case 0x5A:
      case 0x5B:
      case 0x5C:
      case 0x5D:
      case 0x5E:
        frame.Dup((op - 0x59) / 3 + 1, (op - 0x59) % 3);
        break;
      case 0x5F: {  // swap
        Value a = frame.Pop(), b = frame.Pop();
        frame.Push(std::move(a));
        frame.Push(std::move(b));
        break;
      }
      case 0x60:
      case 0x64: {  // iadd, isub: terms of one sum share their axis
        Value b = frame.Pop();
        Value a = frame.Pop();
        Value sum;
        sum.members = a.members;
        Combine(sum.members, b.members);
        if (HasConstant(a) || HasConstant(b)) {
          for (std::size_t k = 1; k < sum.members.size(); ++k)
            Union(sum.members[0], sum.members[k]);
        }
        frame.Push(std::move(sum));
        break;
      }
      case 0x68:
      case 0x6C:
      case 0x78:
      case 0x7A:
      case 0x7C: {
        // imul, idiv, shifts: a constant factor keeps the other side's axis (a half, a
        // fixed-point form); the product of two variables is nothing known.
        Value b = frame.Pop();
        Value a = frame.Pop();
        Value* kept = b.constant ? &a : (a.constant && op == 0x68) ? &b : nullptr;
        if (kept) {
          const long long factor = slots_[slotOf_[(b.constant ? b : a).members[0]]].value;
          const std::optional<int> bits = UnitBits(op, factor);
          kept->constant = false;
          kept->derived = true;
          if (bits && *bits == 0) {
            // Halves, doubles, thirds: the same units, the same group.
            frame.Push(std::move(*kept));
          } else {
            // Fixed-point units on one side: another group of the same axis, its values
            // 2^bits times those of the result (unknown for other large factors).
            Value result;
            result.derived = true;
            result.members.push_back(NewNode());
            for (const int m : kept->members) {
              scaled_.push_back({m, result.members[0], bits.value_or(kUnknownUnit)});
            }
            frame.Push(std::move(result));
          }
        } else {
          frame.PushUnknown(1);
        }
        break;
      }
      case 0x70:
      case 0x7E:
      case 0x80:
      case 0x82:  // irem, iand, ior, ixor
        frame.Pop(2);
        frame.PushUnknown(1);
        break;
      case 0x74:
        break;  // ineg
      case 0x91:
        Mark(frame.stack.empty() ? Value{} : frame.stack.back(), kExclude);
        break;
      case 0x92:
      case 0x93:
        Mark(frame.stack.empty() ? Value{} : frame.stack.back(), kShort);
        break;
      case 0x61:
      case 0x63:
      case 0x65:
      case 0x67:
      case 0x69:
      case 0x6B:
      case 0x6D:
      case 0x6F:
      case 0x71:
      case 0x73:
      case 0x7F:
      case 0x81:
      case 0x83:
        frame.Pop(4);
        frame.PushUnknown(2);
        break;
      case 0x62:
      case 0x66:
      case 0x6A:
      case 0x6E:
      case 0x72:
        frame.Pop(2);
        frame.PushUnknown(1);
        break;
      case 0x75:
      case 0x77:
      case 0x76:
        break;
      case 0x79:
      case 0x7B:
      case 0x7D:
        frame.Pop(3);
        frame.PushUnknown(2);
        break;
      case 0x84: {  // iinc: the local keeps its members
        break;
      }
      case 0x85:
      case 0x87:
      case 0x8C:
      case 0x8D:
        frame.Pop();
        frame.PushUnknown(2);
        break;
      case 0x86:
      case 0x8B:
        frame.Pop();
        frame.PushUnknown(1);
        break;
      case 0x88:
      case 0x89:
      case 0x8E:
      case 0x90:
        frame.Pop(2);
        frame.PushUnknown(1);
        break;
      case 0x8A:
      case 0x8F:
        frame.Pop(2);
        frame.PushUnknown(2);
        break;
      case 0x94:
      case 0x97:
      case 0x98:
        frame.Pop(4);
        frame.PushUnknown(1);
        break;
      case 0x95:
      case 0x96:
        frame.Pop(2);
        frame.PushUnknown(1);
        break;
      case 0xA9:
        dead = true;
        break;      // ret
      case 0xAC: {  // ireturn: the method's result is one of its callers' values
        const Value v = frame.Pop();
        Join(v,
             Named(std::string(layout.ThisName()) + "." + std::string(layout.Utf8(code.nameIndex)) +
                   std::string(layout.Utf8(code.descriptorIndex)) + "#r"));
        dead = true;
        break;
      }
      case 0xAD:
      case 0xAE:
      case 0xAF:
      case 0xB0:
      case 0xB1:
      case 0xBF:
        frame.stack.clear();
        dead = true;
        break;
      case 0xB2:
      case 0xB3:
      case 0xB4:
      case 0xB5:
        FieldAccess(layout, u16(1), op, frame);
        break;
      case 0xB6:
      case 0xB7:
      case 0xB8:
      case 0xB9:
        Invoke(layout, u16(1), op, frame);
        break;
      case 0xBA:
        frame.stack.clear();
        dead = true;
        break;  // not in these class versions
      case 0xBB:
        frame.PushUnknown(1);
        break;
      case 0xBC:
      case 0xBD: {  // newarray, anewarray: the count is no size
        Mark(frame.Pop(), kExclude);
        Value v;
        v.array = NewNode();
        frame.Push(std::move(v));
        break;
      }
      case 0xBE:
        frame.Pop();
        frame.PushUnknown(1);
        break;
      case 0xC0:
        break;
      case 0xC1:
        frame.Pop();
        frame.PushUnknown(1);
        break;
      case 0xC2:
      case 0xC3:
        frame.Pop();
        break;
      case 0xC4: {  // wide
        const unsigned char inner = u8(1);
        const std::size_t index = u16(2);
        if (inner == 0x15 || inner == 0x17 || inner == 0x19)
          frame.Push(local(index));
        else if (inner == 0x16 || inner == 0x18)
          frame.PushUnknown(2);
        else if (inner == 0x36 || inner == 0x38 || inner == 0x3A)
          local(index) = frame.Pop();
        else if (inner == 0x37 || inner == 0x39) {
          frame.Pop(2);
          local(index) = {};
        } else if (inner == 0xA9)
          dead = true;
        break;
      }
      case 0xC5: {  // multianewarray
        for (unsigned d = 0; d < u8(3); ++d) Mark(frame.Pop(), kExclude);
        Value v;
        v.array = NewNode();
        frame.Push(std::move(v));
        break;
      }
      default:
        frame.stack.clear();
        dead = true;
        break;
    }
    // What an invoke returns from the game's own methods is a value of its own, tied to the
    // method's result node: a helper called in many places joins none of them.
    if ((op == 0xB6 || op == 0xB7 || op == 0xB8 || op == 0xB9) && !frame.stack.empty()) {
      const std::uint16_t ref = u16(1);
      const std::string_view descriptor = layout.DescriptorOf(layout.RefNameAndType(ref));
      if (descriptor.ends_with(")I") && frame.stack.back().members.empty() &&
          !layout.ClassName(layout.RefClass(ref)).starts_with("java")) {
        const int site = NewNode();
        results_.emplace_back(site, Named(MemberKey(layout, ref) + "#r"));
        frame.stack.back().members.push_back(site);
      }
    }
  }
}

/// A value that relates to one side `s` of the source screen, as the same relation to the
/// side `t` of the target: the side itself (within the deviation d, scaled as the window
/// rule scales it), a half, a quarter or three quarters of it, a margin of up to a quarter
/// from it (the margin kept: a sprite's width from the right edge), or its negative.
std::optional<long long> OnSide(long long v, const SideScale& side) {
  const long long s = side.s;
  const long long t = side.t;
  if (v == 0 || s <= 0) return std::nullopt;
  if (v >= s - side.d && v <= s) return side.scale(v);
  for (const auto& [num, den] : {std::pair{1, 2}, {1, 4}, {3, 4}}) {
    if (v == s * num / den) return t * num / den;
  }
  const long long margin = v - s;
  if (v > s / 2 && margin >= -s / 4 && margin <= s / 4) return t + margin;
  if (v == -s) return -t;
  return std::nullopt;
}

}  // namespace

std::optional<long long> ScaleScreenRelated(long long v, long long s, long long t, int d) {
  const SideScale side{s, t, d, [&](long long x) {
                         return s > 0 ? RoundHalfEven(static_cast<double>(x) * t / s) : x;
                       }};
  return OnSide(v, side);
}

namespace {

/// How a constant of one axis scales: as it relates to the side, in the group's units (a
/// fixed-point constant as its whole pixels; fractions of a pixel, a rounding bias say,
/// stay as they are).
std::optional<long long> ScaleOnAxis(long long v, const SideScale& side, int unit) {
  if (unit == kUnknownUnit || unit < 0 || unit > 24) return std::nullopt;
  const long long one = 1LL << unit;
  if (v % one != 0) return std::nullopt;
  const std::optional<long long> n = OnSide(v / one, side);
  if (!n) return std::nullopt;
  return *n * one;
}

/// The shortest push of `value` no shorter than the one it replaces; an ldc_w of an int
/// constant past the sipush range.
std::string PushBytes(long long value, std::size_t oldLength, ClassEdit& edit) {
  if (oldLength <= 1 && value >= -1 && value <= 5) {
    return std::string(1, static_cast<char>(0x03 + value));
  }
  if (oldLength <= 2 && value >= -128 && value <= 127) {
    return {static_cast<char>(0x10), static_cast<char>(value & 0xFF)};
  }
  if (value >= -32768 && value <= 32767) {
    const auto raw = static_cast<std::uint16_t>(value);
    return {static_cast<char>(0x11), static_cast<char>(raw >> 8), static_cast<char>(raw & 0xFF)};
  }
  const std::uint16_t index = edit.Integer(static_cast<std::int32_t>(value));
  return {static_cast<char>(0x13), static_cast<char>(index >> 8), static_cast<char>(index & 0xFF)};
}

}  // namespace

bool ScaleByContext(std::vector<ContextClass>& classes, const ScreenInputs& screen,
                    const std::function<void(const ContextChange&)>& changed,
                    const std::function<void(const ContextRefusal&)>& refused,
                    const std::function<void(const ContextDecision&)>& explain) {
  Analysis analysis;
  std::vector<std::optional<ClassLayout>> layouts(classes.size());
  for (std::size_t i = 0; i < classes.size(); ++i) {
    layouts[i] = ClassLayout::Read(classes[i].bytes, classes[i].name);
    analysis.AddClass(i, *layouts[i]);
  }
  analysis.Solve();

  // New values per class and method.
  struct Planned {
    long long from = 0;
    long long to = 0;
    char axis = 'x';
  };
  std::map<std::size_t, std::map<std::size_t, std::map<std::size_t, Planned>>> plan;
  const auto& slots = analysis.Slots();
  const SideScale width{screen.sW, screen.tW, screen.d,
                        [&](long long v) { return screen.ScaleWidth(v); }};
  const SideScale height{screen.sH, screen.tH, screen.d,
                         [&](long long v) { return screen.ScaleHeight(v); }};
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const PushSlot& slot = slots[k];
    const long long v = slot.value;
    const char read = analysis.AxisOf(k);
    char axis = read;
    std::optional<long long> value;
    if (axis == 'x') {
      value = ScaleOnAxis(v, width, analysis.UnitOf(k));
    } else if (axis == 'y') {
      value = ScaleOnAxis(v, height, analysis.UnitOf(k));
    } else if (axis == '?') {
      // Nothing tells the axis: a screen-sized sipush operand scales as the other methods
      // scale it; smaller values were never scaled without a reason.
      if (slot.length == 3 &&
          layouts[slot.classIndex]->CodeBytes(
              layouts[slot.classIndex]->Codes()[slot.codeIndex])[slot.offset] == 0x11)
        value = screen.Replacement(v);
      axis = screen.InWidthWindow(v) && value == screen.ScaleWidth(v) ? 'x' : 'y';
    }
    if (value && (*value < INT32_MIN || *value > INT32_MAX)) value.reset();
    // A short or a char keeps the new value as the old one's type allows.
    if (value && analysis.Narrow(k) &&
        (*value < -32768 || *value > 32767 || (v >= 0) != (*value >= 0)))
      value.reset();
    if (explain) {
      const int unit = analysis.UnitOf(k);
      const ClassLayout& layout = *layouts[slot.classIndex];
      explain({slot.classIndex, std::string(layout.Utf8(layout.Codes()[slot.codeIndex].nameIndex)),
               slot.offset, v, read, unit == kUnknownUnit ? std::nullopt : std::optional<int>(unit),
               value});
    }
    if (!value || *value == v) continue;
    plan[slot.classIndex][slot.codeIndex][slot.offset] = {v, *value, axis};
  }
  // A box as far from both edges (its place twice and its size make the side, the odd
  // pixel to the right) stays centred: its place is half of what its new size leaves.
  for (const auto& box : analysis.Boxes()) {
    const PushSlot& place = slots[box.place];
    const PushSlot& size = slots[box.size];
    if (analysis.AxisOf(box.place) != box.axis || place.value <= 0) continue;
    auto& planned = plan[place.classIndex][place.codeIndex];
    if (planned.contains(place.offset)) continue;
    const long long s = box.axis == 'x' ? screen.sW : screen.sH;
    const long long t = box.axis == 'x' ? screen.tW : screen.tH;
    if (2 * place.value + size.value != s && 2 * place.value + size.value + 1 != s) continue;
    const auto sized = plan[size.classIndex][size.codeIndex].find(size.offset);
    const long long newSize =
        sized != plan[size.classIndex][size.codeIndex].end() ? sized->second.to : size.value;
    const long long centred = (t - newSize) / 2;
    if (centred > 0 && centred != place.value) {
      planned[place.offset] = {place.value, centred, box.axis};
    }
  }

  bool any = false;
  for (const auto& [classIndex, methods] : plan) {
    const ClassLayout& layout = *layouts[classIndex];
    ClassEdit edit(layout);
    bool classChanged = false;
    for (const auto& [codeIndex, values] : methods) {
      const ClassLayout::Code& code = layout.Codes()[codeIndex];
      const std::string methodName(layout.Utf8(code.nameIndex));
      std::map<std::size_t, std::string> replaced;
      bool grows = false;
      std::vector<Instruction> instructions;
      DecodeInstructions(layout.CodeBytes(code), instructions);
      std::map<std::size_t, std::size_t> lengths;
      for (const Instruction& in : instructions) lengths[in.offset] = in.length;
      for (const auto& [offset, planned] : values) {
        std::string bytes = PushBytes(planned.to, lengths[offset], edit);
        grows = grows || bytes.size() != lengths[offset];
        replaced[offset] = std::move(bytes);
      }
      std::map<std::size_t, std::string> applied = replaced;
      if (grows) {
        std::string why;
        if (const std::optional<WidenedCode> widened = WidenCode(layout, code, replaced, &why)) {
          edit.Replace(widened->offset, widened->length, widened->bytes);
        } else {
          refused({classIndex, methodName, why});
          std::erase_if(applied,
                        [&](const auto& e) { return e.second.size() != lengths[e.first]; });
          for (const auto& [offset, bytes] : applied)
            edit.Replace(code.start + offset, bytes.size(), bytes);
        }
      } else {
        for (const auto& [offset, bytes] : applied)
          edit.Replace(code.start + offset, bytes.size(), bytes);
      }
      for (const auto& [offset, bytes] : applied) {
        const Planned& p = values.at(offset);
        changed({classIndex, methodName, offset, p.from, p.to, p.axis});
        classChanged = true;
      }
    }
    if (classChanged) {
      classes[classIndex].bytes = edit.Bytes();
      classes[classIndex].changed = true;
      any = true;
    }
  }
  return any;
}

bool SizeByContext(Context& context, const std::vector<std::string>& paths,
                   const ScreenInputs& screen) {
  std::vector<ContextClass> classes;
  classes.reserve(paths.size());
  for (const std::string& path : paths) {
    classes.push_back({FileNameOf(path), ReadWorkFile(context, path)});
    context.GetProgress().Pump();
  }
  const bool any = ScaleByContext(
      classes, screen,
      [&](const ContextChange& c) {
        char offset[8];
        std::snprintf(offset, sizeof offset, "%04zX", c.offset);
        context.LogMessage(71, std::to_string(c.from), std::to_string(c.to),
                           classes[c.classIndex].name, c.method, offset);
      },
      [&](const ContextRefusal& r) {
        context.LogMessage(82, classes[r.classIndex].name, r.method, r.why);
      });
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].changed) WriteWorkFile(context, paths[i], std::move(classes[i].bytes));
  }
  return any;
}

}  // namespace kov
