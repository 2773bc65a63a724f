// Malformed and truncated class files: always a KovError naming the file and the offset.

#include <gtest/gtest.h>

#include <functional>

#include "ClassFileTestSupport.h"
#include "support/TestSupport.h"
#include "classfile/ClassFile.h"
#include "platform/Error.h"

namespace kov {
namespace {

// Magic, versions, a pool of #1 Utf8 "Code" and #2 Class #1, then a class with one method
// whose Code attribute holds "return".
const std::string kClass =
    "CAFEBABE 0003 002D"
    " 0003 01 0004 436F6465 07 0001"        // pool (offset 8)
    " 0021 0002 0002 0000 0000"             // access, this, super, interfaces (offset 26),
                                            // fields (28)
    " 0001 0001 0001 0001 0001"             // one method (30) with one attribute (38)
    " 0001 0000000D 0001 0001 00000001 B1"  // Code (40), length (42), code_length (50)
    " 0000 0000"                            // no exception entries, no nested attributes
    " 0000";                                // no class attributes

struct Corruption {
  const char* what;
  std::size_t offset;     // byte offset of the field changed
  const char* bytes;      // its new bytes
  const char* message;    // part of the error
};

/// Whether reading throws a KovError whose message holds all of `parts`.
testing::AssertionResult ThrowsNaming(const std::string& bytes,
                                      std::vector<std::string> parts) {
  try {
    test::ReadQuietly(bytes, "broken.class");
  } catch (const KovError& error) {
    const std::string message = error.what();
    for (const std::string& part : parts) {
      if (message.find(part) == std::string::npos) {
        return testing::AssertionFailure() << "'" << message << "' lacks '" << part << "'";
      }
    }
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "no error";
}

TEST(ClassReaderErrorTest, TheUncorruptedFixtureReads) {
  EXPECT_EQ(test::WriteBytes(test::ReadQuietly(test::Bytes(kClass))), test::Bytes(kClass));
}

TEST(ClassReaderErrorTest, EveryTruncationIsAnErrorAtTheEndOfTheBytes) {
  const std::string bytes = test::Bytes(kClass);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_TRUE(ThrowsNaming(bytes.substr(0, size), {"broken.class: offset ", "truncated"}))
        << "size " << size;
  }
}

TEST(ClassReaderErrorTest, CountsAndLengthsThatPassTheEndAreErrors) {
  const Corruption cases[] = {
      {"pool count", 8, "FFFF", "truncated"},
      {"UTF-8 length", 11, "FFFF", "offset 13: truncated class file: UTF-8 bytes needs 65535"},
      {"interfaces count", 26, "7FFF", "offset 28: truncated class file: interfaces needs 65534"},
      {"fields count", 28, "0100", "offset 44: truncated class file: attribute body"},
      {"attribute count", 38, "0002", "offset 61: truncated class file: attribute_length"},
      {"code length", 50, "FFFFFFF0", "offset 54: truncated class file: code needs 4294967280"},
      // #2 is no "Code": the attribute is held whole, its length taken as it stands.
      {"attribute length", 40, "0002 0000FFFF", "offset 46: truncated class file: attribute body"},
  };
  for (const Corruption& c : cases) {
    std::string bytes = test::Bytes(kClass);
    const std::string patch = test::Bytes(c.bytes);
    bytes.replace(c.offset, patch.size(), patch);
    EXPECT_TRUE(ThrowsNaming(bytes, {"broken.class", c.message})) << c.what;
  }
}

TEST(ClassReaderErrorTest, LongInTheLastPoolSlotIsAnError) {
  const std::string bytes = test::Bytes("CAFEBABE 0003 002D 0002 05 00000000 00000001 0000");
  EXPECT_TRUE(ThrowsNaming(bytes, {"offset 10", "last pool slot 1"}));
}

TEST(ClassReaderErrorTest, TruncatedRealClassesAlwaysFailCleanly) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  for (const std::string& path : test::FixtureClassFiles()) {
    const std::string bytes = test::ReadBytes(path);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      ASSERT_TRUE(ThrowsNaming(bytes.substr(0, size), {"offset"})) << path << " " << size;
    }
  }
}

TEST(ClassReaderErrorTest, ConstantTagsOutsideTheModelEndInAnErrorNotACrash) {
  // A method handle (tag 15: kind, index) read as the description says: its two operand
  // bytes become the next tags, and the pool runs off the end.
  const std::string bytes = test::Bytes("CAFEBABE 0000 0034 0004 0F 06 0001");
  test::RecordingNotifier notifier;
  NullProgress progress;
  EXPECT_THROW(ReadClassFile(bytes, "mh.class", progress, notifier), KovError);
  ASSERT_FALSE(notifier.boxes.empty());
  EXPECT_EQ(notifier.boxes[0], "ErroR!!!\nConstant type:15\nN Const Pool:0");
}

class StepRecorder : public NullProgress {
 public:
  void SetStepMax(std::int64_t maximum) override { maximum_ = maximum; }
  void SetStep(std::int64_t position) override { steps.push_back(position); }
  void Pump() override { ++pumps; }
  std::int64_t maximum_ = -1;
  std::vector<std::int64_t> steps;
  int pumps = 0;
};

TEST(ClassReaderErrorTest, ProgressFollowsTheOffsetAndEndsAtZero) {
  test::TempDir dir;
  const std::string path = dir.Write("p.class", test::Bytes(kClass));
  StepRecorder progress;
  SilentNotifier notifier;
  LoadClassFile(path, progress, notifier);
  EXPECT_EQ(progress.maximum_, static_cast<std::int64_t>(test::Bytes(kClass).size()));
  ASSERT_GE(progress.steps.size(), 3u);  // after the pool, after the method, the final 0
  EXPECT_EQ(progress.steps[0], 20);
  EXPECT_EQ(progress.steps.back(), 0);
  EXPECT_GE(progress.pumps, 2);
}

}  // namespace
}  // namespace kov
