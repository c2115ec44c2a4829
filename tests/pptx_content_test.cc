// What the .pptx reader takes from a slide besides its title and body
// placeholders: text boxes and shapes in groups, where each stands, list
// marks, tables, diagram text, chart titles, notes, links, sections and
// fields; and the bounds it keeps on crafted decks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "deck_error_text.h"
#include "readers/deck/deck.h"
#include "readers/deck/formats.h"
#include "deck_archive.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::MakeZip;
using testing::PptxEntries;
using testing::PptxParagraph;
using testing::PptxPlaceholder;
using testing::PptxSlide;
using testing::ReadFile;
using testing::ZipEntry;

using Mark = model::ListMark;

// A paragraph as plain text: a line break " / ", a slide-number field
// "#", a link's target after its text in brackets.
std::string Plain(const model::Paragraph& p, bool targets = true) {
  // The result follows the order of the runs, with nothing put between them. A run "t" that jumps
  // to slide 3 gives "t[slide 3]", and the runs "Page ", a number field and " on " give "Page # on
  // ".
  std::string s;
  for (const model::Run& run : p.runs) {
    if (run.kind == model::Run::Kind::kLineBreak) {
      s += " / ";
    } else if (run.kind == model::Run::Kind::kSlideNumber) {
      // The field's stored text is dropped here, so a test that cares about it has to look at the
      // run itself, as FieldsAndTheSlideShownLater does.
      s += "#";
    } else {
      s += run.text;
      // Line breaks and number fields are printed before this test is reached, so turning targets
      // off changes nothing about them. The fixture test turns them off because it looks for bare
      // text, which a bracketed target would interrupt.
      if (!targets) continue;
      if (!run.link.empty()) s += "[" + run.link + "]";
      // Zero means no slide, which works because slide numbers start at 1. The two link tests are
      // independent: a run carrying both an address and a slide would print both, so an unexpected
      // second target shows up as a mismatch.
      if (run.link_slide != 0) s += "[slide " + std::to_string(run.link_slide) + "]";
    }
  }
  return s;
}

// A list mark as it would be printed: "*" a bullet, "-" none, and a
// number as its first label ("3.", "c)", "(iv)", "II").
std::string Label(const Mark& mark) {
  if (mark.kind == Mark::Kind::kBullet) return "*";
  if (mark.kind == Mark::Kind::kNone) return "-";
  // Plain decimal is the fallback: a numbering that none of the lines below handles keeps these
  // digits.
  std::string n = std::to_string(mark.start);
  // A start of 3 gives 'a' + 2, which is "c". Starts past the alphabet would give other
  // characters, but the range check below puts "#" in front of anything over 5.
  if (mark.numbering == Mark::Numbering::kLowerAlpha) n = std::string(1, char('a' + mark.start - 1));
  if (mark.numbering == Mark::Numbering::kUpperAlpha) n = std::string(1, char('A' + mark.start - 1));
  // The empty entry at 0 lets the start serve as the index without subtracting one: 4 gives "iv".
  const char* roman[] = {"", "i", "ii", "iii", "iv", "v"};
  const bool small = mark.start >= 1 && mark.start <= 5;  // the labels this file needs
  // This has to come before the roman lookups, which would otherwise read outside the array. The
  // "#" also makes a start the tests do not expect visible: 7 prints "#7", with no punctuation,
  // and matches no expected label.
  if (!small) return "#" + n;
  if (mark.numbering == Mark::Numbering::kLowerRoman) n = roman[mark.start];
  if (mark.numbering == Mark::Numbering::kUpperRoman) {
    n = roman[mark.start];
    // Shifts a small letter to its capital, so "ii" becomes "II". It relies on the table holding
    // nothing but small letters.
    for (char& c : n) c = static_cast<char>(c - 'a' + 'A');
  }
  switch (mark.punctuation) {
    case Mark::Punctuation::kPeriod: return n + ".";
    case Mark::Punctuation::kParenRight: return n + ")";
    case Mark::Punctuation::kParens: return "(" + n + ")";
    case Mark::Punctuation::kPlain: return n;
  }
  // Reached if the punctuation holds none of the four values above; the bare number is returned so
  // that the function has a result on every path.
  return n;
}

// A slide's content, one entry a paragraph: "level mark text", columns of
// a band joined with " || ", tables as "[cell|cell]/[...]".
std::string Content(const model::Slide& slide) {
  std::string out;
  for (const model::Band& band : slide.bands) {
    // The separator depends on text already written, not on the band's index, so a leading band
    // that prints nothing leaves no stray " ## " at the front.
    if (!out.empty()) out += " ## ";
    for (size_t c = 0; c < band.columns.size(); ++c) {
      if (c > 0) out += " || ";
      // Starts afresh in each column but is shared by the column's blocks, so a paragraph and a
      // picture from different blocks are still joined: "1- Sales by year ; <chart>".
      bool first = true;
      for (const model::Block& block : band.columns[c].blocks) {
        for (const model::Paragraph& p : block.paragraphs) {
          // Level and label stand side by side with no gap. Expected strings must be read with
          // that in mind: "21." is level 2 with the label "1.", and "11" is level 1 with the plain
          // label "1".
          out += (first ? "" : " ; ") + std::to_string(p.level) + Label(p.mark) + " " + Plain(p);
          first = false;
        }
        // A picture is printed after the paragraphs of its own block, so a filled shape with text
        // reads "1- caption ; <png>".
        if (block.kind == model::Block::Kind::kPicture) {
          const model::Picture& pic = block.picture;
          // A picture that can be shown prints its format, one that cannot prints the reason, and
          // the alt text follows a colon if there is any: "<png:A cat>" or "<missing picture>".
          // One string therefore tells the two outcomes apart.
          out += (first ? "<" : " ; <") + (pic.shown() ? pic.extension : pic.failure) +
                 (pic.alt.empty() ? "" : ":" + pic.alt) + ">";
          first = false;
        }
        if (block.kind != model::Block::Kind::kTable) continue;
        for (const auto& row : block.table.rows) {
          // Rows are parted by a single space instead of " ; ", since the brackets already mark
          // where a row begins and ends.
          out += first ? "[" : " [";
          first = false;
          for (size_t i = 0; i < row.size(); ++i) {
            const model::Cell& cell = row[i];
            if (i > 0) out += "|";
            // A covered cell stays in its row and prints "~", so the position of a cell in the
            // string is still its grid column.
            if (cell.covered) out += "~";
            // Columns come first, then rows: "2x1:" is two columns wide and "1x2:" is two rows
            // tall. Ordinary cells print no span, which keeps the common case short.
            if (cell.column_span > 1 || cell.row_span > 1) {
              out += std::to_string(cell.column_span) + "x" + std::to_string(cell.row_span) + ":";
            }
            // Paragraphs of a cell run together, and their levels and marks are left out. A test
            // about those has to read the model directly, as the second half of
            // GridSpansMergesAndHeader does.
            for (const model::Paragraph& p : cell.paragraphs) out += Plain(p);
          }
          out += "]";
        }
      }
    }
  }
  return out;
}

model::Presentation Read(const std::string& bytes) {
  model::Presentation deck;
  DeckError error;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is recorded
  // and the deck is returned regardless. Callers therefore check the number of slides before they
  // index into them.
  EXPECT_TRUE(ReadDeck(bytes, deck, error)) << DeckMessage(error, "deck");
  return deck;
}

// The content of a deck of one slide holding `shapes`.
std::string OneSlide(const std::string& shapes) {
  const model::Presentation deck = Read(testing::MakePptx({PptxSlide(shapes)}));
  // Calling front() on an empty vector is undefined, so a deck without slides turns into a string
  // that no expectation equals. The case then fails with a readable difference and the remaining
  // cases still run.
  return deck.slides.empty() ? "(no slide)" : Content(deck.slides.front());
}

std::string Xfrm(int x, int y, int w, int h) {
  return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"" + std::to_string(w) + "\" cy=\"" + std::to_string(h) +
         "\"/></a:xfrm>";
}

// A text box (or `element` of that kind) at a place, with `paragraphs`;
// `nv` goes into its p:cNvPr.
std::string Box(int x, int y, int w, int h, const std::string& paragraphs,
                const std::string& element = "p:sp", const std::string& nv = "") {
  // The name of the properties element depends on the kind of shape and is used for both the
  // opening and the closing tag below, so the two cannot drift apart.
  const std::string props = element == "p:cxnSp" ? "p:nvCxnSpPr" : "p:nvSpPr";
  // The text in nv is appended right after the name attribute, so it must begin with a space, as "
  // hidden=\"1\"" does.
  return "<" + element + "><" + props + "><p:cNvPr id=\"9\" name=\"b\"" + nv +
         "/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></" + props + "><p:spPr>" + Xfrm(x, y, w, h) +
         "</p:spPr><p:txBody><a:bodyPr/>" + paragraphs + "</p:txBody></" + element + ">";
}
std::string Box(int x, int y, const std::string& text) {
  // The size is fixed at 1000 by 100. Boxes whose y values differ by 1000 thus have clear space
  // between them and come out as separate bands.
  return Box(x, y, 1000, 100, PptxParagraph(text));
}

// A group placed at off/ext whose children are in the frame chOff/chExt.
std::string Group(int x, int y, int w, int h, int cx, int cy, int cw, int ch,
                  const std::string& children, const std::string& nv = "") {
  // A child's place on the slide is off + (child - chOff) * ext / chExt on each axis. With y 4000,
  // height 1000 and a child frame 2000 high from 0, a child at 0 lands at 4000 and one at 1000
  // lands at 4500. If chOff is 0 and chExt equals ext, the group merely shifts its children.
  return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"" + nv +
         "/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(w) + "\" cy=\"" + std::to_string(h) + "\"/><a:chOff x=\"" +
         std::to_string(cx) + "\" y=\"" + std::to_string(cy) + "\"/><a:chExt cx=\"" +
         std::to_string(cw) + "\" cy=\"" + std::to_string(ch) + "\"/></a:xfrm></p:grpSpPr>" +
         children + "</p:grpSp>";
}

std::string P(const std::string& properties, const std::string& text) {
  // Empty properties leave a:pPr out altogether, which is how the tests express a paragraph that
  // says nothing about itself. The text is put in unescaped, so a caller writes entities for
  // markup characters.
  return "<a:p>" + properties + "<a:r><a:t>" + text + "</a:t></a:r></a:p>";
}

// A paragraph the deck sets right to left (a:pPr rtl="1") is marked so;
// rtl="0", which PowerPoint writes on every kind of paragraph, and no
// attribute leave it to its text.
TEST(PptxShapesTest, RightToLeftParagraphsByTheirAttribute) {
  // The attribute lvl counts from 0 and the model's level from 1, so lvl="1" is expected as "2"
  // and a paragraph without it as "1". Both "1" and "true" have to be accepted as true for rtl.
  const model::Presentation deck = Read(testing::MakePptx({PptxSlide(
      PptxPlaceholder("title", PptxParagraph("T")) +
      PptxPlaceholder("", P("<a:pPr rtl=\"1\"/>", "marked") + P("<a:pPr rtl=\"0\"/>", "left") +
                              P("", "unsaid") + P("<a:pPr lvl=\"1\" rtl=\"true\"/>", "deeper")))}));
  ASSERT_EQ(deck.slides.size(), 1u);
  std::vector<std::string> got;
  // The title "T" is missing from the expected list, because ForEachParagraph walks the slide's
  // content and not its title.
  model::ForEachParagraph(deck.slides[0], [&got](const model::Paragraph& p) {
    got.push_back(std::to_string(p.level) + (p.right_to_left ? " rtl " : " ") + Plain(p));
  });
  EXPECT_EQ(got, (std::vector<std::string>{"1 rtl marked", "1 left", "1 unsaid", "2 rtl deeper"}));
}

// In the nested case the outer group moves (5000, 5500) to (0, 500) at scale 1, and the inner one
// stretches 100 units to 500, so the child at 90 lands at 500 + 90 * 5 = 950. That is below
// "between" at 700. Adding offsets without scaling would give 590 and reverse the order, which is
// what the case would catch.
TEST(PptxShapesTest, TextBoxesAndGroupsInReadingOrderByTheirPlaces) {
  const struct {
    const char* what;
    // Most cases write their shapes in an order other than the expected one, so a reader that
    // simply followed the XML would fail them.
    std::string shapes;
    std::string content;
  } cases[] = {
      {"boxes written bottom first are read top first",
       Box(0, 3000, "low") + Box(0, 1000, "high") + Box(0, 2000, "middle"),
       "1- high ## 1- middle ## 1- low"},
      {"a group scales its children: the child at its top lands below the box at 3000",
       Group(0, 4000, 1000, 1000, 0, 0, 2000, 2000, Box(0, 0, "grouped top")) +
           Box(0, 3000, "outside"),
       "1- outside ## 1- grouped top"},
      {"a child's offset is taken from the group's child frame, and groups compose",
       Group(0, 0, 1000, 1000, 5000, 5000, 1000, 1000,
             Group(5000, 5500, 1000, 500, 0, 0, 100, 100, Box(0, 90, 100, 10, P("", "deep")))) +
           Box(0, 700, 1000, 100, P("", "between")),
       "1- between ## 1- deep"},
      {"side by side: columns, left first",
       Box(5000, 1000, 3000, 1000, P("", "right")) + Box(0, 1000, 3000, 1000, P("", "left")),
       "1- left || 1- right"},
      {"a connector with text, a custom shape",
       Box(0, 2000, 1000, 100, P("", "on the arrow"), "p:cxnSp") +
           Box(0, 1000, 1000, 100, P("", "in the shape")),
       "1- in the shape ## 1- on the arrow"},
      {"hidden shapes and everything in a hidden group stay out",
       Box(0, 1000, 1000, 100, P("", "hidden box"), "p:sp", " hidden=\"1\"") +
           Group(0, 0, 10, 10, 0, 0, 10, 10, Box(0, 2000, "in hidden group"), " hidden=\"1\"") +
           Box(0, 3000, "shown"),
       "1- shown"},
      {"a subtitle is plain text; footer, date and number placeholders stay out",
       PptxPlaceholder("subTitle", PptxParagraph("sub")) +
           PptxPlaceholder("ftr", PptxParagraph("foot")) +
           PptxPlaceholder("sldNum", PptxParagraph("3")) +
           PptxPlaceholder("dt", PptxParagraph("today")) +
           PptxPlaceholder("hdr", PptxParagraph("head")),
       "1- sub"},
  };
  // An EXPECT lets the later cases run after a mismatch, and the streamed text tells which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(OneSlide(c.shapes), c.content) << c.what;
}

// A paragraph silent about marks takes a bullet in a body placeholder and none in a text box, so
// the two columns differ for just those rows. A mark the paragraph sets itself wins in both
// places. An unknown scheme falls back to a number with a period, and a start of "x" or "0" falls
// back to 1.
TEST(PptxShapesTest, ParagraphMarks) {
  const struct {
    // Each string is a whole a:pPr element, or empty for none.
    std::string properties;  // the a:pPr of a paragraph
    std::string body;        // its mark and level in a body placeholder
    std::string box;         // in a text box
  } cases[] = {
      {"", "1*", "1-"},
      {"<a:pPr lvl=\"2\"/>", "3*", "3-"},
      {"<a:pPr><a:buNone/></a:pPr>", "1-", "1-"},
      {"<a:pPr><a:buChar char=\"o\"/></a:pPr>", "1*", "1*"},
      {"<a:pPr><a:buBlip><a:blip/></a:buBlip></a:pPr>", "1*", "1*"},
      {"<a:pPr lvl=\"1\"><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>", "21.", "21."},
      {"<a:pPr><a:buAutoNum type=\"arabicParenR\" startAt=\"4\"/></a:pPr>", "14)", "14)"},
      {"<a:pPr><a:buAutoNum type=\"arabicParenBoth\"/></a:pPr>", "1(1)", "1(1)"},
      {"<a:pPr><a:buAutoNum type=\"arabicPlain\" startAt=\"2\"/></a:pPr>", "12", "12"},
      {"<a:pPr><a:buAutoNum type=\"alphaLcPeriod\" startAt=\"3\"/></a:pPr>", "1c.", "1c."},
      {"<a:pPr><a:buAutoNum type=\"alphaUcParenR\"/></a:pPr>", "1A)", "1A)"},
      {"<a:pPr><a:buAutoNum type=\"alphaLcParenBoth\" startAt=\"2\"/></a:pPr>", "1(b)", "1(b)"},
      {"<a:pPr><a:buAutoNum type=\"romanLcPeriod\" startAt=\"4\"/></a:pPr>", "1iv.", "1iv."},
      {"<a:pPr><a:buAutoNum type=\"romanUcPeriod\" startAt=\"2\"/></a:pPr>", "1II.", "1II."},
      {"<a:pPr><a:buAutoNum type=\"romanUcParenBoth\"/></a:pPr>", "1(I)", "1(I)"},
      {"<a:pPr><a:buAutoNum type=\"circleNumDbPlain\"/></a:pPr>", "11", "11"},
      {"<a:pPr><a:buAutoNum type=\"thaiAlphaParenR\"/></a:pPr>", "1a)", "1a)"},
      {"<a:pPr><a:buAutoNum type=\"hebrew2Minus\"/></a:pPr>", "11", "11"},
      // Unknown schemes and starts out of range.
      {"<a:pPr><a:buAutoNum type=\"klingon\" startAt=\"x\"/></a:pPr>", "11.", "11."},
      {"<a:pPr><a:buAutoNum startAt=\"0\"/></a:pPr>", "11.", "11."},
      // A bullet in the list style is not the paragraph's.
      {"<a:pPr><a:defRPr/></a:pPr>", "1*", "1-"},
  };
  for (const auto& c : cases) {
    // The expected string lacks the text itself, so " x" is added: Content puts one space between
    // the label and the paragraph.
    EXPECT_EQ(OneSlide(PptxPlaceholder("body", P(c.properties, "x"))), c.body + " x")
        << c.properties;
    EXPECT_EQ(OneSlide(Box(0, 0, 100, 100, P(c.properties, "x"))), c.box + " x")
        << c.properties;
  }
}

std::string Frame(int y, const std::string& graphic_data, const std::string& nv = "") {
  // A graphic frame keeps its place in a p:xfrm of its own instead of an a:xfrm inside p:spPr, so
  // Xfrm cannot be reused here. Left edge and size are fixed; y alone decides where the frame
  // stands against the other shapes. As in Box, nv must begin with a space.
  return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"t\"" + nv +
         "/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"" +
         std::to_string(y) + "\"/><a:ext cx=\"5000\" cy=\"1000\"/></p:xfrm><a:graphic>"
         "<a:graphicData>" + graphic_data + "</a:graphicData></a:graphic></p:graphicFrame>";
}

std::string Cell(const std::string& text, const std::string& attributes = "") {
  // An empty text still writes a text body with one empty paragraph. The cells a span covers are
  // written this way, so the tests also prove that such a cell is known by its merge attribute and
  // not by lacking a body.
  return "<a:tc" + attributes + "><a:txBody><a:bodyPr/>" +
         (text.empty() ? "<a:p/>" : PptxParagraph(text)) + "</a:txBody><a:tcPr/></a:tc>";
}

TEST(PptxTablesTest, GridSpansMergesAndHeader) {
  const std::string grid =
      "<a:tblGrid><a:gridCol w=\"3000\"/><a:gridCol w=\"1000\"/><a:gridCol w=\"2000\"/>"
      "</a:tblGrid>";
  // Each row holds three a:tc for the three grid columns, covered ones included. "wide" takes
  // columns 1 and 2 of the second row, so an hMerge cell follows it; "tall" takes column 3 of rows
  // 2 and 3, so the third row ends in a vMerge cell.
  const std::string rows =
      "<a:tr h=\"1\">" + Cell("A") + Cell("B") + Cell("C") + "</a:tr>"
      "<a:tr h=\"1\">" + Cell("wide", " gridSpan=\"2\"") + Cell("", " hMerge=\"1\"") +
      Cell("tall", " rowSpan=\"2\"") + "</a:tr>"
      "<a:tr h=\"1\">" + Cell("d") + Cell("e") + Cell("", " vMerge=\"true\"") + "</a:tr>";
  const std::string box_above = Box(0, 500, "above");
  const std::string with_header =
      Frame(2000, "<a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"/>" + grid + rows + "</a:tbl>");
  // The frame is written before the box although it stands lower, at 2000 against 500, so the
  // table must end up in the second band.
  const model::Presentation deck =
      Read(testing::MakePptx({PptxSlide(with_header + box_above)}));
  ASSERT_EQ(deck.slides.size(), 1u);
  EXPECT_EQ(Content(deck.slides[0]), "1- above ## [A|B|C] [2x1:wide|~|1x2:tall] [d|e|~]");
  const model::Block& table = deck.slides[0].bands[1].columns[0].blocks[0];
  // The widths are kept as the grid writes them, not turned into shares of the whole.
  EXPECT_EQ(table.table.column_widths, (std::vector<int64_t>{3000, 1000, 2000}));
  EXPECT_TRUE(table.table.header_row);

  // No firstRow (or firstRow="0"): no header; cells keep their levels and marks.
  const std::string plain = Frame(
      0, "<a:tbl><a:tblPr firstRow=\"0\"/><a:tblGrid><a:gridCol w=\"1\"/></a:tblGrid><a:tr>"
         "<a:tc><a:txBody>" + P("<a:pPr lvl=\"1\"><a:buChar char=\"-\"/></a:pPr>", "item") +
         "</a:txBody></a:tc></a:tr></a:tbl>");
  // Kept in a named variable because the reference t below points into it; a temporary would be
  // gone by the next statement.
  const model::Presentation second = Read(testing::MakePptx({PptxSlide(plain)}));
  ASSERT_EQ(second.slides.size(), 1u);
  const model::Table& t = second.slides[0].bands[0].columns[0].blocks[0].table;
  EXPECT_FALSE(t.header_row);
  // The sizes are asserted before the first row and paragraph are indexed, so a table that lost
  // its cell ends the test instead of reading past the end.
  ASSERT_EQ(t.rows.size(), 1u);
  ASSERT_EQ(t.rows[0][0].paragraphs.size(), 1u);
  EXPECT_EQ(t.rows[0][0].paragraphs[0].level, 2);
  EXPECT_EQ(t.rows[0][0].paragraphs[0].mark.kind, Mark::Kind::kBullet);

  // A hidden frame stays out.
  EXPECT_EQ(OneSlide(Frame(0, "<a:tbl>" + grid + rows + "</a:tbl>", " hidden=\"1\"") +
                     box_above),
            "1- above");
}

std::string Rels(const std::string& relationships) {
  return "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
         "package/2006/relationships\">" + relationships + "</Relationships>";
}

// A whole deck: the slides' parts and their relationships, and other parts.
struct DeckParts {
  // Whole slide parts in presentation order, whatever number their files get.
  std::vector<std::string> slides;
  // Relationships of slide i (0-based, in presentation order): elements.
  std::vector<std::string> slide_rels;
  // Full names from the package root. Nothing in Make links these parts: a relationship in
  // slide_rels, or in another extra part, has to name one before the reader can reach it.
  std::vector<ZipEntry> extra;
  std::string presentation_ext;  // inside p:presentation after the list
  std::vector<std::string> slide_ids;  // numeric ids, empty for the default

  // Works on fresh entries and leaves the fields alone, so a test can change one field and build
  // again, as SectionsOpenAtTheirFirstShownSlide does.
  std::string Make() const {
    std::vector<ZipEntry> entries = PptxEntries(slides);
    // Relies on PptxEntries returning the presentation part as its second entry. A change of that
    // order would send the edits below into some other part.
    std::string& presentation = entries[1].data;
    if (!presentation_ext.empty()) {
      // Placed just before the closing tag, hence after the slide list. The id replacement below
      // depends on that: find stops at the first match, so it meets the list's id and not the same
      // number inside a section.
      presentation.insert(presentation.find("</p:presentation>"), presentation_ext);
    }
    for (size_t i = 0; i < slide_ids.size(); ++i) {
      // The default ids run upward from 256, so slide 0 is looked up as id="256" and slide 2 as
      // id="258". The ids a test supplies should stay clear of the defaults still to be replaced,
      // or a later search would hit the new id.
      const std::string from = "id=\"" + std::to_string(256 + i) + "\"";
      presentation.replace(presentation.find(from), from.size(), "id=\"" + slide_ids[i] + "\"");
    }
    for (size_t i = 0; i < slide_rels.size(); ++i) {
      // An empty string means that the slide gets no .rels part at all, which is different from a
      // part listing no relationships.
      if (slide_rels[i].empty()) continue;
      entries.push_back({SlidePart(i, slides.size(), "ppt/slides/_rels/", ".xml.rels"),
                         Rels(slide_rels[i])});
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return MakeZip(entries);
  }
  // PptxEntries stores slide i of n as slide(n - i).
  static std::string SlidePart(size_t i, size_t n, const std::string& folder,
                               const std::string& ext) {
    // With three slides, slide 0 is slide3.xml and slide 2 is slide1.xml. File numbers run against
    // the presentation order, so a reader that sorted by file name would put the slides in the
    // wrong order.
    return folder + "slide" + std::to_string(n - i) + ext;
  }
};

std::string Rel(const std::string& id, const std::string& type, const std::string& target,
                bool external = false) {
  // The target is written as given, so an ampersand in an address must come as an entity. A target
  // inside the package is relative to the part that owns the relationship: from ppt/slides,
  // "../media/image1.png" is ppt/media/image1.png. External ones carry TargetMode, which tells the
  // reader that no part is meant.
  return "<Relationship Id=\"" + id +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
         "\" Target=\"" + target + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

// A placeholder of `type` and `idx` with no place of its own.
std::string Ph(const std::string& type, const std::string& idx, const std::string& text) {
  // An empty type or idx leaves the attribute out instead of writing it blank. The empty p:spPr is
  // what forces the reader to look for the place in the layout or master.
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"p\"/><p:cNvSpPr/><p:nvPr><p:ph" +
         (type.empty() ? std::string() : " type=\"" + type + "\"") +
         (idx.empty() ? std::string() : " idx=\"" + idx + "\"") +
         "/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" + PptxParagraph(text) +
         "</p:txBody></p:sp>";
}
// The same placed at x, y, as a layout or master has it.
std::string PlacedPh(const std::string& type, const std::string& idx, int x, int y) {
  // There is no text body, since what a slide takes from here is the place. The width of 4000
  // keeps a placeholder at x 0 clear of one at x 5000, so the two can form columns.
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"p\"/><p:cNvSpPr/><p:nvPr><p:ph" +
         (type.empty() ? std::string() : " type=\"" + type + "\"") +
         (idx.empty() ? std::string() : " idx=\"" + idx + "\"") + "/></p:nvPr></p:nvSpPr>"
         "<p:spPr>" + Xfrm(x, y, 4000, 1000) + "</p:spPr></p:sp>";
}
std::string Layout(const std::string& root, const std::string& shapes) {
  // The root's name is a parameter because layouts, masters and notes pages share the same inner
  // structure. Callers pass "sldLayout", "sldMaster" or "notes".
  return std::string("<p:") + root + " xmlns:a=\"" + testing::kDml + "\" xmlns:p=\"" +
         testing::kPml + "\"><p:cSld><p:spTree>" + shapes + "</p:spTree></p:cSld></p:" + root +
         ">";
}

TEST(PptxDeckTest, PlaceholdersTakeTheirPlacesFromLayoutAndMaster) {
  // The layout places idx 1 right and idx 2 left; "body" without an idx
  // match falls to the layout's body by type; the master places what the
  // layout leaves unplaced (idx 3 has no xfrm there).
  DeckParts d;
  // The shapes are written in almost the reverse of the expected order, and none has a place of
  // its own, so a correct result can only come from the lookups.
  d.slides = {PptxSlide(Ph("", "1", "right one") + Ph("", "2", "left two") +
                        Ph("body", "7", "by type below") + Ph("", "3", "from master top"))};
  // The chain has two steps: this relationship leads from the slide to the layout, and the
  // layout's own .rels part leads on to the master.
  d.slide_rels = {Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")};
  d.extra = {
      {"ppt/slideLayouts/slideLayout1.xml",
       Layout("sldLayout", PlacedPh("", "1", 5000, 1000) + PlacedPh("", "2", 0, 1000) +
                               PlacedPh("body", "", 0, 5000) +
                               "<p:sp><p:nvSpPr><p:cNvPr id=\"1\" name=\"x\"/><p:cNvSpPr/>"
                               "<p:nvPr><p:ph idx=\"3\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>")},
      {"ppt/slideLayouts/_rels/slideLayout1.xml.rels",
       Rels(Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml"))},
      {"ppt/slideMasters/slideMaster1.xml",
       Layout("sldMaster", PlacedPh("title", "", 0, 0) + PlacedPh("body", "1", 0, 100))},
  };
  const model::Presentation deck = Read(d.Make());
  ASSERT_EQ(deck.slides.size(), 1u);
  // The placeholder with idx 3 is placed by the master, whose shapes stand at y 0 and 100, and so
  // precedes the row at 1000. In that row idx 2 at x 0 comes before idx 1 at x 5000. The body with
  // idx 7 takes the layout's body at 5000 and comes last.
  EXPECT_EQ(Content(deck.slides[0]),
            "1* from master top ## 1* left two || 1* right one ## 1* by type below");
}

TEST(PptxDeckTest, NotesAreTheNotesPagesBodyReachedByRelationship) {
  // Slide 1's notes are notesSlide9, slide 2's notesSlide1: never by number.
  const std::string notes9 = Layout(
      "notes", PptxPlaceholder("sldImg", "") + PptxPlaceholder("body", PptxParagraph("first notes") +
                                                                     P("<a:pPr><a:buChar char=\"x\"/></a:pPr>",
                                                                       "a point")) +
                   PptxPlaceholder("sldNum", PptxParagraph("1")) +
                   PptxPlaceholder("hdr", PptxParagraph("header")) +
                   PptxPlaceholder("ftr", PptxParagraph("footer")) +
                   PptxPlaceholder("dt", PptxParagraph("date")));
  const std::string notes1 =
      Layout("notes", PptxPlaceholder("body", PptxParagraph("second notes")));
  DeckParts d;
  d.slides = {PptxSlide(PptxPlaceholder("title", PptxParagraph("One"))),
              PptxSlide(PptxPlaceholder("title", PptxParagraph("Two"))),
              PptxSlide(PptxPlaceholder("title", PptxParagraph("Three")))};
  // The second target begins with a slash and is resolved from the package root, while the first
  // is relative to the slide's folder. Both forms must be followed. The third slide has no
  // relationships and is expected to have no notes.
  d.slide_rels = {Rel("rId3", "notesSlide", "../notesSlides/notesSlide9.xml"),
                  Rel("rId3", "notesSlide", "/ppt/notesSlides/notesSlide1.xml"), ""};
  d.extra = {{"ppt/notesSlides/notesSlide9.xml", notes9},
             {"ppt/notesSlides/notesSlide1.xml", notes1}};
  const model::Presentation deck = Read(d.Make());
  ASSERT_EQ(deck.slides.size(), 3u);
  std::vector<std::string> notes;
  for (const model::Slide& slide : deck.slides) {
    std::string line;
    // Levels are left out here. A plain paragraph in the body of a notes page has no mark ("-"),
    // unlike one in the body of a slide, which takes a bullet; only a bullet the paragraph sets
    // itself counts.
    for (const model::Paragraph& p : slide.notes) line += Label(p.mark) + " " + Plain(p) + ";";
    notes.push_back(line);
    EXPECT_TRUE(slide.bands.empty());  // notes are not the slide's content
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"- first notes;* a point;", "- second notes;", ""}));
}

std::string LinkedRun(const std::string& inside_rpr, const std::string& text) {
  // The click element belongs inside the run's properties, ahead of the text, so the link covers
  // this one run and not the paragraph.
  return "<a:r><a:rPr lang=\"en\">" + inside_rpr + "</a:rPr><a:t>" + text + "</a:t></a:r>";
}
std::string Click(const std::string& id, const std::string& action = "") {
  // An empty id is still written, as an empty r:id. The show jumps are tested that way: the action
  // says where they lead and no relationship is needed.
  return "<a:hlinkClick r:id=\"" + id + "\"" +
         (action.empty() ? std::string() : " action=\"" + action + "\"") + "/>";
}

TEST(PptxDeckTest, LinksLeadToAddressesOrSlides) {
  // The linked run stands on slide 1 of 3, which fixes the relative jumps: next is slide 2, last
  // is slide 3, and previous leads nowhere. A link that cannot be resolved leaves the text of its
  // run in place and just loses the target.
  const struct {
    std::string rpr;
    std::string text;  // the run as Plain shows it
  } cases[] = {
      {Click("rIdW"), "t[https://example.org/a%20b?x=1&y=2#f]"},
      {Click("rIdM"), "t[mailto:someone@example.org]"},
      // Kept as written: the writer decides what it links.
      {Click("rIdJ"), "t[javascript:alert(1)]"},
      {Click("rIdS", "ppaction://hlinksldjump"), "t[slide 3]"},
      {Click("", "ppaction://hlinkshowjump?jump=firstslide"), "t[slide 1]"},
      {Click("", "ppaction://hlinkshowjump?jump=lastslide"), "t[slide 3]"},
      {Click("", "ppaction://hlinkshowjump?jump=nextslide"), "t[slide 2]"},
      // Slide 1 has no slide before it; endshow is no slide.
      {Click("", "ppaction://hlinkshowjump?jump=previousslide"), "t"},
      {Click("", "ppaction://hlinkshowjump?jump=endshow"), "t"},
      {Click(""), "t"},
      {"<a:hlinkClick/>", "t"},
      {Click("rIdNone"), "t"},
      // A jump to a part that is no slide of the list, a program to run.
      {Click("rIdL", "ppaction://hlinksldjump"), "t"},
      {Click("rIdW", "ppaction://program"), "t"},
      // Hovering is not a click.
      {"<a:hlinkMouseOver r:id=\"rIdW\"/>", "t"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so nothing carries over from one to the next.
    DeckParts d;
    d.slides = {PptxSlide(Box(0, 0, 100, 100, "<a:p>" + LinkedRun(c.rpr, "t") + "</a:p>")),
                PptxSlide(""), PptxSlide("")};
    // Every case gets the same relationships and picks one by its id. The entity in the first
    // address is undone by the XML parser, so the expected link has a bare ampersand, while the
    // "%20" stays because it is part of the address itself.
    d.slide_rels = {
        Rel("rIdW", "hyperlink", "https://example.org/a%20b?x=1&amp;y=2#f", true) +
        Rel("rIdM", "hyperlink", "mailto:someone@example.org", true) +
        Rel("rIdJ", "hyperlink", "javascript:alert(1)", true) +
        // Slide 3 of the presentation is stored as slide1.xml.
        Rel("rIdS", "slide", "slide1.xml") +
        Rel("rIdL", "slideLayout", "../slideLayouts/slideLayout1.xml")};
    const model::Presentation deck = Read(d.Make());
    ASSERT_EQ(deck.slides.size(), 3u);
    EXPECT_EQ(Content(deck.slides[0]), "1- " + c.text) << c.rpr;
  }
}

TEST(PptxDeckTest, SectionsOpenAtTheirFirstShownSlide) {
  const std::string shown = PptxSlide(PptxPlaceholder("title", PptxParagraph("s")));
  // The second argument goes among the slide's own attributes, hence the leading space. A slide
  // with show="0" is left out of the model but keeps its place in the numbering.
  const std::string hidden = PptxSlide(PptxPlaceholder("title", PptxParagraph("h")), " show=\"0\"");
  auto sections = [](const std::string& inside) {
    return "<p:extLst><p:ext uri=\"{521415D9-36F7-43E2-AB2F-B90AF26B5E84}\">"
           "<p14:sectionLst xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\">" +
           inside + "</p14:sectionLst></p:ext></p:extLst>";
  };
  // Sections refer to slides by the numeric ids of the presentation's list, not by position or
  // file name. The section's own id is the same "{X}" for all, so nothing in this test depends on
  // telling sections apart by it.
  auto section = [](const std::string& name, const std::vector<int>& ids) {
    std::string list;
    for (int id : ids) list += "<p14:sldId id=\"" + std::to_string(id) + "\"/>";
    return "<p14:section name=\"" + name + "\" id=\"{X}\"><p14:sldIdLst>" + list +
           "</p14:sldIdLst></p14:section>";
  };
  DeckParts d;
  // Slides by id: 300 shown, 301 hidden, 302 shown, 303 hidden, 304 shown.
  d.slides = {shown, hidden, shown, hidden, shown};
  d.slide_ids = {"300", "301", "302", "303", "304"};
  // "Methods" lists 301 and 302; 301 is hidden, so 302, the third slide, opens it. "Hidden part"
  // and "Empty" have no shown slide and so leave no trace in the model.
  d.presentation_ext = sections(section("Intro &amp; aims", {300}) +
                                // Its first slide is hidden: it opens at 302.
                                section("Methods", {301, 302}) +
                                // Only hidden slides: no slide opens it.
                                section("Hidden part", {303}) + section("Empty", {}) +
                                section("End", {304}));
  const model::Presentation deck = Read(d.Make());
  EXPECT_TRUE(deck.named_sections);
  std::vector<std::string> opened;
  for (const model::Slide& slide : deck.slides) {
    // The number counts hidden slides too, so the three that remain are 1, 3 and 5. A "-" would
    // mark a slide that opens no section; here each of them opens one.
    opened.push_back(std::to_string(slide.number) + ":" + slide.section.value_or("-"));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"1:Intro & aims", "3:Methods", "5:End"}));

  // The same deck without its section list: the slides and their ids are unchanged, so the flag
  // must come from the list alone.
  d.presentation_ext.clear();
  EXPECT_FALSE(Read(d.Make()).named_sections);
}

// A diagram's data part of points (modelId, type, text) and parent
// connections (parent, child, order), with a transition in between.
std::string DiagramData(const std::vector<std::vector<std::string>>& points,
                        const std::vector<std::vector<std::string>>& connections) {
  std::string pts;
  // Every point must have exactly these three strings, as they are read by index without a check.
  // An empty type leaves the attribute out, which is how an ordinary node is written, and an empty
  // text leaves out the dgm:t element.
  for (const auto& p : points) {
    pts += "<dgm:pt modelId=\"" + p[0] + "\"" + (p[1].empty() ? "" : " type=\"" + p[1] + "\"") +
           "><dgm:prSet/><dgm:spPr/>" +
           (p[2].empty() ? std::string() : "<dgm:t><a:bodyPr/>" + PptxParagraph(p[2]) + "</dgm:t>") +
           "</dgm:pt>";
  }
  std::string cxns;
  for (const auto& c : connections) {
    // A connection has three strings or four, the fourth being its type. Without one it ties a
    // child to its parent; the typed ones in the tests must not add nodes. The order of children
    // comes from srcOrd, not from the order in which connections are written.
    cxns += "<dgm:cxn modelId=\"c" + c[0] + c[1] + "\"" + (c.size() > 3 ? " type=\"" + c[3] + "\"" : "") +
            " srcId=\"" + c[0] + "\" destId=\"" + c[1] + "\" srcOrd=\"" + c[2] + "\" destOrd=\"0\"/>";
  }
  return std::string("<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/"
                     "diagram\" xmlns:a=\"") + testing::kDml + "\"><dgm:ptLst>" + pts +
         "</dgm:ptLst><dgm:cxnLst>" + cxns + "</dgm:cxnLst><dgm:bg/><dgm:whole/></dgm:dataModel>";
}

std::string DiagramFrame(int y) {
  // Just the data relationship, rIdD, is ever supplied by the tests. The other three ids lead
  // nowhere, so the text has to be found without the diagram's layout, style or colours.
  return Frame(y, "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/"
                  "diagram\" r:dm=\"rIdD\" r:lo=\"rId2\" r:qs=\"rId3\" r:cs=\"rId4\"/>");
}

std::string DiagramSlide(const std::string& data) {
  DeckParts d;
  // The box gives the slide content that does not depend on the diagram. A result of just "1-
  // above" thus means that the diagram came out empty, not that the slide failed to read.
  d.slides = {PptxSlide(DiagramFrame(2000) + Box(0, 500, "above"))};
  d.slide_rels = {Rel("rIdD", "diagramData", "../diagrams/data1.xml")};
  d.extra = {{"ppt/diagrams/data1.xml", data}};
  const model::Presentation deck = Read(d.Make());
  return deck.slides.empty() ? "(none)" : Content(deck.slides[0]);
}

// In the first case "Second" is listed first, but its order is 1 against 0 for "First", so it
// comes later. In the second case A and B name each other as parent and B also names itself; each
// still appears once, B beneath A. A node without any connection is kept at the top level, at the
// end.
TEST(PptxDeckTest, DiagramNodesAsANestedListInTheirOrder) {
  const struct {
    const char* what;
    std::vector<std::vector<std::string>> points;
    std::vector<std::vector<std::string>> connections;
    std::string content;
  } cases[] = {
      {"a tree, children by their order, transitions left out",
       {{"0", "doc", ""}, {"B", "", "Second"}, {"A", "", "First"}, {"a1", "", "Child"},
        {"t", "parTrans", "not text"}, {"s", "sibTrans", "nor this"}, {"p", "pres", ""}},
       {{"0", "B", "1"}, {"0", "A", "0"}, {"A", "a1", "0"}, {"A", "t", "1", "presOf"},
        {"A", "s", "2", "presParOf"}},
       "1- above ## 1* First ; 2* Child ; 1* Second"},
      {"connections that form a cycle end; a child has one parent",
       {{"0", "doc", ""}, {"A", "", "A"}, {"B", "", "B"}},
       {{"0", "A", "0"}, {"A", "B", "0"}, {"B", "A", "0"}, {"B", "B", "0"}, {"0", "B", "1"}},
       "1- above ## 1* A ; 2* B"},
      {"a node no connection reaches keeps its text; an assistant is a node",
       {{"0", "doc", ""}, {"A", "asst", "Helper"}, {"L", "", "Lost"}},
       {{"0", "A", "0"}},
       "1- above ## 1* Helper ; 1* Lost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiagramSlide(DiagramData(c.points, c.connections)), c.content) << c.what;
  }
}

TEST(PptxDeckTest, ChartTitleButNotItsAxesOrData) {
  const std::string c = "http://schemas.openxmlformats.org/drawingml/2006/chart";
  // The lambda captures the namespace c by reference, so it may be used only while that string
  // lives, which here is the whole test.
  auto chart = [&](const std::string& inside) {
    return "<c:chartSpace xmlns:c=\"" + c + "\" xmlns:a=\"" + testing::kDml + "\"><c:chart>" +
           inside + "</c:chart></c:chartSpace>";
  };
  const std::string rich = "<c:tx><c:rich><a:bodyPr/>" + PptxParagraph("Sales by year") +
                           "</c:rich></c:tx>";
  // An axis title has the same c:title element as the chart's own, and a series has a c:tx as
  // well. A search for the first title anywhere in the part would wrongly return "Axis name" in
  // the second and third cases.
  const std::string axis = "<c:plotArea><c:valAx><c:title><c:tx><c:rich>" +
                           PptxParagraph("Axis name") + "</c:rich></c:tx></c:title></c:valAx>"
                           "<c:barChart><c:ser><c:tx><c:v>Series data</c:v></c:tx></c:ser>"
                           "</c:barChart></c:plotArea>";
  const struct {
    std::string part;
    std::string content;
  } cases[] = {
      {chart("<c:title>" + rich + "</c:title>" + axis), "1- above ## 1- Sales by year ; <chart>"},
      {chart("<c:autoTitleDeleted val=\"1\"/>" + axis), "1- above ## <chart>"},
      {chart("<c:title><c:overlay val=\"0\"/></c:title>" + axis), "1- above ## <chart>"},
  };
  for (const auto& k : cases) {
    DeckParts d;
    d.slides = {PptxSlide(
        Frame(2000, "<c:chart xmlns:c=\"" + c + "\" r:id=\"rIdC\"/>") + Box(0, 500, "above"))};
    d.slide_rels = {Rel("rIdC", "chart", "../charts/chart1.xml")};
    d.extra = {{"ppt/charts/chart1.xml", k.part}};
    const model::Presentation deck = Read(d.Make());
    ASSERT_EQ(deck.slides.size(), 1u);
    EXPECT_EQ(Content(deck.slides[0]), k.content) << k.part;
  }
}

TEST(PptxDeckTest, FieldsAndTheSlideShownLater) {
  // The number field stores "<#>" as its text and the date field "May 3". The first becomes a
  // field in the model; the second stays the plain text that was saved, so the talk keeps the date
  // it was written with.
  const std::string para =
      "<a:p><a:r><a:t>Page </a:t></a:r><a:fld id=\"{1}\" type=\"slidenum\"><a:rPr/>"
      "<a:t>&lt;#&gt;</a:t></a:fld><a:r><a:t> on </a:t></a:r><a:fld id=\"{2}\" "
      "type=\"datetime4\"><a:t>May 3</a:t></a:fld></a:p>";
  const model::Presentation deck = Read(testing::MakePptx({PptxSlide(Box(0, 0, 10, 10, para))}));
  ASSERT_EQ(deck.slides.size(), 1u);
  const model::Paragraph& p = deck.slides[0].bands[0].columns[0].blocks[0].paragraphs[0];
  EXPECT_EQ(Plain(p), "Page # on May 3");
  // At least two runs, not exactly four: the test does not care whether the texts after the number
  // are merged into one run. It needs only index 1 to exist.
  ASSERT_GE(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[1].kind, model::Run::Kind::kSlideNumber);
  EXPECT_EQ(p.runs[1].text, "<#>");
}

// Crafted decks: each is read or refused with a message, in bounded time.
TEST(PptxDeckTest, CraftedPartsStayBounded) {
  // Groups nested as deep as the parser allows, and one level too deep.
  auto nested = [](int depth) {
    // The groups carry no p:grpSpPr, so there is no transform to combine and depth is the one
    // thing tested. The text must come through all the levels at its own place.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<p:grpSp>";
      close += "</p:grpSp>";
    }
    return PptxSlide(open + Box(0, 0, "deep") + close);
  };
  {
    // The slide's own elements and those of the box add to the depth of the groups, which is why
    // 980 is used for the deck that must pass and 1000 for the one that must not.
    const model::Presentation deck = Read(testing::MakePptx({nested(980)}));
    ASSERT_EQ(deck.slides.size(), 1u);
    EXPECT_EQ(Content(deck.slides[0]), "1- deep");
    model::Presentation refused;
    DeckError error;
    EXPECT_FALSE(ReadDeck(testing::MakePptx({nested(1000)}), refused, error));
    // Excess depth is reported as a size limit, not as damaged XML.
    EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
  }
  // Relationships that point back at the slide itself (as its notes, its
  // layout, its diagram) or out of the package.
  {
    DeckParts d;
    d.slides = {PptxSlide(DiagramFrame(2000) + Box(0, 0, "self"))};
    // With a single slide, slide1.xml is the slide that owns these relationships. The first two
    // therefore close a loop, and the third climbs above the package root, where there is no part
    // to find. The diagram adds nothing to the content and the read still succeeds.
    d.slide_rels = {Rel("rIdN", "notesSlide", "slide1.xml") +
                    Rel("rIdL", "slideLayout", "slide1.xml") +
                    Rel("rIdD", "diagramData", "../../../../etc/passwd")};
    const model::Presentation deck = Read(d.Make());
    ASSERT_EQ(deck.slides.size(), 1u);
    EXPECT_EQ(Content(deck.slides[0]), "1- self");
    ASSERT_EQ(deck.slides[0].notes.size(), 1u);  // the slide read as its own notes page
  }
  // A table of 100,001 cells passes the paragraph limit: refused.
  {
    // A row has 1000 cells and there are 101 rows, so 101,000 in all. The cells have no text body
    // and would yield no paragraphs, yet they must count, or an almost empty table could grow the
    // model without limit.
    std::string row = "<a:tr>";
    for (int i = 0; i < 1000; ++i) row += "<a:tc/>";
    row += "</a:tr>";
    std::string rows;
    for (int i = 0; i < 101; ++i) rows += row;
    model::Presentation deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(testing::MakePptx({PptxSlide(Frame(0, "<a:tbl>" + rows + "</a:tbl>"))}),
                          deck, error));
    EXPECT_EQ(DeckMessage(error, "d"), "Deck too large: d (more than 100000 paragraphs)");
  }
  // A diagram of many points: each counts.
  {
    std::vector<std::vector<std::string>> points;
    // These points have neither text nor connections and would leave nothing on the slide. The
    // refusal shows that points are counted as they are read, not by the text they yield; 100,001
    // is one more than the limit.
    for (int i = 0; i < 100001; ++i) points.push_back({std::to_string(i), "pres", ""});
    DeckParts d;
    d.slides = {PptxSlide(DiagramFrame(0))};
    d.slide_rels = {Rel("rIdD", "diagramData", "../diagrams/data1.xml")};
    d.extra = {{"ppt/diagrams/data1.xml", DiagramData(points, {})}};
    model::Presentation deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(d.Make(), deck, error));
    EXPECT_EQ(DeckMessage(error, "d"), "Deck too large: d (more than 100000 paragraphs)");
  }
  // A grid of more columns than any table has.
  {
    // The closing tag is added further down, where the table is put together. The one row is
    // empty, so the number of columns alone has to cause the refusal.
    std::string grid = "<a:tblGrid>";
    for (int i = 0; i < 1001; ++i) grid += "<a:gridCol w=\"1\"/>";
    model::Presentation deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(testing::MakePptx({PptxSlide(Frame(
                              0, "<a:tbl>" + grid + "</a:tblGrid><a:tr/></a:tbl>"))}),
                          deck, error));
    EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
  }
}

// The deck Impress saved from tests/decks/content/content.fodp: every
// text content.expect lists arrives in the model, slide by slide in
// order (title, content in reading order, then notes).
TEST(PptxFixtureTest, ContentDeckReadsEveryTextInOrder) {
  // The directory is a macro that must expand to a string literal, since it is joined to the path
  // by placing the two side by side.
  const std::string dir = FOILSMITH_TEST_DIR "/decks/content/";
  const model::Presentation deck = Read(ReadFile(dir + "content.pptx"));
  std::vector<std::string> slides;  // each slide's text, paragraphs joined by "\n"
  for (const model::Slide& slide : deck.slides) {
    // The title goes first and ends in a line break even if it is empty, so the first line of each
    // entry is the title and can be cut out for comparison below.
    std::string text = Plain(slide.title) + "\n";
    model::ForEachParagraph(slide,
                            [&](const model::Paragraph& p) { text += Plain(p, false) + "\n"; });
    for (const model::Paragraph& p : slide.notes) text += Plain(p, false) + "\n";
    slides.push_back(text);
  }
  ASSERT_EQ(slides.size(), 8u);
  std::istringstream expect(ReadFile(dir + "content.expect"));
  std::string line;
  // Each "title: " line steps to the next slide, so the first one moves to 0. The file must
  // therefore begin with a title: any other line before it would index slide -1.
  int slide = -1;
  // Where the search for the next text starts. It is what turns a check that the texts exist into
  // a check of their order.
  size_t at = 0;
  std::vector<std::string> out_of_order;
  while (std::getline(expect, line)) {
    // Calling rfind with position 0 tests for a prefix without searching the rest of the line. The
    // lengths cut off below, 7, 6 and 8, are those of the three prefixes.
    if (line.rfind("title: ", 0) == 0) {
      ++slide;
      at = 0;
      ASSERT_LT(slide, 8);
      EXPECT_EQ(slides[slide].substr(0, slides[slide].find('\n')), line.substr(7));
    } else if (line.rfind("text: ", 0) == 0) {
      std::string text = line.substr(6);
      // A numbered item's label is its mark's, not its text.
      if (text.size() > 3 && (text[2] == ' ' || text[3] == ' ') &&
          (text[1] == ')' || text[1] == '.' || text[2] == '.')) {
        // "c) Lettered" has its mark at index 1 and the space at 2; "ii. Roman" has them at 2 and
        // 3. Both are cut after the first space. Longer labels are not recognised and would be
        // searched for with their number, which the model keeps in the mark.
        text = text.substr(text.find(' ') + 1);
      }
      const size_t found = slides[slide].find(text, at);
      if (found != std::string::npos) {
        // Moves past the match, so a text listed twice must occur twice.
        at = found + text.size();
      } else if (slides[slide].find(text) != std::string::npos) {
        // The position is left alone here. Moving it back would let texts that follow pass
        // although they stand too early.
        out_of_order.push_back(std::to_string(slide + 1) + ": " + text);
      } else {
        // Records the failure and goes on, so one run lists every missing text.
        ADD_FAILURE() << "slide " << slide + 1 << ": " << text << " is missing";
      }
    } else if (line.rfind("absent: ", 0) == 0 && line != "absent: <number>") {
      EXPECT_EQ(slides[slide].find(line.substr(8)), std::string::npos) << line;
    }
  }
  // The last title must belong to the eighth slide. Without this check, an expectation file that
  // ended early would pass with fewer comparisons.
  EXPECT_EQ(slide, 7);
  // Each shape of a group stands where it is on the slide: the custom
  // shape beside the group's first box is read in that box's row, before
  // the group's lower boxes, where the list has it after the group.
  EXPECT_EQ(out_of_order, std::vector<std::string>{"2: Custom shape about cassowaries"});

  // Levels, marks, links, spans and the field, as the deck has them.
  EXPECT_EQ(Content(deck.slides[0]),
            "1- Top box first paragraph on wombats ; 1- Top box second paragraph on numbats ## "
            "1* Middle bullet about bilbies ; 2* Nested bullet about bandicoots ; "
            "1* Middle bullet about dunnarts ## 1- Bottom box about quokkas");
  EXPECT_EQ(Content(deck.slides[3]),
            "1* Left column about emus ; 1* Left column about ostriches || "
            "1* Right column about rheas ; 1* Right column about kiwis");
  // The covered cells print "~" after the spans that hide them: one beside the cell two columns
  // wide, and one in the last row under the cell two rows tall.
  EXPECT_EQ(Content(deck.slides[4]),
            "[Header animal|Header habitat|Header diet] [2x1:Spans two columns: dingo|~|"
            "1x2:Spans two rows: carnivore] [Thylacine|Tasmanian forest|~]");
  EXPECT_EQ(Content(deck.slides[5]),
            "1* Read the pelican page[https://example.org/100%25_off/a%20b.html?x=1&y=~2#part_3]"
            " now ; 1* Write to the curator[mailto:curator@example.org] today ; 1* Never run the "
            "heron script[javascript:alert(1)] here ; 1* Jump to the table slide[slide 5] back");
  // Both lettered items print "c)" and both roman ones "i.", because a mark carries the start of
  // its list and not the item's own number. Counting on from there is left to whoever prints the
  // list.
  EXPECT_EQ(Content(deck.slides[6]),
            "1* Bulleted before the plain one: magpies ; 1- Bullet switched off: ravens ; "
            "1* Bulleted after the plain one: crows ; 1c) Lettered from c: pardalotes ; "
            "1c) Lettered d: thornbills ## 1i. Roman one: fairywrens ; 1i. Roman two: honeyeaters");
  EXPECT_EQ(Content(deck.slides[7]),
            "1- This is slide # of the pademelon talk ; 1- Given on 3/5/24 to the potoroo club ## "
            "1- Hidden shape about bettongs");
  // Unlike in Content, no space is put between label and text here, so the expected string has
  // "-Notes" and "*Notes".
  std::string notes;
  for (const model::Paragraph& p : deck.slides[0].notes) notes += Label(p.mark) + Plain(p) + ";";
  EXPECT_EQ(notes,
            "-Notes first paragraph: greet the platypus;-Notes second paragraph: thank the "
            "echidna;*Notes bullet about kookaburras;*Notes bullet about lorikeets;");
}


// Pictures: a p:pic, a shape's picture fill and an object's preview are
// read through the slide's relationships from inside the package; what
// cannot be shown is a placeholder naming what it is.
namespace pictures {

// The length is passed explicitly because the data contains zero bytes, at which a plain string
// constructor would stop. It has to be changed together with the bytes. The crop test also relies
// on this picture being 2 wide and 1 high.
const std::string kPng(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x01\x08\x00\x00\x00\x00"
    "\xd1\x49\x20\x56\x00\x00\x00\x0bIDAT\x78\x9c\x63\x60\xf8\x0f\x00\x01\x02\x01\x00\x42\xbe"
    "\xbc\x68\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    68);

std::string Pic(int y, const std::string& id, const std::string& nv = "",
                const std::string& fill_extra = "") {
  // Extra fill content goes between a:blip and a:stretch, which is where a crop rectangle belongs.
  // The frame is 4000 by 2000 whatever the image's own size, so a mix-up of the two would be
  // noticed.
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"7\" name=\"p\"" + nv +
         "/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"" + id + "\"/>" +
         fill_extra + "<a:stretch/></p:blipFill><p:spPr>" + Xfrm(0, y, 4000, 2000) +
         "</p:spPr></p:pic>";
}

// The outcome is kept beside the deck because some picture tests expect a refusal; Read would
// count that as a failure.
struct Made {
  model::Presentation deck;
  bool read = false;
  DeckError error;
};

// By default the archive holds the one image that the relationships name. A test passes other
// parts to damage, enlarge or replace it, and other limits to reach a bound without a huge file.
Made ReadPictures(const std::string& shapes, const std::string& rels,
                  std::vector<ZipEntry> extra = {{"ppt/media/image1.png", kPng}},
                  const DeckLimits& limits = DeckLimits()) {
  DeckParts d;
  d.slides = {PptxSlide(shapes)};
  d.slide_rels = {rels};
  // The vector was taken by value, so it can be moved instead of copying the image bytes again.
  d.extra = std::move(extra);
  Made made;
  made.read = ReadDeck(d.Make(), made.deck, made.error, limits);
  return made;
}

// A picture that cannot be had gives a placeholder with the reason, and the deck still reads. The
// alternate-content cases expect a single "<png>" even where both branches hold a picture: two
// would mean that choice and fallback were both read.
TEST(PptxPictureTest, PicturesAndWhatStandsForThem) {
  const std::string image = Rel("rIdP", "image", "../media/image1.png");
  const struct {
    std::string what;
    std::string shapes;
    std::string rels;
    std::string content;
  } cases[] = {
      {"a picture with its alt text, above a text box",
       Pic(0, "rIdP", " descr=\"A cat\"") + Box(0, 5000, "below"), image,
       "<png:A cat> ## 1- below"},
      {"the title stands in for a missing description", Pic(0, "rIdP", " title=\"Logo\""), image,
       "<png:Logo>"},
      {"inside a group", Group(0, 0, 100, 100, 0, 0, 100, 100, Pic(0, "rIdP")), image, "<png>"},
      {"a hidden picture stays out", Pic(0, "rIdP", " hidden=\"1\"") + Box(0, 5000, "text"),
       image, "1- text"},
      {"a relationship climbing out of the package reads nothing outside it", Pic(0, "rIdP"),
       Rel("rIdP", "image", "../../../../../../etc/passwd"), "<missing picture>"},
      {"a relationship that is not there", Pic(0, "rIdX"), image, "<missing picture>"},
      {"a part that is not in the archive", Pic(0, "rIdP"),
       Rel("rIdP", "image", "../media/nothing.png"), "<missing picture>"},
      {"a linked picture", Pic(0, "rIdL"), Rel("rIdL", "image", "http://x/y.png", true),
       "<linked picture>"},
      {"a shape filled with a picture keeps its text too",
       "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
           Xfrm(0, 0, 4000, 2000) +
           "<a:blipFill><a:blip r:embed=\"rIdP\"/></a:blipFill></p:spPr><p:txBody><a:bodyPr/>" +
           PptxParagraph("caption") + "</p:txBody></p:sp>",
       image, "1- caption ; <png>"},
      {"a bullet's picture is no picture of the slide",
       Box(0, 0, 1000, 100,
           "<a:p><a:pPr><a:buBlip><a:blip r:embed=\"rIdP\"/></a:buBlip></a:pPr><a:r><a:t>item"
           "</a:t></a:r></a:p>"),
       image, "1* item"},
      {"an embedded object shows its preview",
       Frame(0, "<p:oleObj r:id=\"rIdO\"><p:embed/>" + Pic(0, "rIdP") + "</p:oleObj>"), image,
       "<png>"},
      {"an embedded object without one is named",
       Frame(0, "<p:oleObj r:id=\"rIdO\"><p:embed/></p:oleObj>"), image, "<embedded object>"},
      {"an object whose choice is drawn in VML shows the preview of its fallback",
       Frame(0, "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-"
                "compatibility/2006\"><mc:Choice Requires=\"v\"><p:oleObj name=\"Chart\" "
                "r:id=\"rIdO\"><p:embed/></p:oleObj></mc:Choice><mc:Fallback><p:oleObj "
                "name=\"Chart\" r:id=\"rIdO\"><p:embed/>" +
                    Pic(0, "rIdP") + "</p:oleObj></mc:Fallback></mc:AlternateContent>"),
       image, "<png>"},
      {"an ink drawing, a choice that says nothing this reader reads, shows its fallback",
       "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-"
       "compatibility/2006\"><mc:Choice Requires=\"p14\"><p:contentPart r:id=\"rIdO\">"
       "<p14:xfrm xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"/>"
       "</p:contentPart></mc:Choice><mc:Fallback>" + Pic(0, "rIdP") +
           "</mc:Fallback></mc:AlternateContent>",
       image, "<png>"},
      {"a choice that says something is read, and its fallback is not",
       "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-"
       "compatibility/2006\"><mc:Choice Requires=\"p14\">" + Pic(0, "rIdP") +
           "</mc:Choice><mc:Fallback>" + Pic(0, "rIdP") + "</mc:Fallback></mc:AlternateContent>",
       image, "<png>"},
      {"and by its program's name for it where it has one",
       Frame(0, "<p:oleObj name=\"Chart\" r:id=\"rIdO\"><p:embed/></p:oleObj>"), image,
       "<embedded object (Chart)>"},
  };
  for (const auto& c : cases) {
    // Apart from the relationships, every case uses the same archive with one image, so a
    // "<missing picture>" comes from the relationship and not from an empty package.
    const Made made = ReadPictures(c.shapes, c.rels);
    ASSERT_TRUE(made.read) << c.what << ": " << DeckMessage(made.error, "deck");
    ASSERT_EQ(made.deck.slides.size(), 1u) << c.what;
    EXPECT_EQ(Content(made.deck.slides[0]), c.content) << c.what;
  }
}

// What Impress cannot keep in a .pptx (it saves an SVG or a PDF picture as
// a PNG), and the EMF it keeps under a .wmf name: crafted here, each told
// by its bytes and drawn as a PDF.
TEST(PptxPictureTest, DrawingsImpressDoesNotKeepInAPptx) {
  const auto fixture = [](const std::string& name) {
    // Binary mode keeps the bytes as they are on systems that translate line ends; the formats are
    // recognised by those bytes.
    std::ifstream in(FOILSMITH_TEST_DIR "/pictures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const struct {
    const char* part;
    std::string bytes;
  } kCases[] = {
      {"image1.svg", fixture("drawing.svg")},
      {"image1.pdf", "%PDF-1.4\n1 0 obj << /MediaBox [0 0 200 100] >> endobj\n%%EOF\n"},
      {"image1.wmf", fixture("drawing.emf")},
  };
  for (const auto& c : kCases) {
    // A file that could not be opened gives an empty string, so a missing fixture is reported here
    // and not as a puzzling picture failure later.
    ASSERT_FALSE(c.bytes.empty()) << c.part;
    const Made made = ReadPictures(Pic(0, "rIdP", " descr=\"drawn\""),
                                   Rel("rIdP", "image", std::string("../media/") + c.part),
                                   {{std::string("ppt/media/") + c.part, c.bytes}});
    ASSERT_TRUE(made.read) << c.part << ": " << DeckMessage(made.error, "deck");
    // The model names the format the picture was turned into, so all three print "pdf" whatever
    // the part is called. The third has an EMF under a .wmf name, which a reader going by the
    // extension would mistake.
    EXPECT_EQ(Content(made.deck.slides[0]), "<pdf:drawn>") << c.part;
  }
}

TEST(PptxPictureTest, DamagedAndOversizedPicturesArePlaceholdersNotFailures) {
  const std::string image = Rel("rIdP", "image", "../media/image1.png");
  std::string damaged = kPng;
  // Cuts the image off after 30 of its 68 bytes. The beginning is intact, so it can still be named
  // a PNG in the placeholder.
  damaged.resize(30);
  Made made = ReadPictures(Pic(0, "rIdP"), image, {{"ppt/media/image1.png", damaged}});
  ASSERT_TRUE(made.read) << DeckMessage(made.error, "deck");
  EXPECT_EQ(Content(made.deck.slides[0]), "<damaged png picture>");

  // Beyond the limit of one part, but within the deck's.
  DeckLimits limits;
  // One MiB is 1,048,576 bytes, and the padded image below has 10 more. The zeros follow a
  // complete image, so size is the only reason to turn it down.
  limits.part_bytes = 1 << 20;
  std::string large = kPng;
  large.resize((1 << 20) + 10, '\0');
  made = ReadPictures(Pic(0, "rIdP"), image, {{"ppt/media/image1.png", large}}, limits);
  ASSERT_TRUE(made.read) << DeckMessage(made.error, "deck");
  EXPECT_EQ(Content(made.deck.slides[0]), "<picture too large>");

  // Pictures count toward the bytes a deck may inflate.
  limits = DeckLimits();
  // The default limits are restored first, so the deck's total is the one bound lowered. At 3 MiB
  // against 2 MiB the whole deck is refused, where a part over its own limit costs just that
  // picture.
  limits.inflated_bytes = 2 << 20;
  large.resize(3 << 20, '\0');
  made = ReadPictures(Pic(0, "rIdP"), image, {{"ppt/media/image1.png", large}}, limits);
  EXPECT_FALSE(made.read);
  EXPECT_EQ(DeckHeadline(made.error.kind), "Deck too large");
}

TEST(PptxPictureTest, CropSharesAndNumbersInReadingOrder) {
  // The lower picture is read first; numbers follow the reading order.
  const std::string shapes =
      Pic(6000000, "rIdP", " descr=\"second\"") +
      Pic(0, "rIdP", " descr=\"first\"",
          "<a:srcRect l=\"25000\" t=\"10000\" r=\"-5000\" b=\"50000\"/>");
  const Made made = ReadPictures(shapes, Rel("rIdP", "image", "../media/image1.png"));
  ASSERT_TRUE(made.read) << DeckMessage(made.error, "deck");
  // These pointers lead into the deck held by made, so they are good only as long as it lives and
  // is not changed.
  std::vector<const model::Picture*> seen;
  model::ForEachPicture(made.deck.slides[0], [&](const model::Picture& p) { seen.push_back(&p); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]->alt, "first");
  // Numbers start at 1 and follow the order of reading: the picture at y 0 is number 1 although it
  // is written second in the slide.
  EXPECT_EQ(seen[0]->index, 1);
  EXPECT_EQ(seen[1]->index, 2);
  // The crop is written in thousandths of a percent and kept as a share of the side: 25000 /
  // 100000 is 0.25. The bottom's 50000 becomes 0.50 in the same way.
  EXPECT_DOUBLE_EQ(seen[0]->crop_left, 0.25);
  EXPECT_DOUBLE_EQ(seen[0]->crop_top, 0.10);
  EXPECT_DOUBLE_EQ(seen[0]->crop_right, 0.0);  // a picture extended is not cropped
  EXPECT_DOUBLE_EQ(seen[0]->crop_bottom, 0.50);
  EXPECT_EQ(seen[1]->crop_left, 0.0);
  // The size comes from the image data, 2 by 1, and not from the frame of 4000 by 2000 on the
  // slide.
  EXPECT_EQ(seen[0]->width, 2);
  EXPECT_EQ(seen[0]->height, 1);
}

TEST(PptxPictureTest, TenThousandPicturesOfOnePartAreEachShown) {
  std::string shapes;
  // The pictures start 10 apart but are 2000 high, so each overlaps many others. Finding the
  // reading order must cope with that without dropping any.
  for (int i = 0; i < 10000; ++i) shapes += Pic(i * 10, "rIdP");
  const Made made = ReadPictures(shapes, Rel("rIdP", "image", "../media/image1.png"));
  ASSERT_TRUE(made.read) << DeckMessage(made.error, "deck");
  int shown = 0, last = 0;
  model::ForEachPicture(made.deck.slides[0], [&](const model::Picture& p) {
    // Adds 1 for a picture that can be shown and 0 for a placeholder, so the count falls short if
    // even one of them was given up.
    shown += p.shown();
    last = p.index;
  });
  EXPECT_EQ(shown, 10000);
  // The last number equals the count, so the numbering goes on across the slide even though all
  // the pictures come from the same part.
  EXPECT_EQ(last, 10000);
}

TEST(PptxPictureTest, HiddenSlidesKeepNoPictures) {
  DeckParts d;
  d.slides = {PptxSlide(Pic(0, "rIdP"), " show=\"0\""), PptxSlide(Box(0, 0, "shown"))};
  // The picture's relationship belongs to the hidden slide, whose picture is intact and would be
  // readable. If it is absent, that is because the slide is hidden.
  d.slide_rels = {Rel("rIdP", "image", "../media/image1.png"), ""};
  d.extra = {{"ppt/media/image1.png", kPng}};
  const model::Presentation deck = Read(d.Make());
  // A hidden slide has no entry in the model at all, so the shown one is at index 0 although it is
  // second in the deck.
  ASSERT_EQ(deck.slides.size(), 1u);
  EXPECT_EQ(Content(deck.slides[0]), "1- shown");
}

}  // namespace pictures

}  // namespace
}  // namespace foilsmith
