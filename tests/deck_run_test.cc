// Decks converted by the real binary and through the command line: the
// document both sample decks give, the notes of replaced characters, and
// bad decks that leave the output as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "deck_archive.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::FailingInput;
using testing::ReadFile;
using testing::RunFoilsmith;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// The macro is a string literal joined to "/decks/" at compile time. The trailing slash lets a
// test append a file name, or "pictures/..." for the picture decks, directly.
const std::string kDecks = FOILSMITH_TEST_DIR "/decks/";

// Both samples give this same note. It says slide 6 although five slides are converted, because
// slide numbers count the hidden slide that is left out. The caller's prefix must bring its own ":
// ", since nothing is put between the two.
std::string Notes(const std::string& prefix) {
  return prefix + "slide 6: 3 characters not in the character table, written as \"?\"\n";
}

// The note lines of a console text.
std::string NoteLines(const std::string& console) {
  // Picks the lines out by the singular or the plural wording, so progress text around them does
  // not matter. getline drops the newline, which is put back so that the result compares directly
  // with Notes().
  std::istringstream lines(console);
  std::string line, notes;
  while (std::getline(lines, line)) {
    if (line.find(" characters not in the character table") != std::string::npos ||
        line.find(" character not in the character table") != std::string::npos) {
      notes += line + "\n";
    }
  }
  return notes;
}

TEST(DeckRunTest, DialogueConvertsBothSamplesToTheGoldenDocument) {
  const std::string golden = ReadFile(kDecks + "sample.tex");
  // Without this, an empty golden file would match an empty output and the comparison below would
  // prove nothing.
  ASSERT_FALSE(golden.empty());
  for (const char* name : {"sample.pptx", "sample.odp"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFile(dir / name, ReadFile(kDecks + name));
    // The file name is typed at the prompt. The output name comes from it: the extension is
    // replaced by "B.tex", so both samples write sampleB.tex, each in its own fresh directory.
    const auto run = RunFoilsmith(dir, std::string(name) + "\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(ReadFile(dir / "sampleB.tex"), golden);
    // The 35 characters are exactly the length of the expected text, which ends inside the first
    // word of the progress lines.
    EXPECT_EQ(run.console.substr(0, 35), "\nEnter File Name: \nFile Opened\nSlid");
    EXPECT_NE(run.console.find("\n5 slides converted to frames\nWritten to file: sampleB.tex\n"),
              std::string::npos);
    // Starting at the last mention of the deck's name drops whatever the console put before it on
    // that line. The comparison then runs to the end of the notes, so it also fails if another
    // note follows. If the name is missing, rfind gives npos and substr throws, which fails the
    // test too.
    EXPECT_EQ(NoteLines(run.console).substr(NoteLines(run.console).rfind(name)),
              Notes(std::string(name) + ": "));
  }
}

TEST(DeckRunTest, DialogueLeavesTheOutputOfABadDeck) {
  TempDir dir;
  const std::string sample = ReadFile(kDecks + "sample.pptx");
  // A zip archive keeps its directory at the end, so the first half still begins like a deck but
  // has lost the list of its entries. That is the reason given in the expected message.
  WriteFile(dir / "talk.pptx", sample.substr(0, sample.size() / 2));
  WriteFile(dir / "talkB.tex", "the deck of last week\n");
  const auto run = RunFoilsmith(dir, "talk.pptx\n");
  EXPECT_EQ(run.exit_code, 1);
  // The whole console is compared, so a progress line or a "Written to file" after the failure
  // would be noticed.
  EXPECT_EQ(run.console,
            "\nEnter File Name: \nFile Opened\n\nDamaged deck: talk.pptx (a truncated or corrupt "
            "zip archive: no directory of its entries)\n\n");
  EXPECT_EQ(ReadFile(dir / "talkB.tex"), "the deck of last week\n");
}

// What a run inside the test process leaves behind: the returned status and the text of both
// output streams.
struct InMemoryRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command line in this process with string streams for standard input, output and error,
// which is quicker than starting the binary and lets a test see the two outputs apart.
InMemoryRun RunWith(std::vector<std::string> args, const std::string& input = "") {
  // The program name goes in before any pointer is taken: inserting moves the strings, and
  // pointers collected earlier would dangle.
  args.insert(args.begin(), "foilsmith");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // Ends argv with a null pointer as main's argv does. The count passed below is args.size(),
  // which leaves it out.
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out, err;
  InMemoryRun r;
  r.status = RunCommandLine(static_cast<int>(args.size()), argv.data(), StandardStreams{in, out, err});
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(DeckRunTest, CommandLineBatchWithABadDeck) {
  TempDir dir;
  WriteFile(dir / "a.pptx", ReadFile(kDecks + "sample.pptx"));
  // An outline that is named as a deck is read as one, and refused.
  WriteFile(dir / "b.odp", "{\\rtf1\n\\pard\\plain \\s1 {Title\\par}\n}\n");
  WriteFile(dir / "bB.tex", "kept\n");
  // A deck without any extension, so its first bytes alone have to mark it as one.
  WriteFile(dir / "c", ReadFile(kDecks + "sample.odp"));
  const InMemoryRun r = RunWith({dir / "a.pptx", dir / "b.odp", dir / "c"});
  // One refused input makes the status 1, yet the decks before and after it are converted, as the
  // golden comparisons below show.
  EXPECT_EQ(r.status, 1);
  const std::string golden = ReadFile(kDecks + "sample.tex");
  EXPECT_EQ(ReadFile(dir / "aB.tex"), golden);
  EXPECT_EQ(ReadFile(dir / "cB.tex"), golden);
  EXPECT_EQ(ReadFile(dir / "bB.tex"), "kept\n");
  EXPECT_NE(r.err.find("foilsmith: Not a presentation: " + (dir / "b.odp") +
                       " (not a zip archive)\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(Notes("foilsmith: " + (dir / "a.pptx") + ": ")), std::string::npos);
  EXPECT_NE(r.err.find(Notes("foilsmith: " + (dir / "c") + ": ")), std::string::npos);
  // The notes belong on the error stream, where the two checks above find them, and must not be
  // mixed into standard output.
  EXPECT_EQ(r.out.find("characters not in"), std::string::npos);
}

// A deck whose reading fails partway is a read failure, not a damaged
// deck, and nothing is written.
TEST(DeckRunTest, ReadFailureOfADeck) {
  TempDir dir;
  FailingInput buffer(ReadFile(kDecks + "sample.pptx"), 5000);
  std::istream in(&buffer);
  std::ostringstream out, err;
  // "-" names standard input as the deck, and -o gives the output path, as there is no input name
  // to derive one from.
  std::vector<std::string> args = {"foilsmith", "-o", dir / "talk.tex", "-"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  EXPECT_EQ(RunCommandLine(static_cast<int>(args.size()), argv.data(),
                           StandardStreams{in, out, err}),
            1);
  // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
  // prefix. What follows the colon is left open.
  EXPECT_EQ(err.str().rfind("foilsmith: standard input: cannot read: ", 0), 0u) << err.str();
  EXPECT_FALSE(fs::exists(dir / "talk.tex"));
}

// The exit code stays -1 when the shell could not be started or did not exit normally, so such a
// run cannot pass for a success or for an expected failure of 1.
struct ShellRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

ShellRun Shell(const TempDir& dir, const std::string& command) {
  // The command runs inside the directory, so messages show short relative names. F holds the
  // binary's path for use as "$F". The parentheses make the redirections cover each part of a
  // pipeline, not just its last command.
  const std::string full = "cd '" + dir.path().string() + "' && F='" FOILSMITH_EXE "' && (" +
                           command + ") > .out 2> .err";
  const int status = std::system(full.c_str());
  ShellRun r;
  if (status != -1 && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  r.out = ReadFile(dir / ".out");
  r.err = ReadFile(dir / ".err");
  // Both capture files lie in the directory under test. They are removed so that tests which list
  // or count its entries see what the program left there.
  fs::remove(dir / ".out");
  fs::remove(dir / ".err");
  return r;
}

// A deck in a pipe is told by its first bytes alone.
TEST(DeckRunTest, DeckThroughAPipe) {
  TempDir dir;
  WriteFile(dir / "talk.pptx", ReadFile(kDecks + "sample.pptx"));
  // A pipeline's exit status is that of its last command, here the second cat. What the conversion
  // did is therefore judged by the document and the note below.
  const ShellRun r = Shell(dir, "cat talk.pptx | \"$F\" - | cat");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ReadFile(kDecks + "sample.tex"));
  EXPECT_NE(r.err.find(Notes("foilsmith: standard input: ")), std::string::npos) << r.err;
}

// A deck and an outline of one name make one output: whichever comes
// second is not converted, and the first one's document stays.
TEST(DeckRunTest, ADeckAndAnOutlineOfOneName) {
  const std::string outline = "{\\rtf1\n\\pard\\plain \\s1 {Title\\par}\n}\n";
  const std::string outline_document = testing::kPreamble + std::string(
      "\\section{1}\n\\begin{frame}\n\\frametitle{Title}\n\\pause\n\\end{frame}\n"
      "\\end{document}\n");
  // Both input names lead to talkB.tex. The two cases swap the order, so the result must depend on
  // which input comes first and not on its format.
  struct Case {
    const char* command;
    const char* refused;  // the second input
    const char* first;
    std::string document;
  } cases[] = {
      {"\"$F\" -q talk.rtf talk.pptx", "talk.pptx", "talk.rtf", outline_document},
      {"\"$F\" -q talk.pptx talk.rtf", "talk.rtf", "talk.pptx", ReadFile(kDecks + "sample.tex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    WriteFile(dir / "talk.pptx", ReadFile(kDecks + "sample.pptx"));
    WriteFile(dir / "talk.rtf", outline);
    const ShellRun r = Shell(dir, c.command);
    EXPECT_EQ(r.exit_code, 1);
    const std::string line = "foilsmith: " + std::string(c.refused) +
                             ": not converted: its deck talkB.tex was written from " + c.first +
                             "\n";
    // Compares the end of the error text, as other lines may come before the refusal. The min
    // keeps the subtraction from wrapping round when the text is shorter than the expected line.
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), line.size())), line) << r.err;
    EXPECT_EQ(testing::ReadDocument(dir / "talkB.tex"), c.document);
  }
}

// An input without end named as a deck is refused at the size limit.
TEST(DeckRunTest, EndlessInput) {
  TempDir dir;
  // The zero bytes do not look like a zip archive, so the name ending in .pptx is what makes this
  // a deck. The run ends only if reading stops at the limit.
  fs::create_symlink("/dev/zero", dir / "zero.pptx");
  const ShellRun r = Shell(dir, "\"$F\" zero.pptx");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "foilsmith: Deck too large: zero.pptx (larger than 256 MiB)\n");
  EXPECT_FALSE(fs::exists(dir / "zeroB.tex"));
}

// The pictures of a deck go into the folder beside its document, put in
// place with it or not at all.
TEST(DeckRunTest, PicturesGoWithTheirDocumentOrNotAtAll) {
  const std::string deck = ReadFile(kDecks + "pictures/pictures.pptx");
  ASSERT_FALSE(deck.empty());
  TempDir dir;
  WriteFile(dir / "talk.pptx", deck);
  ShellRun r = Shell(dir, "\"$F\" -o talk.tex talk.pptx");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The folder is the output's name with "-media" for its extension, and a picture is named by its
  // slide and its place there.
  EXPECT_TRUE(fs::is_regular_file(dir / "talk-media/slide1-1.png"));
  EXPECT_TRUE(fs::is_regular_file(dir / "talk-media/slide4-1.png"));
  EXPECT_FALSE(fs::exists(dir / "talk-media/slide5-1.png"));  // the damaged one
  const std::string document = ReadFile(dir / "talk.tex");
  EXPECT_NE(document.find("{talk-media/slide1-1.png}"), std::string::npos);
  EXPECT_EQ(r.err, "foilsmith: talk.pptx: slide 5: 1 picture not shown\n");

  // The document cannot take its name: the old folder stays as it was.
  WriteFile(dir / "talk-media/mine.txt", "kept\n");
  fs::remove(dir / "talk.tex");
  // A directory of the document's name makes the last step fail, after the pictures have been
  // read. mine.txt would be gone if the folder had been replaced before that.
  fs::create_directory(dir / "talk.tex");
  r = Shell(dir, "\"$F\" -o talk.tex talk.pptx");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(dir / "talk-media/mine.txt"), "kept\n");
  EXPECT_TRUE(fs::is_directory(dir / "talk.tex"));
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    // ".talk-m" is seven characters, the start of a hidden working copy of the media folder. None
    // may remain after the failed run.
    EXPECT_NE(entry.path().filename().string().substr(0, 7), ".talk-m") << entry.path();
  }

  // A file where the folder would go: nothing is written.
  fs::remove(dir / "talk.tex");
  // The folder still holds pictures and mine.txt, so it takes remove_all; a plain remove fails on
  // a directory that is not empty.
  fs::remove_all(dir / "talk-media");
  WriteFile(dir / "talk-media", "a file\n");
  r = Shell(dir, "\"$F\" -o talk.tex talk.pptx");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("talk-media"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "talk.tex"));
  EXPECT_EQ(ReadFile(dir / "talk-media"), "a file\n");
}

// On standard output the pictures stand as placeholders, said once; in
// the dialogue they are written beside the document.
TEST(DeckRunTest, PicturesOnStandardOutputAndInTheDialogue) {
  TempDir dir;
  WriteFile(dir / "talk.odp", ReadFile(kDecks + "pictures/pictures.odp"));
  ShellRun r = Shell(dir, "\"$F\" -o - talk.odp");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("includegraphics"), std::string::npos);
  EXPECT_NE(r.out.find("\\fbox{\\parbox{0.714\\linewidth}{\\centering A striped photo}}"),
            std::string::npos);
  EXPECT_NE(r.err.find("\nfoilsmith: talk.odp: 4 pictures not written with the document on "
                       "standard output: shown as placeholders\n"
                       "foilsmith: talk.odp: slide 5: 1 picture not shown\n"),
            std::string::npos)
      << r.err;
  // Searches again from just past the first hit: the message is given once for the deck, not once
  // for each of its four pictures.
  EXPECT_EQ(r.err.find("not written", r.err.find("not written") + 1), std::string::npos);
  // The one entry is talk.odp itself, so no media folder was made. This count relies on Shell()
  // having removed its capture files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  const auto run = RunFoilsmith(dir, "talk.odp\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "talkB-media/slide4-1.pdf"));
  EXPECT_NE(ReadFile(dir / "talkB.tex").find("{talkB-media/slide4-1.pdf}"), std::string::npos);
}

// A picture in a format the build does not convert (EMF in every build,
// others where a picture library is missing) is a placeholder, counted on
// its slide, and one line says which formats they were.
TEST(DeckRunTest, FormatsNotConvertedAreSaidOnce) {
  std::string shapes;
  std::string rels;
  // The three pictures are stacked without overlap: each is 1000000 high and they start at
  // 2000000, 4000000 and 6000000. The id joins a shape's r:embed to its relationship, so both
  // strings are built in one loop.
  for (int i = 1; i <= 3; ++i) {
    const std::string id = "rId" + std::to_string(i);
    shapes += "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(10 + i) +
              "\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"" +
              id + "\"/><a:stretch/></p:blipFill><p:spPr><a:xfrm><a:off x=\"0\" y=\"" +
              std::to_string(i * 2000000) +
              "\"/><a:ext cx=\"3000000\" cy=\"1000000\"/></a:xfrm></p:spPr></p:pic>";
    rels += "<Relationship Id=\"" + id +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\""
            " Target=\"../media/image" + std::to_string(i) + ".emf\"/>";
  }
  std::vector<testing::ZipEntry> entries = testing::PptxEntries({testing::PptxSlide(shapes)});
  // Targets in this part are relative to ppt/slides/, so "../media/image1.emf" means
  // ppt/media/image1.emf, the name under which the loop below stores the picture.
  entries.push_back({"ppt/slides/_rels/slide1.xml.rels",
                     "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                     "org/package/2006/relationships\">" + rels + "</Relationships>"});
  const std::string emf = ReadFile(FOILSMITH_TEST_DIR "/pictures/drawing.emf");
  ASSERT_FALSE(emf.empty());
  for (int i = 1; i <= 3; ++i) {
    entries.push_back({"ppt/media/image" + std::to_string(i) + ".emf", emf});
  }
  TempDir dir;
  WriteFile(dir / "talk.pptx", testing::MakeZip(entries));
  const InMemoryRun r = RunWith({dir / "talk.pptx"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string prefix = "foilsmith: " + (dir / "talk.pptx") + ": ";
  // The whole error text is compared: one line for the format, with the count of all three, and
  // then one for the slide. A line for each picture would fail here.
  EXPECT_EQ(r.err, prefix + "3 pictures shown as placeholders: this build does not convert emf "
                            "pictures\n" +
                       prefix + "slide 1: 3 pictures not shown\n");
  EXPECT_NE(ReadFile(dir / "talkB.tex").find("emf picture, not supported"), std::string::npos);
}

}  // namespace
}  // namespace foilsmith
