// The program run with arguments: the parsing of the command line, and
// batches, standard input and output, title data and failures, run in
// memory through RunCommandLine and, where pipes and the process's own
// streams matter, through the real binary.
#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::kPreamble;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// getopt_long may reorder the arguments: each parse gets its own copy.
class Argv {
 public:
  // The order of the constructor's steps matters: the strings must all be in place before their
  // addresses are taken, because an insertion afterwards could move them and leave pointers_
  // dangling.
  explicit Argv(std::vector<std::string> args) : args_(std::move(args)) {
    // getopt_long treats argv[0] as the program's name and starts reading at index 1, so without
    // this the first real argument would be skipped.
    args_.insert(args_.begin(), "foilsmith");
    for (std::string& a : args_) pointers_.push_back(a.data());
    // C promises that argv[argc] is null. The terminator lives only in pointers_, so argc(), which
    // counts args_, leaves it out: two arguments give argc 3 and four pointers.
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(args_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  // Owns the characters that pointers_ points into, so it must not change after construction. A
  // copied Argv would still point into the strings of the first one.
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
};

// The Argv is destroyed on return, so the tests depend on Options holding its own strings.
// getopt_long also keeps its position in global variables, so parsing many lines in one process
// works only if each ParseOptions call starts afresh.
Options Parse(std::vector<std::string> args) {
  Argv a(std::move(args));
  return ParseOptions(a.argc(), a.argv());
}

TEST(ParseOptionsTest, OptionsAndFiles) {
  using Strings = std::vector<std::string>;
  // An empty `output` means that no -o was given, which differs from "-" for standard output. In
  // "-qo x.tex" the cluster sets quiet and then takes the next argument as the value of -o. After
  // "--" even "--quiet" is a file name, so that row expects quiet to be false.
  struct Case {
    Strings args;
    Strings files;
    std::optional<std::string> output;
    bool quiet;
  } cases[] = {
      {{"a.rtf"}, {"a.rtf"}, {}, false},
      {{"a.rtf", "b.rtf", "c"}, {"a.rtf", "b.rtf", "c"}, {}, false},
      {{"-o", "x.tex", "a.rtf"}, {"a.rtf"}, "x.tex", false},
      {{"-ox.tex", "a.rtf"}, {"a.rtf"}, "x.tex", false},
      {{"--output=x.tex", "a.rtf"}, {"a.rtf"}, "x.tex", false},
      {{"--output", "x.tex", "a.rtf"}, {"a.rtf"}, "x.tex", false},
      {{"a.rtf", "-o", "-"}, {"a.rtf"}, "-", false},
      {{"-q", "a.rtf", "b.rtf"}, {"a.rtf", "b.rtf"}, {}, true},
      {{"a.rtf", "--quiet"}, {"a.rtf"}, {}, true},
      {{"-qo", "x.tex", "a.rtf"}, {"a.rtf"}, "x.tex", true},
      {{"-"}, {"-"}, {}, false},
      {{"--", "-x.rtf", "--quiet"}, {"-x.rtf", "--quiet"}, {}, false},
      {{"a.rtf", "--", "-q"}, {"a.rtf", "-q"}, {}, false},
      // A unique beginning of a long option is that option.
      {{"--qui", "--out=x.tex", "a.rtf"}, {"a.rtf"}, "x.tex", true},
  };
  for (const Case& c : cases) {
    // The failure messages carry the whole argument list, since the rows have no names of their
    // own.
    const std::string line = ::testing::PrintToString(c.args);
    const Options o = Parse(c.args);
    EXPECT_EQ(o.action, Options::Action::kConvert) << line << ": " << o.error;
    EXPECT_EQ(o.files, c.files) << line;
    EXPECT_EQ(o.output, c.output) << line;
    EXPECT_EQ(o.quiet, c.quiet) << line;
    // This asks whether the title fields were set at all, not whether they are empty: no row of
    // this table gives a title option.
    EXPECT_FALSE(o.title || o.author || o.institute || o.date) << line;
  }
}

TEST(ParseOptionsTest, TitleDataAsTyped) {
  // An option that needs a value takes the next argument whatever it looks like. Here "--" becomes
  // the date and does not end the options, which leaves f.rtf as the only file.
  const Options o = Parse({"--title=R&D {1}", "--author", "A. Person", "--institute=", "--date",
                           "--", "f.rtf"});
  EXPECT_EQ(o.action, Options::Action::kConvert) << o.error;
  EXPECT_EQ(o.title, "R&D {1}");
  EXPECT_EQ(o.author, "A. Person");
  // "--institute=" sets an empty string. An unset optional would not compare equal to "", so this
  // also proves that the field was set, which later blanks the line instead of keeping its
  // placeholder.
  EXPECT_EQ(o.institute, "");
  EXPECT_EQ(o.date, "--");  // a value may look like an option
  EXPECT_EQ(o.files, std::vector<std::string>{"f.rtf"});
}

// The slide shape as a user writes it or as Beamer names it; handout.
TEST(ParseOptionsTest, AspectAndHandout) {
  // The number is not always the spelling without its punctuation: 16:10 gives 1610, but 1.41:1
  // gives 141 and not 1411. The bare Beamer numbers, such as 169, are accepted as well.
  const std::pair<const char*, int> cases[] = {
      {"16:9", 169}, {"16:10", 1610}, {"14:9", 149}, {"3:2", 32}, {"1.41:1", 141},
      {"4:3", 43},   {"5:4", 54},     {"169", 169},  {"43", 43},
  };
  for (const auto& [spelled, option] : cases) {
    const Options o = Parse({std::string("--aspect=") + spelled, "f.pptx"});
    EXPECT_EQ(o.action, Options::Action::kConvert) << spelled << ": " << o.error;
    EXPECT_EQ(o.aspect_ratio, option) << spelled;
    EXPECT_FALSE(o.handout);
  }
  // With no --aspect the field stays empty, so later code can tell "not asked for" from an
  // explicit 4:3, which is 43.
  EXPECT_EQ(Parse({"f.rtf"}).aspect_ratio, std::nullopt);
  EXPECT_TRUE(Parse({"--handout", "f.rtf"}).handout);
}

TEST(ParseOptionsTest, Engine) {
  // The engine has a default instead of an unset state, so code that reads it need not handle a
  // missing value.
  EXPECT_EQ(Parse({"f.rtf"}).engine, "pdflatex");
  for (const char* engine : {"pdflatex", "lualatex", "xelatex"}) {
    const Options o = Parse({std::string("--engine=") + engine, "f.pptx"});
    EXPECT_EQ(o.action, Options::Action::kConvert) << engine << ": " << o.error;
    EXPECT_EQ(o.engine, engine);
  }
  EXPECT_EQ(Parse({"--engine", "xelatex", "f.pptx"}).engine, "xelatex");
}

TEST(ParseOptionsTest, HelpAndVersionNeedNoFile) {
  // Between --version and --help the one given first wins. Parsing still goes on to the end of the
  // line, so an unknown option after --help turns the result into a usage error.
  const std::pair<std::vector<std::string>, Options::Action> cases[] = {
      {{"--help"}, Options::Action::kHelp},
      {{"-h", "a.rtf"}, Options::Action::kHelp},
      {{"--version"}, Options::Action::kVersion},
      {{"--version", "--help"}, Options::Action::kVersion},
      {{"--help", "--bogus"}, Options::Action::kUsageError},
  };
  for (const auto& [args, action] : cases) {
    EXPECT_EQ(Parse(args).action, action) << ::testing::PrintToString(args);
  }
}

TEST(ParseOptionsTest, UsageErrors) {
  // In a cluster only the offending letter is named: "-qx" and "-xq" both report '-x'. A long
  // option is named without its value, so "--bogus=1" reports '--bogus'. A value that is not
  // accepted is quoted as typed, even when it is empty, as for "--aspect=".
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"-x", "a.rtf"}, "unknown option '-x'"},
      {{"-qx", "a.rtf"}, "unknown option '-x'"},
      {{"--quiet", "-xq", "a.rtf"}, "unknown option '-x'"},
      {{"--bogus", "a.rtf"}, "unknown option '--bogus'"},
      {{"--bogus=1", "a.rtf"}, "unknown option '--bogus'"},
      {{"a.rtf", "-o"}, "option '-o' needs a value"},
      {{"a.rtf", "--output"}, "option '--output' needs a value"},
      {{"a.rtf", "--title"}, "option '--title' needs a value"},
      {{"--engine=LuaLaTeX", "a.rtf"},
       "option '--engine' takes one of pdflatex, lualatex, xelatex, not 'LuaLaTeX'"},
      {{"a.rtf", "--engine"}, "option '--engine' needs a value"},
      {{"a.rtf", "--date"}, "option '--date' needs a value"},
      {{"--quiet=yes", "a.rtf"}, "option '--quiet' takes no value"},
      {{"--help=me"}, "option '--help' takes no value"},
      {{"--handout=yes", "a.rtf"}, "option '--handout' takes no value"},
      {{"a.rtf", "--aspect"}, "option '--aspect' needs a value"},
      {{"--aspect=16/9", "a.rtf"},
       "option '--aspect' takes one of 16:9, 16:10, 14:9, 3:2, 1.41:1, 4:3, 5:4, not '16/9'"},
      {{"--aspect=", "a.rtf"},
       "option '--aspect' takes one of 16:9, 16:10, 14:9, 3:2, 1.41:1, 4:3, 5:4, not ''"},
      {{"-o", "x.tex", "a.rtf", "b.rtf"},
       "option '-o' names the output of a single FILE, but 2 are given"},
      {{"-o", "", "a.rtf"}, "option '-o' needs a file name"},
      {{"-q"}, "no FILE to convert"},
      {{"--"}, "no FILE to convert"},
      {{"-o", "x.tex"}, "no FILE to convert"},
      {{"-", "a.rtf", "-"}, "standard input ('-') is given more than once"},
  };
  for (const auto& [args, error] : cases) {
    const Options o = Parse(args);
    EXPECT_EQ(o.action, Options::Action::kUsageError) << ::testing::PrintToString(args);
    // The text is compared without the "foilsmith: " prefix or the hint to try --help;
    // RunCommandLine's output carries both, as UsageErrorsConvertNothing shows.
    EXPECT_EQ(o.error, error) << ::testing::PrintToString(args);
  }
}

// Two \s1 paragraphs make two frames, and the \s2 paragraph between them is a bullet of the first.
// The byte \'e1 under \f1 must come out as $\alpha$, and the \b group as \textbf. kBody, kSlides
// and Shown all describe this input, so a change here must be carried into them.
const char kOutline[] =
    "{\\rtf1\\ansi\n"
    "\\pard\\plain \\s1 {\\f1\\fs48 Growth of \\'e1 rays\\par}\n"
    "\\pard\\plain \\s2 {\\f1 Measured}{\\b\\f1  twice\\par}\n"
    "\\pard\\plain \\s1 {Results\\par}\n"
    "}\n";

// What follows the preamble for kOutline. The space inside \textbf{ twice} belongs to the bold run
// of the input, and the second frame has no \bi and \ei because it has no bullets.
const char kBody[] =
    "\\section{1}\n"
    "\\begin{frame}\n"
    "\\frametitle{Growth of $\\alpha$ rays}\n"
    "\\pause\n"
    "   \\bi \n"
    "   \\item Measured\\textbf{ twice}\n"
    "   \\ei\n"
    "\\end{frame}\n"
    "\n"
    "\\begin{frame}\n"
    "\\frametitle{Results}\n"
    "\\pause\n"
    "\\end{frame}\n"
    "\\end{document}\n";

// The whole deck when no option touches the preamble. Tests that set title data or class options
// patch a copy of kPreamble and append kBody themselves.
const std::string kDocument = std::string(kPreamble) + kBody;

// Kept apart from Shown because a run whose output cannot be written still lists its slides but
// never reaches the summary lines.
const char kSlides[] = "Slide: 1 Growth of $\\alpha$ rays\nSlide: 2 Results\n";

// What one successful file shows on the console.
std::string Shown(const std::string& written_to) {
  // The count of 2 is fixed, so this fits only inputs that hold kOutline. The text begins with an
  // empty line and ends with a newline, so the output of a batch is simply one Shown after
  // another.
  return std::string("\nFile Opened\n") + kSlides + "\n2 slides converted to frames\n" +
         written_to + "\n";
}

struct InMemoryRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program inside the test process, with string streams in place of the three standard
// ones. Files named in `args` are still real files on disk. With no `input` the program sees an
// empty standard input.
InMemoryRun RunWith(std::vector<std::string> args, const std::string& input = "") {
  Argv a(std::move(args));
  std::istringstream in(input);
  std::ostringstream out, err;
  InMemoryRun r;
  r.status = RunCommandLine(a.argc(), a.argv(), StandardStreams{in, out, err});
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A set makes the comparison independent of the order in which the directory is read. Hidden files
// and subdirectories are listed too, though not entered, so a leftover temporary file would make
// an exact comparison fail.
std::set<std::string> Listing(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(CommandLineTest, ABatchGoesOnPastAFileThatFails) {
  // two.rtf is never created, so the middle of three inputs fails. The deck's name drops ".rtf"
  // and adds "B.tex"; an input without that ending just gains it, so "three" becomes "threeB.tex".
  TempDir dir;
  WriteFile(dir / "one.rtf", kOutline);
  WriteFile(dir / "three", kOutline);
  WriteFile(dir / "threeB.tex", "an older, longer document that must go entirely\n");
  const InMemoryRun r = RunWith({dir / "one.rtf", dir / "two.rtf", dir / "three"});
  EXPECT_EQ(r.status, 1);
  // The failed input adds nothing to standard output, not even "File Opened", and the others
  // appear in the order of the arguments.
  EXPECT_EQ(r.out, Shown("Written to file: " + (dir / "oneB.tex")) +
                       Shown("Written to file: " + (dir / "threeB.tex")));
  EXPECT_EQ(r.err, "foilsmith: " + (dir / "two.rtf") + ": cannot open: No such file or directory\n");
  EXPECT_EQ(ReadFile(dir / "oneB.tex"), kDocument);
  // An exact match proves that the text already in threeB.tex was replaced and not added to or
  // partly kept.
  EXPECT_EQ(ReadFile(dir / "threeB.tex"), kDocument);
  EXPECT_FALSE(fs::exists(dir / "twoB.tex"));
}

TEST(CommandLineTest, AllWrittenIsStatusZero) {
  TempDir dir;
  WriteFile(dir / "a.rtf", kOutline);
  WriteFile(dir / "b.rtf", kOutline);
  const InMemoryRun r = RunWith({dir / "a.rtf", dir / "b.rtf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(dir / "aB.tex"), kDocument);
  EXPECT_EQ(ReadFile(dir / "bB.tex"), kDocument);
}

// Where the document goes, and where the console lines go with it: never
// into standard output when the document is there.
TEST(CommandLineTest, StandardInputAndOutput) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  const std::string named = dir / "named.tex";
  // `out` and `err` trade roles with the destination: when the document goes to standard output,
  // the console lines move to standard error. A row that writes no named.tex leaves `named_file`
  // empty, which is what ReadFile is expected to give for the absent file.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::string named_file;  // what named.tex holds afterwards
  } cases[] = {
      {"input from standard input", {"-"}, kDocument, Shown("Written to standard output"), ""},
      {"output to standard output", {"-o", "-", dir / "talk.rtf"}, kDocument,
       Shown("Written to standard output"), ""},
      {"standard input to a named file", {"--output=" + named, "-"},
       Shown("Written to file: " + named), "", kDocument},
      {"quiet, to standard output", {"-q", "-"}, kDocument, "", ""},
      {"quiet, to a named file", {"-q", "-o", named, dir / "talk.rtf"}, "", "", kDocument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one directory, so a named.tex from the row before must go first, or it would
    // be taken for the output of this one. Removing a file that does not exist is no error.
    fs::remove(named);
    // Each row gets the outline on standard input, also those that name talk.rtf. Both hold the
    // same text, so the expected document is the same.
    const InMemoryRun r = RunWith(c.args, kOutline);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ReadFile(named), c.named_file);
    // An explicit output replaces the default name, so no second deck may appear beside the input.
    EXPECT_FALSE(fs::exists(dir / "talkB.tex"));
  }
}

TEST(CommandLineTest, QuietShowsOnlyTheErrors) {
  TempDir dir;
  WriteFile(dir / "a.rtf", kOutline);
  // Quiet drops the slide list and the summary but neither the error line nor the failing status,
  // and the good input before the missing one is still converted.
  const InMemoryRun r = RunWith({"-q", dir / "a.rtf", dir / "missing.rtf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "foilsmith: " + (dir / "missing.rtf") + ": cannot open: No such file or directory\n");
  EXPECT_EQ(ReadFile(dir / "aB.tex"), kDocument);
}

// The output cannot be written, or is the input itself: the input stays
// whole, the reason is named, and the status is 1.
TEST(CommandLineTest, OutputsThatCannotBeWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the directory
    std::string failed_file;
    const char* reason;
  } cases[] = {
      {"the input named as output", {"-o", "@/talk.rtf", "@/talk.rtf"}, "@/talk.rtf",
       "it is the input file"},
      {"the output name links to the input", {"@/talk.rtf"}, "@/talkB.tex", "it is the input file"},
      {"-o links to the input", {"-o", "@/link", "@/talk.rtf"}, "@/link", "it is the input file"},
      {"a directory", {"-o", "@/folder", "@/talk.rtf"}, "@/folder", "Is a directory"},
      {"a missing directory", {"-o", "@/gone/x.tex", "@/talk.rtf"}, "@/gone/x.tex",
       "No such file or directory"},
      {"a full disk", {"-o", "/dev/full", "@/talk.rtf"}, "/dev/full", "No space left on device"},
  };
  // The reference is not const because the "@" in the arguments is expanded in place, once the
  // row's own directory exists.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string d = dir.path().string();
    // "@/talk.rtf" becomes the directory's path followed by "/talk.rtf", and other arguments such
    // as "-o" pass unchanged. Reading s[0] is defined for an empty std::string too: it yields a
    // null character.
    auto expand = [&d](std::string s) { return s[0] == '@' ? d + s.substr(1) : s; };
    for (std::string& a : c.args) a = expand(a);
    WriteFile(dir / "talk.rtf", kOutline);
    // talkB.tex is the default output for talk.rtf, so writing through this link would overwrite
    // the input even though the names differ.
    fs::create_symlink(dir / "talk.rtf", dir / "talkB.tex");
    // A hard link has no target to resolve: the two paths stay different and only the identity of
    // the file shows that they are one. Comparing resolved names would miss this row.
    fs::create_hard_link(dir / "talk.rtf", dir / "link");
    fs::create_directory(dir / "folder");
    // /dev/full is a device, found on Linux, on which each write fails for lack of space. Systems
    // without it skip the row.
    if (std::string(c.what) == "a full disk" && !fs::exists("/dev/full")) continue;

    const InMemoryRun r = RunWith(c.args);
    EXPECT_EQ(r.status, 1);
    // The input was read and its slides listed before the output failed, but the "converted" and
    // "Written to" lines must not claim a success.
    EXPECT_EQ(r.out, std::string("\nFile Opened\n") + kSlides);
    EXPECT_EQ(r.err, "foilsmith: " + expand(c.failed_file) + ": cannot write: " + c.reason + "\n");
    EXPECT_EQ(ReadFile(dir / "talk.rtf"), kOutline);
  }
}

TEST(CommandLineTest, InputsThatCannotBeRead) {
  TempDir dir;
  // On Linux a directory can be opened for reading and only the read itself fails, so a successful
  // open alone does not show that the input is usable.
  fs::create_directory(dir / "deck.rtf");
  // Both inputs fail, and both must be reported in order: the first failure does not end the
  // batch.
  const InMemoryRun r = RunWith({dir / "deck.rtf", dir / "absent.rtf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "foilsmith: " + (dir / "deck.rtf") + ": cannot open: Is a directory\n" +
                       "foilsmith: " + (dir / "absent.rtf") +
                       ": cannot open: No such file or directory\n");
  // No empty or partial deck may be left for an input that could not be read.
  EXPECT_EQ(Listing(dir), std::set<std::string>{"deck.rtf"});
}

TEST(CommandLineTest, TitleDataIsEscapedText) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  // Title data is plain text, not LaTeX: "\and" must print as a backslash and a word and not act
  // as the command. The empty date replaces \today, which gives \date{}.
  const InMemoryRun r =
      RunWith({"-q", "--title=R&D: 100% {done} #1", "--author", "A_B \\and C ~ D^2",
               "--institute=<Lab> | $5", "--date=", dir / "talk.rtf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string preamble = kPreamble;
  const std::pair<std::string, std::string> lines[] = {
      {"\\title[]{TITLE}", "\\title[]{R\\&D: 100\\% \\{done\\} \\#1}"},
      {"\\author{AUTHOR}",
       "\\author{A\\_B \\textbackslash{}and C \\textasciitilde{} D\\textasciicircum{}2}"},
      {"\\institute{INSTITUTION}", "\\institute{\\textless{}Lab\\textgreater{} \\textbar{} \\$5}"},
      {"\\date{\\today}", "\\date{}"},
  };
  // The expected preamble is built by swapping each placeholder line in a copy, so the comparison
  // below also shows that the rest of it did not change.
  for (const auto& [placeholder, text] : lines) {
    const size_t at = preamble.find(placeholder);
    // This must stop the test, not just note a failure: replace() at npos would throw
    // std::out_of_range.
    ASSERT_NE(at, std::string::npos) << placeholder;
    preamble.replace(at, placeholder.size(), text);
  }
  EXPECT_EQ(ReadFile(dir / "talkB.tex"), preamble + kBody);
}

// A byte that is no UTF-8 character has no LaTeX form: it becomes "?",
// and the run says so but still succeeds.
TEST(CommandLineTest, TitleDataWithoutALatexFormIsReported) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  const InMemoryRun r = RunWith({"-q", "--institute=AB\xff", dir / "talk.rtf"});
  EXPECT_EQ(r.status, 0);
  // The warning appears despite -q, and it names the option instead of a file because the text
  // came from the command line.
  EXPECT_EQ(r.err, "foilsmith: --institute: 1 character(s) without a LaTeX form written as '?'\n");
  // The newlines on both sides make this match the whole line, so nothing may follow the closing
  // brace.
  EXPECT_NE(ReadFile(dir / "talkB.tex").find("\n\\institute{AB?}\n"), std::string::npos);
}

// An outline reports the characters pdfLaTeX cannot print, counted on
// each frame as it is written, as a deck does: a line for each slide
// with "?" (its frame's number), and the suggestion of a Unicode engine
// last; an outline without them, or one written for a Unicode engine,
// reports nothing.
TEST(CommandLineTest, OutlinesReportTheirQuestionMarksAsDecksDo) {
  // A Cyrillic font (\fcharset204): "\'cf\'f0\'e8" is "При".
  const std::string head =
      "{\\rtf1\\ansi\n{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\n";
  // Expected once for each run that wrote a "?", after the last slide's line.
  const std::string hint = std::string("characters written as \"?\" print as themselves with ") +
                           "--engine=lualatex\n";
  // In "some on one slide" the two bullets hold 3 and then 2 + 1 such characters, so slide 1
  // reports 6; the plain " and " between them does not count. In "on two slides" the second frame
  // is clean and gets no line, and the next report says slide 3, since the number is the frame's
  // position and not a count of reports. A count of 1 uses the singular.
  const struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string body;
    std::string err;  // each line after "foilsmith: FILE: "
  } cases[] = {
      {"none", {},
       "\\pard\\plain \\s1 {Results \\'e1\\par}\n\\pard\\plain \\s2 {Measured\\par}\n", ""},
      {"some on one slide", {},
       "\\pard\\plain \\s1 {Results\\par}\n"
       "\\pard\\plain \\s2 {\\f1 \\'cf\\'f0\\'e8\\par}\n"
       "\\pard\\plain \\s3 {\\f1 \\'cf\\'f0 and \\'e8\\par}\n"
       "\\pard\\plain \\s1 {Summary\\par}\n",
       "slide 1: 6 characters not in the character table, written as \"?\"\n" + hint},
      {"on two slides", {},
       "\\pard\\plain \\s1 {\\f1 \\'cf\\par}\n"
       "\\pard\\plain \\s2 {Plain\\par}\n"
       "\\pard\\plain \\s1 {Plain\\par}\n"
       "\\pard\\plain \\s1 {Plain\\par}\n"
       "\\pard\\plain \\s2 {\\f1 \\'cf\\'f0\\'e8\\par}\n",
       "slide 1: 1 character not in the character table, written as \"?\"\n"
       "slide 3: 3 characters not in the character table, written as \"?\"\n" + hint},
      {"a bullet before any title", {},
       "\\pard\\plain \\s2 {\\f1 \\'cf\\'f0\\par}\n\\pard\\plain \\s1 {Plain\\par}\n",
       "slide 1: 2 characters not in the character table, written as \"?\"\n" + hint},
      {"with --engine=lualatex", {"--engine=lualatex"},
       "\\pard\\plain \\s1 {\\f1 \\'cf\\par}\n\\pard\\plain \\s2 {\\f1 \\'cf\\'f0\\'e8\\par}\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // `head` opens the outer RTF group and the brace added here closes it, so each body is only a
    // run of paragraphs.
    WriteFile(dir / "talk.rtf", head + c.body + "}\n");
    std::vector<std::string> args = c.options;
    args.push_back(dir / "talk.rtf");
    const InMemoryRun r = RunWith(args);
    // Characters written as "?" are reported but are not a failure.
    EXPECT_EQ(r.status, 0);
    std::string expected;
    std::istringstream lines(c.err);
    // Each expected line gets the prefix with the input's path, which is known only now that the
    // directory exists. An empty `err` gives no lines, so `expected` stays empty and any output on
    // standard error fails the row.
    for (std::string line; std::getline(lines, line);) {
      expected += "foilsmith: " + (dir / "talk.rtf") + ": " + line + "\n";
    }
    EXPECT_EQ(r.err, expected);
    // The console shows the slides and the summary alone, as before.
    EXPECT_EQ(r.out.find("character"), std::string::npos);
  }
}

TEST(CommandLineTest, OneTitleOptionLeavesTheOtherPlaceholders) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  EXPECT_EQ(RunWith({"-q", "--author=Me", dir / "talk.rtf"}).status, 0);
  std::string expected = std::string(kPreamble) + kBody;
  // The search is case-sensitive, so it passes over the command \author and finds the placeholder
  // inside its braces; 6 is the length of "AUTHOR".
  expected.replace(expected.find("AUTHOR"), 6, "Me");
  EXPECT_EQ(ReadFile(dir / "talkB.tex"), expected);
}

// The class options go on the first line; an outline is 4:3 unless told,
// and 4:3 is Beamer's own shape, written without an option.
TEST(CommandLineTest, AspectAndHandoutOnTheClassLine) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "\\documentclass{beamer} %Converted by Foilsmith\n"},
      {{"--aspect=4:3"}, "\\documentclass{beamer} %Converted by Foilsmith\n"},
      {{"--aspect=16:9"}, "\\documentclass[aspectratio=169]{beamer} %Converted by Foilsmith\n"},
      {{"--handout"}, "\\documentclass[handout]{beamer} %Converted by Foilsmith\n"},
      {{"--handout", "--aspect=16:10"},
       "\\documentclass[handout,aspectratio=1610]{beamer} %Converted by Foilsmith\n"},
  };
  for (const auto& [options, first_line] : cases) {
    TempDir dir;
    WriteFile(dir / "talk.rtf", kOutline);
    std::vector<std::string> args = {"-q"};
    // The options go between "-q" and the file, and the first row adds none, which tests the
    // default class line.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir / "talk.rtf");
    EXPECT_EQ(RunWith(args).status, 0);
    std::string expected = std::string(kPreamble) + kBody;
    // Cuts through the first newline, hence the + 1, because each `first_line` brings its own.
    // Everything after the class line must stay as it is without options.
    expected.replace(0, expected.find('\n') + 1, first_line);
    EXPECT_EQ(ReadFile(dir / "talkB.tex"), expected) << ::testing::PrintToString(options);
  }
}

TEST(CommandLineTest, UsageErrorsConvertNothing) {
  TempDir dir;
  WriteFile(dir / "a.rtf", kOutline);
  WriteFile(dir / "b.rtf", kOutline);
  // In the first and third lines a good file comes before the mistake. It must not be converted,
  // so the whole line has to be parsed before any work begins.
  const std::vector<std::string> lines[] = {
      {dir / "a.rtf", "--bogus"},
      {"-o", dir / "x.tex", dir / "a.rtf", dir / "b.rtf"},
      {dir / "a.rtf", "--title"},
      {"-q"},
  };
  for (const auto& args : lines) {
    const InMemoryRun r = RunWith(args);
    // Status 2 is kept for a wrong command line; a file that fails to convert gives 1.
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    // The message is taken from Parse, since its wording is pinned in the UsageErrors test. What
    // counts here is the prefix, the hint and the order of the two lines.
    EXPECT_EQ(r.err, "foilsmith: " + Parse(args).error + "\nTry 'foilsmith --help'.\n");
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a.rtf", "b.rtf"}));
  }
}

TEST(CommandLineTest, HelpAndVersion) {
  const InMemoryRun help = RunWith({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, HelpText());
  EXPECT_EQ(help.err, "");
  const InMemoryRun version = RunWith({"--version"});
  EXPECT_EQ(version.status, 0);
  // The macro must expand to a string literal, because the version is joined to its neighbours by
  // literal concatenation.
  EXPECT_EQ(version.out, "foilsmith " FOILSMITH_PROJECT_VERSION "\n");
}

// The manual page's synopsis is the help's usage, and both name every
// option.
TEST(CommandLineTest, HelpAndManualPageAgree) {
  const std::string man = ReadFile(FOILSMITH_MAN_PAGE);
  const size_t from = man.find(".SH SYNOPSIS\n");
  ASSERT_NE(from, std::string::npos);
  // Starting one past `from` keeps the search from finding the SYNOPSIS heading again. If no
  // section follows, `to` is npos and substr() below runs to the end of the page.
  const size_t to = man.find(".SH ", from + 1);
  std::string synopsis;
  std::istringstream lines(man.substr(from, to - from));
  for (std::string line; std::getline(lines, line);) {
    // Lines that start with a dot are roff requests, among them the .SH heading itself, and print
    // no text of their own.
    if (line.empty() || line[0] == '.') continue;
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) {
      // Removes each three-character font change, such as \fB, until none is left, so that only
      // the words are compared.
      for (size_t at; (at = line.find(font)) != std::string::npos;) line.erase(at, 3);
    }
    synopsis += line + "\n";
  }
  std::string usage;
  std::istringstream help(HelpText());
  // The usage is the first paragraph of the help, so the loop ends at the first empty line.
  for (std::string line; std::getline(help, line) && !line.empty();) {
    for (const char* lead : {"Usage: ", "  or:  "}) {
      // rfind(lead, 0) looks only at position 0, so it tests for a prefix. Both leads are cut off,
      // which leaves the bare command forms that the synopsis holds.
      if (line.rfind(lead, 0) == 0) usage += line.substr(std::string(lead).size()) + "\n";
    }
  }
  EXPECT_EQ(synopsis, usage);
  EXPECT_NE(man.find("\"foilsmith " FOILSMITH_PROJECT_VERSION "\""), std::string::npos)
      << "the page's header names another version than --version";
  // Pins the text itself: without this, two empty extracts would also count as agreeing.
  EXPECT_EQ(usage, "foilsmith\nfoilsmith [OPTION]... FILE...\n");

  for (const char* option : {"output", "quiet", "title", "author", "institute", "date", "aspect",
                             "handout", "engine", "help", "version"}) {
    EXPECT_NE(std::string(HelpText()).find(std::string("--") + option), std::string::npos)
        << option;
    // The page's source writes each hyphen of an option as \-, so "--quiet" is searched as
    // "\-\-quiet".
    EXPECT_NE(man.find(std::string("\\-\\-") + option), std::string::npos) << option;
  }
}

// The real binary, in a shell: pipes, the process's own standard input,
// and two runs at once.
struct ShellRun {
  // Stays -1 when the shell could not be started or did not exit normally, which no expected exit
  // code matches.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// "$F" in `command` starts the binary under test. What it writes is
// compared with LF line ends.
ShellRun Shell(const TempDir& dir, const std::string& command) {
  // The binary is wrapped in a shell function so that "$F" is one word even if the command to
  // start it has several, and "$@" hands on the arguments unsplit. The parentheses make the
  // redirections cover the entire command, pipes included. The path stands in single quotes, so it
  // must not contain one.
  const std::string full = "cd '" + dir.path().string() + "' && foilsmith_under_test() { " +
                           testing::BinaryCommand() + " \"$@\"; } && F=foilsmith_under_test && (" +
                           command + ") > .out 2> .err";
  const int status = std::system(full.c_str());
  ShellRun r;
  if (status != -1 && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  r.out = testing::FromPlatformText(ReadFile(dir / ".out"), "standard output");
  r.err = testing::FromPlatformText(ReadFile(dir / ".err"), "standard error");
  // The capture files lie in the test's own directory and must go, or Listing would count them as
  // output of the program.
  fs::remove(dir / ".out");
  fs::remove(dir / ".err");
  return r;
}

TEST(CommandLineBinaryTest, APipeCarriesOnlyTheDocument) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  for (const char* command :
       {"cat talk.rtf | \"$F\" - | cat", "\"$F\" -o - talk.rtf | cat", "\"$F\" - < talk.rtf"}) {
    // For the two commands that end in "| cat" the shell returns the status of cat; the third,
    // without a pipe, returns the binary's own.
    const ShellRun r = Shell(dir, command);
    EXPECT_EQ(r.exit_code, 0) << command;
    EXPECT_EQ(r.out, kDocument) << command;
    EXPECT_EQ(r.err, Shown("Written to standard output")) << command;
  }
  EXPECT_EQ(Listing(dir), std::set<std::string>{"talk.rtf"});
}

TEST(CommandLineBinaryTest, TheOutputIsNotTheFileOnStandardInput) {
  TempDir dir;
  WriteFile(dir / "talk.rtf", kOutline);
  // The shell opens the file, so the program sees only "-" and has no input name to compare. It
  // must recognise talk.rtf from the open standard input itself, and before the output is
  // truncated.
  const ShellRun r = Shell(dir, "\"$F\" -q -o talk.rtf - < talk.rtf");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "foilsmith: talk.rtf: cannot write: it is the input file\n");
  EXPECT_EQ(ReadFile(dir / "talk.rtf"), kOutline);
}

// Standard input that cannot be read is reported with the reason the
// system gave when the read failed.
TEST(CommandLineBinaryTest, StandardInputThatCannotBeRead) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  // The first command makes a directory the standard input, which opens but cannot be read; in the
  // second, <&- closes the descriptor before the binary starts.
  const std::pair<const char*, const char*> cases[] = {
      {"\"$F\" - < folder", "Is a directory"},
      {"\"$F\" - <&-", "Bad file descriptor"},
  };
  const std::string line = "foilsmith: standard input: cannot read: ";
  for (const auto& [command, reason] : cases) {
    SCOPED_TRACE(command);
    const ShellRun r = Shell(dir, command);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    if (testing::WindowsBinary()) {
      // Wine's C runtime words the reasons its own way.
      EXPECT_EQ(r.err.rfind(line, 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, line + reason + "\n");
    }
  }
}

// Two inputs of one run whose decks are one file: the second is not
// converted and says whose deck it would replace, the first deck stays,
// and the run ends with status 1. Decks that only look alike are both
// written.
TEST(CommandLineBinaryTest, TwoInputsWithOneDeck) {
  // The names are relative because Shell changes into the directory first, and the messages repeat
  // a path as it was typed.
  const std::string kTalk = Shown("Written to file: talkB.tex");
  // In the last row both "talk" and "talk.rtf" would be written to talkB.tex. The first is a
  // folder and fails, so it must not reserve the name: talk.rtf is still converted, and the status
  // of 1 comes from the folder alone.
  struct Case {
    const char* what;
    const char* command;
    int exit_code;
    std::string out;
    std::string err;
    std::vector<const char*> decks;  // each holds the outline's deck
  } cases[] = {
      {"an input named twice", "\"$F\" talk.rtf talk.rtf", 1, kTalk,
       "foilsmith: talk.rtf: not converted: its deck talkB.tex was written from talk.rtf\n",
       {"talkB.tex"}},
      {"one folder spelled two ways", "\"$F\" talk.rtf ./talk.rtf sub/../talk.rtf", 1, kTalk,
       "foilsmith: ./talk.rtf: not converted: its deck ./talkB.tex was written from talk.rtf\n"
       "foilsmith: sub/../talk.rtf: not converted: its deck sub/../talkB.tex was written from "
       "talk.rtf\n",
       {"talkB.tex"}},
      {"the second deck's name links to the first", "\"$F\" talk.rtf other.rtf", 1, kTalk,
       "foilsmith: other.rtf: not converted: its deck otherB.tex was written from talk.rtf\n",
       {"talkB.tex"}},
      // Near misses.
      {"one name in two folders", "\"$F\" talk.rtf sub/talk.rtf", 0,
       kTalk + Shown("Written to file: sub/talkB.tex"), "", {"talkB.tex", "sub/talkB.tex"}},
      {"a hard link to an older deck", "\"$F\" talk.rtf older.rtf", 0,
       kTalk + Shown("Written to file: olderB.tex"), "", {"talkB.tex", "olderB.tex"}},
      {"the first input wrote no deck", "\"$F\" talk talk.rtf", 1, kTalk,
       "foilsmith: talk: cannot open: " + std::string(testing::WindowsBinary()
                                                        ? "Permission denied"
                                                        : "Is a directory") +
           "\n",
       {"talkB.tex"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "talk");
    for (const char* input : {"talk.rtf", "other.rtf", "older.rtf", "sub/talk.rtf"}) {
      WriteFile(dir / input, kOutline);
    }
    // The link's target does not exist yet. It comes into being when talk.rtf is converted, so the
    // clash for other.rtf can be seen only after the first deck is written, not from the state of
    // the folder at the start.
    fs::create_symlink("talkB.tex", dir / "otherB.tex");
    WriteFile(dir / "dummy", "an older deck\n");
    // olderB.tex shares its file with dummy and not with talkB.tex, so having a second link must
    // not by itself count as a clash.
    fs::create_hard_link(dir / "dummy", dir / "olderB.tex");
    const ShellRun r = Shell(dir, c.command);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    for (const char* deck : c.decks) EXPECT_EQ(testing::ReadDocument(dir / deck), kDocument) << deck;
  }
}

TEST(CommandLineBinaryTest, AFileNamedLikeAnOption) {
  TempDir dir;
  WriteFile(dir / "-x.rtf", kOutline);
  // Without "--" the name would be read as the option -x and rejected.
  const ShellRun r = Shell(dir, "\"$F\" -q -- -x.rtf");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(testing::ReadDocument(dir / "-xB.tex"), kDocument);
}

TEST(CommandLineBinaryTest, TwoRunsInOneFolderAtOnce) {
  TempDir dir;
  // Long enough that the two runs overlap.
  std::string outline = "{\\rtf1\\ansi\n";
  std::string body;
  for (int i = 1; i <= 20000; ++i) {
    outline += "\\pard\\plain \\s1 {Slide " + std::to_string(i) + "\\par}\n";
  }
  outline += "}\n";
  WriteFile(dir / "a.rtf", outline);
  // The extra newline comes after the closing brace, so the two inputs differ as files but must
  // give the same deck.
  WriteFile(dir / "b.rtf", outline + "\n");
  // The first run goes to the background while the second runs in front. "wait $p" returns the
  // status of the first, and && reaches it only if the second succeeded, so an exit code of 0
  // vouches for both.
  const ShellRun r = Shell(dir, "\"$F\" -q a.rtf & p=$!; \"$F\" -q b.rtf && wait $p");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string a = testing::ReadDocument(dir / "aB.tex");
  EXPECT_EQ(a, testing::ReadDocument(dir / "bB.tex"));
  // Two decks cut short in the same way would still be equal, so the end is checked too: slide
  // 20000 must be there, followed by the close of the document.
  EXPECT_NE(a.find("\\frametitle{Slide 20000}\n\\pause\n\\end{frame}\n\\end{document}\n"),
            std::string::npos);
}

}  // namespace
}  // namespace foilsmith
