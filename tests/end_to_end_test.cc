// Runs of the real binary: the console dialogue, the exit status and the
// files it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace foilsmith {
namespace {

using testing::kPreamble;
using testing::ReadDocument;
using testing::ReadFile;
using testing::RunFoilsmith;
using testing::TempDir;
using testing::WriteFile;

// The two \s1 paragraphs become the slides, and the \s2 paragraph between them becomes a bullet of
// the first. The \'e1 comes out as $\alpha$ and the \super run as \textsuperscript{2}, as
// kDocument shows.
const char kOutline[] =
    "{\\rtf1\\ansi\n"
    "{\\fonttbl{\\f1\\fswiss Arial;}}\n"
    "\\pard\\plain \\s1 {\\f1\\fs48 Growth of \\'e1 rays\\par}\n"
    "\\pard\\plain \\s2 {\\f1 Fast}{\\f1\\super 2}\\par}\n"
    "\\pard\\plain \\s1 {\\f1\\fs48 Results\\par}\n"
    "}\n";

// What kOutline must convert to, compared in full, so spacing and blank lines count too. The
// second slide has no bullets: its frame holds no \bi and \ei pair, but still has its \pause.
const std::string kDocument = std::string(kPreamble) +
                              "\\section{1}\n"
                              "\\begin{frame}\n"
                              "\\frametitle{Growth of $\\alpha$ rays}\n"
                              "\\pause\n"
                              "   \\bi \n"
                              "   \\item Fast\\textsuperscript{2}\n"
                              "   \\ei\n"
                              "\\end{frame}\n"
                              "\n"
                              "\\begin{frame}\n"
                              "\\frametitle{Results}\n"
                              "\\pause\n"
                              "\\end{frame}\n"
                              "\\end{document}\n";

TEST(EndToEndTest, GoodRun) {
  TempDir dir;
  WriteFile(dir / "slides.rtf", kOutline);
  const auto run = RunFoilsmith(dir, "slides.rtf\n");
  EXPECT_EQ(run.exit_code, 0);
  // The whole console text is compared, so a change in wording, blank lines or order fails here.
  // Titles are shown in their LaTeX form.
  EXPECT_EQ(run.console,
            "\nEnter File Name: \nFile Opened\n"
            "Slide: 1 Growth of $\\alpha$ rays\n"
            "Slide: 2 Results\n"
            "\n2 slides converted to frames\n"
            "Written to file: slidesB.tex\n");
  EXPECT_EQ(ReadDocument(dir / "slidesB.tex"), kDocument);
  // Converting must leave the outline itself as it was.
  EXPECT_EQ(ReadFile(dir / "slides.rtf"), kOutline);
}

// The dialogue shows an outline's report as it shows a deck's: a line
// for each slide with characters written as "?", then the suggestion,
// before the summary.
TEST(EndToEndTest, DialogueReportsTheQuestionMarksOfAnOutline) {
  TempDir dir;
  WriteFile(dir / "russian.rtf",
            "{\\rtf1\\ansi\n{\\fonttbl{\\f1\\fcharset204 Arial Cyr;}}\n"
            "\\pard\\plain \\s1 {\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}\n"
            "\\pard\\plain \\s1 {Results\\par}\n"
            "\\pard\\plain \\s2 {\\f1 \\'cc\\'e8\\'f0 and more\\par}\n}\n");
  const auto run = RunFoilsmith(dir, "russian.rtf\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.console,
            "\nEnter File Name: \nFile Opened\n"
            "Slide: 1 ??????\n"
            "Slide: 2 Results\n"
            "russian.rtf: slide 1: 6 characters not in the character table, written as \"?\"\n"
            "russian.rtf: slide 2: 3 characters not in the character table, written as \"?\"\n"
            "russian.rtf: characters written as \"?\" print as themselves with --engine=lualatex\n"
            "\n2 slides converted to frames\n"
            "Written to file: russianB.tex\n");
}

TEST(EndToEndTest, MissingInput) {
  TempDir dir;
  const auto run = RunFoilsmith(dir, "absent.rtf\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.console, "\nEnter File Name: \nOpen Failed\n\n");
  // A failed open must leave nothing behind, neither an empty absentB.tex nor a temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(EndToEndTest, UnwritableOutput) {
  TempDir dir;
  WriteFile(dir / "slides.rtf", kOutline);
  // A folder that already has the output's name makes the write fail without relying on
  // permissions, which would not stop a run as root.
  std::filesystem::create_directory(dir / "slidesB.tex");
  const auto run = RunFoilsmith(dir, "slides.rtf\n");
  EXPECT_EQ(run.exit_code, 1);
  // The slides are still listed, but the count and the "Written to file" line give way to the
  // failure.
  EXPECT_EQ(run.console,
            "\nEnter File Name: \nFile Opened\n"
            "Slide: 1 Growth of $\\alpha$ rays\n"
            "Slide: 2 Results\n"
            "\nWrite Failed: slidesB.tex\n\n");
  EXPECT_EQ(ReadFile(dir / "slides.rtf"), kOutline);
}

TEST(EndToEndTest, StandardInputAtItsEndUsesTestRtf) {
  // An empty standard input and a closed one both give no name, so each run must fall back to
  // test.rtf and succeed.
  for (const bool closed : {false, true}) {
    TempDir dir;
    WriteFile(dir / "test.rtf", kOutline);
    const auto run = RunFoilsmith(dir, "", closed);
    EXPECT_EQ(run.exit_code, 0) << "stdin closed: " << closed;
    EXPECT_NE(run.console.find("Written to file: testB.tex\n"), std::string::npos);
    EXPECT_EQ(ReadDocument(dir / "testB.tex"), kDocument);
  }
}

TEST(EndToEndTest, CarriageReturnLineEndsConvertAlike) {
  TempDir dir;
  std::string crlf;
  for (const char c : std::string(kOutline)) {
    // The \r goes in just before each \n, so the outline differs from kOutline in its line ends
    // alone and must give the same document.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  WriteFile(dir / "windows.rtf", crlf);
  // The typed name ends in \r\n as well; a \r kept as part of it would name a file that is not
  // there.
  const auto run = RunFoilsmith(dir, "windows.rtf\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadDocument(dir / "windowsB.tex"), kDocument);
}

// Names outside ASCII (typed as UTF-8) reach the files they name, on
// Windows too, where no single code page holds all of these, and are
// reported as typed. An older document of the output's name is replaced.
TEST(EndToEndTest, NamesOutsideAscii) {
  for (const std::string base :
       {"caf\u00e9", "\u03b1\u03b2\u03b3-\u00fcber", "\u6f14\u793a"}) {
    SCOPED_TRACE(base);
    TempDir dir;
    WriteFile(dir / (base + ".rtf"), kOutline);
    WriteFile(dir / (base + "B.tex"), "an older document\n");
    const auto run = RunFoilsmith(dir, base + ".rtf\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.console.find("\nWritten to file: " + base + "B.tex\n"), std::string::npos)
        << run.console;
    // Equality with the full text also shows that nothing of the older document remains.
    EXPECT_EQ(ReadDocument(dir / (base + "B.tex")), kDocument);
    EXPECT_EQ(ReadFile(dir / (base + ".rtf")), kOutline);
  }
}

// tests/golden/NAME.rtf converts to exactly tests/golden/NAME.tex.
TEST(EndToEndTest, GoldenDocuments) {
  const std::filesystem::path golden = std::filesystem::path(FOILSMITH_TEST_DIR) / "golden";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(golden)) {
    // The .tex files in the same folder are the expected results, not inputs.
    if (entry.path().extension() != ".rtf") continue;
    const std::string name = entry.path().stem().string();
    TempDir dir;
    // Converting a copy keeps the output out of the golden folder. For an intro.rtf, the run
    // writes introB.tex in the temporary folder, and that is compared with golden/intro.tex.
    WriteFile(dir / (name + ".rtf"), ReadFile(entry.path().string()));
    const auto run = RunFoilsmith(dir, name + ".rtf\n");
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(ReadDocument(dir / (name + "B.tex")),
              ReadFile((golden / (name + ".tex")).string()))
        << name;
    ++compared;
  }
  // Without this count, a folder holding no .rtf files would pass with nothing compared.
  EXPECT_GT(compared, 0) << "no golden documents found in " << golden;
}

}  // namespace
}  // namespace foilsmith
