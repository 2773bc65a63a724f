#include "model/WindowModel.h"

#include <algorithm>

namespace kov {

void ModelProgress::SetOverall(int percent) {
  overall = percent;
  notify_(ModelPart::kProgress);
}

void ModelProgress::SetStepMax(std::int64_t maximum) {
  stepMax = maximum;
  notify_(ModelPart::kProgress);
}

void ModelProgress::SetStep(std::int64_t position) {
  step = position;
  notify_(ModelPart::kProgress);
}

void ModelProgress::Pump() {
  if (pumpHook_) pumpHook_();
}

WindowModel::WindowModel(Context& context)
    : context(context), progress([this](ModelPart part) { Changed(part); }) {
  enabled_.fill(true);
  // The window's built-in states before start-up runs.
  SetEnabled(Control::kOpenButton, false);
  SetEnabled(Control::kAdaptButton, false);
  SetEnabled(Control::kRestoreButton, false);
  SetEnabled(Control::kNokiaFix, false);
  keyGrid.Resize(22, 3);
  touchGrid.Resize(4, 3);
  sourceLayouts.entries = {"Auto"};
  touchMaps.entries = {"Исхоная"};
  targetSizes.entries = {"176x220 ", "176x208", "132x176", "128x160 ", "128x147",
                         "128x128 ", "128x116", "240x320 ", "240x299", "208x208"};
  sourceSizes.entries = {"176x220 ", "132x176", "128x160 ", "128x128 ", "240x320 ", "208x208"};
  apiPackages.enabled = false;
  context.SetProgress(progress);
}

WindowModel::~WindowModel() {
  static NullProgress nowhere;
  context.SetProgress(nowhere);
}

int WindowModel::Subscribe(std::function<void(ModelPart)> observer) {
  observers_.emplace_back(nextHandle_, std::move(observer));
  return nextHandle_++;
}

void WindowModel::Unsubscribe(int handle) {
  std::erase_if(observers_, [handle](const auto& entry) { return entry.first == handle; });
}

void WindowModel::Changed(ModelPart part) {
  for (const auto& [handle, observer] : observers_) observer(part);
}

}  // namespace kov
