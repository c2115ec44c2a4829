// What the .odp reader puts in the slide model: shapes with text at their
// places, list marks, tables, notes, links, fields, chart titles and
// formula objects, and
// the bounds it keeps on crafted decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deck_error_text.h"
#include "deck_archive.h"
#include "model/presentation.h"
#include "readers/deck/deck.h"
#include "readers/deck/odp_objects.h"
#include "readers/deck/odp_styles.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::MakeOdp;
using testing::MakeZip;
using testing::OdpContent;
using testing::ReadFile;

using Deck = model::Presentation;

// A paragraph as text: "*" before a bullet, "-" before a plain one, the
// numbering ("a)@3": lower-case letters with a parenthesis from 3) before
// a numbered one, and the level before that, and "<" before it all for a
// paragraph the deck sets right to left; runs as their text, a link as
// <text|target>, a slide-number field as {N:shown}, a break as "/".
std::string Describe(const model::Paragraph& p, bool with_mark = true) {
  // The marks and markers built here are the notation in which the tests below write their
  // expected slides, so a change to one character of it means changing the expected strings as
  // well.
  std::string out;
  if (with_mark && p.right_to_left) out += "<";
  if (with_mark) {
    // The level comes straight before the mark, so a top-level bullet reads "1* text" and a
    // numbered paragraph one level down reads "2 a)@3 text".
    out += std::to_string(p.level);
    switch (p.mark.kind) {
      case model::ListMark::Kind::kBullet:
        out += "* ";
        break;
      case model::ListMark::Kind::kNone:
        out += "- ";
        break;
      case model::ListMark::Kind::kNumber: {
        // Both tables are indexed by the enumerator's value, so their order must match
        // model::ListMark's Numbering and Punctuation. An enumerator added there needs an entry
        // here too, or the lookup runs past the end of the array.
        static const char* const kNumbering[] = {"1", "a", "A", "i", "I"};
        static const char* const kPunctuation[] = {".", ")", "()", ""};
        out += " ";
        out += kNumbering[static_cast<int>(p.mark.numbering)];
        out += kPunctuation[static_cast<int>(p.mark.punctuation)];
        // The start value is printed even when it is 1. It belongs to the list rather than to the
        // item, so the second item of a list starting at 5 still reads "@5".
        out += "@" + std::to_string(p.mark.start) + " ";
        break;
      }
    }
  }
  for (const model::Run& run : p.runs) {
    switch (run.kind) {
      case model::Run::Kind::kText:
        // A web or file target is tested before a slide target. A link_slide of 0 means that the
        // run points at no slide, which leaves the numbers from 1 up for real ones.
        if (!run.link.empty()) {
          out += "<" + run.text + "|" + run.link + ">";
        } else if (run.link_slide != 0) {
          out += "<" + run.text + "|#" + std::to_string(run.link_slide) + ">";
        } else {
          out += run.text;
        }
        break;
      case model::Run::Kind::kLineBreak:
        out += "/";
        break;
      case model::Run::Kind::kTab:
        out += "\t";
        break;
      case model::Run::Kind::kSlideNumber:
        // The shown text is kept inside the braces, so a test can tell a live field from plain
        // digits and still check what the deck displayed in its place.
        out += "{N:" + run.text + "}";
        break;
      case model::Run::Kind::kMath:
        out += "{M:" + run.text + "}";
        break;
    }
  }
  return out;
}

// A slide as lines: its title; a band of several columns as "columns:"
// and their shares in percent; each text block's paragraphs; a table as
// "table:" and its column widths (and "header"), then each row's cells
// ([text], with "2x1" for a span of two columns, "~" for a covered cell);
// the notes as "note:" lines.
std::vector<std::string> Describe(const model::Slide& slide) {
  // The title is described without its mark, so its level, bullet and direction never show up in a
  // test's lines. A slide without a title gives "title: " with nothing after it.
  std::vector<std::string> lines{"title: " + Describe(slide.title, false)};
  for (const model::Band& band : slide.bands) {
    // A band with a single column prints no line of its own, which keeps ordinary stacked shapes
    // free of "columns:" lines in the expected output.
    if (band.columns.size() > 1) {
      std::string line = "columns:";
      for (const model::Column& c : band.columns) {
        // Shares are fractions of the band, rounded to whole percent: columns 6 cm and 12 cm wide
        // have shares of 1/3 and 2/3 and print as "33 67".
        line += " " + std::to_string(static_cast<int>(std::lround(c.share * 100)));
      }
      lines.push_back(line);
    }
    for (const model::Column& column : band.columns) {
      for (const model::Block& block : column.blocks) {
        for (const model::Paragraph& p : block.paragraphs) lines.push_back(Describe(p));
        // The block's paragraphs are already printed at this point, so a block of another kind
        // ends here. A picture therefore leaves no trace in these lines; Blocks() further down is
        // the helper that shows pictures.
        if (block.kind != model::Block::Kind::kTable) continue;
        std::string line = "table:";
        // Widths are in micrometres where the deck gives them, so 2 cm prints as 20000. A table
        // without widths has equal columns, printed as 1 each.
        for (int64_t w : block.table.column_widths) line += " " + std::to_string(w);
        if (block.table.header_row) line += " header";
        lines.push_back(line);
        for (const auto& row : block.table.rows) {
          line = "row:";
          for (const model::Cell& cell : row) {
            // The bracket is opened before anything is known about the cell, so an empty cell that
            // fills up a short row prints as "[]" and can be counted in the expected line.
            line += " [";
            if (cell.covered) line += "~";
            if (cell.column_span != 1 || cell.row_span != 1) {
              // Columns come before rows: "2x1" is a cell two columns wide, "1x2" one that is two
              // rows high. Ordinary cells carry no such prefix.
              line += std::to_string(cell.column_span) + "x" + std::to_string(cell.row_span) + " ";
            }
            // The semicolon closes every paragraph, the last one too, so a cell holding two
            // paragraphs cannot be mistaken for a cell holding one longer one.
            for (const model::Paragraph& p : cell.paragraphs) line += Describe(p) + ";";
            line += "]";
          }
          lines.push_back(line);
        }
      }
    }
  }
  for (const model::Paragraph& p : slide.notes) lines.push_back("note: " + Describe(p));
  return lines;
}

Deck Read(const std::string& bytes) {
  Deck deck;
  DeckError error;
  // EXPECT is used because gtest's ASSERT macros return from the function without a value, which a
  // function returning a Deck cannot do. A failed read is reported here and the test carries on
  // with whatever the deck then holds, so callers check the slide count before they index.
  EXPECT_TRUE(ReadDeck(bytes, deck, error)) << DeckMessage(error, "deck");
  return deck;
}

std::vector<std::string> FirstSlide(const std::string& styles, const std::string& shapes) {
  // The shapes go into one unnamed page without a style. Both arguments are pasted in as XML, so a
  // test can define the styles which its shapes refer to by name.
  const Deck deck = Read(MakeOdp(OdpContent(styles, "<draw:page>" + shapes + "</draw:page>")));
  // Without this guard a deck that failed to read would be indexed out of range. The odd line
  // makes the comparison fail with a readable message instead.
  if (deck.slides.empty()) return {"no slide"};
  return Describe(deck.slides[0]);
}

std::string P(const std::string& text, const std::string& attributes = "") {
  // The text is not escaped. This lets callers nest links, fields and frames in a paragraph, but a
  // literal "<" or "&" has to be passed as an entity. The attributes must start with a blank,
  // since nothing separates them from the tag name.
  return "<text:p" + attributes + ">" + text + "</text:p>";
}
std::string At(const std::string& x, const std::string& y, const std::string& w = "10cm",
               const std::string& h = "1cm") {
  // The result starts with a blank so that it can follow a tag name or other attributes directly.
  // With the defaults a shape is 10 cm wide and 1 cm high, so shapes a centimetre or more apart in
  // height do not overlap.
  return " svg:x=\"" + x + "\" svg:y=\"" + y + "\" svg:width=\"" + w + "\" svg:height=\"" + h +
         "\"";
}
// A frame with a text box; `attributes` start with a blank.
std::string Box(const std::string& attributes, const std::string& text) {
  return "<draw:frame" + attributes + "><draw:text-box>" + text + "</draw:text-box></draw:frame>";
}
std::string Title(const std::string& text) {
  // The class attribute is what makes this frame the slide's title. The tests may therefore write
  // it after other shapes, as the case with groups does, and still expect it first.
  return Box(" presentation:class=\"title\"" + At("1cm", "0cm"), P(text));
}
std::string List(const std::string& items, const std::string& attributes = "") {
  // The attributes name the list style or continue a numbering. Without a style name the list
  // falls back on what its frame provides, which the mark tests rely on.
  return "<text:list" + attributes + ">" + items + "</text:list>";
}
std::string Item(const std::string& inside, const std::string& attributes = "") {
  return "<text:list-item" + attributes + ">" + inside + "</text:list-item>";
}

using Lines = std::vector<std::string>;

TEST(OdpShapesTest, EveryShapeWithTextAtItsPlace) {
  // The shapes in these cases are deliberately not written in reading order, so the expected lines
  // come out right only if the reader sorts by position. A line is placed by the smaller of its
  // two heights: the one from y1 = 14 cm to y2 = 13 cm counts as standing at 13 cm, ahead of the
  // connector at 15 cm.
  const struct {
    const char* what;
    std::string styles;
    std::string shapes;
    Lines slide;
  } cases[] = {
      {"text boxes and shapes of every kind, read by their places",
       "",
       Title("Shapes") + Box(At("1cm", "9cm"), P("box at 9")) + "<draw:custom-shape" +
           At("1cm", "5cm") + ">" + P("custom at 5") +
           "<draw:enhanced-geometry draw:type=\"round-rectangle\"/></draw:custom-shape>" +
           "<draw:rect" + At("1cm", "3cm") + ">" + P("rect at 3") + "</draw:rect>" +
           "<draw:ellipse" + At("1cm", "7cm") + ">" + P("ellipse at 7") + "</draw:ellipse>" +
           "<draw:polygon" + At("1cm", "11cm") + ">" + P("polygon at 11") + "</draw:polygon>" +
           "<draw:line svg:x1=\"12cm\" svg:y1=\"14cm\" svg:x2=\"1cm\" svg:y2=\"13cm\">" +
           P("line from 13") + "</draw:line>" +
           "<draw:connector svg:x1=\"1cm\" svg:y1=\"15cm\" svg:x2=\"9cm\" svg:y2=\"15cm\">" +
           P("connector at 15") + "</draw:connector>",
       {"title: Shapes", "1- rect at 3", "1- custom at 5", "1- ellipse at 7", "1- box at 9",
        "1- polygon at 11", "1- line from 13", "1- connector at 15"}},
      {"groups at any depth; a shape's paragraphs stay in order",
       "",
       "<draw:g><draw:g><draw:g>" + Box(At("1cm", "8cm"), P("deep one") + P("deep two")) +
           "</draw:g></draw:g>" + Box(At("1cm", "4cm"), P("shallow")) + "</draw:g>" +
           Title("Groups"),
       {"title: Groups", "1- shallow", "1- deep one", "1- deep two"}},
      // 1in is 25.4mm: after 2.5cm and 25mm, before 72.1pt.
      {"lengths in every unit",
       "",
       Box(At("0cm", "72.1pt"), P("72.1pt")) + Box(At("0cm", "1in"), P("1in")) +
           Box(At("0cm", "2.5cm"), P("2.5cm")) + Box(At("0cm", "24mm"), P("24mm")) +
           Box(At("0cm", "8pc"), P("8pc")) + Box(At("0cm", "100px"), P("100px")),
       {"title: ", "1- 24mm", "1- 2.5cm", "1- 1in", "1- 72.1pt", "1- 100px", "1- 8pc"}},
      {"side by side: columns by width; a transform's translation places a shape",
       "",
       Box(At("12cm", "4cm", "12cm", "5cm"), P("right")) +
           Box(At("0cm", "4cm", "6cm", "5cm"), P("left")) +
           Box(" draw:transform=\"rotate (0.1) translate (0cm 10cm)\" svg:width=\"24cm\""
               " svg:height=\"1cm\"",
               P("below")) +
           Box(" svg:width=\"24cm\" svg:height=\"1cm\"", P("unplaced, after below")),
       {"title: ", "columns: 33 67", "1- left", "1- right", "1- below",
        "1- unplaced, after below"}},
      {"hidden shapes and groups stay out with all they hold",
       "<style:style style:name=\"gr9\" style:family=\"graphic\">"
       "<style:graphic-properties draw:visible=\"false\"/></style:style>",
       Box(" draw:display=\"none\"" + At("0cm", "1cm"), P("display none")) +
           Box(" drawooo:display=\"none\"" + At("0cm", "2cm"), P("drawooo none")) +
           Box(" draw:style-name=\"gr9\"" + At("0cm", "3cm"), P("invisible style")) +
           "<draw:g draw:display=\"none\">" + Box(At("0cm", "4cm"), P("in hidden group")) +
           "</draw:g>" + Box(At("0cm", "5cm"), P("shown")),
       {"title: ", "1- shown"}},
      {"placeholders: decoration out, subtitle and outline as bodies",
       "",
       Box(" presentation:class=\"footer\"" + At("0cm", "1cm"), P("footer")) +
           Box(" presentation:class=\"header\"" + At("0cm", "1cm"), P("header")) +
           Box(" presentation:class=\"date-time\"" + At("0cm", "1cm"), P("date")) +
           Box(" presentation:class=\"page-number\"" + At("0cm", "1cm"),
               P("<text:page-number>"
                 "7</text:page-number>")) +
           "<draw:page-thumbnail" + At("0cm", "1cm") + "/>" +
           Box(" presentation:class=\"subtitle\"" + At("0cm", "2cm"), P("subtitle")) +
           Box(" presentation:class=\"outline\"" + At("0cm", "3cm"), P("outline")) +
           Box(" presentation:class=\"text\"" + At("0cm", "4cm"), P("text placeholder")),
       {"title: ", "1* subtitle", "1* outline", "1- text placeholder"}},
  };
  // The whole slide is compared, so a shape that should have stayed out fails a case just as a
  // missing one does. In the units case the close neighbours are 1in at 25400 micrometres and
  // 72.1pt at about 25435; then 100px follows at about 26458 and 8pc at about 33867.
  for (const auto& c : cases) {
    EXPECT_EQ(FirstSlide(c.styles, c.shapes), c.slide) << c.what;
  }
}

TEST(OdpLengthsTest, LengthsTranslationsAndObjectNames) {
  // Results are whole micrometres, rounded to the nearest: 12pt is 12/72 of 25400, which is 4233.3
  // and gives 4233. Blanks around the length and a leading sign are accepted. A missing unit, an
  // exponent, a blank before the unit, trailing characters and a value too large to hold are
  // refused.
  const struct {
    std::string text;
    bool read;
    int64_t micrometres;
  } lengths[] = {
      {"2.5cm", true, 25000}, {"-1mm", true, -1000}, {"1in", true, 25400},
      {"12pt", true, 4233},   {"1pc", true, 4233},   {"96px", true, 25400},
      {" 3cm ", true, 30000}, {"+0.5mm", true, 500}, {"3", false, 0},
      {"cm", false, 0},       {"1e3mm", false, 0},   {"1.5.2cm", false, 0},
      {"2 cm", false, 0},     {"1cm1", false, 0},    {"99999999999999cm", false, 0},
      {"", false, 0},
  };
  for (const auto& c : lengths) {
    // The odd starting value shows whether a refused length leaves the caller's variable alone;
    // the second check below expects to find -7 still in it.
    int64_t value = -7;
    EXPECT_EQ(deck::ParseOdpLength(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.micrometres : -7) << c.text;
  }
  int64_t x = 0, y = 0;
  // The rotation in front is skipped and the translation alone is taken, so 2cm and 3mm arrive as
  // 20000 and 3000.
  EXPECT_TRUE(deck::ParseOdpTranslate("rotate (0.1) translate (2cm 3mm)", x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t{20000}, int64_t{3000}));
  // Producers differ in how they write this, so a comma and a missing blank before the parenthesis
  // must work as well. The 1pt is 352.8 micrometres and rounds up to 353.
  EXPECT_TRUE(deck::ParseOdpTranslate("translate(-1in,1pt)", x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(int64_t{-25400}, int64_t{353}));
  // Both offsets and the parentheses are required: a lone "translate (2cm)" is refused rather than
  // read with a second offset of zero.
  for (const char* bad : {"rotate (0.1)", "translate (2cm)", "translate 2cm 3cm", ""}) {
    EXPECT_FALSE(deck::ParseOdpTranslate(bad, x, y)) << bad;
  }

  // A crop on a picture 4 cm wide and 2 cm high: top, right, bottom, left.
  const struct {
    // The clip gives lengths to cut off each side, and the result is their share of the picture.
    // The top 0.2cm of a height of 2 cm gives 0.1, and the left 0.3cm of a width of 4 cm gives
    // 0.075. "auto" for a side and a negative length both count as no crop there.
    const char* clip;
    bool read;
    double crop[4];
  } clips[] = {
      {"rect(0.2cm, 0.4cm, 0.1cm, 0.3cm)", true, {0.1, 0.1, 0.05, 0.075}},
      {"rect(0cm 1cm 0cm auto)", true, {0, 0.25, 0, 0}},
      {"rect(-1cm, 0cm, 0cm, 0cm)", true, {0, 0, 0, 0}},
      {"rect(1.5cm, 0cm, 1cm, 0cm)", false, {}},  // nothing of its height left
      {"rect(1cm, 1cm, 1cm)", false, {}},
      {"auto", false, {}},
      {"", false, {}},
  };
  for (const auto& c : clips) {
    // The values start outside the range of a crop, so a side the parser failed to write would be
    // noticed in the comparison below.
    double crop[4] = {-1, -1, -1, -1};
    // The two sizes are width and then height in micrometres, while the clip starts with the top,
    // which is measured against the height. Cutting 1.5cm and 1cm from a height of 2 cm leaves
    // nothing, so that clip is refused as a whole.
    ASSERT_EQ(deck::ParseOdpClip(c.clip, 40000, 20000, crop), c.read) << c.clip;
    if (!c.read) continue;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(crop[i], c.crop[i], 1e-9) << c.clip << " " << i;
  }

  const struct {
    // Leading "./" steps and one closing slash are dropped. What is left must be a plain relative
    // folder: parent steps, absolute paths, empty or "." steps in the middle, URLs and drive
    // letters are all refused, so a link cannot name a place outside the package.
    std::string href;
    std::string folder;  // empty: refused
  } objects[] = {
      {"./Object 1", "Object 1"},
      {"Object 2/", "Object 2"},
      {"././a/b", "a/b"},
      {"../Object 1", ""},
      {"/Object 1", ""},
      {"a/../../b", ""},
      {"a//b", ""},
      {"http://example.org/x", ""},
      {"C:\\x", ""},
      {"./", ""},
      {"", ""},
      {"a/./b", ""},
  };
  for (const auto& c : objects) {
    // A fresh string for every case lets the second check below also show that a refused reference
    // leaves the folder empty.
    std::string folder;
    EXPECT_EQ(deck::OdpObjectFolder(c.href, folder), !c.folder.empty()) << c.href;
    EXPECT_EQ(folder, c.folder) << c.href;
  }
}

// A paragraph whose style, or whose shape's style where its own says
// nothing, has the writing mode right to left is set so; "lr-tb", which
// LibreOffice writes on every shape, and "page" say nothing of the text.
TEST(OdpShapesTest, RightToLeftParagraphsByTheirWritingMode) {
  // Three paragraph styles and two shape styles cover the combinations: a paragraph deciding for
  // itself, a paragraph leaving the choice to its shape, and a shape whose own mode is the
  // ordinary left to right.
  const std::string styles =
      "<style:style style:name=\"R\" style:family=\"paragraph\">"
      "<style:paragraph-properties style:writing-mode=\"rl-tb\"/></style:style>"
      "<style:style style:name=\"L\" style:family=\"paragraph\">"
      "<style:paragraph-properties style:writing-mode=\"lr-tb\"/></style:style>"
      "<style:style style:name=\"G\" style:family=\"paragraph\">"
      "<style:paragraph-properties style:writing-mode=\"page\"/></style:style>"
      "<style:style style:name=\"shapeR\" style:family=\"presentation\">"
      "<style:paragraph-properties style:writing-mode=\"rl-tb\"/></style:style>"
      "<style:style style:name=\"shapeL\" style:family=\"presentation\">"
      "<style:paragraph-properties style:writing-mode=\"lr-tb\"/></style:style>";
  // The paragraph's own direction is looked at first. In the right-to-left shape, "own" is left to
  // right through its style L, while "page" names no direction and takes the shape's, as the
  // unstyled paragraph does. The parentheses around the expected lines keep the commas inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(FirstSlide(styles,
                       Title("T") +
                           Box(" presentation:style-name=\"shapeL\"" + At("1cm", "2cm"),
                               P("right", " text:style-name=\"R\"") +
                                   P("left", " text:style-name=\"L\"") + P("plain")) +
                           Box(" presentation:style-name=\"shapeR\"" + At("1cm", "5cm"),
                               P("from the shape") + P("page", " text:style-name=\"G\"") +
                                   P("own", " text:style-name=\"L\""))),
            (Lines{"title: T", "<1- right", "1- left", "1- plain", "<1- from the shape",
                   "<1- page", "1- own"}));
}

// The list styles the mark cases use.
const char kListStyles[] =
    "<text:list-style style:name=\"Bul\">"
    "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"&#x25CF;\"/>"
    "<text:list-level-style-number text:level=\"2\" style:num-format=\"i\" "
    "style:num-suffix=\".\"/>"
    "</text:list-style>"
    "<text:list-style style:name=\"Num\">"
    "<text:list-level-style-number text:level=\"1\" style:num-format=\"1\" style:num-suffix=\".\"/>"
    "<text:list-level-style-number text:level=\"2\" style:num-format=\"a\" style:num-suffix=\")\" "
    "text:start-value=\"3\"/>"
    "<text:list-level-style-number text:level=\"3\" style:num-format=\"A\" style:num-prefix=\"(\" "
    "style:num-suffix=\")\"/>"
    "</text:list-style>"
    "<text:list-style style:name=\"Big\">"
    "<text:list-level-style-number text:level=\"1\" style:num-format=\"I\"/>"
    "</text:list-style>"
    "<text:list-style style:name=\"Off\">"
    "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"\"/>"
    "<text:list-level-style-number text:level=\"2\" style:num-format=\"\"/>"
    "</text:list-style>"
    "<style:style style:name=\"prN\" style:family=\"presentation\"><style:graphic-properties>"
    "<text:list-style><text:list-level-style-number text:level=\"1\" style:num-format=\"A\" "
    "style:num-suffix=\".\"/></text:list-style></style:graphic-properties></style:style>";

TEST(OdpMarksTest, BulletsAndNumbersByTheListStyleInForce) {
  // An outline frame is tested apart from a plain text box because its default differs: a bare
  // paragraph gets a bullet in the outline frame and no mark in the text box.
  const std::string outline = " presentation:class=\"outline\"";
  // A list's level picks the entry within its style. "numbered" sits in a list nested in another,
  // so with style Num it takes the level 2 entry and reads "2 a)@3", although Num's first level
  // counts 1., 2. from 1. Style Bul has a roman entry for level 2, which must not be used once the
  // inner list names its own style.
  const struct {
    const char* what;
    std::string shapes;
    Lines slide;
  } cases[] = {
      {"a text box: plain paragraphs, a list without a style as bullets",
       Box("", P("plain") + List(Item(P("bullet"))) + P("plain again")),
       {"title: ", "1- plain", "1* bullet", "1- plain again"}},
      {"numbers of every format, the style inherited by nested lists",
       Box("", List(Item(P("one") +
                         List(Item(P("a from 3")) + Item(List(Item(P("capital in parens")))))) +
                        Item(P("two")),
                    " text:style-name=\"Num\"") +
                   List(Item(P("roman")), " text:style-name=\"Big\"")),
       {"title: ", "1 1.@1 one", "2 a)@3 a from 3", "3 A()@1 capital in parens", "1 1.@1 two",
        "1 I@1 roman"}},
      {"a nested list's own style wins",
       Box("", List(Item(P("bullet") + List(Item(P("numbered")), " text:style-name=\"Num\"")),
                    " text:style-name=\"Bul\"")),
       {"title: ", "1* bullet", "2 a)@3 numbered"}},
      {"no mark: empty bullet, empty format, header, an item's later paragraph",
       Box("", List(Item(P("empty bullet") + List(Item(P("empty format")))),
                    " text:style-name=\"Off\"") +
                   List("<text:list-header>" + P("header") + "</text:list-header>" +
                            Item(P("first") + P("second of item")),
                        " text:style-name=\"Num\"")),
       {"title: ", "1- empty bullet", "2- empty format", "1- header", "1 1.@1 first",
        "1- second of item"}},
      {"outline frames: bullets without a list or style, numbers by their style",
       Box(outline, P("bare") + List(Item(P("unstyled")), " text:style-name=\"Nowhere\"") +
                        List(Item(P("numbered")), " text:style-name=\"Num\"")),
       {"title: ", "1* bare", "1* unstyled", "1 1.@1 numbered"}},
      {"the list style of the frame's presentation style",
       Box(outline + " presentation:style-name=\"prN\"", List(Item(P("from the style")))),
       {"title: ", "1 A.@1 from the style"}},
      {"start values: an item's first; continued numbering",
       Box("",
           List(Item(P("five"), " text:start-value=\"5\"") + Item(P("six")),
                " text:style-name=\"Num\"") +
               P("between") +
               List(Item(P("seven")), " text:style-name=\"Num\" text:continue-numbering=\"true\"")),
       {"title: ", "1 1.@5 five", "1 1.@5 six", "1- between", "1 1.@7 seven"}},
  };
  // The number after "@" is where the list starts, not what the item shows. "five" and "six" both
  // read "@5" and their position adds the rest; the continued list starts at 7 because those two
  // items used up 5 and 6. A second paragraph in an item has no mark and does not count.
  for (const auto& c : cases) {
    EXPECT_EQ(FirstSlide(kListStyles, c.shapes), c.slide) << c.what;
  }
}

TEST(OdpTablesTest, GridSpansAndHeader) {
  // The two widths use different units, so the expected 20000 and 30000 also show that column
  // widths go through the same conversion to micrometres as positions do.
  const std::string styles =
      "<style:style style:name=\"co1\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"2cm\"/></style:style>"
      "<style:style style:name=\"co2\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"30mm\"/></style:style>";
  // The position sits on the frame and not on the table, since the frame is what places the table
  // among the other shapes.
  const auto table = [](const std::string& attributes, const std::string& inside) {
    return "<draw:frame" + At("0cm", "5cm") + "><table:table" + attributes + ">" + inside +
           "</table:table></draw:frame>";
  };
  const auto cell = [](const std::string& text, const std::string& attributes = "") {
    return "<table:table-cell" + attributes + ">" + P(text) + "</table:table-cell>";
  };
  const std::string row = "<table:table-row>";
  const std::string end = "</table:table-row>";
  // A header row can be stated in two ways, by an attribute of the table or by a group around the
  // rows, and both end up as the same flag. The covered cells behind a span stay in the grid as
  // "[~]", so every row keeps the same number of cells.
  const struct {
    const char* what;
    std::string shapes;
    Lines slide;
  } cases[] = {
      {"widths from the column styles, repeated; spans and covered cells; header row",
       table(" table:use-first-row-styles=\"true\"",
             "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"2\"/>"
             "<table:table-column table:style-name=\"co2\"/>" +
                 row + cell("a") + cell("b") + cell("c") + end + row +
                 cell("wide", " table:number-columns-spanned=\"2\"") +
                 "<table:covered-table-cell/>" + cell("tall", " table:number-rows-spanned=\"2\"") +
                 end + row + cell("d") + cell("e") + "<table:covered-table-cell/>" + end),
       {"title: ", "table: 20000 20000 30000 header", "row: [1- a;] [1- b;] [1- c;]",
        "row: [2x1 1- wide;] [~] [1x2 1- tall;]", "row: [1- d;] [1- e;] [~]"}},
      {"no widths: equal; a header-rows group; a list in a cell keeps its mark",
       table("",
             "<table:table-column table:number-columns-repeated=\"2\"/>"
             "<table:table-header-rows>" +
                 row + cell("h1") + cell("h2") + end + "</table:table-header-rows>" + row +
                 "<table:table-cell>" + List(Item(P("listed"))) + "</table:table-cell>" +
                 cell("x") + end),
       {"title: ", "table: 1 1 header", "row: [1- h1;] [1- h2;]", "row: [1* listed;] [1- x;]"}},
      {"ragged rows fill the grid; a table in a cell is its text",
       table("", "<table:table-column/>" + row + cell("only") + end + row + cell("one") +
                     "<table:table-cell><table:table><table:table-row>" + cell("inner") +
                     "</table:table-row></table:table></table:table-cell>" + end),
       {"title: ", "table: 1 1", "row: [1- only;] []", "row: [1- one;] [1- inner;]"}},
      {"a table is placed by its frame among the other shapes",
       Box(At("0cm", "9cm"), P("below the table")) + table("", row + cell("cell") + end) +
           Box(At("0cm", "1cm"), P("above the table")),
       {"title: ", "1- above the table", "table: 1", "row: [1- cell;]", "1- below the table"}},
  };
  // In the ragged case one column is declared but the second row has two cells. The grid takes the
  // wider count of two, the first row is filled with an empty cell, and the widths become "1 1".
  for (const auto& c : cases) {
    EXPECT_EQ(FirstSlide(styles, c.shapes), c.slide) << c.what;
  }
}

TEST(OdpNotesTest, TheNotesFrameOnly) {
  // The notes page carries more than the notes: a thumbnail, a loose text box and a frame classed
  // as a title. The last is there to show that it neither joins the notes nor replaces the slide's
  // own title.
  const std::string notes =
      "<presentation:notes><draw:page-thumbnail presentation:class=\"page\"/>" +
      Box(" presentation:class=\"notes\"", P("say this") + List(Item(P("and this")))) +
      Box("", P("a box on the notes page")) +
      Box(" presentation:class=\"title\"", P("not a title")) + "</presentation:notes>";
  // The list inside the notes frame keeps its bullet, so notes paragraphs go through the same mark
  // rules as the text of a shape.
  EXPECT_EQ(FirstSlide("", Title("With notes") + notes),
            (Lines{"title: With notes", "note: 1- say this", "note: 1* and this"}));
}

TEST(OdpLinksTest, UrlsAsWrittenAndPagesByName) {
  const auto a = [](const std::string& href, const std::string& text) {
    return "<text:a xlink:href=\"" + href + "\">" + text + "</text:a>";
  };
  // The first address holds "%20", which must stay as written, and "&amp;", which is XML escaping
  // and must come out as a plain "&". The remaining links cover a later page, a hidden page, the
  // page itself, a name no page has, a mail address and a relative file.
  const std::string page1 =
      "<draw:page draw:name=\"First\">" +
      Box("", P("see " + a("https://example.org/a%20b?x=1&amp;y=2#top", "the site") + " now") +
                  P(a("#Last page", "to the end") + " " + a("#Hidden", "to hidden") + " " +
                    a("#First", "to here") + " " + a("#Nowhere", "nowhere") + " " +
                    a("mailto:a@example.org", "mail") + a("../other.odp", "file"))) +
      "</draw:page>";
  // The page is hidden by its drawing-page style, which is defined in the styles passed along with
  // the pages below.
  const std::string hidden =
      "<draw:page draw:name=\"Hidden\" draw:style-name=\"dpH\">" + Title("H") + "</draw:page>";
  const std::string last =
      "<draw:page draw:name=\"Last page\">" + Title("Last " + a("#First", "back")) + "</draw:page>";
  const Deck deck = Read(MakeOdp(OdpContent(
      "<style:style style:name=\"dpH\" style:family=\"drawing-page\">"
      "<style:drawing-page-properties presentation:visibility=\"hidden\"/></style:style>",
      page1 + hidden + last)));
  // The hidden page makes no slide, so index 1 is the page named "Last page". The check must end
  // the test on failure because both slides are indexed next.
  ASSERT_EQ(deck.slides.size(), 2u);
  // Link numbers count the hidden page: "Last page" is #3 although it stands at index 1 of the
  // slides, and the hidden page itself is still reached as #2. A name that no page carries leaves
  // "nowhere" as plain text. Links to later pages work, so names cannot be resolved while the
  // pages are still being read in order.
  EXPECT_EQ(Describe(deck.slides[0]),
            (Lines{"title: ", "1- see <the site|https://example.org/a%20b?x=1&y=2#top> now",
                   "1- <to the end|#3> <to hidden|#2> <to here|#1> nowhere "
                   "<mail|mailto:a@example.org><file|../other.odp>"}));
  // Links in a title survive too, here one leading backwards in the deck.
  EXPECT_EQ(Describe(deck.slides[1]), (Lines{"title: Last <back|#1>"}));
}

TEST(OdpFieldsTest, SlideNumberAndShownText) {
  // The page number alone becomes a field, with the placeholder text "<number>" kept as what was
  // shown. The page count, date and time are taken as the text the deck displays: the date reads
  // "3/5/24" and not its stored value 2024-03-05.
  EXPECT_EQ(FirstSlide("", Box("", P("slide <text:page-number>&lt;number&gt;</text:page-number>"
                                     " of <text:page-count>9</text:page-count>, "
                                     "<text:date text:date-value=\"2024-03-05\">3/5/24</text:date>"
                                     " <text:time>10:00</text:time>"))),
            (Lines{"title: ", "1- slide {N:<number>} of 9, 3/5/24 10:00"}));
}

// A chart object: its office:chart's title paragraphs.
std::string ChartPart(const std::string& title) {
  // The part also carries a series and a data table with the text "data 42". They are there so
  // that a reader collecting all paragraphs of the part, and not just those of the title, would
  // fail the comparison. The title is passed as ready-made paragraphs, so it can hold several.
  return "<?xml version=\"1.0\"?><office:document-content"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
         "<office:body><office:chart><chart:chart><chart:title>" +
         title +
         "</chart:title><chart:plot-area><chart:series><chart:data-point/></chart:series>"
         "</chart:plot-area><table:table xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:"
         "table:1.0\"><table:table-row><table:table-cell><text:p>data 42</text:p>"
         "</table:table-cell></table:table-row></table:table></chart:chart></office:chart>"
         "</office:body></office:document-content>";
}

TEST(OdpChartsTest, TheTitleWhereTheChartStands) {
  // The frame pairs the object with a replacement picture, and its height decides where the
  // title's text lands among the other shapes.
  const auto object = [](const std::string& y, const std::string& href) {
    return "<draw:frame presentation:class=\"chart\"" + At("0cm", y) +
           "><draw:object xlink:href=\"" + href +
           "\"/><draw:image xlink:href=\"./ObjectReplacements/Object 1\"/></draw:frame>";
  };
  // The same chart is referred to twice, with "./" in front and with a closing slash, and both
  // must find it. The objects from 7cm down are no chart, refused references or absent from the
  // archive, and they must add no text.
  const std::string content = OdpContent(
      "", "<draw:page>" + Box(At("0cm", "9cm"), P("below")) + object("5cm", "./Object 1") +
              object("5.5cm", "Object 1/") + object("6cm", "Object 2") +
              object("7cm", "./Object 3") + object("8cm", "../Object 1") +
              object("8cm", "/Object 1") + object("8cm", "./Missing") + "</draw:page>");
  const std::string not_chart =
      "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:"
      "opendocument:xmlns:office:1.0\"><office:body><office:formula/></office:body>"
      "</office:document-content>";
  // The archive is built by hand because every object needs its own content.xml in a folder named
  // like the object. The two blanks in "Sales  by year" are expected to come out as one, following
  // the way OpenDocument collapses white space.
  const Deck deck = Read(
      MakeZip({{"content.xml", content},
               {"Object 1/content.xml", ChartPart("<text:p>Sales  by year</text:p>")},
               {"Object 2/content.xml", ChartPart("<text:p>Two</text:p><text:p>lines</text:p>")},
               {"Object 3/content.xml", not_chart}}));
  ASSERT_EQ(deck.slides.size(), 1u);
  // Two title paragraphs become two lines, in order, and "below" comes last although it is written
  // first, since it stands at 9cm.
  EXPECT_EQ(Describe(deck.slides[0]), (Lines{"title: ", "1- Sales by year", "1- Sales by year",
                                             "1- Two", "1- lines", "1- below"}));

  // A chart part that breaks a limit refuses the deck as any part would.
  DeckLimits limits;
  // The title of 5000 letters alone puts the chart part beyond 4096 bytes. This shows that limits
  // hold for parts which the reader opens by following a link from a slide, and that breaking one
  // there fails the whole read instead of dropping the chart.
  limits.part_bytes = 4096;
  Deck refused;
  DeckError error;
  EXPECT_FALSE(ReadDeck(MakeZip({{"content.xml", content},
                                 {"Object 1/content.xml",
                                  ChartPart("<text:p>" + std::string(5000, 'x') + "</text:p>")}}),
                        refused, error, limits));
  EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
}

// A formula object: MathML in the object's content.xml.
std::string MathPart(const std::string& body) {
  // The annotation holds the formula a second time in another notation. Its text "source" must not
  // turn up in the formula's own text, which the tests compare exactly.
  return "<?xml version=\"1.0\"?><math xmlns=\"http://www.w3.org/1998/Math/MathML\" "
         "display=\"block\"><semantics>" +
         body + "<annotation encoding=\"StarMath 5.0\">source</annotation></semantics></math>";
}

// A slide's blocks as lines, pictures among them: "picture: why not" for
// a placeholder, "picture: ext" for one shown; a formula as {M:text}.
std::vector<std::string> Blocks(const model::Slide& slide) {
  // Column shares, tables and notes are left out here, so this helper suits slides of plain text,
  // formulas and pictures. The slide form of Describe() covers the rest.
  std::vector<std::string> lines{"title: " + Describe(slide.title, false)};
  for (const model::Band& band : slide.bands) {
    for (const model::Column& column : band.columns) {
      for (const model::Block& block : column.blocks) {
        if (block.kind == model::Block::Kind::kPicture) {
          // A picture that cannot be shown carries the reason instead of an extension, so an
          // unexpected placeholder turns up in a failed comparison with its cause.
          lines.push_back("picture: " + (block.picture.shown() ? block.picture.extension
                                                               : block.picture.failure));
        }
        for (const model::Paragraph& p : block.paragraphs) {
          // The suffix is added after the paragraph's whole text, once for every formula in it. A
          // formula amid words therefore reads "1- so {M:...} holds (inline)" and not with the
          // suffix beside the formula.
          std::string line = Describe(p);
          for (const model::Run& run : p.runs) {
            if (run.kind == model::Run::Kind::kMath && run.formula != nullptr) {
              line += run.formula->display ? " (display)" : " (inline)";
            }
          }
          lines.push_back(line);
        }
      }
    }
  }
  return lines;
}

TEST(OdpFormulasTest, AFormulaObjectIsMathInItsPlace) {
  // A frame holds the object and its replacement picture, as Impress
  // saves it.
  const auto object = [](const std::string& y, const std::string& href) {
    return "<draw:frame" + At("2cm", y) + "><draw:object xlink:href=\"" + href +
           "\"/><draw:image xlink:href=\"./ObjectReplacements/Object 1\"/></draw:frame>";
  };
  // This picture stands in the archive as the replacement for Object 1, and every frame made by
  // the lambda above points at it.
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
      "<rect width=\"10\" height=\"10\"/></svg>";
  // The row has five parts: a power, a plus, a one, an equals sign and a zero. The power's
  // exponent is itself a row of two letters, which is why the text form puts it in parentheses.
  // The two escaped bytes are one letter in UTF-8.
  const std::string formula = MathPart(
      "<mrow><msup><mi>e</mi><mrow><mi>i</mi><mi>\xCF\x80</mi></mrow></msup><mo>+</mo>"
      "<mn>1</mn><mo>=</mo><mn>0</mn></mrow>");
  const std::string content = OdpContent(
      "", "<draw:page>" + Title("Formulas") + Box(At("2cm", "9cm"), P("below")) +
              object("5cm", "./Object 1") + Box(At("2cm", "3cm"), P("above")) +
              // In a paragraph's text, a frame's formula is inline.
              Box(At("2cm", "11cm"),
                  P("so <draw:frame><draw:object xlink:href=\"Object 1\"/></draw:frame> holds")) +
              // Objects that are no formula keep their replacement picture.
              object("12cm", "../Object 1") + object("13cm", "./Missing") +
              object("14cm", "./Object 3") + "</draw:page>");
  // Object 3 is well-formed XML with a root other than math, so that a part which parses but holds
  // no formula is tested apart from a refused reference and a missing part.
  const Deck deck =
      Read(MakeZip({{"content.xml", content},
                    {"Object 1/content.xml", formula},
                    {"Object 3/content.xml", "<?xml version=\"1.0\"?><html/>"},
                    {"ObjectReplacements/Object 1", svg}}));
  ASSERT_EQ(deck.slides.size(), 1u);
  const std::string text = "{M:e^(i\xCF\x80)+1=0}";
  // A frame standing on its own gives a display formula, a frame within a paragraph an inline one.
  // The formula's replacement picture is not listed beside it, so the object wins where it can be
  // read. The three other frames fall back on the SVG, which the model holds as a picture with the
  // extension pdf.
  EXPECT_EQ(Blocks(deck.slides[0]),
            (Lines{"title: Formulas", "1- above", "1- " + text + " (display)", "1- below",
                   "1- so " + text + " holds (inline)", "picture: pdf", "picture: pdf",
                   "picture: pdf"}));

  // The tree is the reader's; here it is only checked to be the
  // formula's.
  const model::Run& run = deck.slides[0].bands[1].columns[0].blocks[0].paragraphs[0].runs[0];
  // The run is reached by fixed indexes: band 0 is "above" at 3cm and band 1 the formula at 5cm,
  // so moving shapes in the deck above means changing them. The check has to stop the test, as the
  // next line follows the pointer.
  ASSERT_NE(run.formula, nullptr);
  // Five children means that the semantics element and the outer row add no level of their own,
  // and that the annotation is not counted as a part of the formula.
  EXPECT_EQ(run.formula->root.children.size(), 5u);
}

TEST(OdpFormulasTest, CraftedFormulasStayBounded) {
  // The outcome is returned as text, so one comparison covers the kind of refusal, the part named
  // in it and the limit it quotes. A deck that is accepted gives "read", which can match none of
  // the messages.
  const auto refusal = [](const std::string& part) {
    const std::string content = OdpContent(
        "", "<draw:page><draw:frame" + At("2cm", "5cm") +
                "><draw:object xlink:href=\"./Object 1\"/></draw:frame></draw:page>");
    Deck deck;
    DeckError error;
    if (ReadDeck(MakeZip({{"content.xml", content}, {"Object 1/content.xml", part}}), deck,
                 error)) {
      return std::string("read");
    }
    return DeckHeadline(error.kind) + ": " + error.reason;
  };
  std::string deep = "<mi>x</mi>";
  // The thousand roots stand inside the math and semantics elements and still hold a letter, so
  // the innermost element lies at depth 1003, a little beyond the limit of 1000.
  for (int i = 0; i < 1000; ++i) deep = "<msqrt>" + deep + "</msqrt>";
  EXPECT_EQ(refusal(MathPart(deep)),
            "Deck too large: Object 1/content.xml nests elements more than 1000 deep");
  std::string many;
  // One element more than the 100000 parts a formula may have, all of them side by side, so the
  // nesting limit plays no role.
  for (int i = 0; i < 100001; ++i) many += "<mi/>";
  EXPECT_EQ(refusal(MathPart(many)),
            "Deck too large: Object 1/content.xml holds a formula of more than 100000 parts");
  // The closing tag lacks its ">", which makes the part malformed. The rest of the message comes
  // from the parsing, so the comparison stops after 42 characters, enough to cover the kind of
  // refusal and the name of the part.
  EXPECT_EQ(refusal(MathPart("<mi>x</mi")).substr(0, 42),
            "Damaged deck: Object 1/content.xml: XML do");
  // A formula's parts are counted with the slide text.
  std::string lots;
  // With 99000 parts a formula stays below the limit for a single one. Four of them hold 396000
  // together, which is what the total must catch.
  for (int i = 0; i < 99000; ++i) lots += "<mrow/>";
  std::string frames;
  for (int i = 0; i < 4; ++i) {
    frames += "<draw:frame><draw:object xlink:href=\"./Object " + std::to_string(i) +
              "\"/></draw:frame>";
  }
  Deck deck;
  DeckError error;
  // The four frames carry no position, since the refusal is expected whatever their place on the
  // slide.
  EXPECT_FALSE(ReadDeck(MakeZip({{"content.xml", OdpContent("", "<draw:page>" + frames +
                                                                   "</draw:page>")},
                                 {"Object 0/content.xml", MathPart(lots)},
                                 {"Object 1/content.xml", MathPart(lots)},
                                 {"Object 2/content.xml", MathPart(lots)},
                                 {"Object 3/content.xml", MathPart(lots)}}),
                        deck, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
}

// Crafted decks are refused by the limits, or read within them.
TEST(OdpLimitsTest, CraftedDecksStayBounded) {
  // The limits are a parameter with the ordinary ones as default. Some cases lower one limit,
  // which lets a small deck cross it and keeps the test quick.
  const auto refusal = [](const std::string& content, DeckLimits limits = DeckLimits()) {
    Deck deck;
    DeckError error;
    if (ReadDeck(MakeOdp(content), deck, error, limits)) return std::string("read");
    return DeckHeadline(error.kind) + ": " + error.reason;
  };
  std::string deep = Box("", P("deep"));
  // A thousand nested groups, with the page and the rest of the document around them, go beyond
  // 1000 levels. The text box in the middle shows that a deep shape is refused and not silently
  // left out.
  for (int i = 0; i < 1000; ++i) deep = "<draw:g>" + deep + "</draw:g>";
  EXPECT_EQ(refusal(OdpContent("", "<draw:page>" + deep + "</draw:page>")),
            "Deck too large: content.xml nests elements more than 1000 deep");

  std::string rows;
  std::string cells;
  // The cells are empty on purpose. 1001 rows of 100 make 100100 cells, beyond 100000, so the
  // refusal shows that a cell counts towards the paragraph limit even without any text in it.
  for (int i = 0; i < 100; ++i) cells += "<table:table-cell/>";
  for (int i = 0; i < 1001; ++i) rows += "<table:table-row>" + cells + "</table:table-row>";
  EXPECT_EQ(refusal(OdpContent("", "<draw:page><draw:frame><table:table>" + rows +
                                       "</table:table></draw:frame></draw:page>")),
            "Deck too large: more than 100000 paragraphs");
  // A short row filled to a wide grid counts its filling too.
  DeckLimits few;
  // One declared column repeated 999999999 times and a single real cell take hardly any bytes. The
  // filling has to be counted against the limit before the row is filled, or the reader would try
  // to build a grid of that width.
  few.paragraphs = 50;
  EXPECT_EQ(refusal(OdpContent("",
                               "<draw:page><draw:frame><table:table>"
                               "<table:table-column table:number-columns-repeated="
                               "\"999999999\"/><table:table-row><table:table-cell/>"
                               "</table:table-row></table:table></draw:frame></draw:page>"),
                    few),
            "Deck too large: more than 50 paragraphs");

  std::string styles;
  // These list styles have no levels and no page uses them. They count by being defined: 101 of
  // them against the limit of 100 set below.
  for (int i = 0; i < 101; ++i) {
    styles += "<text:list-style style:name=\"L" + std::to_string(i) + "\"/>";
  }
  DeckLimits style_limit;
  style_limit.styles = 100;
  EXPECT_EQ(refusal(OdpContent(styles, "<draw:page/>"), style_limit),
            "Deck too large: more than 100 styles");
}

// The Impress-made fixture: every text of content.expect reaches the
// model, each slide's in order (notes after the slide's content), at its
// level; numbered paragraphs carry the number content.expect shows.
TEST(OdpFixtureTest, ContentDeckReadsEveryText) {
  // The macro has to be a string literal, since it is joined to the path by writing the two side
  // by side.
  const std::string dir = FOILSMITH_TEST_DIR "/decks/content/";
  const Deck deck = Read(ReadFile(dir + "content.odp"));
  std::istringstream expect(ReadFile(dir + "content.expect"));
  // Everything below indexes the slides by the order of the titles in content.expect, so a wrong
  // count ends the test here.
  ASSERT_EQ(deck.slides.size(), 8u);

  // Each slide's paragraphs as "level text", the number a numbered one
  // shows first, a slide-number field as the slide's number.
  const auto label = [](const model::ListMark& mark, int index) {
    std::string number;
    // The model stores where a list starts and not each item's number, so the shown number is
    // rebuilt from the item's place: a list starting at 3 shows 5 for its third item, whose index
    // is 2.
    const int n = mark.start + index;
    switch (mark.numbering) {
      case model::ListMark::Numbering::kLowerAlpha:
        // One letter is enough for the fixture's lists: 1 gives "a" and 26 gives "z", after which
        // the letters begin again. A longer list would need two letters here.
        number = std::string(1, 'a' + (n - 1) % 26);
        break;
      case model::ListMark::Numbering::kLowerRoman: {
        // The table reaches to five and then repeats, so a roman list with a sixth item in the
        // fixture needs more entries.
        static const char* const kRoman[] = {"i", "ii", "iii", "iv", "v"};
        number = kRoman[(n - 1) % 5];
        break;
      }
      default:
        number = std::to_string(n);
    }
    switch (mark.punctuation) {
      case model::ListMark::Punctuation::kPeriod:
        return number + ".";
      case model::ListMark::Punctuation::kParenRight:
        return number + ")";
      case model::ListMark::Punctuation::kParens:
        return "(" + number + ")";
      case model::ListMark::Punctuation::kPlain:
        return number;
    }
    // The switch returns for the four punctuation kinds. This line gives the lambda a value for
    // anything else and keeps the compiler from warning about a missing return.
    return number;
  };
  std::vector<std::vector<std::pair<int, std::string>>> slides;
  for (const model::Slide& slide : deck.slides) {
    std::vector<std::pair<int, std::string>> texts;
    // The index is a paragraph's place in its run of numbered paragraphs, counted by the caller,
    // because a paragraph does not know its neighbours. For unnumbered ones it has no effect.
    const auto add = [&](const model::Paragraph& p, int index) {
      std::string text;
      if (p.mark.kind == model::ListMark::Kind::kNumber) text = label(p.mark, index) + " ";
      for (const model::Run& run : p.runs) {
        // A number field is replaced by the slide's own number, as a viewer would show it, since
        // the deck may store just a placeholder as the field's text.
        text +=
            run.kind == model::Run::Kind::kSlideNumber ? std::to_string(slide.number) : run.text;
      }
      texts.emplace_back(p.level, text);
    };
    // The title goes in first, so entry 0 of each slide is its title and the body text starts at
    // entry 1. The search below depends on that.
    add(slide.title, 0);
    int index = 0;
    const model::Paragraph* before = nullptr;
    model::ForEachParagraph(slide, [&](const model::Paragraph& p) {
      // Numbers go on counting while the paragraphs follow one another directly and use the same
      // numbering. A bullet, a plain paragraph or another numbering in between starts again at
      // index 0. Level and punctuation are not compared.
      const bool continues = before != nullptr &&
                             before->mark.kind == model::ListMark::Kind::kNumber &&
                             p.mark.kind == model::ListMark::Kind::kNumber &&
                             before->mark.numbering == p.mark.numbering;
      index = continues ? index + 1 : 0;
      add(p, index);
      // The pointer outlives this call of the lambda, so it must refer to a paragraph stored in
      // the slide and not to a copy.
      before = &p;
    });
    // Notes come after the content, which is the order content.expect lists them in. They are all
    // given index 0, so a numbered note would show its list's start value.
    for (const model::Paragraph& p : slide.notes) add(p, 0);
    slides.push_back(std::move(texts));
  }

  // The nested bullet is the one paragraph below the top level.
  const std::string nested = "Nested bullet about bandicoots";
  // The first "title: " line raises this to 0. Text and absent lines index with it, so
  // content.expect has to open each slide, the first included, with its title.
  int slide = -1;
  size_t at = 0;
  std::string line;
  while (std::getline(expect, line)) {
    if (line.rfind("title: ", 0) == 0) {
      ++slide;
      // This guards the indexing below against a content.expect with more titles than the deck has
      // slides.
      ASSERT_LT(slide, 8);
      // Titles are compared whole, while the text lines below need only be contained in a
      // paragraph, which leaves room there for a number in front or for words around a link.
      EXPECT_EQ(slides[slide][0].second, line.substr(7));
      at = 1;
    } else if (line.rfind("text: ", 0) == 0) {
      const std::string text = line.substr(6);
      const auto& texts = slides[slide];
      // The groups slide is listed group first; its custom shape stands
      // at the height of the group's first box and reads second there
      // (checked below).
      size_t found = slide == 1 ? 1 : at;
      while (found < texts.size() && texts[found].second.find(text) == std::string::npos) ++found;
      // Reaching the end means that no paragraph from the starting point on holds the text: it is
      // either missing or out of order. The slide is named counting from 1.
      ASSERT_LT(found, texts.size()) << "slide " << slide + 1 << ": " << text;
      EXPECT_EQ(texts[found].first, text == nested ? 2 : 1) << text;
      // The next search starts at this same paragraph and not after it, so one paragraph may
      // answer several lines of content.expect. Going back to an earlier one still fails, except
      // on the groups slide, where each search starts over at entry 1.
      at = found;
    } else if (line.rfind("absent: ", 0) == 0) {
      // The unwanted text is looked for in everything collected for the slide, its title and notes
      // included, so it cannot slip through in another place.
      for (const auto& [level, text] : slides[slide]) {
        EXPECT_EQ(text.find(line.substr(8)), std::string::npos) << text;
      }
    }
  }
  // The counter ends at 7 when all eight titles were seen. A content.expect that is empty or cut
  // short would otherwise pass without checking anything.
  EXPECT_EQ(slide, 7);
  std::vector<std::string> groups;
  for (const auto& [level, text] : slides[1]) groups.push_back(text);
  // This is the strict check which the looser search on the groups slide leaves out: the exact
  // order by height, with the custom shape between the first two boxes of the group.
  EXPECT_EQ(groups, (Lines{"Groups and shapes", "Grouped box about gannets",
                           "Custom shape about cassowaries", "Grouped box about gulls",
                           "Nested group box about grebes"}));
  // Hidden in the .odp only, so not in content.expect.
  for (const auto& [level, text] : slides[7]) {
    EXPECT_EQ(text.find("bettongs"), std::string::npos);
  }
  // The table and the links, which content.expect checks as text only.
  const Lines table = Describe(deck.slides[4]);
  // The line is searched for in the whole slide, so text added around the table in the fixture
  // does not break the test. The widths are three columns of 8 cm in micrometres.
  EXPECT_NE(std::find(table.begin(), table.end(), "table: 80000 80000 80000 header"), table.end());
  EXPECT_NE(std::find(table.begin(), table.end(),
                      "row: [2x1 1- Spans two columns: dingo;] [~] [1x2 1- Spans two rows: "
                      "carnivore;]"),
            table.end());
  const Lines links = Describe(deck.slides[5]);
  EXPECT_EQ(links[4], "1* Jump to <the table slide|#5> back");
}

}  // namespace
}  // namespace foilsmith
