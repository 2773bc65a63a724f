// Conversions between hex text and bytes, streams and text.

#include <array>
#include <istream>
#include <iterator>
#include <sstream>

#include "classfile/ClassFile.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

constexpr std::array<char, 512> MakeHexPairs() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (int b = 0; b < 256; ++b) {
    pairs[2 * b] = kDigits[b >> 4];
    pairs[2 * b + 1] = kDigits[b & 15];
  }
  return pairs;
}

constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

/// The number of leading whole pairs that are two hex digits.
std::size_t ValidPairs(std::string_view hex) {
  const std::size_t pairs = hex.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    if (HexDigitValue(hex[2 * i]) < 0 || HexDigitValue(hex[2 * i + 1]) < 0) return i;
  }
  return pairs;
}

void DecodePairs(std::string_view hex, std::size_t pairs, std::string& bytes) {
  bytes.resize(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    bytes[i] = static_cast<char>(HexDigitValue(hex[2 * i]) * 16 + HexDigitValue(hex[2 * i + 1]));
  }
}

}  // namespace

void AppendHex(std::string& hex, std::string_view bytes) {
  const std::size_t start = hex.size();
  hex.resize(start + 2 * bytes.size());
  char* out = hex.data() + start;
  for (char c : bytes) {
    const std::size_t b = static_cast<unsigned char>(c);
    *out++ = kHexPairs[2 * b];
    *out++ = kHexPairs[2 * b + 1];
  }
}

std::string BytesToHex(std::string_view bytes) {
  std::string hex;
  AppendHex(hex, bytes);
  return hex;
}

bool HexToBytes(std::string_view hex, std::string& bytes) {
  const std::size_t pairs = ValidPairs(hex);
  DecodePairs(hex, pairs, bytes);
  return pairs * 2 == hex.size();
}

bool HexToStream(std::string_view hex, std::iostream& stream) {
  const std::streampos before = stream.tellg();
  stream.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(std::streamoff(stream.tellg()));
  const std::size_t wanted = hex.size() / 2;
  if (size < wanted) {
    // The stream grows to its new size first, as a file resized before writing does.
    stream.seekp(0, std::ios::end);
    const std::string zeros(wanted - size, '\0');
    stream.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  std::string bytes;
  const bool complete = HexToBytes(hex, bytes);
  stream.seekp(0);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.flush();
  if (!stream) throw KovError("Stream write error");
  stream.seekg(before);
  stream.seekp(before);
  return complete;
}

std::string StreamToHex(std::istream& stream) {
  const std::streampos before = stream.tellg();
  stream.seekg(0);
  const std::string bytes((std::istreambuf_iterator<char>(stream)),
                          std::istreambuf_iterator<char>());
  stream.clear();
  stream.seekg(before);
  return BytesToHex(bytes);
}

std::string HexToText(std::string_view hex) {
  std::string text;
  DecodePairs(hex, ValidPairs(hex), text);
  return text;
}

}  // namespace kov
