#pragma once

#include <string>

#include "model/Controls.h"
#include "platform/Context.h"

namespace kov {

/// How long the optimiser may work on one picture.
inline constexpr int kPngOptimizerTimeoutMs = 10000;

/// The PNG optimiser to run: ProgramDir + "pngcrush" when that is an executable, else
/// "pngcrush" on PATH; empty when there is none.
std::string FindPngOptimizer(const Context& ctx);

/// `OptimizePngs`: for every entry of the list, checked or not, runs the optimiser in
/// ProgramDir with the arguments "./temp<entry>" and "./temp<entry>2", waiting at most
/// kPngOptimizerTimeoutMs; when the output is a readable PNG it replaces the picture, else
/// the picture stays, any output is removed and message 73 is logged with the entry.
void OptimizePngs(Context& ctx, const CheckListControl& images);

}  // namespace kov
