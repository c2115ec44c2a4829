// The slide builder both deck formats drive: what a slide keeps of the
// shapes and paragraphs read, and what it counts against the budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  EXPECT_EQ(error.headline, "");
  EXPECT_EQ(Lines(deck), (std::vector<std::string>{
                             "1 First / line / Second | 3 *deep* | 1 top",
                             "3  | 1 No title",
                         }));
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
    EXPECT_EQ(error.headline, "Deck too large") << c.what;
    EXPECT_EQ(error.reason, c.reason) << c.what;
  }
}

}  // namespace
}  // namespace foilsmith::deck
