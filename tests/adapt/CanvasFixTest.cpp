#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "adapt/CanvasFix.h"
#include "adapt/Renames.h"

namespace kov::test {
namespace {

class CanvasFixTest : public ScreenTest {
 protected:
  std::vector<std::string> MethodNames(const std::string& path) {
    const TClassFile classFile = LoadClassFile(path, progress_, notifier_);
    std::vector<std::string> names;
    for (const TMethodInfo& method : classFile.Methods) {
      names.push_back(PoolUtf8(classFile, method.NameIndex));
    }
    return names;
  }
};

TEST_F(CanvasFixTest, StripScreenMethodsRemovesEveryScreenMethodNeighboursIncluded) {
  ClassBuilder builder("com/vuzevuvad/fullscreen/FullCn", "javax/microedition/lcdui/Canvas");
  builder.Method("paint", "(Ljavax/microedition/lcdui/Graphics;)V", "B1");
  builder.Method("getWidth", "()I", "1100B0AC");
  builder.Method("getHeight", "()I", "1100DCAC");
  builder.Method("getWidthOf", "(I)I", "1AAC");
  builder.Method("sizeChanged", "(II)V", "B1");
  builder.Method("keyPressed", "(I)V", "B1");
  const std::string path = WriteWork("com/vuzevuvad/fullscreen/FullCn.class", builder.Bytes());
  EXPECT_TRUE(StripScreenMethods(context_, path));
  EXPECT_EQ(MethodNames(path), (std::vector<std::string>{"paint", "getWidthOf", "keyPressed"}));
  EXPECT_EQ(LoadClassFile(path, progress_, notifier_).MethodsCount, "0003");
}

TEST_F(CanvasFixTest, StripScreenMethodsKeepsAClassWithoutThemIntact) {
  ClassBuilder builder("A", "java/lang/Object");
  builder.Method("run", "()V", "B1");
  const std::string bytes = builder.Bytes();
  const std::string path = WriteWork("A.class", bytes);
  EXPECT_TRUE(StripScreenMethods(context_, path));
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

// The class constant and every descriptor that holds Nokia's canvas: a phone without
// Nokia's API must not be asked for it. Longer names and string literals stay.
TEST_F(CanvasFixTest, FixNokiaCanvasRenamesTheClassWhereverItIsATypeName) {
  ClassBuilder builder("Game", "com/nokia/mid/ui/FullCanvas");
  builder.Method("attach", "(Lcom/nokia/mid/ui/FullCanvas;[Lcom/nokia/mid/ui/FullCanvas;)V", "B1");
  builder.Utf8("com/nokia/mid/ui/FullCanvasX");
  builder.Class("com/nokia/mid/ui/FullCanvasX");
  builder.String("Lcom/nokia/mid/ui/FullCanvas;");
  const std::string path = WriteWork("Game.class", builder.Bytes());
  EXPECT_TRUE(FixNokiaCanvas(context_, path));
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(ReadClassNames(bytes).superClass, "com/vuzevuvad/fullscreen/FullCn");
  EXPECT_NE(bytes.find("(Lcom/vuzevuvad/fullscreen/FullCn;[Lcom/vuzevuvad/fullscreen/FullCn;)V"),
            std::string::npos);
  EXPECT_NE(bytes.find("com/nokia/mid/ui/FullCanvasX"), std::string::npos);
  EXPECT_NE(bytes.find(std::string("\x01\x00\x1d", 3) + "Lcom/nokia/mid/ui/FullCanvas;"),
            std::string::npos);
  EXPECT_EQ(MethodNames(path), std::vector<std::string>{"attach"});
  // Done once, nothing is left to change.
  EXPECT_FALSE(FixNokiaCanvas(context_, path));
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

}  // namespace
}  // namespace kov::test
