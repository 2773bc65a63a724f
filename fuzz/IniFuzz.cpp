// Feeds bytes to the INI reader (as a file, with the code-page fallback) and to the text
// helpers under it. Besides crashes it checks that the reader's answers survive a write and
// a save: a key written reads back as written, and the saved text parses to the same
// sections, keys and values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Error.h"
#include "platform/Ini.h"
#include "platform/Text.h"

namespace {

using kov::fuzz::Check;

/// Every section, key and value the reader answers, in order.
std::vector<std::string> Answers(const kov::IniFile& ini) {
  std::vector<std::string> answers;
  for (const std::string& section : ini.Sections()) {
    answers.push_back("[" + section + "]");
    for (const std::string& key : ini.Keys(section)) {
      answers.push_back(key + "=" + ini.Get(section, key).value_or("<none>"));
    }
  }
  return answers;
}

void ExerciseText(std::string_view bytes) {
  const std::string decoded = kov::DecodeText(bytes);
  Check(kov::IsValidUtf8(decoded), "decoded text is UTF-8");
  const std::string lower = kov::ToLower(decoded);
  Check(kov::ToLower(lower) == lower, "lower case is a fixed point");
  Check(kov::Trim(kov::Trim(decoded)) == kov::Trim(decoded), "trimming is a fixed point");
  for (const std::string& line : kov::SplitLines(decoded)) {
    Check(line.find_first_of("\r\n") == std::string::npos, "a split line holds no line break");
    try {
      const int value = kov::ParseInt(line);
      Check(kov::ParseInt(std::to_string(value)) == value, "a parsed number parses again");
    } catch (const kov::KovError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kov::fuzz::AsText(data, size);
  ExerciseText(bytes);

  const std::string folder = kov::fuzz::FreshFolder("ini");
  kov::fuzz::WriteFile(folder + "file.ini", bytes);
  kov::IniFile ini = kov::IniFile::Load(folder + "file.ini");
  const std::vector<std::string> answers = Answers(ini);
  Check(kov::IniFile::Parse(ini.Serialize()).Serialize() == ini.Serialize(),
        "serializing is a fixed point after one parse");
  Check(Answers(kov::IniFile::Parse(ini.Serialize())) == answers,
        "the serialized file answers as the file read");
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.Keys(section)) {
      ini.ReadInt(section, key, 7);
      ini.ReadBool(section, key, true);
    }
  }

  // Writes: an existing key, a new key in an existing section, a new section. Names the
  // reader found are written back under their own spelling.
  std::vector<std::pair<std::string, std::string>> writes = {{"Fuzz", "Added"}};
  const std::vector<std::string> sections = ini.Sections();
  if (!sections.empty()) {
    writes.emplace_back(sections.front(), "NewKey");
    const std::vector<std::string> keys = ini.Keys(sections.back());
    if (!keys.empty()) writes.emplace_back(sections.back(), keys.front());
  }
  for (const auto& [section, key] : writes) {
    try {
      ini.Write(section, key, " value=with\r\nbreak ");
    } catch (const kov::KovError&) {
      continue;  // a name that cannot be written, as the reader found it
    }
    Check(ini.Get(section, key) == std::optional<std::string>("value=with  break"),
          "a written key reads back");
  }
  ini.Save(folder + "saved.ini");
  Check(Answers(kov::IniFile::Load(folder + "saved.ini")) == Answers(ini),
        "a saved file reads back as it was");

  // The cached reading of the same file answers as a fresh parse.
  const std::string cachedPath = folder + "cached.ini";
  kov::fuzz::WriteFile(cachedPath, bytes);
  Check(Answers(*kov::CachedIni(cachedPath)) == answers, "the cache answers as the file");
  kov::IniWriteString(cachedPath, "Cached", "Key", "1");
  Check(kov::IniReadInt(cachedPath, "Cached", "Key", 0) == 1, "a written key is read through the cache");
  return 0;
}
