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
