#pragma once

#include "platform/Context.h"

class QWidget;

namespace kov {

/// The about box, modal: "KOV", "Pravel Edition", the version, the description and the
/// "ОК" button, worded by the language file each time it is shown: the caption [Menu] 8
/// with its first "&" removed, the lines [Interfeas] 52, 53, 14 and 80 and [info] 2.
void ShowAboutBox(QWidget* parent, const Context& context);

}  // namespace kov
