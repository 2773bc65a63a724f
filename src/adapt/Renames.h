#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Context.h"

namespace kov {

/// `CanvasKind`: which helper canvas the renamed classes now use. kGameCanvas is never
/// lowered to kFullCn.
enum class CanvasKind { kNone = 0, kFullCn = 1, kGameCanvas = 2 };

/// The rename pass over `classList` (full paths, in list order).
///
/// Variant A, when the folder com/alcatelonetouchx exists in WorkDir (the game carries its
/// vendor's canvas classes): log 52, the folder deleted, log 44 "JavaMagic''a", then the
/// vendor rows renamed by same-length replacement in every other class (paths holding
/// "vuzevuvad" skipped), since no class may name the deleted ones.
///
/// Variant B, the usual case, redirects by type: a class whose superclass is the platform
/// canvas (game canvas) gets FullCn (GAMECANVAS) as its superclass, with its constructor's
/// and super calls; every other reference keeps its type, which the injected classes
/// derive from. Siemens' game canvas, which has the MIDP game canvas's shape, gives way to
/// GAMECANVAS in every class, name and descriptors alike. With `keysActive` the key
/// handlers are renamed by same-length replacement in every class, and calls of them
/// through a platform canvas go to the injected class of the caller's superclass chain.
/// Rows are logged and `CanvasKind` raised as the same-length renaming would meet them: row
/// 1 (2) when the class as read holds the canvas (game canvas) name or the class as written
/// one of the row's extra texts; the key rows when a handler was renamed or is already.
///
/// Paths holding "vuzevuvad" are never visited. Each file is read once and written once
/// when it changed. Sets OverallProgress from 20 to 50 after each visited class. Throws
/// KovError when a visited file cannot be read or written, or a class that must be
/// redirected is no well-formed class file.
CanvasKind RenameCanvases(Context& context, const std::vector<std::string>& classList,
                          bool keysActive);

/// The names of a class and of its superclass; empty names when the bytes are no
/// well-formed class file.
struct ClassNames {
  std::string thisClass;
  std::string superClass;
};

/// Reads `ClassNames` from class file bytes without the class model; never throws.
ClassNames ReadClassNames(std::string_view bytes);

}  // namespace kov
