// Runs of a Windows build of the binary (tests/wine_e2e.sh points the
// tests at one): what only that platform does. Skipped for other builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace foilsmith {
namespace {

using testing::ReadDocument;
using testing::ReadFile;
using testing::RunFoilsmith;
using testing::TempDir;
using testing::WindowsBinary;
using testing::WriteFile;
namespace fs = std::filesystem;

const char kOutline[] =
    "{\\rtf1\\ansi\n"
    "\\pard\\plain \\s1 {\\f1\\fs48 Results\\par}\n"
    "\\pard\\plain \\s2 {\\f1 Fast\\par}\n"
    "}\n";

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WindowsBinary()) GTEST_SKIP() << "not a Windows build: " << testing::BinaryUnderTest();
  }
};

// Every line end of the document and of the console is CR LF, and the
// run waits through the command interpreter's pause after a conversion and
// after a failed open alike, even with standard input closed.
TEST_F(WindowsTest, LineEndsAndPause) {
  TempDir dir;
  WriteFile(dir / "test.rtf", kOutline);
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "standard input closed" : "standard input at its end");
    const auto run = RunFoilsmith(dir, "", closed);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.paused) << run.console;
    const std::string document = ReadFile(dir / "testB.tex");
    EXPECT_NE(document.find("\\frametitle{Results}\r\n\\pause\r\n"), std::string::npos);
    EXPECT_EQ(document.substr(document.size() - 16), "\\end{document}\r\n");
  }
  const auto failed = RunFoilsmith(dir, "absent.rtf\n");
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.console, "\nEnter File Name: \nOpen Failed\n\n");
  EXPECT_TRUE(failed.paused);
}

// The output name is cut at the last "." after the last "\" or "/", and a
// drive letter stays in front. (Under wine the Unix root is drive Z:, and
// the current directory lies on it.)
TEST_F(WindowsTest, OutputNamesWithSeparatorsAndDrives) {
  TempDir dir;
  std::string windows_dir = "Z:" + dir.path().string();
  for (char& c : windows_dir) {
    if (c == '/') c = '\\';
  }
  const struct {
    std::string typed;
    std::string reported;
    std::string written;  // where the document lands, below the directory
  } cases[] = {
      {"old.notes\\talk", "old.notes\\talkB.tex", "old.notes/talkB.tex"},
      {"old.notes/talk", "old.notes/talkB.tex", "old.notes/talkB.tex"},
      {"old.notes\\a.b.rtf", "old.notes\\a.bB.tex", "old.notes/a.bB.tex"},
      {"Z:talk.rtf", "Z:talkB.tex", "talkB.tex"},
      {windows_dir + "\\old.notes\\talk", windows_dir + "\\old.notes\\talkB.tex",
       "old.notes/talkB.tex"},
  };
  fs::create_directory(dir.path() / "old.notes");
  WriteFile(dir / "old.notes/talk", kOutline);
  WriteFile(dir / "old.notes/a.b.rtf", kOutline);
  WriteFile(dir / "talk.rtf", kOutline);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto run = RunFoilsmith(dir, c.typed + "\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.console.find("\nWritten to file: " + c.reported + "\n"), std::string::npos)
        << run.console;
    EXPECT_NE(ReadDocument(dir / c.written).find("\\item Fast\n"), std::string::npos);
    fs::remove(dir / c.written);
  }
  EXPECT_FALSE(fs::exists(dir / "oldB.tex"));
}

// A name piped in that is not UTF-8 is read in the console's code page
// (here the OEM one, where 0x82 is "é" in both 437 and 850) and
// reported in UTF-8.
TEST_F(WindowsTest, NameInTheConsoleCodePage) {
  TempDir dir;
  WriteFile(dir / "caf\u00e9.rtf", kOutline);
  const auto run = RunFoilsmith(dir, "caf\x82.rtf\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.console.find("\nWritten to file: caf\u00e9B.tex\n"), std::string::npos)
      << run.console;
  EXPECT_NE(ReadDocument(dir / "caf\u00e9B.tex").find("\\item Fast\n"), std::string::npos);
}

}  // namespace
}  // namespace foilsmith
