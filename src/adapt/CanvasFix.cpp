#include "adapt/CanvasFix.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "classfile/NumConvert.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"

namespace kov {

namespace {

bool IsUtf8Slot(const TConstPool& slot) { return slot.Tag == "01" || slot.Tag == "02"; }

}  // namespace

bool StripScreenMethods(Context& context, const std::string& path) {
  Notifier& notifier = context.GetNotifier();
  TClassFile classFile = LoadClassFile(path, context.GetProgress(), notifier);
  const std::array<std::string, 3> names = {BytesToHex("sizeChanged"), BytesToHex("getHeight"),
                                            BytesToHex("getWidth")};
  for (std::size_t k = 1; k <= classFile.ConstantPool.size(); ++k) {
    const TConstPool& slot = classFile.ConstantPool[k - 1];
    if (!IsUtf8Slot(slot) || std::find(names.begin(), names.end(), slot.Bytes) == names.end()) {
      continue;
    }
    // From the end, so that removing one method does not move the next one out of sight.
    for (std::size_t i = classFile.Methods.size(); i-- > 0;) {
      const std::string& nameIndex = classFile.Methods[i].NameIndex;
      if (!nameIndex.empty() && static_cast<std::size_t>(HexToInt(nameIndex)) == k) {
        DeleteMethod(classFile, i);
      }
    }
  }
  SaveClassFile(path, classFile, notifier);
  return true;
}

bool FixNokiaCanvas(Context& context, const std::string& path) {
  const std::string bytes = ReadWorkFile(context, path);
  context.GetProgress().SetStepMax(static_cast<std::int64_t>(bytes.size()));
  std::string fixed;
  {
    const ClassLayout layout = ClassLayout::Read(bytes, path);
    ClassEdit edit(layout);
    // The class constant and the descriptors alike: a field or parameter still typed
    // FullCanvas would make the verifier look for Nokia's class on a phone without it.
    if (!RenameClassEverywhere(edit, layout, "com/nokia/mid/ui/FullCanvas",
                               "com/vuzevuvad/fullscreen/FullCn")) {
      return false;
    }
    fixed = edit.Bytes();
  }
  WriteWorkFile(context, path, std::move(fixed));
  context.GetProgress().Pump();
  return true;
}

}  // namespace kov
