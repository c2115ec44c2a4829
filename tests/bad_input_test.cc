// Input that is not a well-formed outline, and places the document cannot be
// written to. Whatever arrives, a run ends, reports what happened, and
// leaves the user's files as they were: the input always, and every other
// file when the input cannot be opened. Most cases run the real binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>

#include "convert/run.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using namespace std::string_literals;
using testing::BinaryRun;
using testing::kPreamble;
using testing::ReadFile;
using testing::RunFoilsmith;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

constexpr char kFileOpened[] = "\nEnter File Name: \nFile Opened\n";
constexpr char kOpenFailed[] = "\nEnter File Name: \nOpen Failed\n\n";

std::set<std::string> Listing(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// One outline that the binary converts in a fresh directory: `slides` are
// the progress lines, `body` the document after the preamble.
struct Conversion {
  const char* what;
  std::string input;
  std::string slides;
  int frames;
  std::string body;
};

// Compares bytes; for large strings it reports where they part instead of
// printing them whole.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
  if (expected.size() < 4096) {
    EXPECT_EQ(actual, expected);
  } else if (actual != expected) {
    const auto parted =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    ADD_FAILURE() << "sizes " << actual.size() << " and " << expected.size()
                  << ", first difference at " << (parted.first - actual.begin());
  }
}

// ReadFile in one piece, for files of many megabytes.
std::string ReadLargeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ReadLargeDocument(const std::string& path) {
  return testing::FromPlatformText(ReadLargeFile(path), path);
}

// Runs the binary on `c.input` saved as in.rtf and checks everything it
// leaves: the console, the exit status, the document, the unchanged input,
// and no file besides the two.
void ExpectConversion(const Conversion& c) {
  SCOPED_TRACE(c.what);
  TempDir dir;
  WriteFile(dir / "in.rtf", c.input);
  const BinaryRun run = RunFoilsmith(dir, "in.rtf\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.console, kFileOpened + c.slides + "\n" + std::to_string(c.frames) +
                             " slides converted to frames\nWritten to file: inB.tex\n");
  ExpectSameBytes(ReadLargeDocument(dir / "inB.tex"), kPreamble + c.body);
  ExpectSameBytes(ReadLargeFile(dir / "in.rtf"), c.input);
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"in.rtf", "inB.tex"}));
}

// The body of a document holding one bullet at level 2 and no title: the
// bullet begins a frame with an empty title ("Slide: 1 " on the console).
// A bullet more than a slide holds is set at the smallest size and
// shrunk, and reported.
std::string LoneBullet(const std::string& text, bool crowded = false) {
  return std::string("\\section{1}\n\\begin{frame}") + (crowded ? "[shrink]\n\\tiny\n" : "\n") +
         "\\frametitle{}\n\\pause\n"
         "   \\bi \n   \\item " + text + "\n   \\ei\n\\end{frame}\n\\end{document}\n";
}
constexpr char kEmptyTitle[] = "Slide: 1 \n";
constexpr char kCrowdedLone[] = "Slide: 1 \nin.rtf: slide 1: text set below the readable size\n";

const std::string kEmptyDeck = "\\end{document}\n";

TEST(BadInputTest, NothingToConvert) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const Conversion cases[] = {
      {"empty file", "", "", 0, kEmptyDeck},
      {"only an RTF header",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
       "{\\stylesheet{\\s1 Title;}{\\s2 Bullet;}}\n}\n",
       "", 0, kEmptyDeck},
      {"header cut off in mid-line", "{\\rtf1\\ansi{\\fonttbl{\\f0 Ari", "", 0, kEmptyDeck},
      {"plain text", "Notes for Monday\n- first\n- second\n", "", 0, kEmptyDeck},
      {"every byte value once", every_byte, "", 0, kEmptyDeck},
      {"NUL bytes only", std::string(4096, '\0'), "", 0, kEmptyDeck},
      {"line feeds only", std::string(1000, '\n'), "", 0, kEmptyDeck},
  };
  for (const Conversion& c : cases) ExpectConversion(c);
}

// Control bytes are no text and go; 8-bit bytes read as the escapes of
// the same codes, so no raw byte reaches the document to stop pdflatex.
TEST(BadInputTest, BinaryBytesInTheTextAreReadOrDropped) {
  const Conversion cases[] = {
      {"bytes 00 7F 80 FF in a bullet", "\\pard\\s2 {a\0b\x7f\x80\xff\\par}\n"s, kEmptyTitle, 1,
       LoneBullet("ab\\texteuro{}\\\"y")},
      {"NUL in a title", "\\pard\\s1 {A\0B\\par}\n"s, "Slide: 1 AB\n"s, 1,
       "\\section{1}\n\\begin{frame}\n\\frametitle{AB}\n\\pause\n"
       "\\end{frame}\n\\end{document}\n"s},
  };
  for (const Conversion& c : cases) ExpectConversion(c);
}

TEST(BadInputTest, BracesAndMarksMissing) {
  const std::string title_frame = "\\section{1}\n\\begin{frame}\n\\frametitle{Title}\n\\pause\n";
  const std::string point_bullet = "   \\bi \n   \\item Point\n   \\ei\n\\end{frame}\n\\end{document}\n";
  const Conversion cases[] = {
      // A file cut short by mail: no closing "}" line, no final line feed.
      {"truncated after the last paragraph",
       "{\\rtf1\n\\pard\\s1 {Title\\par}\n\\pard\\s2 {Point\\par}", "Slide: 1 Title\n", 1,
       title_frame + point_bullet},
      {"paragraphs without a paragraph mark", "\\pard\\s1 {Title}\n\\pard\\s2 {Point}\n}\n",
       "Slide: 1 Title\n", 1, title_frame + point_bullet},
      // The way word processors end paragraphs: the mark on the next line,
      // followed by a blank and braces.
      {"mark at the start of the next line",
       "\\pard\\plain \\s1 {Title\n\\par }\\pard\\plain \\s2 {Point\n\\par }}\n",
       "Slide: 1 Title\n", 1, title_frame + point_bullet},
      {"text going on on the next line", "\\pard\\s2 {first half\nsecond half\\par}\n}\n",
       kEmptyTitle, 1, LoneBullet("first halfsecond half")},
      {"group never closed",
       "\\pard\\s1 {Title\\par}\n\\pard\\s2 {alpha {beta\n\\pard\\s2 {Point\\par}\n}\n",
       "Slide: 1 Title\n", 1,
       title_frame + "   \\bi \n   \\item alpha beta\n   \\item Point\n   \\ei\n"
                     "\\end{frame}\n\\end{document}\n"},
      {"opening brace after the mark", "\\pard\\s2 {a\\par{\n}\n", kEmptyTitle, 1,
       LoneBullet("a")},
      // The bare braces of the second line are no text: it gives nothing.
      {"a line of opening braces", "\\pard\\s2 {a\\par}\n{{{{\n}\n", kEmptyTitle, 1,
       LoneBullet("a")},
  };
  for (const Conversion& c : cases) ExpectConversion(c);
}

// Only a line that is exactly "}" (a carriage return before the line feed
// aside) ends the outline; anywhere else a "}" is just a character.
TEST(BadInputTest, ClosingBracesInOddPlaces) {
  const std::string one = "\\section{1}\n\\begin{frame}\n\\frametitle{One}\n\\pause\n";
  const std::string one_only = one + "\\end{frame}\n\\end{document}\n";
  const std::string one_and_two = one +
                                  "\\end{frame}\n\n\\begin{frame}\n\\frametitle{Two}\n"
                                  "\\pause\n\\end{frame}\n\\end{document}\n";
  const Conversion cases[] = {
      {"\"}\" line ends the outline", "\\pard\\s1 {One\\par}\n}\n\\pard\\s1 {Two\\par}\n",
       "Slide: 1 One\n", 1, one_only},
      {"\"}\" line with CR LF", "\\pard\\s1 {One\\par}\r\n}\r\n\\pard\\s1 {Two\\par}\r\n",
       "Slide: 1 One\n", 1, one_only},
      {"lines of braces and blanks that are not exactly \"}\"",
       "\\pard\\s1 {One\\par}\n} \n}}\n }\n\\pard\\s1 {Two\\par}\n}\n",
       "Slide: 1 One\nSlide: 2 Two\n", 2, one_and_two},
      {"\"}\" before the header", "}\n{\\rtf1\n\\pard\\s1 {One\\par}\n}\n", "Slide: 1 One\n", 1,
       one_only},
      {"\"}\" opening a paragraph line", "\\pard\\s1 {One\\par}\n}\\pard\\s1 {Two\\par}\n}\n",
       "Slide: 1 One\nSlide: 2 Two\n", 2, one_and_two},
  };
  for (const Conversion& c : cases) ExpectConversion(c);
}

// A single line of 50 MB: read, translated and written whole, in linear
// time (a quadratic path would not finish).
TEST(BadInputTest, FiftyMegabyteLine) {
  const std::string unit = "Quick brown foxes jump over lazy dogs \\'e1 & more ";
  const std::string translated = "Quick brown foxes jump over lazy dogs $\\alpha$ \\& more ";
  const size_t units = 50 * 1024 * 1024 / unit.size() + 1;
  std::string line = "\\pard\\s2 {\\f1 ";
  std::string text;
  line.reserve(units * unit.size() + 32);
  text.reserve(units * translated.size());
  for (size_t i = 0; i < units; ++i) {
    line += unit;
    text += translated;
  }
  line += "\\par}\n";
  ExpectConversion({"50 MB paragraph", line, kCrowdedLone, 1, LoneBullet(text, true)});
}

// Every clause is kept, in order, however many there are. (Italics need a
// second control word: a lone "\i " is read as no control word at all.)
TEST(BadInputTest, HundredThousandClauses) {
  std::string line = "\\pard\\s2 ";
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    const std::string n = std::to_string(i);
    line += i % 2 == 0 ? "{" + n + "}" : "{\\i\\f1 " + n + "}";
    text += i % 2 == 0 ? n : "\\emph{" + n + "}";
  }
  line += "\\par}\n";
  ExpectConversion({"100,000 clauses", line, kCrowdedLone, 1, LoneBullet(text, true)});
}

// An input that cannot be opened: "Open Failed", status 1, and no file is
// created or changed, an existing file of the output's name included.
TEST(BadInputTest, InputThatCannotBeOpened) {
  struct Case {
    const char* what;
    const char* typed;
    const char* output;  // the output name it would have had, if any
  } cases[] = {
      {"a directory", "deck.rtf", "deckB.tex"},
      {"the current directory", ".", "B.tex"},
      {"a missing file", "absent.rtf", "absentB.tex"},
      {"a file in a missing directory", "gone/talk.rtf", nullptr},
      {"a symbolic link to nothing", "link.rtf", "linkB.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir / "deck.rtf");
    fs::create_symlink(dir / "nowhere.rtf", dir / "link.rtf");
    if (c.output != nullptr) WriteFile(dir / c.output, "an older document\n");
    const std::set<std::string> before = Listing(dir);

    const BinaryRun run = RunFoilsmith(dir, std::string(c.typed) + "\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.console, kOpenFailed);
    EXPECT_EQ(Listing(dir), before);
    if (c.output != nullptr) {
      EXPECT_EQ(ReadFile(dir / c.output), "an older document\n");
    }
    EXPECT_TRUE(fs::is_empty(dir / "deck.rtf"));
  }
}

const char kOutline[] =
    "{\\rtf1\\ansi\n"
    "\\pard\\plain \\s1 {Costs\\par}\n"
    "\\pard\\plain \\s2 {Rent\\par}\n"
    "\\pard\\plain \\s3 {Heating\\par}\n"
    "\\pard\\plain \\s1 {Savings\\par}\n"
    "\\pard\\plain \\s2 {Solar panels on the roof\\par}\n"
    "\\pard\\plain \\s1 {Next steps\\par}\n"
    "}\n";

const char kOutlineSlides[] = "Slide: 1 Costs\nSlide: 2 Savings\nSlide: 3 Next steps\n";

const std::string kOutlineDocument = std::string(kPreamble) +
                                     "\\section{1}\n"
                                     "\\begin{frame}\n"
                                     "\\frametitle{Costs}\n"
                                     "\\pause\n"
                                     "   \\bi \n"
                                     "   \\item Rent\n"
                                     "      \\bi \n"
                                     "      \\item Heating\n"
                                     "      \\ei\n"
                                     "   \\ei\n"
                                     "\\end{frame}\n"
                                     "\n"
                                     "\\begin{frame}\n"
                                     "\\frametitle{Savings}\n"
                                     "\\pause\n"
                                     "   \\bi \n"
                                     "   \\item Solar panels on the roof\n"
                                     "   \\ei\n"
                                     "\\end{frame}\n"
                                     "\n"
                                     "\\begin{frame}\n"
                                     "\\frametitle{Next steps}\n"
                                     "\\pause\n"
                                     "\\end{frame}\n"
                                     "\\end{document}\n";

// The document's place cannot be written. Even root cannot create a file
// through a link into a directory that does not exist, open a directory for
// writing, or write to /dev/full, so these hold in every environment.
TEST(BadInputTest, OutputThatCannotBeWritten) {
  struct Case {
    const char* what;
    const char* link_target;  // what slidesB.tex links to; null: a directory
    bool hard_link = false;
    // A Windows program under wine does not see a link that leads nowhere
    // as a link, and replaces it.
    bool unix_only = false;
  } cases[] = {
      {"link into a missing directory", "gone/away/slidesB.tex", false, true},
      {"a full disk", "/dev/full"},
      {"a directory", nullptr},
      // Former bug: the output truncated the outline it was reading, and
      // the run reported success.
      {"a link to the input itself", "slides.rtf"},
      {"a hard link to the input", "slides.rtf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unix_only && testing::WindowsBinary()) continue;
    TempDir dir;
    WriteFile(dir / "slides.rtf", kOutline);
    if (c.link_target == nullptr) {
      fs::create_directory(dir / "slidesB.tex");
    } else if (c.hard_link) {
      fs::create_hard_link(dir / c.link_target, dir / "slidesB.tex");
    } else {
      fs::create_symlink(c.link_target, dir / "slidesB.tex");
    }
    const BinaryRun run = RunFoilsmith(dir, "slides.rtf\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.console, kFileOpened + std::string(kOutlineSlides) +
                               "\nWrite Failed: slidesB.tex\n\n");
    EXPECT_EQ(ReadFile(dir / "slides.rtf"), kOutline);
    EXPECT_FALSE(fs::exists(dir / "gone"));
  }
}

const char kOlderDocument[] = "an older document, which must survive a failed run\n";

// Runs the binary on slides.rtf under `limits` (shell commands run first)
// and returns its exit status; `run` gets the console.
int RunLimited(const TempDir& dir, const std::string& limits, std::string& console) {
  WriteFile(dir / ".stdin", "slides.rtf\n");
  const std::string command = "cd '" + dir.path().string() + "' && " + limits + " && " +
                              testing::BinaryCommand() + " < .stdin > .console";
  const int status = std::system(command.c_str());
  BinaryRun run;
  run.console = testing::FromPlatformText(ReadFile(dir / ".console"), "console");
  testing::TakeOffPausePrompt(run);
  console = run.console;
  fs::remove(dir / ".stdin");
  fs::remove(dir / ".console");
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file-size limit of 1024 bytes. Windows has no signal for it: there a
// write past it just fails, as on a full disk, and so it does under wine
// when the signal is ignored.
std::string FileSizeLimit() {
  return testing::WindowsBinary() ? "trap '' XFSZ && ulimit -f 2" : "ulimit -f 2";
}

// The disk fills up while the document is being written: the process may
// write 1024 bytes, so the preamble and the first frame get through and
// the rest is refused. The older document stays as it was, and no
// temporary file is left. (The file-size limit raises SIGXFSZ, which the
// program turns into a failed write.)
TEST(BadInputTest, WriteFailsInTheMiddleOfTheDocument) {
  for (const bool older : {true, false}) {
    SCOPED_TRACE(older ? "older document present" : "no older document");
    TempDir dir;
    WriteFile(dir / "slides.rtf", kOutline);
    if (older) WriteFile(dir / "slidesB.tex", kOlderDocument);
    const std::set<std::string> before = Listing(dir);
    std::string console;
    ASSERT_GT(kOutlineDocument.size(), 1024u);
    EXPECT_EQ(RunLimited(dir, FileSizeLimit(), console), 1);
    EXPECT_EQ(console,
              kFileOpened + std::string(kOutlineSlides) + "\nWrite Failed: slidesB.tex\n\n");
    EXPECT_EQ(Listing(dir), before);
    if (older) {
      EXPECT_EQ(ReadFile(dir / "slidesB.tex"), kOlderDocument);
    }
    EXPECT_EQ(ReadFile(dir / "slides.rtf"), kOutline);
  }
}

// A link as the output name: the file it points to gets the document, the
// link stays, and so do the permission bits of the file it replaces.
TEST(BadInputTest, LinkedOutputKeepsTheLinkAndThePermissions) {
  if (testing::WindowsBinary()) GTEST_SKIP() << "symbolic links and permission bits as Unix has them";
  TempDir dir;
  WriteFile(dir / "slides.rtf", kOutline);
  fs::create_directory(dir / "decks");
  WriteFile(dir / "decks/final.tex", kOlderDocument);
  fs::permissions(dir / "decks/final.tex", fs::perms(0604));
  fs::create_symlink("decks/final.tex", dir / "slidesB.tex");
  const BinaryRun run = RunFoilsmith(dir, "slides.rtf\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "slidesB.tex"));
  EXPECT_EQ(ReadFile(dir / "decks/final.tex"), kOutlineDocument);
  EXPECT_EQ(fs::status(dir / "decks/final.tex").permissions(), fs::perms(0604));
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"decks", "slides.rtf", "slidesB.tex"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "decks"), fs::directory_iterator()), 1);
}

// A run ended by a signal while the document is being written removes its
// temporary file and leaves the older document. The outline comes through
// a named pipe that the test holds open, so the run waits in the middle.
TEST(BadInputTest, ARunEndedBySignalLeavesTheOlderDocument) {
  if (testing::WindowsBinary()) GTEST_SKIP() << "signals and named pipes as Unix has them";
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "slides.rtf").c_str(), 0600), 0);
    WriteFile(dir / "slidesB.tex", kOlderDocument);
    WriteFile(dir / ".stdin", "slides.rtf\n");
    const std::set<std::string> before = Listing(dir);
    const std::string exe = testing::BinaryUnderTest();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Signals as a shell leaves them for a program it starts.
      for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
      if (chdir(dir.path().c_str()) != 0 || !freopen(".stdin", "r", stdin) ||
          !freopen("/dev/null", "w", stdout)) {
        _exit(127);
      }
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    {
      std::ofstream pipe(dir / "slides.rtf", std::ios::binary);
      pipe << "{\\rtf1\n\\pard\\s1 {Half a deck\\par}\n" << std::flush;
      // Wait until the temporary file is there, then end the run.
      for (int i = 0; i < 500 && Listing(dir).size() == before.size(); ++i) usleep(10000);
      EXPECT_EQ(Listing(dir).size(), before.size() + 1);
      kill(child, sig);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
    }
    EXPECT_EQ(Listing(dir), before);
    EXPECT_EQ(ReadFile(dir / "slidesB.tex"), kOlderDocument);
  }
}

// Reading fails after the input has opened: "Read Failed", status 1, and
// the older document stays. A link to the program's own memory gives a
// real I/O error from the kernel; /dev/zero is an input that never ends.
TEST(BadInputTest, ReadFailureLeavesTheOlderDocument) {
  struct Case {
    const char* what;
    const char* device;
    const char* console;
  } cases[] = {
      {"read error", "/proc/self/mem", "\nRead Failed: slides.rtf\n\n"},
      {"endless line", "/dev/zero",
       "\nRead Failed: slides.rtf\nA line or paragraph is longer than 256 MiB.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!fs::exists(c.device)) continue;
    TempDir dir;
    fs::create_symlink(c.device, dir / "slides.rtf");
    WriteFile(dir / "slidesB.tex", kOlderDocument);
    const std::set<std::string> before = Listing(dir);
    const BinaryRun run = RunFoilsmith(dir, "slides.rtf\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.console, kFileOpened + std::string(c.console));
    EXPECT_EQ(Listing(dir), before);
    EXPECT_EQ(ReadFile(dir / "slidesB.tex"), kOlderDocument);
  }
}

constexpr char kTooLong[] = "a line or paragraph is longer than 256 MiB";

// The same failures in a batch on the command line: each file that fails
// is reported on its own line, keeps its older document, and the batch
// goes on.
TEST(BadInputTest, CommandLineFailuresLeaveTheOlderDocuments) {
  TempDir dir;
  WriteFile(dir / "slides.rtf", kOutline);
  WriteFile(dir / "slidesB.tex", kOlderDocument);
  WriteFile(dir / "memB.tex", kOlderDocument);
  WriteFile(dir / "zeroB.tex", kOlderDocument);
  fs::create_symlink("/proc/self/mem", dir / "mem.rtf");
  fs::create_symlink("/dev/zero", dir / "zero.rtf");
  const std::set<std::string> before = Listing(dir);
  const std::string command = "cd '" + dir.path().string() + "' && " + FileSizeLimit() + " && " +
                              testing::BinaryCommand() + " -q slides.rtf mem.rtf zero.rtf > .out 2> .err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = testing::FromPlatformText(ReadFile(dir / ".err"), "standard error");
  if (testing::WindowsBinary()) {
    // The C runtime's error numbers for these come from wine's mapping of
    // Unix errors, not from Windows: the lines are checked up to the reason.
    EXPECT_EQ(err.rfind("foilsmith: slidesB.tex: cannot write: ", 0), 0u) << err;
    EXPECT_NE(err.find("\nfoilsmith: mem.rtf: cannot read: "), std::string::npos) << err;
    EXPECT_NE(err.find("\nfoilsmith: zero.rtf: cannot read: " + std::string(kTooLong) + "\n"),
              std::string::npos)
        << err;
  } else {
    EXPECT_EQ(err,
              "foilsmith: slidesB.tex: cannot write: File too large\n"
              "foilsmith: mem.rtf: cannot read: Input/output error\n"
              "foilsmith: zero.rtf: cannot read: " + std::string(kTooLong) + "\n");
  }
  fs::remove(dir / ".out");
  fs::remove(dir / ".err");
  EXPECT_EQ(Listing(dir), before);
  EXPECT_EQ(ReadFile(dir / "slidesB.tex"), kOlderDocument);
  EXPECT_EQ(ReadFile(dir / "memB.tex"), kOlderDocument);
  EXPECT_EQ(ReadFile(dir / "zeroB.tex"), kOlderDocument);
}

// A stream buffer that takes `limit` bytes and fails every write after
// them, like a disk that fills up.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(size_t limit) : limit_(limit) {}
  const std::string& written() const { return written_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (written_.size() >= limit_) return traits_type::eof();
    written_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  size_t limit_;
  std::string written_;
};

// Wherever the document stops being written, the conversion still runs to
// its end: every frame reaches the console, what was written is exactly
// the start of the document, and the stream reports the failure for the
// run to see.
TEST(BadInputTest, StreamThatFailsPartway) {
  const size_t preamble = std::strlen(kPreamble);
  const size_t full = kOutlineDocument.size();
  for (const size_t limit : {size_t{0}, size_t{1}, preamble - 1, preamble, preamble + 20,
                             full / 2, full - 1, full}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    std::istringstream in(kOutline);
    FillingBuffer sink(limit);
    std::ostream out(&sink);
    std::ostringstream console;
    EXPECT_EQ(Convert(in, out, console).frames, 3);
    EXPECT_EQ(console.str(), kOutlineSlides);
    EXPECT_EQ(sink.written(), kOutlineDocument.substr(0, limit));
    EXPECT_EQ(out.fail(), limit < full);
  }
}

// Real files from other programs do not follow the outline layout. Each
// still converts to a complete document whose frames match the progress
// lines. They are read where they lie (the binary would write beside them).
TEST(BadInputTest, RealWorldFiles) {
  const fs::path realworld = FOILSMITH_REALWORLD_DIR;
  if (!fs::is_directory(realworld)) GTEST_SKIP() << "no files in " << realworld;
  int converted = 0;
  for (const auto& entry : fs::directory_iterator(realworld)) {
    if (entry.path().extension() != ".rtf") continue;
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    std::ostringstream console;
    const int frames = Convert(in, out, console).frames;
    const std::string doc = out.str();
    ASSERT_EQ(doc.compare(0, std::strlen(kPreamble), kPreamble), 0) << name;
    EXPECT_GE(doc.size(), std::strlen(kPreamble) + 15) << name;
    EXPECT_EQ(doc.substr(doc.size() - 15), "\\end{document}\n") << name;

    int slide_lines = 0;
    std::istringstream console_lines(console.str());
    for (std::string line; std::getline(console_lines, line);) {
      EXPECT_EQ(line.rfind("Slide: " + std::to_string(++slide_lines) + " ", 0), 0u)
          << name << ": " << line;
    }
    int frame_lines = 0;
    std::istringstream doc_lines(doc.substr(std::strlen(kPreamble)));
    for (std::string line; std::getline(doc_lines, line);) {
      frame_lines += line == "\\begin{frame}" || line == "\\begin{frame}[shrink]";
    }
    EXPECT_EQ(slide_lines, frames) << name;
    EXPECT_EQ(frame_lines, frames) << name;
    ++converted;
  }
  EXPECT_GT(converted, 0) << "no .rtf files in " << realworld;
}

}  // namespace
}  // namespace foilsmith
