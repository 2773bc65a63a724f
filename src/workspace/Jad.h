#pragma once

#include <string>

#include "platform/Context.h"

namespace kov {

/// The JAD path of a JAR path: trimmed, its last three characters replaced by "jad".
std::string JadPathOf(const std::string& jarPath);

/// The JAR a descriptor describes, for opening a JAD as its game: the local file its
/// "MIDlet-Jar-URL" names, relative to the JAD's folder when it is relative; else (no such
/// line, a web address, a file that is not there, a JAD that cannot be read) the JAR
/// beside the JAD with its name.
std::string JarNamedByJad(const std::string& jadPath);

/// `CreateJAD`: writes, atomically, the JAD beside the JAR: the lines of WorkDir's
/// META-INF/MANIFEST.MF, then "MIDlet-Jar-Size: " with the JAR's size (-1 when it cannot
/// be read) and "MIDlet-Jar-URL: " with its file name, each line ended by CR LF. Answers
/// true. Throws KovError naming the file when the manifest is missing or unreadable, or the
/// JAD cannot be written.
bool CreateJAD(Context& ctx, const std::string& jarPath);

/// CreateJAD for a JAR that is already written: logs 25 when the JAD is written, else 81
/// with the cause, and answers that cause ("" when written). A JAD that cannot be made
/// (no manifest, no room) is a warning: the JAR beside it stays written.
std::string WriteJadBeside(Context& ctx, const std::string& jarPath);

}  // namespace kov
