#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "model/AdaptOptions.h"
#include "platform/Context.h"

namespace kov {

/// `ScreenInputs`: the target screen (tW, tH), the source screen (sW, sH) and the deviation
/// d that widens both value windows downwards.
struct ScreenInputs {
  int tW = 0;
  int tH = 0;
  int sW = 0;
  int sH = 0;
  int d = 0;

  bool InWidthWindow(long long v) const { return v >= sW - d && v <= sW; }
  bool InHeightWindow(long long v) const { return v >= sH - d && v <= sH; }
  /// v x tW/sW, rounded to the nearest integer, halves to even.
  long long ScaleWidth(long long v) const;
  /// v x tH/sH, rounded to the nearest integer, halves to even.
  long long ScaleHeight(long long v) const;
  /// The new value of a single value: scaled as a width or as a height by the window that
  /// holds it; a value both windows hold takes the smaller of the two, so that nothing is
  /// drawn off the screen. Nothing when no window holds it or the result does not fit a
  /// sipush operand.
  std::optional<long long> Replacement(long long v) const;
};

/// Reads `ScreenInputs` from the target and source size texts ("176x220 ", "101x80": numbers
/// of any length around the first "x") and the deviation (`Wid` when `dWid` is on, else 0).
/// Throws KovError "'text' is not a screen size (width x height)" for a size, and "'x' is not
/// a valid integer value" for the deviation, that does not read.
ScreenInputs ReadScreenInputs(std::string_view fromSize, std::string_view toSize, bool dWid,
                              std::string_view wid);

/// One entry of `MaskTable` or `CoordinateMaskTable`.
struct ScreenMask {
  std::string mask;  ///< wildcard mask over hex digits
  std::string name;  ///< shown in the log
};

/// `MaskTable` and `CoordinateMaskTable` as the last `LoadMasks` left them.
struct MaskTables {
  std::vector<ScreenMask> masks;
  std::vector<ScreenMask> coordinates;
  std::size_t Count() const { return masks.size() + coordinates.size(); }
};

/// `LoadMasks`: log 51, read ProgramDir + "IntMasks.ini" ([ALL] with `ReplAll`, else [IF],
/// [Assign], [Return], [Function] by their options, appended in that order; [Kordinat] into
/// the coordinate table when `ReplAll` is off and `Kord` on), log 61 with the total count.
/// The tables take every entry a section's N names, N bounded as BoundedCount bounds it (a
/// count beyond what the section can hold is damage); a missing file gives empty tables.
MaskTables LoadMasks(Context& context, const AdaptOptions& options);

/// The operand bytes a coordinate-pair step wrote, so that the single-value step that
/// follows on the same file leaves them alone (a constant is scaled at most once per run).
struct WrittenBytes {
  std::map<std::size_t, std::set<std::size_t>> methods;  ///< method index -> code offsets
  std::set<std::size_t> file;                            ///< offsets in the raw file

  void AddMethodByte(std::size_t method, std::size_t offset) { methods[method].insert(offset); }
  bool MethodByte(std::size_t method, std::size_t offset) const;
  bool FileByte(std::size_t offset) const;
  bool Empty() const { return methods.empty() && file.empty(); }
};

/// A class file loaded for a patch step, with the bytes it was read from.
struct LoadedClass {
  std::string bytes;
  TClassFile classFile;
};

/// `LoadClassFile` of the bytes ReadWorkFile gives, keeping them. Throws KovError as
/// LoadClassFile does.
LoadedClass LoadForPatch(Context& context, const std::string& path);

/// Writes the class back (`WriteClassFile`, through WriteWorkFile), skipping the write when
/// the file already holds exactly those bytes. Throws KovError when writing fails.
void StoreAfterPatch(Context& context, const std::string& path, const LoadedClass& loaded);

/// Writes the class file given as hex text back through WriteWorkFile; false when the write
/// failed.
bool WriteBackHex(Context& context, const std::string& path, std::string_view hex);

/// Calls `visit` with the 0-based position of every "1100", then every "1101", in the search
/// copy `s`, in the order the rule "find the first "1100" (else "1101"), overwrite it with
/// "0000", repeat" meets them, including occurrences that the overwriting creates; one
/// linear pass per pattern. `s` ends up overwritten as that rule leaves it.
void ForEachSipushCandidate(std::string& s, const std::function<void(std::size_t)>& visit);

/// Calls `visit` with the 0-based position of every occurrence of `pattern` that the rule
/// "find the first occurrence, overwrite `blank` characters from it with "0", repeat" meets,
/// in that order; linear in the text's length.
void ForEachBlankedOccurrence(std::string& s, std::string_view pattern, std::size_t blank,
                              const std::function<void(std::size_t)>& visit);

/// `SizeByDisassembly`: disassembles the first attribute's code of every method, replaces the
/// operand of each "sipush" line whose value lies in a window (log 71: v, n, file name,
/// method name, line number), assembles changed methods again (a failed assembly keeps the
/// method's code) and writes the file when a method changed. Answers whether one did.
bool SizeByDisassembly(Context& context, const std::string& path, const ScreenInputs& screen,
                       const OpcodeTable& table);

/// `SizeByScan`: every sipush instruction of a method's code past its first two bytes whose
/// operand is 0 to 511 (bytes 11 00 or 11 01) has its value scaled when it lies in a window
/// (log 71 with the code offset as four hex digits). The same bytes inside another
/// instruction's operands are no sipush and stay. Operands in `skip` (written by
/// the pair step) are left. Writes the file back always; answers whether a value changed.
bool SizeByScan(Context& context, const std::string& path, const ScreenInputs& screen,
                const WrittenBytes* skip = nullptr);

/// `SizeByMasks`: the same candidates over the raw file, each taken only when it is a sipush
/// instruction inside a method's code and the ten digits around it match a mask of `masks`
/// (first match counts; log 58 with the file offset and the mask's name): bytes of the
/// constant pool, of flags or of attribute tables that look like a sipush stay. Throws
/// KovError when the file is no well-formed class file. Operands in `skip` are left. Log 0 with
/// "7777" when writing back fails. Answers whether a value changed.
bool SizeByMasks(Context& context, const std::string& path, const ScreenInputs& screen,
                 const std::vector<ScreenMask>& masks, const WrittenBytes* skip = nullptr);

}  // namespace kov
