#include "workspace/Manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kov {
namespace {

class ManifestTest : public test::WorkspaceTest {
 protected:
  std::string Manifest() const { return ReadFileBytes(ManifestPath(ctx_)); }

  void WriteManifest(const std::string& text) { WriteWork("META-INF/MANIFEST.MF", text); }

  /// Messages that show their first parameter, so the log says what was filled in.
  void UseLanguage() {
    root_.Write("prog/lng/Test.lng",
                "[Strings]\r\n0=%s\r\n35=Name %s\r\n36=Version %s\r\n37=Vendor %s\r\n"
                "[Interfeas]\r\n42=New key\r\n43=Key name:\r\n");
    ctx_.SetLanguageFile("/lng/Test.lng");
  }
};

TEST_F(ManifestTest, AdaptManifestLogsTheSummaryAtFixedPositions) {
  UseLanguage();
  const std::string rule = "---------------------";
  struct Case {
    const char* what;
    const char* manifest;
    const char* name;
    const char* version;
    const char* vendor;
  };
  const Case cases[] = {
      {"all three", "MIDlet-Name: Snake\r\nMIDlet-Version: 1.2\r\nMIDlet-Vendor: Acme\r\n", "Snake",
       "1.2", "Acme"},
      {"the label stands in for the name", "MIDlet-1: Snake Game, /i.png, Main\nA: b\n",
       "Snake Game", "----", "----"},
      {"a label without a comma is empty", "MIDlet-1: Snake\r\nMIDlet-Name:   \r\n", "----", "----",
       "----"},
      {"a later line overrides", "MIDlet-Name: One\r\nMIDlet-Name: Two\r\n", "Two", "----", "----"},
      // The positions assume one blank after the colon: without it a character is lost.
      {"no blank after the colon", "MIDlet-Name:Snake\r\nMIDlet-Vendor:Acme\r\n", "nake", "----",
       "cme"},
      {"found anywhere in the line", "X-MIDlet-Name: Snake\r\n", ": Snake", "----", "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteManifest(c.manifest);
    ctx_.GetLog().Clear();
    EXPECT_TRUE(AdaptMANIFEST(ctx_));
    EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre(rule, std::string("Name ") + c.name,
                                                   std::string("Version ") + c.version,
                                                   std::string("Vendor ") + c.vendor, rule));
  }
}

TEST_F(ManifestTest, LoadAndSaveTableCases) {
  struct Case {
    const char* what;
    const char* manifest;
    std::vector<std::string> rows;
    const char* saved;
  };
  const Case cases[] = {
      {"continuation lines are lost, one empty line ends the file",
       "Manifest-Version: 1.0\r\nMIDlet-Description: a long\r\n  text\r\n\r\n",
       {"Manifest-Version=1.0", "MIDlet-Description=a long"},
       "Manifest-Version: 1.0\r\nMIDlet-Description: a long\r\n\r\n"},
      {"Key:Value without a blank",
       "Key:Value\nMIDlet-Name: Snake\n",
       {"Key=Value", "MIDlet-Name=Snake"},
       "Key: Value\r\nMIDlet-Name: Snake\r\n\r\n"},
      {"only one blank is absorbed, the rest trimmed on save",
       "A:  two blanks\r\nURL: http://x/y\r\nEmpty:\r\n",
       {"A= two blanks", "URL=http://x/y", "Empty="},
       "A: two blanks\r\nURL: http://x/y\r\nEmpty: \r\n\r\n"},
      {"the file's byte-order mark is dropped on load, a key's own ones on save",
       "\xEF\xBB\xBF\xEF\xBB\xBFMIDlet-Name: A\r\nX\r\n\xEF\xBB\xBF Key: v\r\n",
       {"\xEF\xBB\xBFMIDlet-Name=A", "\xEF\xBB\xBF Key=v"},
       "MIDlet-Name: A\r\nKey: v\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteManifest(c.manifest);
    ctx_.GetLog().Clear();
    std::vector<std::string> table{"stale=row"};
    EXPECT_TRUE(LoadManifestTable(ctx_, table));
    EXPECT_THAT(table, ElementsAreArray(c.rows));
    EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("29", "31", "34"));

    ctx_.GetLog().Clear();
    SaveManifestTable(ctx_, table);
    EXPECT_EQ(Manifest(), c.saved);
    EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("29", "33", "34"));
  }
}

// Manifests the fuzzer found whose saved table changed when loaded and saved again.
TEST_F(ManifestTest, SavingTheTableIsAFixedPointOnTheFuzzFindings) {
  const std::string folder = test::SourceDir() + "/tests/fixtures/fuzz/ManifestFuzz/";
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++inputs;
    // The input's first part is the manifest (see fuzz/ManifestFuzz.cpp).
    const std::string bytes = ReadFileBytes(entry.path().string());
    WriteManifest(bytes.substr(0, bytes.find("\n#-8<-#\n")));
    std::vector<std::string> table;
    ASSERT_TRUE(LoadManifestTable(ctx_, table));
    SaveManifestTable(ctx_, table);
    const std::string saved = Manifest();
    ASSERT_TRUE(LoadManifestTable(ctx_, table));
    SaveManifestTable(ctx_, table);
    EXPECT_EQ(Manifest(), saved);
  }
  EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

TEST_F(ManifestTest, EditedRowsAreSavedTrimmed) {
  WriteManifest("A: 1\r\n");
  SaveManifestTable(ctx_, {" Key  =  spaced value ", "NoEquals"});
  EXPECT_EQ(Manifest(), "Key: spaced value\r\nNoEquals: \r\n\r\n");
}

TEST_F(ManifestTest, MissingManifest) {
  WriteWork("a.class", "A");
  std::vector<std::string> table{"stale=row"};
  EXPECT_FALSE(LoadManifestTable(ctx_, table));
  EXPECT_THAT(table, IsEmpty());
  EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("29", "30"));

  // Where the behaviour has an input/output error, the error names the file and nothing
  // is written.
  const std::string path = ManifestPath(ctx_);
  const std::vector<std::string> before = FilesUnderRoot();
  for (const auto& operation : std::vector<std::function<void()>>{
           [&] { AdaptMANIFEST(ctx_); },
           [&] {
             SaveManifestTable(ctx_, {"A=1", "B=2"});
           },
           [&] { MergeManifest(ctx_, {"Adapted-By=KOV/PV"}, true); }}) {
    try {
      operation();
      ADD_FAILURE() << "no error for a missing manifest";
    } catch (const KovError& error) {
      EXPECT_THAT(error.what(), HasSubstr(path));
    }
    EXPECT_EQ(FilesUnderRoot(), before);
  }
}

TEST_F(ManifestTest, SaveIsAllowedFromTwoRows) {
  EXPECT_FALSE(ManifestSaveAllowed({}));
  EXPECT_FALSE(ManifestSaveAllowed({"A=1"}));
  EXPECT_TRUE(ManifestSaveAllowed({"A=1", "B=2"}));
}

TEST_F(ManifestTest, AddRowAsksWithTheInterfaceTextsAndDeleteTakesTheSelectedRow) {
  UseLanguage();
  struct AskingNotifier : test::RecordingNotifier {
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override {
      captions.push_back(caption);
      EXPECT_EQ(initial, "");
      return RecordingNotifier::InputBox(caption, prompt, initial);
    }
    std::vector<std::string> captions;
  } notifier;
  notifier.replies = {"X-Key", ""};
  ctx_.SetNotifier(notifier);

  std::vector<std::string> table{"A=1", "B=2"};
  EXPECT_TRUE(AddTableRow(ctx_, table));
  EXPECT_FALSE(AddTableRow(ctx_, table));  // cancelled
  EXPECT_THAT(table, ElementsAre("A=1", "B=2", "X-Key="));
  EXPECT_THAT(notifier.captions, ElementsAre("New key", "New key"));
  EXPECT_THAT(notifier.prompts, ElementsAre("Key name:", "Key name:"));

  EXPECT_FALSE(DeleteTableRow(table, -1));
  EXPECT_FALSE(DeleteTableRow(table, 3));
  EXPECT_TRUE(DeleteTableRow(table, 1));
  EXPECT_THAT(table, ElementsAre("A=1", "X-Key="));
  ctx_.SetNotifier(notifier_);
}

TEST_F(ManifestTest, RowsSplitAtTheirFirstEqualsSignAndCellEditsKeepTheOtherCell) {
  const struct {
    std::string row;
    std::string key;
    std::string value;
  } splits[] = {{"MIDlet-1=Race, /i.png, Race", "MIDlet-1", "Race, /i.png, Race"},
                {"X-Url=http://a/?b=c", "X-Url", "http://a/?b=c"},
                {"Key=", "Key", ""},
                {"=value", "", "value"},
                {"NoEquals", "NoEquals", ""},
                {"", "", ""}};
  for (const auto& c : splits) {
    EXPECT_EQ(TableRowCells(c.row), std::make_pair(c.key, c.value)) << c.row;
  }

  std::vector<std::string> table{"A=1", "X-Url=http://a/?b=c", "NoEquals"};
  EXPECT_TRUE(EditTableCell(table, 1, 0, "Y-Url"));
  EXPECT_TRUE(EditTableCell(table, 0, 1, "2"));
  EXPECT_TRUE(EditTableCell(table, 2, 1, "v"));
  EXPECT_THAT(table, ElementsAre("A=2", "Y-Url=http://a/?b=c", "NoEquals=v"));
  for (const auto& [row, column] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
    EXPECT_FALSE(EditTableCell(table, row, column, "x")) << row << "," << column;
  }
  EXPECT_THAT(table, ElementsAre("A=2", "Y-Url=http://a/?b=c", "NoEquals=v"));
}

TEST_F(ManifestTest, MergeManifestCases) {
  struct Case {
    const char* what;
    const char* manifest;
    std::vector<std::string> extra;
    bool mRepl;
    const char* merged;
  };
  const Case cases[] = {
      {"MRepl on replaces the line in place",
       "MIDlet-Name: S\r\nMIDlet-Vendor: A\r\nB: 1\r\n",
       {"MIDlet-Vendor=B"},
       true,
       "MIDlet-Name: S\r\nMIDlet-Vendor: B\r\nB: 1\r\n"},
      {"MRepl off keeps the line and adds nothing",
       "MIDlet-Vendor: A\r\n",
       {"MIDlet-Vendor=B"},
       false,
       "MIDlet-Vendor: A\r\n"},
      {"the default line goes after an empty last line",
       "MIDlet-Name: S\r\n\r\n",
       {"Adapted-By=KOV/PV"},
       false,
       "MIDlet-Name: S\r\n\r\nAdapted-By: KOV/PV\r\n"},
      {"lines read with LF are written with CR LF",
       "A: 1\nB: 2\n",
       {"C=3"},
       false,
       "A: 1\r\nB: 2\r\nC: 3\r\n"},
      {"a short extra key is found inside a longer manifest key",
       "MIDlet-Name: S\r\n",
       {"Name=X"},
       true,
       "MIDlet-Name: S\r\n"},
      // The short key finds the extra line, which is written in its place; the extra key
      // itself is not in the manifest, so the line is appended as well.
      {"a short manifest key is found inside a longer extra key",
       "Name: S\r\nA: 1\r\n",
       {"MIDlet-Name=X"},
       true,
       "MIDlet-Name: X\r\nA: 1\r\nMIDlet-Name: X\r\n"},
      {"every extra line of the key replaces it",
       "K: old\r\n",
       {"K=one", "L=3", "K=two"},
       true,
       "K: one\r\nK: two\r\nL: 3\r\n"},
      {"an appended line is trimmed",
       "A: 1\r\n",
       {" Vendor =  B "},
       false,
       "A: 1\r\nVendor: B\r\n"},
      {"an empty line with MRepl on stays",
       "A: 1\r\n\r\nB: 2\r\n",
       {"A=9"},
       true,
       "A: 9\r\n\r\nB: 2\r\n"},
      {"lines without a colon are copied",
       "A: 1\r\n  more\r\n",
       {"A=9"},
       true,
       "A: 9\r\n  more\r\n"},
      {"a line without = is never added",
       "A: 1\r\n",
       {"NoEquals", "B=2"},
       true,
       "A: 1\r\nB: 2\r\n"},
      {"a key is not found across two lines",
       "A: x\r\nB: 1\r\n",
       {"xB=2"},
       false,
       "A: x\r\nB: 1\r\nxB: 2\r\n"},
      {"keys are case-sensitive",
       "MIDlet-Vendor: A\r\n",
       {"midlet-vendor=B"},
       true,
       "MIDlet-Vendor: A\r\nmidlet-vendor: B\r\n"},
      {"no extra lines", "A: 1", {}, true, "A: 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteManifest(c.manifest);
    MergeManifest(ctx_, c.extra, c.mRepl);
    EXPECT_EQ(Manifest(), c.merged);
    EXPECT_FALSE(fs::exists(ctx_.WorkDir() + "META-INF/MANIFEST_.MF"));
  }
}

}  // namespace
}  // namespace kov
