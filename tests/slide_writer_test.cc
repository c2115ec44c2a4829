#include "latex/slide_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "latex/text.h"
#include "latex/writer.h"

namespace foilsmith {
namespace {

using model::ListMark;
using Numbering = ListMark::Numbering;
using Punctuation = ListMark::Punctuation;

model::Paragraph Para(std::string text, int level = 1,
                      ListMark::Kind kind = ListMark::Kind::kBullet) {
  model::Paragraph paragraph;
  paragraph.level = level;
  paragraph.mark.kind = kind;
  paragraph.runs.emplace_back();
  paragraph.runs.back().text = std::move(text);
  return paragraph;
}

model::Paragraph Plain(std::string text, int level = 1) {
  return Para(std::move(text), level, ListMark::Kind::kNone);
}

model::Paragraph Numbered(std::string text, int level, Numbering numbering,
                          Punctuation punctuation, int start = 1) {
  model::Paragraph paragraph = Para(std::move(text), level, ListMark::Kind::kNumber);
  paragraph.mark.numbering = numbering;
  paragraph.mark.punctuation = punctuation;
  paragraph.mark.start = start;
  return paragraph;
}

model::Block TextBlock(std::vector<model::Paragraph> paragraphs) {
  model::Block block;
  block.paragraphs = std::move(paragraphs);
  return block;
}

// A slide of one band holding `blocks` in one column.
model::Slide SlideOf(int number, std::vector<model::Block> blocks) {
  model::Slide slide;
  slide.number = number;
  slide.title = Para("T");
  slide.bands.emplace_back();
  slide.bands.back().columns.emplace_back();
  slide.bands.back().columns.back().blocks = std::move(blocks);
  return slide;
}

struct Written {
  std::string document;  // everything after the preamble
  std::vector<std::string> report;
};

Written Write(const model::Presentation& deck) {
  std::ostringstream header, doc, console;
  WriteHeader(header, {}, DeckPackages(deck));
  BeamerWriter writer(BeamerOutput{doc, console, false});
  writer.WriteHeader({}, DeckPackages(deck));
  writer.WritePresentation(deck);
  writer.WriteTrailer();
  std::string all = doc.str();
  return {all.substr(std::min(all.size(), header.str().size())), writer.ReplacementReport()};
}

// What the first frame of a one-slide deck holds after its title.
std::string FrameBody(const model::Slide& slide) {
  model::Presentation deck;
  deck.slides.push_back(slide);
  const std::string document = Write(deck).document;
  const std::string open = "\\frametitle{T}\n\\pause\n";
  const size_t begin = document.find(open);
  const size_t end = document.find("\\end{frame}", begin);
  if (begin == std::string::npos || end == std::string::npos) return "no frame: " + document;
  return document.substr(begin + open.size(), end - begin - open.size());
}

// Bullets, numbers and unmarked paragraphs in one text box: every list
// opens and closes at its level, a change of mark at a level closes the
// list there, and an unmarked paragraph is a plain line outside lists or
// an item without label (and no step of its own) inside one.
TEST(SlideWriterTest, MixedListsOpenAndCloseAtEveryLevel) {
  const struct {
    const char* name;
    std::vector<model::Paragraph> paragraphs;
    const char* latex;
  } cases[] = {
      {"numbers inside bullets, back out",
       {Para("a"), Numbered("n1", 2, Numbering::kLowerAlpha, Punctuation::kParenRight, 3),
        Numbered("n2", 2, Numbering::kLowerAlpha, Punctuation::kParenRight), Para("b")},
       "   \\bi \n   \\item a\n"
       "      \\begin{enumerate}[<+->][a)]\n      \\setcounter{enumi}{2}\n"
       "      \\item n1\n      \\item n2\n      \\end{enumerate}\n"
       "   \\item b\n   \\ei\n"},
      {"plain lines around a list",
       {Plain("intro"), Para("x"), Plain("under x"), Para("y"), Plain("after", 2)},
       "intro\\par\n   \\bi \n   \\item x\n   \\item<1->[] under x\n   \\item y\n"
       "      \\bi \n      \\item<1->[] after\n      \\ei\n   \\ei\n"},
      {"bullets then numbers at one level, numbering restarts on a new style",
       {Para("b"), Numbered("1", 1, Numbering::kArabic, Punctuation::kPeriod),
        Numbered("i", 1, Numbering::kUpperRoman, Punctuation::kParens)},
       "   \\bi \n   \\item b\n   \\ei\n"
       "   \\begin{enumerate}[<+->][1.]\n   \\item 1\n   \\end{enumerate}\n"
       "   \\begin{enumerate}[<+->][(I)]\n   \\item i\n   \\end{enumerate}\n"},
      {"a numbered list two levels down gets a filler item; bullets after it are a list",
       {Numbered("deep", 3, Numbering::kArabic, Punctuation::kPlain, 5), Para("in", 9),
        Numbered("top", 1, Numbering::kLowerRoman, Punctuation::kPeriod)},
       "   \\bi \n   \\item<1->[]\n      \\bi \n      \\item<1->[]\n"
       "         \\begin{enumerate}[<+->][1]\n         \\setcounter{enumi}{4}\n"
       "         \\item deep\n         \\end{enumerate}\n"
       "         \\bi \n         \\item in\n         \\ei\n      \\ei\n   \\ei\n"
       "   \\begin{enumerate}[<+->][i.]\n   \\item top\n   \\end{enumerate}\n"},
      {"nested enumerate counts its own counter",
       {Numbered("a", 1, Numbering::kArabic, Punctuation::kPeriod),
        Numbered("b", 2, Numbering::kArabic, Punctuation::kPeriod, 2)},
       "   \\begin{enumerate}[<+->][1.]\n   \\item a\n"
       "      \\begin{enumerate}[<+->][1.]\n      \\setcounter{enumii}{1}\n      \\item b\n"
       "      \\end{enumerate}\n   \\end{enumerate}\n"},
      {"empty paragraphs are left out, a leading [ is no argument of \\pause or \\item",
       {Para(""), Plain("[x]"), Para("[y]")},
       "{}[x]\\par\n   \\bi \n   \\item {}[y]\n   \\ei\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameBody(SlideOf(1, {TextBlock(c.paragraphs), TextBlock({Plain("end")})})),
              std::string(c.latex) + "end\\par\n")
        << c.name;
  }
}

// The frame of a one-slide deck written for `engine`, its preamble set up
// for the deck's scripts, after its title.
std::string FrameBodyFor(const model::Slide& slide, Engine engine) {
  model::Presentation deck;
  deck.slides.push_back(slide);
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false});
  DocumentSettings settings;
  settings.engine = engine;
  writer.WriteHeader(settings, DeckPackages(deck), DeckScripts(deck));
  writer.WritePresentation(deck);
  writer.WriteTrailer();
  const std::string document = doc.str();
  const std::string open = "\\frametitle{T}\n\\pause\n";
  const size_t begin = document.find(open);
  const size_t end = document.find("\\end{frame}", begin);
  if (begin == std::string::npos || end == std::string::npos) return "no frame: " + document;
  return document.substr(begin + open.size(), end - begin - open.size());
}

// Under LuaLaTeX a paragraph whose text runs right to left (its first
// letter Hebrew or Arabic, or the deck says so) is set right to left: a
// list holds paragraphs of one direction, and one set otherwise than the
// level around it stands in the language of its direction, so that babel
// puts its bullets and levels on the right. A numbered list goes on
// counting across the change; a plain line stands in that language too.
// Text in the paragraphs is written as before. XeLaTeX sets the same
// lists, with its letters of no script of their own (Latin) marked as
// English inside a right-to-left paragraph, digits after them with them;
// pdfLaTeX keeps every paragraph left to right.
TEST(SlideWriterTest, RightToLeftParagraphsUnderTheUnicodeEngines) {
  model::Paragraph marked = Para("Windows 11");
  marked.right_to_left = true;
  const struct {
    const char* name;
    std::vector<model::Paragraph> paragraphs;
    const char* latex;
    const char* xelatex;  // where it differs
  } cases[] = {
      {"an item of each direction on one slide",
       {Para("שלום"), Para("Hello שלום")},
       "   \\begin{otherlanguage}{righttoleft}\\bi \n"
       "   \\item \\foreignlanguage{hebrew}{שלום}\n"
       "   \\ei\\end{otherlanguage}\n"
       "   \\bi \n   \\item Hello \\foreignlanguage{hebrew}{שלום}\n   \\ei\n", nullptr},
      {"levels of both directions inside a right-to-left item",
       {Para("« مرحبا » and more"), Para("عربي", 2), Para("English", 2), Para("عربي")},
       "   \\begin{otherlanguage}{righttoleft}\\bi \n"
       "   \\item « \\foreignlanguage{arabic}{مرحبا} » and more\n"
       "      \\bi \n      \\item \\foreignlanguage{arabic}{عربي}\n      \\ei\n"
       "      \\begin{otherlanguage}{english}\\bi \n      \\item English\n"
       "      \\ei\\end{otherlanguage}\n"
       "   \\item \\foreignlanguage{arabic}{عربي}\n"
       "   \\ei\\end{otherlanguage}\n",
       "   \\begin{otherlanguage}{righttoleft}\\bi \n"
       "   \\item « \\foreignlanguage{arabic}{مرحبا} » \\foreignlanguage{english}{and more}\n"
       "      \\bi \n      \\item \\foreignlanguage{arabic}{عربي}\n      \\ei\n"
       "      \\begin{otherlanguage}{english}\\bi \n      \\item English\n"
       "      \\ei\\end{otherlanguage}\n"
       "   \\item \\foreignlanguage{arabic}{عربي}\n"
       "   \\ei\\end{otherlanguage}\n"},
      {"the deck's direction, and numbers that go on across the change",
       {Numbered("one", 1, Numbering::kArabic, Punctuation::kPeriod, 4), marked,
        Numbered("three", 1, Numbering::kArabic, Punctuation::kPeriod, 4)},
       "   \\begin{enumerate}[<+->][1.]\n   \\setcounter{enumi}{3}\n   \\item one\n"
       "   \\end{enumerate}\n"
       "   \\begin{otherlanguage}{righttoleft}\\bi \n   \\item Windows 11\n"
       "   \\ei\\end{otherlanguage}\n"
       "   \\begin{enumerate}[<+->][1.]\n   \\setcounter{enumi}{3}\n   \\item three\n"
       "   \\end{enumerate}\n",
       "   \\begin{enumerate}[<+->][1.]\n   \\setcounter{enumi}{3}\n   \\item one\n"
       "   \\end{enumerate}\n"
       "   \\begin{otherlanguage}{righttoleft}\\bi \n"
       "   \\item \\foreignlanguage{english}{Windows 11}\n"
       "   \\ei\\end{otherlanguage}\n"
       "   \\begin{enumerate}[<+->][1.]\n   \\setcounter{enumi}{3}\n   \\item three\n"
       "   \\end{enumerate}\n"},
      {"a numbered list of two directions",
       {Numbered("one", 1, Numbering::kArabic, Punctuation::kPeriod),
        Numbered("שתיים", 1, Numbering::kArabic, Punctuation::kPeriod),
        Numbered("שלוש", 1, Numbering::kArabic, Punctuation::kPeriod)},
       "   \\begin{enumerate}[<+->][1.]\n   \\item one\n   \\end{enumerate}\n"
       "   \\begin{otherlanguage}{righttoleft}\\begin{enumerate}[<+->][1.]\n"
       "   \\setcounter{enumi}{1}\n"
       "   \\item \\foreignlanguage{hebrew}{שתיים}\n   \\item \\foreignlanguage{hebrew}{שלוש}\n"
       "   \\end{enumerate}\\end{otherlanguage}\n", nullptr},
      {"plain lines", {Plain("שלום"), Plain("12 hello")},
       "\\begin{otherlanguage}{righttoleft}\\foreignlanguage{hebrew}{שלום}\\par"
       "\\end{otherlanguage}\n12 hello\\par\n", nullptr},
  };
  for (const auto& c : cases) {
    const model::Slide slide = SlideOf(1, {TextBlock(c.paragraphs), TextBlock({Plain("end")})});
    EXPECT_EQ(FrameBodyFor(slide, Engine::kLuaLatex), std::string(c.latex) + "end\\par\n")
        << c.name;
    EXPECT_EQ(FrameBodyFor(slide, Engine::kXeLatex),
              std::string(c.xelatex != nullptr ? c.xelatex : c.latex) + "end\\par\n")
        << c.name;
    const std::string body = FrameBodyFor(slide, Engine::kPdfLatex);
    EXPECT_EQ(body.find("otherlanguage"), std::string::npos) << c.name << "\n" << body;
  }
}

// The deck's scripts say whether a paragraph of its title, text, table
// cells or notes runs right to left.
TEST(SlideWriterTest, DeckScriptsTellRightToLeftParagraphs) {
  model::Presentation deck;
  deck.slides.push_back(SlideOf(1, {TextBlock({Para("Hello שלום")})}));
  deck.slides[0].title = Para("Hello שלום");
  EXPECT_EQ(DeckScripts(deck), static_cast<unsigned>(kHebrewScript));
  deck.slides[0].title = Para("שלום");
  EXPECT_EQ(DeckScripts(deck), kHebrewScript | kRightToLeftParagraphs);
  deck.slides[0].title = Para("Hello");
  deck.slides[0].notes.push_back(Para("שלום"));
  EXPECT_EQ(DeckScripts(deck), kHebrewScript | kRightToLeftParagraphs);
  deck.slides[0].notes.clear();
  model::Paragraph marked = Para("Windows");
  marked.right_to_left = true;
  deck.slides[0].bands[0].columns[0].blocks[0].paragraphs.push_back(marked);
  EXPECT_EQ(DeckScripts(deck), kHebrewScript | kRightToLeftParagraphs);
  model::Block table;
  table.kind = model::Block::Kind::kTable;
  table.table.column_widths = {1};
  model::Cell cell;
  cell.paragraphs = {Para("שלום")};
  table.table.rows = {{cell}};
  model::Presentation cells;
  cells.slides.push_back(SlideOf(1, {table}));
  EXPECT_EQ(DeckScripts(cells), kHebrewScript | kRightToLeftParagraphs);
}

// A table cell's line that runs right to left stands in the right-to-left
// language under the Unicode engines (the cell where it is); the others
// are written as before, and pdfLaTeX has no such language.
TEST(SlideWriterTest, RightToLeftLinesOfTableCells) {
  model::Block table;
  table.kind = model::Block::Kind::kTable;
  table.table.column_widths = {1, 1};
  model::Cell mixed, english;
  mixed.paragraphs = {Para("שלום World"), Para("Hello")};
  english.paragraphs = {Para("Hello שלום")};
  table.table.rows = {{mixed, english}};
  const model::Slide slide = SlideOf(1, {table});
  const std::string lua = FrameBodyFor(slide, Engine::kLuaLatex);
  EXPECT_NE(lua.find("\\hline\n\\foreignlanguage{righttoleft}{\\foreignlanguage{hebrew}{שלום} World}"
                     "\\newline Hello & Hello \\foreignlanguage{hebrew}{שלום} \\\\"),
            std::string::npos)
      << lua;
  const std::string xe = FrameBodyFor(slide, Engine::kXeLatex);
  EXPECT_NE(xe.find("\\foreignlanguage{righttoleft}{\\foreignlanguage{hebrew}{שלום} "
                    "\\foreignlanguage{english}{World}}\\newline Hello & "),
            std::string::npos)
      << xe;
  // A table alone does not make the frame whole: it uncovers nothing.
  EXPECT_EQ(xe.find("foilsmithwhole"), std::string::npos);
  EXPECT_EQ(FrameBodyFor(slide, Engine::kPdfLatex).find("righttoleft"), std::string::npos);
}

// A deck of bullets alone is written as an outline is: its lists change
// direction as the outline's do (writer.h).
TEST(SlideWriterTest, RightToLeftBulletsOfAnOutlineSlide) {
  const model::Slide slide =
      SlideOf(1, {TextBlock({Para("עברית"), Para("nested", 2), Para("שלום", 3), Para("Back")})});
  EXPECT_EQ(FrameBodyFor(slide, Engine::kLuaLatex),
            "   \\begin{otherlanguage}{righttoleft}\\bi \n"
            "   \\item \\foreignlanguage{hebrew}{עברית}\n"
            "      \\begin{otherlanguage}{english}\\bi \n"
            "      \\item nested\n"
            "         \\begin{otherlanguage}{righttoleft}\\bi \n"
            "         \\item \\foreignlanguage{hebrew}{שלום}\n"
            "         \\ei\\end{otherlanguage}\n"
            "         \\ei\\end{otherlanguage}\n"
            "   \\ei\\end{otherlanguage}\n"
            "   \\bi \n"
            "   \\item Back\n"
            "   \\ei\n");
}

// Beamer's enumerate templates for every numbering and punctuation, the
// start set on the counter; letters past z and numbers below one, which
// LaTeX cannot write as letters or roman numerals, are counted in digits.
TEST(SlideWriterTest, NumberingStylesAndStarts) {
  const struct {
    Numbering numbering;
    Punctuation punctuation;
    int start;
    int items;
    const char* opening;
  } cases[] = {
      {Numbering::kArabic, Punctuation::kPeriod, 1, 1, "[1.]\n"},
      {Numbering::kLowerAlpha, Punctuation::kParens, 1, 1, "[(a)]\n"},
      {Numbering::kUpperAlpha, Punctuation::kParenRight, 2, 1,
       "[A)]\n   \\setcounter{enumi}{1}\n"},
      {Numbering::kLowerRoman, Punctuation::kPlain, 4, 1, "[i]\n   \\setcounter{enumi}{3}\n"},
      {Numbering::kUpperRoman, Punctuation::kPeriod, 1, 1, "[I.]\n"},
      {Numbering::kLowerAlpha, Punctuation::kPeriod, 25, 2, "[a.]\n   \\setcounter{enumi}{24}\n"},
      {Numbering::kLowerAlpha, Punctuation::kPeriod, 25, 3, "[1.]\n   \\setcounter{enumi}{24}\n"},
      {Numbering::kUpperAlpha, Punctuation::kPeriod, 0, 1, "[1.]\n   \\setcounter{enumi}{-1}\n"},
      {Numbering::kLowerRoman, Punctuation::kPeriod, -3, 1, "[1.]\n   \\setcounter{enumi}{-4}\n"},
      {Numbering::kArabic, Punctuation::kPeriod, 2000000000, 1,
       "[1.]\n   \\setcounter{enumi}{32766}\n"},
  };
  for (const auto& c : cases) {
    std::vector<model::Paragraph> paragraphs;
    for (int i = 0; i < c.items; ++i) {
      paragraphs.push_back(Numbered("n", 1, c.numbering, c.punctuation, c.start));
    }
    const std::string body = FrameBody(SlideOf(1, {TextBlock(paragraphs)}));
    const std::string expected = "   \\begin{enumerate}[<+->]" + std::string(c.opening);
    EXPECT_EQ(body.substr(0, expected.size()), expected) << body;
  }
}

// Shapes side by side: Beamer columns at the top, their widths in
// proportion to the shapes' (of 95% of the text width), each a column of
// its own lists; a column without a usable width gets an equal share.
TEST(SlideWriterTest, ColumnsInProportion) {
  model::Slide slide = SlideOf(1, {TextBlock({Para("top")})});
  slide.bands.emplace_back();
  for (double share : {1.0, 3.0}) {
    slide.bands.back().columns.emplace_back();
    slide.bands.back().columns.back().share = share;
    slide.bands.back().columns.back().blocks.push_back(TextBlock({Para(share > 2 ? "R" : "L")}));
  }
  EXPECT_EQ(FrameBody(slide),
            "   \\bi \n   \\item top\n   \\ei\n"
            "\\begin{columns}[T]\n"
            "\\begin{column}{0.238\\textwidth}\n   \\bi \n   \\item L\n   \\ei\n\\end{column}\n"
            "\\begin{column}{0.712\\textwidth}\n   \\bi \n   \\item R\n   \\ei\n\\end{column}\n"
            "\\end{columns}\n");
  slide.bands.back().columns[0].share = -1;
  slide.bands.back().columns[1].share = 0;
  EXPECT_NE(FrameBody(slide).find("{0.475\\textwidth}\n   \\bi \n   \\item L"), std::string::npos);
}

model::Cell CellOf(std::vector<model::Paragraph> paragraphs, int columns = 1, int rows = 1) {
  model::Cell cell;
  cell.paragraphs = std::move(paragraphs);
  cell.column_span = columns;
  cell.row_span = rows;
  return cell;
}

model::Cell Covered() {
  model::Cell cell;
  cell.covered = true;
  return cell;
}

// A table: one wrapping column per grid column in proportion, a bold
// header, a cell's paragraphs on lines of their own, column spans as
// \multicolumn, row spans as \multirow with the rules broken under them;
// multirow is loaded only for a deck that has a row span.
TEST(SlideWriterTest, TableWithSpansAndHeader) {
  model::Block block;
  block.kind = model::Block::Kind::kTable;
  model::Table& table = block.table;
  table.column_widths = {1, 1, 2};
  table.header_row = true;
  table.rows = {
      {CellOf({Para("H1")}), CellOf({Para("H2"), Para("&")}, 2), Covered()},
      {CellOf({Para("tall")}, 1, 2), CellOf({Para("x")}), CellOf({Para("y")})},
      {Covered(), CellOf({}), CellOf({Para("[z]"), Para("[w]")})},
  };
  model::Presentation deck;
  deck.slides.push_back(SlideOf(1, {block}));
  std::ostringstream header;
  WriteHeader(header, {}, DeckPackages(deck));
  EXPECT_NE(header.str().find("\\ei}{\\end{itemize}}\n\n\\usepackage{multirow}\n\\title[]{"),
            std::string::npos);
  const std::string body = FrameBody(deck.slides[0]);
  EXPECT_EQ(body,
            "\\par\n{\\setlength{\\tabcolsep}{\\dimexpr\\linewidth/120\\relax}%\n"
            "\\begin{tabular}{p{\\dimexpr\\linewidth*2375/10000\\relax}"
            "p{\\dimexpr\\linewidth*2375/10000\\relax}p{\\dimexpr\\linewidth*4750/10000\\relax}}\n"
            "\\hline\n"
            "\\textbf{H1} & \\multicolumn{2}{p{\\dimexpr\\linewidth*7125/10000+\\tabcolsep*2"
            "\\relax}}{\\textbf{H2\\newline \\&}} \\\\\n"
            "\\hline\n"
            "\\multirow{2}{=}{tall} & x & y \\\\\n"
            "\\cline{2-3}\n"
            " &  & {}[z]\\newline [w] \\\\\n"
            "\\hline\n"
            "\\end{tabular}\\par}\n");

  // A span over cells that are not covered stops short of them, so that
  // no cell's text is lost; without a row span no package is added.
  table.rows = {{CellOf({Para("a")}, 3, 2), CellOf({Para("b")}), Covered()}};
  EXPECT_NE(FrameBody(SlideOf(1, {block})).find("\\textbf{a} & \\textbf{b} &  \\\\\n"),
            std::string::npos);
  // Spans past the grid, widths that are no widths, rows longer than
  // the widths and covered cells under nothing: every cell's text still
  // comes out, in a grid of the longest row's columns.
  table.header_row = false;
  table.column_widths = {0, -5};
  table.rows = {{CellOf({Para("a")}, 1 << 30, 1 << 30), Covered(), Covered()},
                {Covered(), CellOf({Para("b")}), Covered(), CellOf({Para("c")})}};
  EXPECT_EQ(FrameBody(SlideOf(1, {block})),
            "\\par\n{\\setlength{\\tabcolsep}{\\dimexpr\\linewidth/160\\relax}%\n"
            "\\begin{tabular}{p{\\dimexpr\\linewidth*2375/10000\\relax}"
            "p{\\dimexpr\\linewidth*2375/10000\\relax}p{\\dimexpr\\linewidth*2375/10000\\relax}"
            "p{\\dimexpr\\linewidth*2375/10000\\relax}}\n\\hline\n"
            "\\multicolumn{3}{p{\\dimexpr\\linewidth*7125/10000+\\tabcolsep*4\\relax}}{a} &  \\\\\n"
            "\\hline\n & b &  & c \\\\\n\\hline\n\\end{tabular}\\par}\n");

  table.rows = {{CellOf({Para("a")}, 2), Covered(), CellOf({Para("b")})}};
  model::Presentation plain;
  plain.slides.push_back(SlideOf(1, {block}));
  EXPECT_EQ(DeckPackages(plain), "");
  EXPECT_EQ(Write(plain).document.find("multirow"), std::string::npos);
}

// A frame that Beamer shrinks ends its text with a kern, so that the
// depth of its last columns or table counts in the height Beamer
// shrinks by; the notes follow it. A frame that fits has none.
TEST(SlideWriterTest, ShrunkFramesEndWithAKern) {
  model::Block table;
  table.kind = model::Block::Kind::kTable;
  for (int r = 0; r < 60; ++r) table.table.rows.push_back({CellOf({Para("row")})});
  model::Slide crowded = SlideOf(1, {table});
  crowded.notes = {Plain("Say this.")};
  const std::string body = FrameBody(crowded);
  EXPECT_NE(body.find("\\end{tabular}\\par}\n\\par\\kern0pt\n\\note{Say this."), std::string::npos)
      << body;

  model::Slide columns = SlideOf(1, {});
  columns.bands.back().columns.resize(2);
  for (model::Column& column : columns.bands.back().columns) {
    std::vector<model::Paragraph> lines(40, Plain("line"));
    column.blocks.push_back(TextBlock(lines));
  }
  EXPECT_NE(FrameBody(columns).find("\\end{columns}\n\\par\\kern0pt\n"), std::string::npos);

  EXPECT_EQ(FrameBody(SlideOf(1, {TextBlock({Para("fits")})})).find("\\kern"), std::string::npos);
}

// Notes after the content, inside the frame: paragraphs as lines, bullets
// as a list without uncovering steps.
TEST(SlideWriterTest, NotesInsideTheFrame) {
  model::Slide slide = SlideOf(1, {TextBlock({Para("shown")})});
  slide.notes = {Plain("Say this."), Para("point"),
                 Numbered("step", 2, Numbering::kArabic, Punctuation::kParenRight)};
  EXPECT_EQ(FrameBody(slide),
            "   \\bi \n   \\item shown\n   \\ei\n"
            "\\note{Say this.\\par\n   \\begin{itemize}\n   \\item point\n"
            "      \\begin{enumerate}[1)]\n      \\item step\n      \\end{enumerate}\n"
            "   \\end{itemize}\n}\n");
}

// A URL is data: whatever TeX or hyperref reads specially is
// percent-encoded, "#", "&" and an encoded byte keep their meaning, and a
// link of another scheme keeps only its text.
TEST(SlideWriterTest, UrlsAreEncodedAndSchemesChecked) {
  const struct {
    const char* url;
    const char* latex;  // nullptr: refused
  } cases[] = {
      {"http://x/}\\input{/etc/passwd}", "http://x/\\%7D\\%5Cinput\\%7B/etc/passwd\\%7D"},
      {"HTTP://Example.org/a b?q=1&r=%41#top", "HTTP://Example.org/a\\%20b?q=1\\&r=\\%41\\#top"},
      {"https://x/~u/_a^b$c%zz%4", "https://x/\\%7Eu/\\%5Fa\\%5Eb\\%24c\\%25zz\\%254"},
      {"mailto:a@b.org", "mailto:a@b.org"},
      {"FtP://x/\x01\n\xC3\xA9", "FtP://x/\\%01\\%0A\\%C3\\%A9"},
      {"javascript:alert(1)", nullptr},
      {"JavaScript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {" http://x", nullptr},
      {"no scheme", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    EXPECT_EQ(AppendUrl(out, c.url), c.latex != nullptr) << c.url;
    EXPECT_EQ(out, "x" + std::string(c.latex ? c.latex : "")) << c.url;
  }
}

model::Paragraph Linked(std::string before, std::string text, std::string url, int slide = 0) {
  model::Paragraph p = Plain(std::move(before));
  model::Run run;
  run.text = std::move(text);
  run.format.bold = true;
  run.link = std::move(url);
  run.link_slide = slide;
  p.runs.push_back(run);
  run.text = ".";
  run.format.bold = false;
  p.runs.push_back(run);
  return p;
}

// Links: a URL as \href around the runs that have it, a slide of the deck
// as \hyperlink to a target in its frame (one only where links lead); a
// link of a refused scheme, or to a slide that is not written, is text.
TEST(SlideWriterTest, LinksToPagesAndSlides) {
  model::Presentation deck;
  deck.slides.push_back(SlideOf(
      1, {TextBlock({Linked("See ", "docs", "https://x.org/a_b"),
                     Linked("Run ", "this", "javascript:alert(1)"),
                     Linked("Go ", "there", "", 5), Linked("Gone ", "hidden", "", 4)})}));
  deck.slides.push_back(SlideOf(5, {}));
  deck.slides.back().title = Para("Five");
  const std::string document = Write(deck).document;
  EXPECT_NE(document.find("See \\href{https://x.org/a\\%5Fb}{\\textbf{docs}.}\\par\n"
                          "Run \\textbf{this}.\\par\n"
                          "Go \\hyperlink{slide-5}{\\textbf{there}.}\\par\n"
                          "Gone \\textbf{hidden}.\\par\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\\frametitle{Five}\n\\pause\n\\hypertarget<1>{slide-5}{}\n"),
            std::string::npos);
  EXPECT_EQ(document.find("hypertarget<1>{slide-1}"), std::string::npos);
  EXPECT_EQ(document.find("slide-4"), std::string::npos);
}

// A deck with named sections gets \section with each name where its
// section begins, and no numbered ones; the frame before closes first.
TEST(SlideWriterTest, NamedSectionsReplaceNumberedOnes) {
  model::Presentation deck;
  deck.named_sections = true;
  deck.slides.push_back(SlideOf(1, {TextBlock({Para("a")})}));
  deck.slides.back().section = "Intro & {more}";
  deck.slides.push_back(SlideOf(2, {}));
  deck.slides.push_back(SlideOf(3, {}));
  deck.slides.back().section = "End";
  EXPECT_EQ(Write(deck).document,
            "\\section{Intro \\& \\{more\\}}\n\\begin{frame}\n\\frametitle{T}\n\\pause\n"
            "   \\bi \n   \\item a\n   \\ei\n\\end{frame}\n\n"
            "\\begin{frame}\n\\frametitle{T}\n\\pause\n\\end{frame}\n\n"
            "\\section{End}\n\\begin{frame}\n\\frametitle{T}\n\\pause\n"
            "\\end{frame}\n\\end{document}\n");
  deck.named_sections = false;
  const std::string numbered = Write(deck).document;
  EXPECT_EQ(numbered.find("\\section{End}"), std::string::npos);
  EXPECT_EQ(numbered.substr(0, 12), "\\section{1}\n");
}

// A slide-number field is the frame's number; characters written as "?"
// are counted from every kind of text a slide has.
TEST(SlideWriterTest, SlideNumberFieldAndReplacementsFromEveryKind) {
  const std::string han = "\xE6\xBC\xA2";
  model::Paragraph field = Plain("Page ");
  field.runs.emplace_back().kind = model::Run::Kind::kSlideNumber;
  field.runs.back().text = "7";
  model::Block table;
  table.kind = model::Block::Kind::kTable;
  table.table.rows = {{CellOf({Para(han)})}};
  model::Slide slide = SlideOf(2, {TextBlock({field, Plain(han)}), table});
  slide.title = Para(han);
  slide.notes = {Plain(han + han)};
  slide.section = han;
  model::Presentation deck;
  deck.named_sections = true;
  deck.slides.push_back(slide);
  const Written written = Write(deck);
  EXPECT_NE(written.document.find("Page \\insertframenumber{}\\par\n"), std::string::npos);
  EXPECT_EQ(written.report, (std::vector<std::string>{
                                "slide 2: 6 characters not in the character table, written as "
                                "\"?\"",
                                kUnicodeEngineHint}));
}

// The reader's measure of a paragraph covers what the writer writes for
// it: a link's encoded URL, a numbered list's markup.
TEST(SlideWriterTest, DeckMeasureCoversLinksAndLists) {
  const std::string url = "http://x/" + std::string(300, '}');
  const model::Paragraph linked = Linked("a", "b", url);
  EXPECT_GE(DeckParagraphLatexBytes(linked), ParagraphLatexBytes(linked) + 3 * 300);
  const model::Paragraph numbered =
      Numbered("n", 3, Numbering::kUpperRoman, Punctuation::kParens, -32767);
  const std::string body = FrameBody(SlideOf(1, {TextBlock({numbered})}));
  // The filler lists on the way are an item's, as for bullets.
  const size_t list = body.size() - body.find("         \\begin{enumerate}") -
                      std::string("         \\item n\n").size();
  EXPECT_LE(list, DeckParagraphLatexBytes(numbered) - ParagraphLatexBytes(numbered));
}

// Pictures: sized by their shares of the slide, cropped by their own
// measure, named only as the run names them; what is not shown is a framed
// box of its alternate text (as text, never LaTeX) or of what it is.
TEST(SlideWriterTest, PicturesAndPlaceholders) {
  auto picture = [](std::string bytes, std::string alt, std::string failure = "") {
    model::Block block;
    block.kind = model::Block::Kind::kPicture;
    block.picture.bytes = std::move(bytes);
    block.picture.extension = "png";
    block.picture.alt = std::move(alt);
    block.picture.failure = std::move(failure);
    block.picture.width_share = 0.5;
    block.picture.height_share = 0.95;
    block.picture.index = 1;
    return block;
  };
  model::Block cropped = picture("x", "");
  cropped.picture.crop_left = 0.25;
  cropped.picture.crop_bottom = 0.5;
  model::Presentation deck;
  deck.slides.push_back(SlideOf(
      3, {picture("x", "a cat"), cropped, picture("", "100% & $5 {x}", "damaged png picture"),
          picture("", "", "chart")}));
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false});
  writer.WriteHeader({}, DeckPackages(deck));
  writer.WritePresentation(deck, [](int slide, const model::Picture& p) {
    return "talk-media/slide" + std::to_string(slide) + "-" + std::to_string(p.index) + "." +
           p.extension;
  });
  writer.WriteTrailer();
  // Two pictures of no known height (each up to 0.8 of the text's
  // height) do not fit one slide: both are made smaller until they do.
  const std::string document = doc.str();
  EXPECT_NE(document.find("\\newsavebox{\\fspicture}\n"), std::string::npos);
  EXPECT_NE(document.find("{\\centering\n\\includegraphics[width=0.500\\linewidth,"
                          "height=0.262\\textheight,keepaspectratio]{talk-media/slide3-1.png}"
                          "\\par}\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\\sbox{\\fspicture}{\\includegraphics{talk-media/slide3-1.png}}%\n"
                          "\\includegraphics[width=0.500\\linewidth,height=0.262\\textheight,"
                          "keepaspectratio,trim={0.250\\wd\\fspicture} {0.500\\ht\\fspicture} "
                          "{0.000\\wd\\fspicture} {0.000\\ht\\fspicture},clip]"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\\fbox{\\parbox{0.500\\linewidth}{\\centering 100\\% \\& \\$5 "
                          "\\{x\\}}}"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("{\\centering chart}"), std::string::npos);
  EXPECT_EQ(writer.ReplacementReport(),
            std::vector<std::string>{"slide 3: 2 pictures not shown"});

  // Without names (a document on standard output) every picture is a
  // placeholder, and none is counted as not converted.
  const Written plain = Write(deck);
  EXPECT_EQ(plain.document.find("includegraphics"), std::string::npos);
  EXPECT_NE(plain.document.find("{\\centering a cat}"), std::string::npos);
  EXPECT_NE(plain.document.find("{\\centering picture}"), std::string::npos);
  EXPECT_EQ(plain.report, std::vector<std::string>{"slide 3: 2 pictures not shown"});

  for (const char* name : {"a b.png", "x%.png", "a\\b.png", "{x}.png", "~/x.png", ""}) {
    EXPECT_FALSE(PlainPictureName(name)) << name;
  }
  EXPECT_TRUE(PlainPictureName("talk_2-media/slide10-2.pdf"));
}

}  // namespace
}  // namespace foilsmith
