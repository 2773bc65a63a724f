#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "adapt/Renames.h"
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

TEST_F(RenamesTest, PlatformRowsRenameInPlaceAndCountRowsMetByEarlierRuns) {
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
    std::vector<std::string_view> present;
    std::vector<std::string_view> absent;
  };
  const std::vector<Case> cases = {
      {"Game.class",
       CanvasClass("Game", kCanvas),
       true,
       {"8 Game.class", "10 Game.class"},
       CanvasKind::kFullCn,
       {kFullCn, "KEYPRESSED"},
       {kCanvas, "keyPressed"}},
      {"Game.class",
       CanvasClass("Game", kCanvas),
       false,
       {"8 Game.class"},
       CanvasKind::kFullCn,
       {kFullCn, "keyPressed"},
       {kCanvas, "KEYPRESSED"}},
      {"Old.class",
       adapted.Bytes(),
       true,
       {"8 Old.class", "10 Old.class"},
       CanvasKind::kFullCn,
       {},
       {}},
      {"Nokia.class", nokia.Bytes(), true, {"8 Nokia.class"}, CanvasKind::kFullCn, {}, {}},
      // Inside longer names too, so that every class renames a method alike.
      {"Plain.class",
       plain.Bytes(),
       true,
       {"10 Plain.class"},
       CanvasKind::kNone,
       {"KEYPRESSEDLater"},
       {}},
      {"Game.class",
       CanvasClass("Game", kGameCanvas),
       true,
       {"8 Game.class", "9 Game.class", "10 Game.class"},
       CanvasKind::kGameCanvas,
       {kGameHelper},
       {kGameCanvas}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteWork(c.file, c.bytes);
    EXPECT_EQ(RenameCanvases(context_, {path}, c.keysActive), c.kind) << c.file;
    EXPECT_EQ(Logged(), c.logs) << c.file;
    const std::string after = ReadFileBytes(path);
    EXPECT_EQ(after.size(), c.bytes.size()) << c.file;
    if (c.present.empty() && c.absent.empty()) {
      EXPECT_EQ(after, c.bytes) << c.file;
    }
    for (const std::string_view text : c.present) EXPECT_TRUE(Holds(after, text)) << text;
    for (const std::string_view text : c.absent) EXPECT_FALSE(Holds(after, text)) << text;
  }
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
  const std::string skippedBytes = game.Bytes();
  const std::vector<std::string> list = {
      vendorCanvas, vendorHelper, WriteWork("a.class", game.Bytes()),
      WriteWork("b.class", magic.Bytes()), WriteWork("MyCanvas.class", skippedBytes)};
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"52", "44 JavaMagic''a", "53 a.class", "55 a.class",
                                                "54 b.class"}));
  EXPECT_FALSE(std::filesystem::exists(context_.WorkDir() + "com/alcatelonetouchx"));
  const std::string a = ReadFileBytes(list[2]);
  EXPECT_EQ(ReadClassNames(a).superClass, kFullCn);
  EXPECT_TRUE(Holds(a, "KEYPRESSED") && Holds(a, "keyPressed"));
  EXPECT_EQ(ReadClassNames(ReadFileBytes(list[3])).superClass, kGameHelper);
  EXPECT_EQ(ReadFileBytes(list[4]), skippedBytes);
}

TEST_F(RenamesTest, AMissingClassFileStopsThePass) {
  EXPECT_THROW(RenameCanvases(context_, {context_.WorkDir() + "gone.class"}, true), KovError);
}

// javac and ecj with -target 1.1 name the declaring class in a method reference: repaint()
// of a game canvas, or of any object of it, refers to javax/microedition/lcdui/Canvas. A
// FullCn there would not verify on a GAMECANVAS object.
TEST_F(RenamesTest, ClassesOfTheGameCanvasKeepTheirCanvasClassConstant) {
  ClassBuilder user("M", "java/lang/Object");
  user.Methodref(kCanvas, "repaint", "()V");
  user.Class("G");
  user.Method("show", "(Ljavax/microedition/lcdui/Canvas;)V", "B1");
  const std::vector<std::string> list = {
      WriteWork("G.class", CanvasClass("G", kGameCanvas)),
      WriteWork("H.class", CanvasClass("H", "G")), WriteWork("M.class", user.Bytes()),
      WriteWork("C.class", CanvasClass("C", kCanvas)), WriteWork("O.class", [] {
        ClassBuilder other("O", "java/lang/Object");
        other.Methodref(kCanvas, "repaint", "()V");
        return other.Bytes();
      }())};
  EXPECT_EQ(RenameCanvases(context_, list, true), CanvasKind::kGameCanvas);
  const std::string g = ReadFileBytes(list[0]);
  const std::string h = ReadFileBytes(list[1]);
  const std::string m = ReadFileBytes(list[2]);
  const std::string c = ReadFileBytes(list[3]);
  const std::string o = ReadFileBytes(list[4]);
  EXPECT_EQ(ReadClassNames(g).superClass, kGameHelper);
  for (const std::string* kept : {&g, &h, &m}) {
    EXPECT_TRUE(Holds(*kept, NameConstant(kCanvas)));
    EXPECT_FALSE(Holds(*kept, NameConstant(kFullCn)));
  }
  // Descriptors are renamed alike in every class, so calls between classes still match.
  EXPECT_TRUE(Holds(m, "(Lcom/vuzevuvad/fullscreen/FullCn;)V"));
  EXPECT_EQ(ReadClassNames(c).superClass, kFullCn);
  EXPECT_FALSE(Holds(c, kCanvas));
  // A class with no tie to the game canvas is renamed as always.
  EXPECT_FALSE(Holds(o, kCanvas));
  EXPECT_EQ(Logged(), (std::vector<std::string>{"8 G.class", "9 G.class", "10 G.class", "8 H.class",
                                                "10 H.class", "8 M.class", "8 C.class",
                                                "10 C.class", "8 O.class"}));
}

// The same on classes compiled by ecj, loaded by the JVM with verification on: the game
// canvas, its subclass and a class that calls repaint() on it, beside an ordinary canvas.
TEST_F(RenamesTest, RenamedClassesOfACompiledGamePassTheVerifier) {
  const std::string stubs = ProgramDir() + "../data/java/stubs";
  const std::string key = ProgramDir() + "key/";
  int status = 0;
  RunCommand("command -v ecj && command -v java", &status);
  if (status != 0 || !FileExists(key + "GC.class") || !FileExists(key + "FullCn.class") ||
      !DirectoryExists(stubs)) {
    GTEST_SKIP() << "needs ecj, java and the built program folder (target kov_data)";
  }
  root_.Write("src/g/G.java",
              "package g;\nimport javax.microedition.lcdui.game.GameCanvas;\n"
              "public class G extends GameCanvas {\n  public G() { super(false); }\n"
              "  public void tick() { repaint(); }\n  protected void keyPressed(int k) {}\n}\n");
  root_.Write("src/g/H.java",
              "package g;\npublic class H extends G { public void more() { repaint(); } }\n");
  root_.Write("src/g/C.java",
              "package g;\nimport javax.microedition.lcdui.*;\n"
              "public class C extends Canvas {\n  public void tick() { repaint(); }\n"
              "  protected void paint(Graphics g) {}\n  protected void keyPressed(int k) {}\n}\n");
  root_.Write("src/g/M.java",
              "package g;\npublic class M {\n"
              "  public static void main(String[] a) throws Exception {\n"
              "    Class.forName(\"g.G\"); Class.forName(\"g.H\"); Class.forName(\"g.C\");\n"
              "    use(null, null); System.out.println(\"verified\");\n  }\n"
              "  static void use(G g, C c) { if (g != null) { g.repaint(); c.repaint(); } }\n}\n");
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
