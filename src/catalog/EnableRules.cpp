#include "catalog/EnableRules.h"

#include <exception>

#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "platform/Error.h"

namespace kov {
namespace {

constexpr Control kCaseBoxes[] = {Control::kCaseIf, Control::kCaseAssign, Control::kCaseReturn,
                                  Control::kCaseParam, Control::kCaseKord};

constexpr Control kDisplayControls[] = {Control::kDisplayPage,
                                        Control::kTargetSizeGroup,
                                        Control::kTargetSizeCaption,
                                        Control::kSetFull,
                                        Control::kReSizeScreen,
                                        Control::kNoAdaptDisp,
                                        Control::kSourceSizeGroup,
                                        Control::kSourceSizeCaption,
                                        Control::kDWid,
                                        Control::kWid,
                                        Control::kAlgorithmMasks,
                                        Control::kAlgorithmAsm,
                                        Control::kAlgorithmContext,
                                        Control::kFullAsm,
                                        Control::kReplAll,
                                        Control::kCaseGroup,
                                        Control::kCaseIf,
                                        Control::kCaseAssign,
                                        Control::kCaseReturn,
                                        Control::kCaseParam,
                                        Control::kCaseKord};

constexpr Control kKeyboardControls[] = {
    Control::kKeyboardPage, Control::kLayoutGroup,    Control::kKeyGridGroup, Control::kNoKey,
    Control::kTouchGroup,   Control::kTouchOnRePres,  Control::kTouchOnRelas, Control::kTouchSave,
    Control::kTouchApply,   Control::kTouchMapCaption};

void SetCaseBoxes(WindowModel& model, bool enabled) {
  for (const Control control : kCaseBoxes) model.SetEnabled(control, enabled);
}

}  // namespace

void ApplyAlgorithmRule(WindowModel& model) {
  if (model.options.Context) {
    model.SetEnabled(Control::kReplAll, false);
    model.SetEnabled(Control::kFullAsm, false);
    model.SetEnabled(Control::kCaseGroup, false);
    SetCaseBoxes(model, false);
  } else if (model.options.Asm) {
    model.SetEnabled(Control::kReplAll, false);
    model.SetEnabled(Control::kFullAsm, true);
    model.SetEnabled(Control::kCaseGroup, !model.options.ReplAll);
    ApplyFullAsmRule(model);
  } else {
    model.SetEnabled(Control::kReplAll, true);
    model.SetEnabled(Control::kFullAsm, false);
    model.SetEnabled(Control::kCaseGroup, !model.options.ReplAll);
    SetCaseBoxes(model, true);
  }
  model.Changed(ModelPart::kEnabled);
}

void ApplyFullAsmRule(WindowModel& model) {
  SetCaseBoxes(model, !model.options.FullAsm && !model.options.Context);
  model.Changed(ModelPart::kEnabled);
}

void ApplyReplAllRule(WindowModel& model) {
  const bool masks = !model.options.Context;
  model.SetEnabled(Control::kCaseGroup, masks && !model.options.ReplAll);
  SetCaseBoxes(model, masks && !model.options.ReplAll);
  model.Changed(ModelPart::kEnabled);
}

void ApplyReSizeScreenRule(WindowModel& model) {
  const bool on = model.options.ReSizeScreen;
  for (const Control control :
       {Control::kSourceSizeGroup, Control::kDWid, Control::kFullAsm, Control::kReplAll,
        Control::kSourceSizeCaption, Control::kWid, Control::kAlgorithmMasks,
        Control::kAlgorithmAsm, Control::kAlgorithmContext}) {
    model.SetEnabled(control, on);
  }
  model.sourceSizes.enabled = on;
  // The group goes with its boxes: a group left disabled by "Не адаптировать экран" would
  // keep the boxes it holds out of reach.
  model.SetEnabled(Control::kCaseGroup, on && !model.options.ReplAll);
  SetCaseBoxes(model, on && !model.options.ReplAll);
  if (on) ApplyAlgorithmRule(model);
  model.Changed(ModelPart::kEnabled);
}

void ApplyNoAdaptDispRule(WindowModel& model) {
  const bool on = model.options.NoAdaptDisp;
  for (const Control control :
       {Control::kTargetSizeGroup, Control::kSourceSizeGroup, Control::kTargetSizeCaption,
        Control::kSetFull, Control::kReSizeScreen}) {
    model.SetEnabled(control, !on);
  }
  model.targetSizes.enabled = !on;
  if (on) {
    for (const Control control :
         {Control::kAlgorithmMasks, Control::kAlgorithmAsm, Control::kAlgorithmContext,
          Control::kFullAsm, Control::kReplAll, Control::kCaseGroup, Control::kSourceSizeCaption,
          Control::kDWid, Control::kWid}) {
      model.SetEnabled(control, false);
    }
    SetCaseBoxes(model, false);
    model.sourceSizes.enabled = false;
  } else {
    ApplyReSizeScreenRule(model);
  }
  model.Changed(ModelPart::kEnabled);
}

void ApplyImageReSizeRule(WindowModel& model) {
  model.SetEnabled(Control::kImageGroup, model.options.ImageReSize);
  model.images.enabled = model.options.ImageReSize;
  model.Changed(ModelPart::kEnabled);
}

void ApplyExtManifestRule(WindowModel& model) {
  model.SetEnabled(Control::kExtManifestLines, model.options.ExtOption.MANIFEST);
  model.Changed(ModelPart::kEnabled);
}

void ApplyExtAddFileRule(WindowModel& model) {
  model.SetEnabled(Control::kExtUserFile, model.options.ExtOption.AddFile);
  model.Changed(ModelPart::kEnabled);
}

void SetEnabled(WindowModel& model, bool state) {
  for (const Control control : kDisplayControls) model.SetEnabled(control, state);
  model.targetSizes.enabled = state;
  model.sourceSizes.enabled = state;
  for (const Control control :
       {Control::kImageReSize, Control::kImageGroup, Control::kPngOptimize}) {
    model.SetEnabled(control, state);
  }
  model.images.enabled = state;
  for (const Control control : kKeyboardControls) model.SetEnabled(control, state);
  model.targetLayouts.enabled = state;
  model.sourceLayouts.enabled = state;
  model.keyGrid.enabled = state;
  model.touchGrid.enabled = state;
  model.touchMaps.enabled = state;
  model.SetEnabled(Control::kManifestPage, state);
  model.SetEnabled(Control::kManifestSave, state);
  model.SetEnabled(Control::kApiAutoSelect, state);
  if (!state) {
    model.SetEnabled(Control::kNokiaFix, false);
    model.Changed(ModelPart::kEnabled);
    return;
  }
  ApplyImageReSizeRule(model);
  std::exception_ptr canvasError;
  try {
    CanvasChanged(model);
  } catch (const KovError&) {
    // Canvas changed has done all its steps; the rules still apply before it is reported.
    canvasError = std::current_exception();
  }
  ApplyAddApiRule(model);
  ApplyReSizeScreenRule(model);
  ApplyNoKeyRule(model);
  ApplyAlgorithmRule(model);
  ApplyNoAdaptDispRule(model);
  model.Changed(ModelPart::kEnabled);
  if (canvasError) std::rethrow_exception(canvasError);
}

void ApplyOptionRules(WindowModel& model) {
  ApplyAddApiRule(model);
  if (!model.Enabled(Control::kDisplayPage)) return;
  ApplyImageReSizeRule(model);
  ApplyReSizeScreenRule(model);
  ApplyNoKeyRule(model);
  ApplyAlgorithmRule(model);
  ApplyNoAdaptDispRule(model);
}

void ChooseAlgorithm(WindowModel& model, Algorithm algorithm) {
  if (algorithm != Algorithm::kContext) model.options.Asm = algorithm == Algorithm::kAsm;
  model.options.Context = algorithm == Algorithm::kContext;
  model.Changed(ModelPart::kOptions);
  ApplyAlgorithmRule(model);
}

void SetFullAsm(WindowModel& model, bool on) {
  model.options.FullAsm = on;
  model.Changed(ModelPart::kOptions);
  ApplyFullAsmRule(model);
}

void SetReplAll(WindowModel& model, bool on) {
  model.options.ReplAll = on;
  model.Changed(ModelPart::kOptions);
  ApplyReplAllRule(model);
}

void SetReSizeScreen(WindowModel& model, bool on) {
  model.options.ReSizeScreen = on;
  model.Changed(ModelPart::kOptions);
  ApplyReSizeScreenRule(model);
}

void SetNoAdaptDisp(WindowModel& model, bool on) {
  model.options.NoAdaptDisp = on;
  model.Changed(ModelPart::kOptions);
  ApplyNoAdaptDispRule(model);
}

void SetImageReSize(WindowModel& model, bool on) {
  model.options.ImageReSize = on;
  model.Changed(ModelPart::kOptions);
  ApplyImageReSizeRule(model);
}

void SetExtManifest(WindowModel& model, bool on) {
  model.options.ExtOption.MANIFEST = on;
  model.Changed(ModelPart::kOptions);
  ApplyExtManifestRule(model);
}

void SetExtAddFile(WindowModel& model, bool on) {
  model.options.ExtOption.AddFile = on;
  model.Changed(ModelPart::kOptions);
  ApplyExtAddFileRule(model);
}

}  // namespace kov
