#pragma once

#include <string>

#include "platform/Context.h"

namespace kov {

/// `StripScreenMethods`: removes from the class every method whose name constant is exactly
/// "sizeChanged", "getHeight" or "getWidth" and writes the class back. Answers true. Throws
/// KovError when the file cannot be read, parsed or written.
bool StripScreenMethods(Context& context, const std::string& path);

/// `FixNokiaCanvas`: Nokia's canvas "com/nokia/mid/ui/FullCanvas" becomes
/// "com/vuzevuvad/fullscreen/FullCn" wherever the class names it: the class constant and the
/// descriptors that hold it (string literals keep their text); the class is written back
/// when a constant changed. Answers whether one did. Throws KovError when the file cannot be
/// read, parsed or written.
bool FixNokiaCanvas(Context& context, const std::string& path);

}  // namespace kov
