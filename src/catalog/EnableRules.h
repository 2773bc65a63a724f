#pragma once

#include "model/WindowModel.h"

namespace kov {

/// `SetEnabled`: switches the option controls for the closed (false) and open (true) state:
/// the "Дисплей" page and its controls, the image controls, the "Клавиатура" page and its
/// controls, the "MANIFEST.MF" page and the API button. False also disables `NokiaFix`.
/// True then re-applies, in order, the `ImageReSize` rule, canvas changed, the `AddApi`
/// rule, the `ReSizeScreen` rule, the `NoKey` rule, the algorithm choice and the
/// `NoAdaptDisp` rule. Throws as CanvasChanged, after every rule is applied.
void SetEnabled(WindowModel& model, bool state);

/// Rule 1: the algorithm choice (`Asm`, `Context`); with the disassembling method, rule 2
/// follows; the context method uses neither the masks nor `FullAsm`, which it disables.
void ApplyAlgorithmRule(WindowModel& model);
/// Rule 2: `FullAsm` on disables the five "В случаях:" boxes, off enables them.
void ApplyFullAsmRule(WindowModel& model);
/// Rule 3: `ReplAll` on disables the group "В случаях:" and its boxes, off enables them.
void ApplyReplAllRule(WindowModel& model);
/// Rule 4: `ReSizeScreen` switches the source-size controls, the algorithm controls and the
/// case boxes (those only while `ReplAll` is off); when on, rule 1 follows.
void ApplyReSizeScreenRule(WindowModel& model);
/// Rule 5: `NoAdaptDisp` on disables every screen control; off enables the target-size
/// controls, "SetFullScreen = True" and `ReSizeScreen`, then rule 4.
void ApplyNoAdaptDispRule(WindowModel& model);
/// The `ImageReSize` rule: the group "Изображение" enabled exactly when it is on.
void ApplyImageReSizeRule(WindowModel& model);
/// `ExtOption.MANIFEST`: the extra-line table, its buttons and `MRepl` enabled when on.
void ApplyExtManifestRule(WindowModel& model);
/// `ExtOption.AddFile`: the user file's name and content fields enabled when on.
void ApplyExtAddFileRule(WindowModel& model);

/// Re-applies the rules of the options a profile carries, as their clicks would: `AddApi`
/// always; the page rules only while the option pages are enabled, so a closed window
/// stays closed.
void ApplyOptionRules(WindowModel& model);

/// The choices of the group "Алгоритм замены".
enum class Algorithm { kMasks, kAsm, kContext };

/// "По маскам", "Деассемблированием class файлов" or "По контексту значений" chosen: `Asm`
/// and `Context` (the context method leaves `Asm` as it was), rule 1.
void ChooseAlgorithm(WindowModel& model, Algorithm algorithm);
/// "Полное диассемблировать процедуры" clicked: `FullAsm`, rule 2.
void SetFullAsm(WindowModel& model, bool on);
/// "Изменять значения визде" clicked: `ReplAll`, rule 3.
void SetReplAll(WindowModel& model, bool on);
/// "Изменять размер экрана в коде программы" clicked: `ReSizeScreen`, rule 4.
void SetReSizeScreen(WindowModel& model, bool on);
/// "Не адаптировать экран" clicked: `NoAdaptDisp`, rule 5.
void SetNoAdaptDisp(WindowModel& model, bool on);
/// "Изменять размер изображений (пропорционально)" clicked: `ImageReSize` and its rule.
void SetImageReSize(WindowModel& model, bool on);
/// "MANIFEST.MF" of "СпецОпции" clicked: `ExtOption.MANIFEST` and its rule.
void SetExtManifest(WindowModel& model, bool on);
/// "Добавлять в архив файл" clicked: `ExtOption.AddFile` and its rule.
void SetExtAddFile(WindowModel& model, bool on);

}  // namespace kov
