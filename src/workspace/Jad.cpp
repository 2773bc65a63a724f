#include "workspace/Jad.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kov {

std::string JadPathOf(const std::string& jarPath) {
  std::string path = Trim(jarPath);
  path.resize(path.size() >= 3 ? path.size() - 3 : 0);
  return path + "jad";
}

std::string JarNamedByJad(const std::string& jadPath) {
  std::string beside = jadPath;
  beside.replace(beside.size() - 3, 3, "jar");
  std::string jad;
  try {
    // A descriptor is a few hundred bytes; one that is not read whole is no descriptor.
    if (FileSizeOf(jadPath) > (1 << 20)) return beside;
    jad = ReadFileBytes(jadPath);
  } catch (const KovError&) {
    return beside;
  }
  constexpr std::string_view kKey = "MIDlet-Jar-URL:";
  for (const std::string& line : SplitLines(jad)) {
    if (line.compare(0, kKey.size(), kKey) != 0) continue;
    const std::string url = Trim(line.substr(kKey.size()));
    if (url.empty() || url.find("://") != std::string::npos) break;
    const std::string path = url.front() == '/' ? url : FolderOf(jadPath) + url;
    if (FileExists(path)) return path;
    break;
  }
  return beside;
}

bool CreateJAD(Context& ctx, const std::string& jarPath) {
  const std::string jar = Trim(jarPath);
  const std::string manifest = ctx.WorkDir() + "META-INF/MANIFEST.MF";
  if (!FileExists(manifest)) {
    throw KovError("Cannot write the JAD file: the manifest " + manifest + " does not exist");
  }
  std::string jad;
  for (const std::string& line : SplitLines(ReadFileBytes(manifest))) {
    jad += line;
    jad += "\r\n";
  }
  jad += "MIDlet-Jar-Size: " + std::to_string(FileSizeOf(jar)) + "\r\n";
  jad += "MIDlet-Jar-URL: " + FileNameOf(jar) + "\r\n";
  WriteFileAtomic(JadPathOf(jar), jad);
  return true;
}

std::string WriteJadBeside(Context& ctx, const std::string& jarPath) {
  try {
    CreateJAD(ctx, jarPath);
  } catch (const KovError& error) {
    ctx.LogMessage(81, error.what());
    return error.what();
  }
  ctx.LogMessage(25);
  return {};
}

}  // namespace kov
