#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Notifier.h"
#include "platform/Progress.h"

namespace kov {

// The class file held as text: every number is fixed-width uppercase hex (two digits per
// byte, most significant first, as in the file) and every byte string is one hex text, so
// patch steps edit by text operations and the writer recomputes every count and length.
// Fields marked "as read" are kept for display only; the writer ignores them.

/// One constant pool slot; which fields are used depends on `Tag`.
struct TConstPool {
  std::string Text;              ///< readable text, filled by ResolvePoolTexts
  std::string Bytes;             ///< tags 1, 2: UTF-8 bytes; second slot of 5, 6: "End:" + index
  std::string Length;            ///< hex[4], tags 1, 2, as read
  std::string Tag;               ///< hex[2]
  std::string ClassIndex;        ///< hex[4], tags 9-11
  std::string NameAndTypeIndex;  ///< hex[4], tags 9-11
  std::string StringIndex;       ///< hex[4], tag 8
  std::string Value;             ///< hex[8], tags 3, 4
  std::string HighBytes;         ///< hex[8], tags 5, 6
  std::string LowBytes;          ///< hex[8], tags 5, 6
  std::string NameIndex;         ///< hex[4], tags 7, 12
  std::string DescriptorIndex;   ///< hex[4], tag 12
};

/// A field, class or nested Code attribute held whole.
struct TGenericAttribute {
  std::string NameIndex;        ///< hex[4]
  std::string AttributeLength;  ///< hex[8], as read
  std::string Info;             ///< hex text: the body
};

/// One exception table entry of a Code attribute.
struct TExceptionEntry {
  std::string StartPc;    ///< hex[4]
  std::string EndPc;      ///< hex[4]
  std::string HandlerPc;  ///< hex[4]
  std::string CatchType;  ///< hex[4]
};

/// One method attribute. A "Code" attribute fills every field; any other attribute is held
/// whole in Attributes[0] (NameIndex repeats its name index, the other fields stay empty).
struct TCodeAttribute {
  std::string NameIndex;             ///< hex[4]
  std::string AttributeLength;       ///< hex[8], as read
  std::string MaxStack;              ///< hex[4]
  std::string MaxLocals;             ///< hex[4]
  std::string CodeLength;            ///< hex[8], as read
  std::string Code;                  ///< hex text
  std::string ExceptionTableLength;  ///< hex[4], as read
  std::vector<TExceptionEntry> ExceptionTable;
  std::string AttributesCount;  ///< hex[4], as read
  std::vector<TGenericAttribute> Attributes;
};

/// A field.
struct TFieldInfo {
  std::string AccessFlags;      ///< hex[4]
  std::string NameIndex;        ///< hex[4]
  std::string DescriptorIndex;  ///< hex[4]
  std::string AttributesCount;  ///< hex[4], as read
  std::vector<TGenericAttribute> Attributes;
};

/// A method.
struct TMethodInfo {
  std::string AccessFlags;      ///< hex[4]
  std::string NameIndex;        ///< hex[4]
  std::string DescriptorIndex;  ///< hex[4]
  std::string AttributesCount;  ///< hex[4], as read
  std::vector<TCodeAttribute> Attributes;
};

/// `TClassFile`: the in-memory class file. Pool index k (1-based) is ConstantPool[k-1]; a
/// long or double takes two elements, the second one's Bytes beginning with "End:".
struct TClassFile {
  std::string Magic;              ///< hex[8]
  std::string MinorVersion;       ///< hex[4]
  std::string MajorVersion;       ///< hex[4]
  std::string ConstantPoolCount;  ///< hex[4], as read
  std::vector<TConstPool> ConstantPool;
  std::string AccessFlags;      ///< hex[4]
  std::string ThisClass;        ///< hex[4]
  std::string SuperClass;       ///< hex[4]
  std::string InterfacesCount;  ///< hex[4], as read
  std::string Interfaces;       ///< hex text, 4 digits per interface
  std::string FieldsCount;      ///< hex[4], as read
  std::vector<TFieldInfo> Fields;
  std::string MethodsCount;  ///< hex[4], as read; kept up to date by DeleteMethod
  std::vector<TMethodInfo> Methods;
  std::string AttributesCount;  ///< hex[4], as read
  std::vector<TGenericAttribute> Attributes;
};

/// `ReadClassFile`: parses the bytes of a class file. Every read is bounds-checked: a
/// truncated or malformed file throws KovError "<name>: offset N: ...". A constant tag
/// outside 1-12 shows "ErroR!!!\nConstant type:..." through the notifier, keeps only the
/// tag in that slot and reads on. The progress step position follows the byte offset,
/// pumped per group of constants, per field and per method; it is 0 at the end.
TClassFile ReadClassFile(std::string_view bytes, std::string_view name, Progress& progress,
                         Notifier& notifier);

/// `LoadClassFile`: reads the whole file at once, sets the step maximum to its size and
/// parses it with ReadClassFile. Throws KovError when the file cannot be read.
TClassFile LoadClassFile(const std::string& path, Progress& progress, Notifier& notifier);

/// `WriteClassFile`: the whole class file as hex text, every count and length recomputed
/// from the content. A slot with a tag outside 1-12 shows the reader's message through
/// the notifier and is written as nothing.
std::string WriteClassFile(const TClassFile& classFile, Notifier& notifier);

/// WriteClassFile turned into bytes and written to a new file at the path (replacing it).
/// Throws KovError when the file cannot be written.
void SaveClassFile(const std::string& path, const TClassFile& classFile, Notifier& notifier);

/// The bytes of a hex text, pair by pair up to the first pair that is not two hex digits
/// (either case); answers false when it stopped early. A last lone digit counts as such a
/// pair: it is dropped and the answer is false.
bool HexToBytes(std::string_view hex, std::string& bytes);

/// The bytes as uppercase hex text.
std::string BytesToHex(std::string_view bytes);

/// Appends the bytes as uppercase hex text.
void AppendHex(std::string& hex, std::string_view bytes);

/// `HexToStream`: writes the bytes of the hex text from position 0, first extending a
/// shorter stream (with zero bytes) to half the text's length; stops at the first pair that
/// is not two hex digits and answers false (the bytes before it stay written). The stream
/// position is restored. Throws KovError when the stream fails.
bool HexToStream(std::string_view hex, std::iostream& stream);

/// `StreamToHex`: the whole content of the stream as uppercase hex text; the position is
/// restored.
std::string StreamToHex(std::istream& stream);

/// `HexToText`: the bytes of the hex text as text. Class files hold (modified) UTF-8, which
/// is the program's own text encoding, so the bytes are taken as they stand. A last lone
/// digit is ignored; decoding stops at the first pair that is not two hex digits (so the
/// "End:" marker of a long's second slot gives "").
std::string HexToText(std::string_view hex);

/// The Text of the slot at a 1-based pool index given as hex; an index outside the pool
/// (0, past the end, not hex) gives "".
const std::string& PoolText(const TClassFile& classFile, std::string_view indexHex);

/// HexToText of the Bytes of the slot at a 1-based pool index given as hex (whatever its
/// tag); "" for an index outside the pool.
std::string PoolUtf8(const TClassFile& classFile, std::string_view indexHex);

/// `ResolvePoolTexts`: fills Text of every slot in four passes (UTF-8; classes; name and
/// type; numbers, strings and references). Indices outside the pool give "".
void ResolvePoolTexts(TClassFile& classFile);

/// `DeleteMethod`: removes the method at the 0-based index and decreases MethodsCount.
/// Throws KovError when the index is out of range.
void DeleteMethod(TClassFile& classFile, std::size_t index);

/// `ReplaceInFile`: replaces every occurrence of `pattern` in the file by `replacement`
/// (same length), scanning left to right position by position over the bytes as they are
/// being changed, exactly as a byte-by-byte in-place loop would; one read, one search pass,
/// one in-place write when a byte changed. Answers whether the pattern occurs. Throws
/// KovError when the lengths differ or the file cannot be read or written.
bool ReplaceInFile(const std::string& path, std::string_view pattern,
                   std::string_view replacement);

/// The byte buffer form of ReplaceInFile: answers whether the pattern occurred.
bool ReplaceAllInPlace(std::string& data, std::string_view pattern,
                       std::string_view replacement);

/// Whether a method attribute is a "Code" attribute: its name slot decodes to "Code".
bool IsCodeAttributeName(const TClassFile& classFile, std::string_view nameIndexHex);

/// The message shown for a constant tag outside 1-12 at a 0-based pool array position.
std::string BadConstantMessage(int tag, std::size_t position);

}  // namespace kov
