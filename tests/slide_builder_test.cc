// The slide builder both deck formats drive: what a slide keeps of the
// shapes and paragraphs read, and what it counts against the budget.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "deck_error_text.h"
#include "readers/deck/slide_builder.h"

namespace foilsmith::deck {
namespace {

// A paragraph as plain text, a line break as " / ", bold as "*...*".
std::string Plain(const model::Paragraph& paragraph) {
  std::string text;
  for (const model::Run& run : paragraph.runs) {
    if (run.kind == model::Run::Kind::kLineBreak) {
      text += " / ";
    } else {
      text += run.format.bold ? "*" + run.text + "*" : run.text;
    }
  }
  return text;
}

// Each slide as "N title | level text | ...".
std::vector<std::string> Lines(const model::Presentation& deck) {
  std::vector<std::string> lines;
  for (const model::Slide& slide : deck.slides) {
    std::string line = std::to_string(slide.number) + " " + Plain(slide.title);
    model::ForEachParagraph(slide, [&](const model::Paragraph& bullet) {
      line += " | " + std::to_string(bullet.level) + " " + Plain(bullet);
    });
    lines.push_back(line);
  }
  return lines;
}

void Paragraph(SlideBuilder& builder, int level, const std::vector<std::string>& lines) {
  builder.BeginParagraph(level);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) builder.LineBreak();
    builder.Run(lines[i], RunFormat());
  }
  builder.EndParagraph();
}

TEST(SlideBuilderTest, TitleBodyAndWhatIsLeftOut) {
  model::Presentation deck;
  Budget budget{DeckLimits()};
  DeckError error;
  SlideBuilder builder(deck, budget, error);

  builder.BeginSlide(1, false);
  // A title shape with only blanks gives no title; the next one does,
  // its paragraphs joined by line breaks, an empty one left out.
  builder.BeginShape(ShapeKind::kTitle);
  Paragraph(builder, 1, {" \t "});
  builder.EndShape();
  builder.BeginShape(ShapeKind::kTitle);
  Paragraph(builder, 1, {"First", "line"});
  Paragraph(builder, 1, {""});
  Paragraph(builder, 1, {"Second"});
  builder.EndShape();
  builder.BeginShape(ShapeKind::kTitle);
  Paragraph(builder, 1, {"Later title"});
  builder.EndShape();
  builder.BeginShape(ShapeKind::kBody);
  builder.BeginParagraph(1);
  builder.SetLevel(3);
  // Blanks before the first visible text and a break after the last go.
  builder.Run("  ", RunFormat());
  RunFormat bold;
  bold.bold = true;
  builder.Run("deep", bold);
  builder.LineBreak();
  builder.EndParagraph();
  // A shape of no kind inside a body keeps none of its text; the body's
  // paragraphs after it are kept.
  builder.BeginShape(ShapeKind::kOther);
  EXPECT_FALSE(builder.InTextShape());
  Paragraph(builder, 1, {"caption"});
  builder.EndShape();
  EXPECT_TRUE(builder.InTextShape());
  Paragraph(builder, 1, {"top"});
  Paragraph(builder, 2, {"  "});
  builder.EndShape();
  builder.EndSlide();

  // Hidden: read, not kept.
  builder.BeginSlide(2, true);
  builder.BeginShape(ShapeKind::kTitle);
  Paragraph(builder, 1, {"Hidden"});
  builder.EndShape();
  builder.EndSlide();

  builder.BeginSlide(3, false);
  builder.BeginShape(ShapeKind::kBody);
  Paragraph(builder, 1, {"No title"});
  builder.EndShape();
  builder.EndSlide();

  EXPECT_EQ(DeckHeadline(error.kind), "");
  EXPECT_EQ(Lines(deck), (std::vector<std::string>{
                             "1 First / line / Second | 3 *deep* | 1 top",
                             "3  | 1 No title",
                         }));
}

// A slide's shapes as placed: bands split by " || ", columns by " | "
// with their share of the width in percent, shapes in a column by ", ".
std::string Layout(const model::Slide& slide) {
  std::string out;
  for (const model::Band& band : slide.bands) {
    if (!out.empty()) out += " || ";
    for (size_t c = 0; c < band.columns.size(); ++c) {
      const model::Column& column = band.columns[c];
      if (c > 0) out += " | ";
      if (band.columns.size() > 1) out += std::to_string(int(column.share * 100 + 0.5)) + "% ";
      for (size_t b = 0; b < column.blocks.size(); ++b) {
        if (b > 0) out += ", ";
        out += Plain(column.blocks[b].paragraphs.front());
      }
    }
  }
  return out;
}

// Shapes go in reading order by their places, whatever order the file
// gives them in: bands top to bottom; shapes beside each other in columns
// as wide as they are; a little overlap at the edges is no overlap.
TEST(SlideBuilderTest, ReadingOrderAndColumns) {
  struct Shape {
    const char* text;
    Box box;
  };
  const auto at = [](int64_t x, int64_t y, int64_t w, int64_t h) { return Box{x, y, w, h, true}; };
  const Box nowhere;
  const struct {
    const char* what;
    std::vector<Shape> shapes;
    const char* layout;
  } cases[] = {
      {"three heights, read bottom first",
       {{"bottom", at(0, 80, 100, 10)}, {"top", at(0, 0, 100, 10)}, {"middle", at(0, 40, 100, 10)}},
       "top || middle || bottom"},
      {"side by side, then one below",
       {{"below", at(0, 60, 100, 10)}, {"right", at(40, 5, 60, 40)}, {"left", at(0, 0, 30, 30)}},
       "33% left | 67% right || below"},
      {"edges overlapping by less than an eighth",
       {{"a", at(0, 0, 100, 40)}, {"b", at(0, 38, 100, 40)}, {"c", at(95, 100, 50, 10)},
        {"d", at(0, 100, 100, 10)}},
       "a || b || 67% d | 33% c"},
      {"a tall shape beside a stack",
       {{"right 2", at(50, 30, 50, 20)}, {"tall", at(0, 0, 40, 90)}, {"right 1", at(50, 0, 50, 20)},
        {"right 3", at(50, 60, 50, 20)}},
       "44% tall | 56% right 1, right 2, right 3"},
      {"a row of five labels reads left to right",
       {{"e", at(80, 0, 10, 10)}, {"a", at(0, 0, 10, 10)}, {"c", at(40, 0, 10, 10)},
        {"b", at(20, 0, 10, 10)}, {"d", at(60, 0, 10, 10)}},
       "a, b, c, d, e"},
      {"overlapping shapes stay in one column, top first",
       {{"lower", at(0, 10, 100, 50)}, {"upper", at(10, 0, 80, 50)}},
       "upper, lower"},
      {"a shape without a place follows the one read before it",
       {{"second", at(0, 50, 100, 10)}, {"unplaced", nowhere}, {"first", at(0, 0, 100, 10)}},
       "first || second || unplaced"},
  };
  for (const auto& c : cases) {
    model::Presentation deck;
    Budget budget{DeckLimits()};
    DeckError error;
    SlideBuilder builder(deck, budget, error);
    builder.BeginSlide(1, false);
    for (const Shape& shape : c.shapes) {
      builder.BeginShape(ShapeKind::kText, shape.box);
      Paragraph(builder, 1, {shape.text});
      builder.EndShape();
    }
    builder.EndSlide();
    ASSERT_EQ(deck.slides.size(), 1u) << c.what;
    EXPECT_EQ(Layout(deck.slides[0]), c.layout) << c.what;
  }
}

// Marks by the kind of shape unless a paragraph sets its own; a table's
// cells in their grid; the notes page's text as notes, its title and
// other shapes left out; a section's name on the next slide kept.
TEST(SlideBuilderTest, MarksTablesNotesAndSections) {
  model::Presentation deck;
  Budget budget{DeckLimits()};
  DeckError error;
  SlideBuilder builder(deck, budget, error);
  using Mark = model::ListMark;

  builder.BeginSection("Hidden start");
  builder.BeginSlide(1, true);
  builder.EndSlide();
  builder.BeginSlide(2, false);
  builder.BeginShape(ShapeKind::kBody);
  Paragraph(builder, 1, {"bullet"});
  builder.BeginParagraph(1);
  builder.SetMark(Mark{Mark::Kind::kNone});
  builder.Run("unmarked", RunFormat());
  builder.EndParagraph();
  builder.EndShape();
  builder.BeginShape(ShapeKind::kText, Box{0, 100, 10, 10, true});
  Paragraph(builder, 1, {"plain"});
  builder.BeginParagraph(2);
  Mark number{Mark::Kind::kNumber, Mark::Numbering::kLowerAlpha, Mark::Punctuation::kParenRight, 3};
  builder.SetMark(number);
  builder.Run("third", RunFormat());
  builder.EndParagraph();
  builder.EndShape();
  builder.BeginTable(Box{0, 200, 10, 10, true}, {2, 1}, true);
  builder.BeginRow();
  builder.BeginCell(2, 1, false);
  Paragraph(builder, 1, {"wide"});
  builder.EndCell();
  builder.BeginCell(1, 1, true);
  builder.EndCell();
  builder.EndRow();
  builder.BeginRow();
  builder.BeginCell(1, 1, false);
  builder.EndCell();
  builder.BeginCell(1, 1, false);
  Paragraph(builder, 1, {"cell"});
  builder.EndCell();
  builder.EndRow();
  builder.EndTable();
  builder.BeginNotes();
  builder.BeginShape(ShapeKind::kOther);
  Paragraph(builder, 1, {"slide image"});
  builder.EndShape();
  builder.BeginShape(ShapeKind::kTitle);
  Paragraph(builder, 1, {"not a title"});
  builder.EndShape();
  builder.BeginShape(ShapeKind::kBody);
  Paragraph(builder, 1, {"say this"});
  builder.EndShape();
  builder.EndNotes();
  builder.EndSlide();
  builder.BeginSlide(3, false);
  builder.EndSlide();

  ASSERT_EQ(DeckHeadline(error.kind), "");
  ASSERT_EQ(deck.slides.size(), 2u);
  EXPECT_TRUE(deck.named_sections);
  const model::Slide& slide = deck.slides[0];
  EXPECT_EQ(slide.section, std::optional<std::string>("Hidden start"));
  EXPECT_EQ(deck.slides[1].section, std::nullopt);
  EXPECT_EQ(Plain(slide.title), "");
  ASSERT_EQ(slide.bands.size(), 3u);
  const auto& body = slide.bands[0].columns[0].blocks[0].paragraphs;
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].mark.kind, Mark::Kind::kBullet);
  EXPECT_EQ(body[1].mark.kind, Mark::Kind::kNone);
  const auto& box = slide.bands[1].columns[0].blocks[0].paragraphs;
  ASSERT_EQ(box.size(), 2u);
  EXPECT_EQ(box[0].mark.kind, Mark::Kind::kNone);
  EXPECT_EQ(box[1].mark, number);
  EXPECT_EQ(box[1].level, 2);
  const model::Block& table = slide.bands[2].columns[0].blocks[0];
  ASSERT_EQ(table.kind, model::Block::Kind::kTable);
  EXPECT_TRUE(table.table.header_row);
  EXPECT_EQ(table.table.column_widths, (std::vector<int64_t>{2, 1}));
  ASSERT_EQ(table.table.rows.size(), 2u);
  ASSERT_EQ(table.table.rows[0].size(), 2u);
  EXPECT_EQ(table.table.rows[0][0].column_span, 2);
  EXPECT_EQ(Plain(table.table.rows[0][0].paragraphs.at(0)), "wide");
  EXPECT_TRUE(table.table.rows[0][1].covered);
  EXPECT_TRUE(table.table.rows[1][0].paragraphs.empty());
  EXPECT_EQ(table.table.rows[1][1].paragraphs.at(0).mark.kind, Mark::Kind::kNone);
  ASSERT_EQ(slide.notes.size(), 1u);
  EXPECT_EQ(Plain(slide.notes[0]), "say this");
  EXPECT_EQ(slide.notes[0].mark.kind, Mark::Kind::kNone);
}

// Every limit the builder counts, each refused with its reason.
TEST(SlideBuilderTest, CountsAgainstTheBudget) {
  const auto limited = [](void (*set)(DeckLimits&)) {
    DeckLimits limits;
    set(limits);
    return limits;
  };
  const struct {
    const char* what;
    DeckLimits limits;
    const char* reason;
  } cases[] = {
      {"text", limited([](DeckLimits& l) { l.text_bytes = 10; }),
       "more than 10 bytes of slide text"},
      {"paragraphs", limited([](DeckLimits& l) { l.paragraphs = 2; }), "more than 2 paragraphs"},
      {"runs", limited([](DeckLimits& l) { l.paragraph_runs = 2; }),
       "more than 2 runs and line breaks in a paragraph"},
      {"latex", limited([](DeckLimits& l) {
         l.latex_bytes = 300;
         l.paragraph_latex_bytes = [](const model::Paragraph&) { return size_t{10}; };
       }),
       "its LaTeX would pass 300 bytes"},
  };
  for (const auto& c : cases) {
    model::Presentation deck;
    Budget budget(c.limits);
    DeckError error;
    SlideBuilder builder(deck, budget, error);
    builder.BeginSlide(1, false);
    builder.BeginShape(ShapeKind::kTitle);
    Paragraph(builder, 1, {"Title"});
    Paragraph(builder, 1, {"more"});
    builder.EndShape();
    builder.BeginShape(ShapeKind::kBody);
    Paragraph(builder, 1, {"one", "two"});
    builder.EndShape();
    builder.EndSlide();
    EXPECT_EQ(DeckHeadline(error.kind), "Deck too large") << c.what;
    EXPECT_EQ(error.reason, c.reason) << c.what;
  }
}

}  // namespace
}  // namespace foilsmith::deck
