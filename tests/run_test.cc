/*
 * Exercises the command-line dialogue from end to end: how an output name is derived from an input
 * name, and what a run does with the files on disk. Each run gets its typed line from a string and
 * works in a temporary directory of its own. The tests then compare exit status, console text, the
 * pause commands issued and the files left behind, for success as well as for failures to open or
 * write.
 */
#include "cli/dialogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/file_names.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::kPreamble;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Only a dot in the last path component starts an extension; the rest of the name is kept and
// "B.tex" is appended. So "old.notes/talk" keeps its dot, "a.b.rtf" loses only ".rtf", and ".rtf"
// leaves nothing but "B.tex".
TEST(OutputNameTest, TheLastDotOfTheLastComponentCounts) {
  const std::pair<const char*, const char*> cases[] = {
      {"slides.rtf", "slidesB.tex"},
      {"talk", "talkB.tex"},
      {"a.b.rtf", "a.bB.tex"},
      {".rtf", "B.tex"},
      {"dir/.rtf", "dir/B.tex"},
      {"old.notes/talk", "old.notes/talkB.tex"},
      {"./talk", "./talkB.tex"},
      {"../up/talk.rtf", "../up/talkB.tex"},
      {"/abs/x.y/z.rtf", "/abs/x.y/zB.tex"},
      {"trailing.", "trailingB.tex"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(OutputName(in), out) << in;
}

struct DialogueRun {
  int status;
  std::string console;
  std::vector<std::string> pauses;
};

// Runs the dialogue in memory. The callback records each pause command instead of executing it, so
// a test never waits for a key.
DialogueRun Dialogue(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  DialogueRun r;
  r.status = run(in, out, [&r](const char* command) { r.pauses.push_back(command); });
  r.console = out.str();
  return r;
}

// There is no font table, so \'e1 is read as alpha. Of the two blanks before "twice", the first
// ends \f1 and the second is text, hence "\textbf{ twice}" below.
const char kOutline[] =
    "{\\rtf1\\ansi\n"
    "\\pard\\plain \\s1 {\\f1\\fs48 Growth of \\'e1 rays\\par}\n"
    "\\pard\\plain \\s2 {\\f1 Measured}{\\b\\f1  twice\\par}\n"
    "}\n";

TEST(RunTest, ConvertsTheNamedFileAndReports) {
  TempDir dir;
  const std::string input = dir / "talk.rtf";
  const std::string output = dir / "talkB.tex";
  WriteFile(input, kOutline);
  // The exact comparison below fails if any of this older text survives.
  WriteFile(output, "an older, longer document that must go entirely\n");

  // Leading blanks are skipped and the name ends at the next blank, so the directory's path must
  // not contain one.
  const DialogueRun r = Dialogue("  " + input + " and the rest of the line\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console,
            "\nEnter File Name: \nFile Opened\n"
            "Slide: 1 Growth of $\\alpha$ rays\n"
            "\n1 slides converted to frames\n"
            "Written to file: " + output + "\n");
  // Success pauses with "PAUSE", failure with "pause"; the comparison is case-sensitive.
  EXPECT_EQ(r.pauses, std::vector<std::string>{"PAUSE"});
  EXPECT_EQ(ReadFile(output), std::string(kPreamble) +
                                  "\\section{1}\n"
                                  "\\begin{frame}\n"
                                  "\\frametitle{Growth of $\\alpha$ rays}\n"
                                  "\\pause\n"
                                  "   \\bi \n"
                                  "   \\item Measured\\textbf{ twice}\n"
                                  "   \\ei\n"
                                  "\\end{frame}\n"
                                  "\\end{document}\n");
  EXPECT_EQ(ReadFile(input), kOutline);
}

TEST(RunTest, MissingInputFailsWithoutTouchingAnyFile) {
  TempDir dir;
  // No newline is typed: the end of input also ends the name.
  const DialogueRun r = Dialogue(dir / "absent.rtf");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, "\nEnter File Name: \nOpen Failed\n\n");
  EXPECT_EQ(r.pauses, std::vector<std::string>{"pause"});
  EXPECT_FALSE(std::filesystem::exists(dir / "absentB.tex"));
}

// POSIX systems let a directory be opened for reading and fail only when it is read, yet the run
// must still report a failed open.
TEST(RunTest, DirectoryAsInputFailsToOpen) {
  TempDir dir;
  std::filesystem::create_directory(dir / "deck.rtf");
  const DialogueRun r = Dialogue(dir / "deck.rtf");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, "\nEnter File Name: \nOpen Failed\n\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "deckB.tex"));
}

TEST(RunTest, OutputThatCannotBeWrittenIsReportedNotSummarised) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  // A directory where the output file should go cannot be opened as a file,
  // not even by root.
  std::filesystem::create_directory(dir / "talkB.tex");
  const DialogueRun r = Dialogue(dir / "talk.rtf");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console, "\nEnter File Name: \nFile Opened\nSlide: 1 Growth of $\\alpha$ rays\n"
                       "\nWrite Failed: " + (dir / "talkB.tex") + "\n\n");
  EXPECT_EQ(r.pauses, std::vector<std::string>{"pause"});
  EXPECT_EQ(ReadFile(dir / "talk.rtf"), kOutline);
}

TEST(RunTest, FullDiskIsAWriteFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  // Opening /dev/full succeeds and writing to it fails, so this error appears only once output is
  // written or flushed.
  std::filesystem::create_symlink("/dev/full", dir / "talkB.tex");
  const DialogueRun r = Dialogue(dir / "talk.rtf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("\nWrite Failed: " + (dir / "talkB.tex") + "\n\n"), std::string::npos);
  EXPECT_EQ(r.console.find("slides converted"), std::string::npos);
}

TEST(RunTest, ANameWithNoFramesStillSucceeds) {
  TempDir dir;
  WriteFile(dir / "empty.rtf", "");
  const DialogueRun r = Dialogue(dir / "empty.rtf");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.console.find("\n0 slides converted to frames\n"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "emptyB.tex"), std::string(kPreamble) + "\\end{document}\n");
}

}  // namespace
}  // namespace foilsmith
