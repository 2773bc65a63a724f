#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "adapt/Renames.h"
#include "classfile/ClassLayout.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov::test {
namespace {

constexpr std::string_view kCanvas = "javax/microedition/lcdui/Canvas";
constexpr std::string_view kGameCanvas = "javax/microedition/lcdui/game/GameCanvas";
constexpr std::string_view kFullCn = "com/vuzevuvad/fullscreen/FullCn";
constexpr std::string_view kGameHelper = "com/vuzevuvad/fullscreen/game/GAMECANVAS";

bool Holds(const std::string& bytes, std::string_view text) {
  return bytes.find(text) != std::string::npos;
}

// The UTF-8 constant of a class name: tag, length, bytes.
std::string NameConstant(std::string_view name) {
  return "\x01" + ClassBuilder::U16(name.size()) + std::string(name);
}

// A canvas of the game: extends `super`, overrides keyPressed, calls repaint.
std::string CanvasClass(std::string_view name, std::string_view super) {
  ClassBuilder builder(name, super);
  builder.Methodref(kCanvas, "repaint", "()V");
  builder.Method("keyPressed", "(I)V", "B1");
  return builder.Bytes();
}

class RecordingProgress : public NullProgress {
 public:
  void SetOverall(int percent) override { values.push_back(percent); }
  std::vector<int> values;
};

class RenamesTest : public ScreenTest {
 protected:
  std::vector<std::string> Logged() {
    std::vector<std::string> lines = Lines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(seen_));
    seen_ = Lines().size();
    return lines;
  }
  std::size_t seen_ = 0;
};

TEST_F(RenamesTest, PlatformRowsAreLoggedAsTheRenamingMeetsThem) {
  ClassBuilder adapted("Old", std::string(kFullCn));
  adapted.Method("KEYPRESSED", "(I)V", "B1");
  ClassBuilder nokia("Nokia", "com/nokia/mid/ui/FullCanvas");
  ClassBuilder plain("Plain", "java/lang/Object");
  plain.Method("keyPressedLater", "()V", "B1");
  struct Case {
    std::string file;
    std::string bytes;
    bool keysActive;
    std::vector<std::string> logs;
    CanvasKind kind;
    std::string_view superClass;  ///< after the pass; empty: the class stays as it was
    std::vector<std::string_view> present;
    std::vector<std::string_view> absent;
  };
  const std::vector<Case> cases = {
      {"Game.class", CanvasClass("Game", kCanvas), true, {"8 Game.class", "10 Game.class"},
       CanvasKind::kFullCn, kFullCn, {"KEYPRESSED"}, {"keyPressed"}},
      {"Game.class", CanvasClass("Game", kCanvas), false, {"8 Game.class"}, CanvasKind::kFullCn,
       kFullCn, {"keyPressed"}, {"KEYPRESSED"}},
      {"Old.class", adapted.Bytes(), true, {"8 Old.class", "10 Old.class"}, CanvasKind::kFullCn,
       {}, {}, {}},
      {"Nokia.class", nokia.Bytes(), true, {"8 Nokia.class"}, CanvasKind::kFullCn, {}, {}, {}},
      // Inside longer names too, so that every class renames a method alike.
      {"Plain.class", plain.Bytes(), true, {"10 Plain.class"}, CanvasKind::kNone, "java/lang/Object",
       {"KEYPRESSEDLater"}, {}},
      // Its call of repaint names the platform canvas: row 1 is met too.
      {"Game.class", CanvasClass("Game", kGameCanvas), true,
       {"8 Game.class", "9 Game.class", "10 Game.class"}, CanvasKind::kGameCanvas, kGameHelper,
       {kCanvas}, {}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteWork(c.file, c.bytes);
    EXPECT_EQ(RenameCanvases(context_, {path}, c.keysActive), c.kind) << c.file;
    EXPECT_EQ(Logged(), c.logs) << c.file;
    const std::string after = ReadFileBytes(path);
    if (c.superClass.empty()) {
      EXPECT_EQ(after, c.bytes) << c.file;
      continue;
    }
    EXPECT_EQ(ReadClassNames(after).superClass, c.superClass) << c.file;
    for (const std::string_view text : c.present) EXPECT_TRUE(Holds(after, text)) << text;
    for (const std::string_view text : c.absent) EXPECT_FALSE(Holds(after, text)) << text;
  }
}

/// Every invoke instruction of a class as "opcode owner.name", in method and code order.
std::vector<std::string> Invocations(const std::string& bytes) {
  const ClassLayout layout = ClassLayout::Read(bytes, "test.class");
  std::vector<std::string> calls;
  for (const ClassLayout::Code& code : layout.Codes()) {
    std::vector<Instruction> instructions;
    EXPECT_TRUE(DecodeInstructions(layout.CodeBytes(code), instructions));
    for (const Instruction& instruction : instructions) {
      if (instruction.opcode < 0xB6 || instruction.opcode > 0xB8) continue;
      const std::uint16_t index = layout.U16(code.start + instruction.offset + 1);
      calls.push_back(Hex2(instruction.opcode) + " " +
                      std::string(layout.ClassName(layout.RefClass(index))) + "." +
                      std::string(layout.NameOf(layout.RefNameAndType(index))));
    }
  }
  return calls;
}

// The canvas is redirected by type: the superclass, the constructor's call and the super
// calls go to FullCn; a call that shares its reference with a super call keeps the platform
// canvas (the game's canvas still is one), and so do fields and casts; a renamed key
// handler called through the platform canvas is called on FullCn, which declares it.
TEST_F(RenamesTest, RedirectsTheSuperclassAndItsSuperCallsByType) {
  ClassBuilder game("Game", kCanvas);
  const std::string init = Hex4(game.Methodref(kCanvas, "<init>", "()V"));
  const std::string repaint = Hex4(game.Methodref(kCanvas, "repaint", "()V"));
  const std::string released = Hex4(game.Methodref(kCanvas, "keyReleased", "(I)V"));
  const std::string cast = Hex4(game.Class(kCanvas));
  game.Method("<init>", "()V", "2AB7" + init + "B1");
  game.Method("paint", "()V", "2AB7" + repaint + "2AB6" + repaint + "2AC0" + cast + "57B1");
  game.Method("keyPressed", "(I)V", "2A1BB6" + released + "B1");
  const std::string path = WriteWork("Game.class", game.Bytes());
  EXPECT_EQ(RenameCanvases(context_, {path}, true), CanvasKind::kFullCn);
  const std::string after = ReadFileBytes(path);
  EXPECT_EQ(ReadClassNames(after).superClass, kFullCn);
  const std::string fullCn(kFullCn);
  const std::string canvas(kCanvas);
  EXPECT_EQ(Invocations(after),
            (std::vector<std::string>{"B7 " + fullCn + ".<init>", "B7 " + fullCn + ".repaint",
                                      "B6 " + canvas + ".repaint", "B6 " + fullCn + ".KEYRELEASED"}));
  EXPECT_TRUE(Holds(after, NameConstant(kCanvas)));
  EXPECT_EQ(Logged(), (std::vector<std::string>{"8 Game.class", "10 Game.class", "11 Game.class"}));
}

// Classes that only use a canvas keep every reference as it is: a Canvas field still takes
// the game's canvas and a GameCanvas subclass, since both injected classes are canvases.
TEST_F(RenamesTest, ClassesThatOnlyUseACanvasStayAsTheyAre) {
  ClassBuilder user("M", "java/lang/Object");
  user.Methodref(kCanvas, "getWidth", "()I");
  user.Class("G");
  user.Method("show", "(Ljavax/microedition/lcdui/Canvas;)V", "B1");
  const std::string bytes = user.Bytes();
  const std::vector<std::string> list = {WriteWork("G.class", CanvasClass("G", kGameCanvas)),
                                         WriteWork("H.class", CanvasClass("H", "G")),
                                         WriteWork("M.class", bytes)};
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  EXPECT_EQ(ReadFileBytes(list[2]), bytes);
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[0])).superClass, kGameHelper);
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[1])).superClass, "G");
  EXPECT_EQ(Logged(), (std::vector<std::string>{"8 G.class", "9 G.class", "10 G.class", "8 H.class",
                                                "10 H.class", "8 M.class"}));
}

// Siemens' game canvas has the shape of the MIDP one: it gives way to GAMECANVAS in every
// class, descriptors too, while calls typed by the platform canvas stay.
TEST_F(RenamesTest, SiemensGameCanvasGivesWayToGameCanvasEverywhere) {
  constexpr std::string_view kSiemens = "com/siemens/mp/color_game/GameCanvas";
  ClassBuilder game("l", kSiemens);
  const std::string init = Hex4(game.Methodref(kSiemens, "<init>", "(Z)V"));
  const std::string flush = Hex4(game.Methodref(kSiemens, "flushGraphics", "()V"));
  const std::string width = Hex4(game.Methodref(kCanvas, "getWidth", "()I"));
  game.Method("<init>", "()V", "2A03B7" + init + "2AB6" + flush + "2AB6" + width + "57B1");
  ClassBuilder user("s", "java/lang/Object");
  user.Method("show", "(Lcom/siemens/mp/color_game/GameCanvas;)V", "B1");
  user.Utf8("com/siemens/mp/color_game/GameCanvasX");
  const std::vector<std::string> list = {WriteWork("l.class", game.Bytes()),
                                         WriteWork("s.class", user.Bytes())};
  EXPECT_EQ(RenameCanvases(context_, list, false), CanvasKind::kGameCanvas);
  const std::string l = ReadFileBytes(list[0]);
  const std::string helper(kGameHelper);
  EXPECT_EQ(ReadClassNames(l).superClass, kGameHelper);
  EXPECT_EQ(Invocations(l), (std::vector<std::string>{"B7 " + helper + ".<init>",
                                                      "B6 " + helper + ".flushGraphics",
                                                      "B6 " + std::string(kCanvas) + ".getWidth"}));
  const std::string s = ReadFileBytes(list[1]);
  EXPECT_TRUE(Holds(s, "(Lcom/vuzevuvad/fullscreen/game/GAMECANVAS;)V"));
  EXPECT_TRUE(Holds(s, "com/siemens/mp/color_game/GameCanvasX"));
  EXPECT_EQ(Logged(), (std::vector<std::string>{"8 l.class", "9 l.class", "9 s.class"}));
}

TEST_F(RenamesTest, GameCanvasStaysOverLaterCanvasesAndInjectedClassesAreSkipped) {
  const std::string injectedBytes = CanvasClass(kFullCn, kCanvas);
  const std::string injected = WriteWork("com/vuzevuvad/fullscreen/FullCn.class", injectedBytes);
  const std::vector<std::string> list = {WriteWork("G.class", CanvasClass("G", kGameCanvas)),
                                         injected, WriteWork("C.class", CanvasClass("C", kCanvas)),
                                         WriteWork("P.class", ClassBuilder("P", "X").Bytes())};
  RecordingProgress progress;
  context_.SetProgress(progress);
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"8 G.class", "9 G.class", "10 G.class", "8 C.class",
                                                "10 C.class"}));
  EXPECT_EQ(ReadFileBytes(injected), injectedBytes);
  // 20 + done x 30/4, halves to even: 27.5 gives 28, 42.5 gives 42.
  EXPECT_EQ(progress.values, (std::vector<int>{28, 35, 42, 50}));
}

TEST_F(RenamesTest, VendorVariantDeletesTheVendorFolderAndRenamesItsNames) {
  const std::string vendorCanvas =
      WriteWork("com/alcatelonetouchx/CanvasPlus.class", CanvasClass("x", kCanvas));
  const std::string vendorHelper = WriteWork("com/alcatelonetouchx/Sound.class", "x");
  ClassBuilder game("a", "com/alcatelonetouchx/CanvasPlus");
  game.Method("keyPressee", "(I)V", "B1");
  game.Method("keyPressed", "(I)V", "B1");
  ClassBuilder magic("b", "com/alcatelonetouchx/JavaMagicGameCanvas");
  ClassBuilder named("MyCanvas", "com/alcatelonetouchx/CanvasPlus");
  const std::vector<std::string> list = {
      vendorCanvas, vendorHelper, WriteWork("a.class", game.Bytes()),
      WriteWork("b.class", magic.Bytes()), WriteWork("MyCanvas.class", named.Bytes())};
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  // A class named like a canvas is renamed too: it would otherwise name a deleted class.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"52", "44 JavaMagic''a", "53 a.class", "55 a.class",
                                                "54 b.class", "53 MyCanvas.class"}));
  EXPECT_FALSE(std::filesystem::exists(context_.WorkDir() + "com/alcatelonetouchx"));
  const std::string a = ReadFileBytes(list[2]);
  EXPECT_EQ(ReadClassNames(a).superClass, kFullCn);
  EXPECT_TRUE(Holds(a, "KEYPRESSED") && Holds(a, "keyPressed"));
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[3])).superClass, kGameHelper);
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[4])).superClass, kFullCn);
}

TEST_F(RenamesTest, AMissingClassFileStopsThePass) {
  EXPECT_THROW(RenameCanvases(context_, {context_.WorkDir() + "gone.class"}, true), KovError);
}

// The same on classes compiled by ecj, loaded by the JVM with verification on: the game
// canvas, its subclass and a class that calls repaint() and getWidth() on it and keeps the
// shown screen in a Canvas field, beside an ordinary canvas whose key handler calls the
// platform's and another handler.
TEST_F(RenamesTest, RenamedClassesOfACompiledGamePassTheVerifier) {
  const std::string stubs = ProgramDir() + "../data/java/stubs";
  const std::string key = ProgramDir() + "key/";
  int status = 0;
  RunCommand("command -v ecj && command -v java", &status);
  ASSERT_EQ(status, 0) << "ecj or java is not on PATH";
  ASSERT_TRUE(FileExists(key + "GC.class") && FileExists(key + "FullCn.class") &&
              DirectoryExists(stubs))
      << "the program folder lacks its canvas classes or stubs (target kov_data)";
  root_.Write("src/g/G.java",
              "package g;\nimport javax.microedition.lcdui.game.GameCanvas;\n"
              "public class G extends GameCanvas {\n  public G() { super(false); }\n"
              "  public void tick() { repaint(); }\n  protected void keyPressed(int k) {}\n}\n");
  root_.Write("src/g/H.java",
              "package g;\npublic class H extends G { public void more() { repaint(); } }\n");
  root_.Write("src/g/C.java",
              "package g;\nimport javax.microedition.lcdui.*;\n"
              "public class C extends Canvas {\n  public void tick() { repaint(); }\n"
              "  protected void paint(Graphics g) {}\n"
              "  protected void keyPressed(int k) { super.keyPressed(k); keyReleased(k); }\n}\n");
  root_.Write("src/g/M.java",
              "package g;\nimport javax.microedition.lcdui.Canvas;\npublic class M {\n"
              "  static Canvas current; static Object pending;\n"
              "  public static void main(String[] a) throws Exception {\n"
              "    Class.forName(\"g.G\"); Class.forName(\"g.H\"); Class.forName(\"g.C\");\n"
              "    use(null, null); show(); System.out.println(\"verified\");\n  }\n"
              "  static void show() { if (pending != null) current = (Canvas) pending; }\n"
              "  static int use(G g, C c) {\n"
              "    if (g == null) return 0;\n"
              "    g.repaint(); c.repaint(); current = g; return g.getWidth() + c.getWidth();\n"
              "  }\n}\n");
  const std::string work = context_.WorkDir();
  const std::string src = root_.Path() + "src/g/";
  RunCommand("ecj -1.3 -target 1.1 -nowarn -encoding UTF-8 -cp '" + stubs + "' -d '" + work +
                 "' '" + src + "G.java' '" + src + "H.java' '" + src + "C.java' '" + src +
                 "M.java' 2>&1",
             &status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> list;
  for (const char* name : {"G", "H", "C", "M"}) list.push_back(work + "g/" + name + ".class");
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  ASSERT_TRUE(CreateFolders(work + "com/vuzevuvad/fullscreen/game"));
  ASSERT_TRUE(CopyReplace(key + "FullCn.class", work + "com/vuzevuvad/fullscreen/FullCn.class"));
  ASSERT_TRUE(
      CopyReplace(key + "GC.class", work + "com/vuzevuvad/fullscreen/game/GAMECANVAS.class"));
  const std::string output =
      RunCommand("java -Xverify:all -cp '" + work + ":" + stubs + "' g.M 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("verified"), std::string::npos) << output;
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[2])).superClass, kFullCn);
}

TEST(ReadClassNamesTest, ReadsThisAndSuperAndRefusesBrokenBytes) {
  const std::string bytes = CanvasClass("a/B", "a/C");
  EXPECT_EQ(ReadClassNames(bytes).thisClass, "a/B");
  EXPECT_EQ(ReadClassNames(bytes).superClass, "a/C");
  std::string badTag = bytes;
  badTag[10] = '\x13';
  for (const std::string& broken :
       {std::string(), bytes.substr(0, 8), bytes.substr(0, 40),
        std::string("\xCA\xFE\xBA\xBE\0\x03\0\x2D\xFF\xFF", 10), badTag}) {
    EXPECT_TRUE(ReadClassNames(broken).thisClass.empty());
    EXPECT_TRUE(ReadClassNames(broken).superClass.empty());
  }
}

}  // namespace
}  // namespace kov::test
