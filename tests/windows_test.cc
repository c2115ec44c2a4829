// Runs of a Windows build of the binary (tests/wine_e2e.sh points the
// tests at one): what only that platform does. Skipped for other builds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

struct ArgumentRun {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::set<std::string> files;  // what the directory holds afterwards
  std::string documents;        // every .tex file, by name, with LF line ends
};

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `binary` (shell words) with `args` in `dir`, standard input from
// in.rtf, and takes what it leaves, with LF line ends: a Windows binary's
// CR LF turned into LF.
ArgumentRun RunWithArguments(const TempDir& dir, const std::string& binary,
                             const std::vector<std::string>& args, bool windows = true) {
  const auto text = [windows](const std::string& written, const std::string& what) {
    return windows ? testing::FromPlatformText(written, what) : written;
  };
  WriteFile(dir / "in.rtf", kOutline);
  std::string command = "cd '" + dir.path().string() + "' && " + binary;
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " < in.rtf > ../" + dir.path().filename().string() + ".out 2> ../" +
             dir.path().filename().string() + ".err";
  const int status = std::system(command.c_str());
  ArgumentRun r;
  if (status != -1 && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  const fs::path out = dir.path().parent_path() / (dir.path().filename().string() + ".out");
  const fs::path err = dir.path().parent_path() / (dir.path().filename().string() + ".err");
  r.out = text(ReadFile(out.string()), "standard output");
  r.err = text(ReadFile(err.string()), "standard error");
  fs::remove(out);
  fs::remove(err);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    r.files.insert(name);
    if (entry.path().extension() == ".tex") {
      r.documents += name + ":\n" + text(ReadFile(entry.path().string()), name);
    }
  }
  return r;
}

void PrepareInputs(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
  for (const char* name : {"a.rtf", "b.rtf", "-x.rtf"}) WriteFile(dir / name, kOutline);
}

// Every argument line gets the same answer from the Windows build as from
// this platform's: the same parse of options by the platform's
// getopt_long, the same messages, statuses, files and documents.
TEST_F(WindowsTest, ArgumentLinesAnswerAsOnThisPlatform) {
  using Args = std::vector<std::string>;
  const Args lines[] = {
      {"a.rtf"},
      {"a.rtf", "b.rtf"},
      {"-o", "x.tex", "a.rtf"},
      {"-ox.tex", "a.rtf"},
      {"--output=x.tex", "a.rtf"},
      {"--output", "x.tex", "a.rtf"},
      {"a.rtf", "-o", "-"},
      {"-"},
      {"-q", "a.rtf", "b.rtf"},
      {"a.rtf", "--quiet"},
      {"-qo", "x.tex", "a.rtf"},
      {"--qui", "--out=x.tex", "a.rtf"},
      {"--", "-x.rtf"},
      {"--title=R&D {1}", "--author", "A. Person", "--date=", "a.rtf"},
      {"a.rtf", "missing.rtf", "b.rtf"},
      {"-o", "a.rtf", "-"},
      {"--help"},
      {"-h", "a.rtf"},
      {"--version"},
      {"-x", "a.rtf"},
      {"-qx", "a.rtf"},
      {"--bogus=1", "a.rtf"},
      {"a.rtf", "-o"},
      {"a.rtf", "--output"},
      {"--quiet=yes", "a.rtf"},
      {"--help=me"},
      {"-o", "x.tex", "a.rtf", "b.rtf"},
      {"-q"},
      {"--"},
      {"-", "a.rtf", "-"},
  };
  TempDir here;
  TempDir windows;
  const std::string native = std::string("'") + FOILSMITH_EXE + "'";
  for (const Args& args : lines) {
    const std::string line = ::testing::PrintToString(args);
    PrepareInputs(here);
    PrepareInputs(windows);
    const ArgumentRun expected = RunWithArguments(here, native, args, false);
    const ArgumentRun actual = RunWithArguments(windows, testing::BinaryCommand(), args);
    EXPECT_EQ(actual.exit_code, expected.exit_code) << line;
    EXPECT_EQ(actual.out, expected.out) << line;
    EXPECT_EQ(actual.err, expected.err) << line;
    EXPECT_EQ(actual.files, expected.files) << line;
    EXPECT_EQ(actual.documents, expected.documents) << line;
  }
}

// Arguments reach the program in wide characters: names in any script,
// "\" and drive letters in the input's and the output's names.
TEST_F(WindowsTest, FileArguments) {
  TempDir dir;
  fs::create_directory(dir.path() / "old.notes");
  WriteFile(dir / "old.notes/talk", kOutline);
  WriteFile(dir / "caf\u00e9.rtf", kOutline);
  WriteFile(dir / "\u03b1\u03b2\u03b3.rtf", kOutline);
  WriteFile(dir / "\u6f14\u793a.rtf", kOutline);
  const ArgumentRun r = RunWithArguments(
      dir, testing::BinaryCommand(),
      {"-q", "caf\u00e9.rtf", "\u03b1\u03b2\u03b3.rtf", "\u6f14\u793a.rtf", "old.notes\\talk"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const std::string written : {"caf\u00e9B.tex", "\u03b1\u03b2\u03b3B.tex",
                                    "\u6f14\u793aB.tex", "old.notes/talkB.tex"}) {
    EXPECT_NE(ReadDocument(dir / written).find("\\item Fast\n"), std::string::npos) << written;
  }

  const ArgumentRun named =
      RunWithArguments(dir, testing::BinaryCommand(), {"-o", "Z:\u00fcber.tex", "old.notes\\talk"});
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_NE(named.out.find("\nWritten to file: Z:\u00fcber.tex\n"), std::string::npos) << named.out;
  EXPECT_NE(ReadDocument(dir / "\u00fcber.tex").find("\\item Fast\n"), std::string::npos);

  // The command interpreter leaves wildcards to the program.
  fs::create_directory(dir.path() / "talks");
  WriteFile(dir / "talks/one.rtf", kOutline);
  WriteFile(dir / "talks/two.rtf", kOutline);
  const ArgumentRun folder = RunWithArguments(dir, testing::BinaryCommand(), {"talks\\*.rtf"});
  EXPECT_EQ(folder.exit_code, 0) << folder.err;
  EXPECT_TRUE(fs::exists(dir / "talks/oneB.tex"));
  EXPECT_TRUE(fs::exists(dir / "talks/twoB.tex"));

  const ArgumentRun missing =
      RunWithArguments(dir, testing::BinaryCommand(), {"-q", "\u03c9.rtf"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "foilsmith: \u03c9.rtf: cannot open: No such file or directory\n");
}

// The Windows program reads decks (tests/wine_decks.sh compares it with
// the native program deck by deck). Here what is its own: the dialogue
// writes the golden document with CR LF; a deck's pictures go into their
// folder, which replaces the folder of an earlier run whole; a deck that
// fails leaves the document and the folder of the run before as they were.
TEST_F(WindowsTest, DecksAndTheirPictureFolders) {
  TempDir dir;
  WriteFile(dir / "sample.pptx", ReadFile(FOILSMITH_TEST_DIR "/decks/sample.pptx"));
  auto run = RunFoilsmith(dir, "sample.pptx\n");
  EXPECT_EQ(run.exit_code, 0) << run.console;
  EXPECT_NE(run.console.find("\n5 slides converted to frames\nWritten to file: sampleB.tex\n"),
            std::string::npos)
      << run.console;
  EXPECT_EQ(ReadDocument(dir / "sampleB.tex"), ReadFile(FOILSMITH_TEST_DIR "/decks/sample.tex"));

  const std::string pictures = ReadFile(FOILSMITH_TEST_DIR "/decks/pictures/pictures.pptx");
  ASSERT_FALSE(pictures.empty());
  WriteFile(dir / "talk.pptx", pictures);
  fs::create_directory(dir.path() / "talkB-media");
  WriteFile(dir / "talkB-media/slide9-9.png", "from a run before\n");
  run = RunFoilsmith(dir, "talk.pptx\n");
  EXPECT_EQ(run.exit_code, 0) << run.console;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path() / "talkB-media")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"slide1-1.png", "slide2-1.png", "slide3-1.png",
                                          "slide4-1.png"}));
  const std::string document = ReadDocument(dir / "talkB.tex");
  EXPECT_NE(document.find("{talkB-media/slide1-1.png}"), std::string::npos);
  // PNG as it was in the deck: its signature and its end.
  const std::string png = ReadFile(dir / "talkB-media/slide1-1.png");
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(png.substr(png.size() - 8), "IEND\xAE\x42\x60\x82");

  // A damaged deck of the same name: nothing changes.
  WriteFile(dir / "talk.pptx", pictures.substr(0, pictures.size() / 2));
  run = RunFoilsmith(dir, "talk.pptx\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.console.find("\nDamaged deck: talk.pptx ("), std::string::npos) << run.console;
  EXPECT_EQ(ReadDocument(dir / "talkB.tex"), document);
  EXPECT_EQ(ReadFile(dir / "talkB-media/slide1-1.png"), png);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().filename().string().substr(0, 1), ".") << entry.path();
  }
}

}  // namespace
}  // namespace foilsmith
