#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Context.h"

namespace kov {

/// `CanvasKind`: which helper canvas the renamed classes now use. kGameCanvas is never
/// lowered to kFullCn.
enum class CanvasKind { kNone = 0, kFullCn = 1, kGameCanvas = 2 };

/// The rename pass over `classList` (full paths, in list order). Variant A when the folder
/// com/alcatelonetouchx exists in WorkDir (log 52, the folder deleted, log 44 "JavaMagic''a",
/// the vendor rows; paths holding "vuzevuvad" or "Canvas" and the files of the deleted folder
/// are skipped), else variant B (the platform rows with their extra texts; paths holding
/// "vuzevuvad" skipped). Rows 3-5 only with `keysActive`. Each row logs its message with the
/// class file's name when met. Every replacement keeps the file's size; each file is read
/// once and written once when it changed. A class related to the game canvas (its superclass
/// chain reaches GameCanvas, or it names such a class) and not itself a direct Canvas
/// subclass keeps its class constant javax/microedition/lcdui/Canvas: the methods it calls
/// through it run on GAMECANVAS objects, which are no FullCn. Sets OverallProgress from 20
/// to 50 after each visited class. Throws KovError when a visited file cannot be read or
/// written.
CanvasKind RenameCanvases(Context& context, const std::vector<std::string>& classList,
                          bool keysActive);

/// The names of a class and of its superclass, read from the constant pool; empty names
/// when the bytes are no class file that can be read that far.
struct ClassNames {
  std::string thisClass;
  std::string superClass;
};

/// Reads `ClassNames` from class file bytes without the class model; never throws.
ClassNames ReadClassNames(std::string_view bytes);

}  // namespace kov
