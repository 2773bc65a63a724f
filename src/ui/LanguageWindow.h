#pragma once

#include "model/WindowModel.h"

class QWidget;

namespace kov {

/// `LanguageWindow`, modal: the language files of ProgramDir/lng/ with their names; "OK" or
/// a double click makes the selected one the active language file. Throws KovError when
/// KOV.ini cannot be written.
void RunLanguageWindow(QWidget* parent, WindowModel& model);

}  // namespace kov
