#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/WindowModel.h"

namespace kov {

/// The class string whose presence in a class file enables `NokiaFix`.
inline constexpr std::string_view kNokiaFullCanvas = "com/nokia/mid/ui/FullCanvas";

/// "Выбрать JAR", the path field and a dropped file: puts the trimmed name into `JarPath`,
/// forgets `ToName`, and enables "Открыть" and "Восстановить" exactly when the path is not
/// empty.
void ChooseJar(WindowModel& model, std::string_view name);

/// The PNG test of the image list: "PNG" occurs among the file's first four bytes (a shorter
/// file is no PNG). Throws KovError naming the file when it cannot be read.
bool LooksLikePng(const std::string& path);

/// `OverallProgress` after the (index + 1)-th of count class files is searched: 7 plus
/// 13 * (index + 1) / count rounded to the nearest integer, halves to even.
int ApiSearchProgress(std::size_t index, std::size_t count);

/// `OpenJar`: takes the claim on WorkDir, extracts `JarPath` into it and fills `ClassList`,
/// `ApiUsage`, `ImageList` and `ManifestTable`, logging as it goes; enables the option pages,
/// `NokiaFix` when a class uses Nokia's full-screen canvas (ticked with `AutoNokiaFIX`),
/// and runs `AutoSelect` after the open when `AutoAPI` or `AutoKey` is on. Answers whether
/// the JAR is open. A failed open (no file, extraction fails, no class file, or an error on
/// the way, which is thrown on) returns the window to its closed state and gives the claim
/// back. Throws KovError, touching nothing, when `JarPath` lies inside WorkDir or another run
/// holds WorkDir.
bool OpenJar(WindowModel& model);

/// The window's closed state, as closing a JAR begins: the option pages disabled
/// (`SetEnabled(false)`), "Восстановить" enabled, "Открыть" shown (enabled when `JarPath` is
/// not empty), "Адаптировать JAR" disabled.
void ShowClosedState(WindowModel& model);

/// Gives back the claim on WorkDir that `OpenJar` took; the JAR counts as closed.
void ReleaseWorkDir(WindowModel& model);

}  // namespace kov
