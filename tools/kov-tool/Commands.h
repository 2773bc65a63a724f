#pragma once

#include <string>
#include <vector>

#include "platform/Notifier.h"

namespace kov::tool {

/// A notifier that keeps the message boxes it is asked to show.
class CollectingNotifier : public SilentNotifier {
 public:
  void MessageBox(const std::string& text) override { boxes.push_back(text); }
  std::vector<std::string> boxes;
};

/// The message box text on one line ("\n" shown as " | ").
std::string OneLine(const std::string& text);

/// The path of Opcode.lst beside the tool.
std::string OpcodeListPath();

/// `kov-tool dump PATH...`: prints the fields of TClassFile of every class found (a header
/// line "### NAME" before each unless one class file is named).
int RunDump(const std::vector<std::string>& args);

/// `kov-tool disasm PATH... | FILE.class METHOD`: the text form of each method of every
/// class found, as dump finds them, or of the named method of one class.
int RunDisasm(const std::vector<std::string>& args);

/// `kov-tool widen PATH...`: every bipush of the class files (a folder's, recursively) in
/// its sipush form, in place, the code around it moved; exit 1 when a method was left.
int RunWiden(const std::vector<std::string>& args);

/// context FROM TO PATH...: every int constant as the scaling by context reads it.
int RunContext(const std::vector<std::string>& args);

/// `kov-tool roundtrip PATH...`: read and write every class, compare the bytes.
int RunRoundTrip(const std::vector<std::string>& args);

/// `kov-tool reasm PATH...`: disassemble and assemble every method, compare the code.
int RunReasm(const std::vector<std::string>& args);

/// `kov-tool canvas-places CLASS TEMPLATE PLACES OUT [OPCODES]`: finds each placeholder of a
/// canvas class and writes the descriptor with its places; 1 when one is missing or repeated.
int RunCanvasPlaces(const std::vector<std::string>& args);

/// `kov-tool diff A.jar B.jar`: how two JARs differ, one fact per line (see the usage
/// text); 0 when they are equal, 1 when they differ.
int RunDiff(const std::vector<std::string>& args);

/// `kov-tool fidelity SOURCE.jar STUDIO.jar OURS.jar`: per operand of the methods that align
/// in all three, whether the adaptation changed it as the studio's port did; counts last.
int RunFidelity(const std::vector<std::string>& args);

/// `kov-tool log [--colour|--plain] FILE...`: prints saved logs, colour marks as terminal
/// colours when the output is a terminal (or with --colour), kept with --plain.
int RunLog(const std::vector<std::string>& args);

}  // namespace kov::tool
