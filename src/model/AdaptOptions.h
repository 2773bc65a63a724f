#pragma once

#include <string>
#include <vector>

namespace kov {

/// The group `ExtOption`: the user file and the extra manifest lines. Kept in section
/// ExtOption of Options.ini; profiles do not carry it.
struct ExtOptions {
  bool AddFile = false;                       ///< add `UserFile` to the new JAR
  std::string FName = "Adapted.txt";          ///< name of `UserFile`, below the JAR's root
  std::vector<std::string> FText{"This game adapted by KOV 1.0 Pravel Edition"};
  bool MANIFEST = false;                      ///< merge `ExtraManifestLines` during a run
  bool MRepl = false;                         ///< an extra line replaces a line of its key
  std::vector<std::string> Param{"Adapted-By=KOV/PV"};  ///< `ExtraManifestLines`, key=value
};

/// `AdaptOptions`: every switch and value that steers opening and adapting a JAR. Fields
/// are named by their keys in Options.ini ("if" is `If`), and hold their initial values,
/// the ones an option has before any settings file or profile is read. The six selections
/// (FromKey, ToKey, Canvas, FromSize, ToSize, TouchMap) are the selections of the window
/// model's lists, not fields here.
struct AdaptOptions {
  bool JAD = false;           ///< write a JAD beside the new JAR
  bool BAK = true;            ///< keep a replaced input JAR as ".bak"
  bool music = false;         ///< leave melody files out
  bool NoKey = false;         ///< no key-code adaptation
  bool AddApi = false;        ///< add the ticked API packages
  bool SetFull = true;        ///< full-screen switch of the injected canvas
  bool ReSizeScreen = true;   ///< change screen-size constants in the bytecode
  bool NoAdaptDisp = false;   ///< no screen adaptation at all
  bool ImageReSize = false;   ///< resize the ticked images
  bool PNGOptimize = false;   ///< run the PNG optimiser
  bool dWid = false;          ///< widen the size windows downwards by `Wid`
  std::string Wid = "10";     ///< the deviation in pixels, as text
  bool Asm = false;           ///< disassembling method (true) or masks (false)
  bool FullAsm = false;       ///< with `Asm`: disassemble whole methods
  bool Context = false;       ///< scale by where each value goes (masks and `Asm` unused)
  bool ReplAll = false;       ///< mask method: change values everywhere
  bool If = true;             ///< mask method: in if and for conditions
  bool Asing = true;          ///< mask method: in assignments
  bool Return = true;         ///< mask method: in return statements
  bool Param = true;          ///< mask method: in call arguments
  bool Kord = true;           ///< mask method: coordinate pairs
  bool OnRePres = true;       ///< handle repeated key presses
  bool OnRelas = true;        ///< handle key releases
  bool AutoKey = false;       ///< on open, detect the source key layout
  bool AutoAPI = false;       ///< on open, tick the API packages the JAR needs
  bool AutoNokiaFIX = false;  ///< on open, tick `NokiaFix` when the JAR uses Nokia's canvas
  ExtOptions ExtOption;

  // Per JAR, stored in no file.
  bool AddFileOverwrite = false;  ///< `UserFile` replaces a file of its name in the JAR
  bool NokiaFix = false;          ///< "Nokia Canvas FIX " ticked (enabled by the open)
};

}  // namespace kov
