#pragma once

#include <string>
#include <vector>

#include "model/Controls.h"
#include "platform/Context.h"

namespace kov {

/// The melody masks, in the order their files are listed.
inline constexpr const char* kMelodyMasks[] = {"*.mid", "*.mp3", "*.amr",
                                               "*.wav", "*.mmf", "*.snd"};

/// `RemoveMelodies`: empties the melody list; when `music` is on, lists the files of WorkDir
/// (recursively, full paths) matching the melody masks, mask after mask, into it, deletes
/// them and logs 14 with their number, or 13 when there were none.
void RemoveMelodies(Context& ctx, bool music, std::vector<std::string>& melodyList);

/// `AddApiPackages`: when `addApi` is on, for each checked entry in list order, extracts the
/// archive named by [Main] File of its package file (packagePaths, line for line with the
/// entries) from ProgramDir + "/API/" into WorkDir, and logs 15 with the entry's caption,
/// or 16 when the archive could not be extracted. A missing archive is passed over after
/// 16; an archive that is there but fails to extract throws KovError after 16, so that no
/// JAR is packed with part of a package.
void AddApiPackages(Context& ctx, bool addApi, const CheckListControl& packages,
                    const std::vector<std::string>& packagePaths);

}  // namespace kov
