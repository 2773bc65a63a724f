#pragma once

#include <cstdint>

namespace kov {

/// The two progress indicators that long operations drive, and the hook that lets the
/// window process pending events. Hot loops call Pump per item or per block, never per
/// byte; implementations throttle it.
class Progress {
 public:
  virtual ~Progress() = default;

  /// `OverallProgress`: 0 to 100 over one open or adapt operation.
  virtual void SetOverall(int percent) = 0;

  /// `StepProgress`: progress inside one step, position out of a maximum.
  virtual void SetStepMax(std::int64_t maximum) = 0;
  virtual void SetStep(std::int64_t position) = 0;

  /// Lets the window process its pending events (repaint, move the bars).
  virtual void Pump() = 0;
};

/// Progress that goes nowhere: for tools, tests and runs without a window.
class NullProgress : public Progress {
 public:
  void SetOverall(int) override {}
  void SetStepMax(std::int64_t) override {}
  void SetStep(std::int64_t) override {}
  void Pump() override {}
};

}  // namespace kov
