// A paragraph of the model as the LaTeX wing writes it: the format
// wrappers, spans joined by tabs, line breaks, and the count of characters
// written as "?".
#include "latex/text.h"

#include <gtest/gtest.h>

#include <memory>

#include "latex/fit.h"

#include <string>
#include <vector>

namespace foilsmith {
namespace {

using model::Format;
using model::Run;
using model::Script;

Run Text(std::string text, Format format = {}) {
  Run run;
  run.format = format;
  run.text = std::move(text);
  return run;
}

Run Tab(Format format = {}) {
  Run run;
  run.kind = Run::Kind::kTab;
  run.format = format;
  return run;
}

Run Break() {
  Run run;
  run.kind = Run::Kind::kLineBreak;
  return run;
}

constexpr Format kBold{true, false, Script::kNone};
constexpr Format kItalic{false, true, Script::kNone};
constexpr Format kBoldSuper{true, false, Script::kSuper};
constexpr Format kItalicSub{false, true, Script::kSub};

std::string Latex(std::vector<Run> runs, size_t* replaced = nullptr) {
  model::Paragraph paragraph;
  paragraph.runs = std::move(runs);
  std::string out;
  const size_t n = AppendParagraph(out, paragraph);
  if (replaced != nullptr) *replaced = n;
  return out;
}

TEST(ParagraphTest, EachRunInItsWrappersScriptOutermost) {
  const struct {
    std::vector<model::Run> runs;
    std::string latex;
  } cases[] = {
      {{Text("plain")}, "plain"},
      {{Text("b", kBold), Text("i", kItalic)}, "\\textbf{b}\\emph{i}"},
      {{Text("2", kBoldSuper)}, "\\textsuperscript{\\textbf{2}}"},
      {{Text("n", kItalicSub)}, "\\textsubscript{\\emph{n}}"},
      {{Text("x", {true, true, Script::kSuper})}, "\\textsuperscript{\\textbf{\\emph{x}}}"},
      // Two runs of one format stay two; an empty run in a format still
      // writes its markup, an empty plain run nothing.
      {{Text("a", kBold), Text("b", kBold)}, "\\textbf{a}\\textbf{b}"},
      {{Text("", kBold), Text("")}, "\\textbf{}"},
      {{}, ""},
      // A tab run joins the text runs around it in its format into one
      // span; in another format it opens a span of its own.
      {{Text("a", kBold), Tab(kBold), Text("b", kBold)}, "\\textbf{a\tb}"},
      {{Text("a", kBold), Tab(kBold), Text("", kBold), Text("b", kBold)}, "\\textbf{a\t}\\textbf{b}"},
      {{Text("a"), Tab(kBold), Text("b", kBold)}, "a\\textbf{\tb}"},
      {{Text("a", kBold), Tab(), Text("b")}, "\\textbf{a}\tb"},
      {{Tab(), Tab()}, "\t\t"},
      // A line break ends the span and is written as "\newline ".
      {{Text("a", kBold), Break(), Text("b", kBold)}, "\\textbf{a}\\newline \\textbf{b}"},
      // The tab character in the text is the table's two blanks.
      {{Text("a\tb")}, "a  b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Latex(c.runs), c.latex) << c.latex;
}

// Accents sit on the character before them within their run only.
TEST(ParagraphTest, AnAccentDoesNotReachIntoTheRunBefore) {
  EXPECT_EQ(Latex({Text("e\xCC\x81")}), "\\'e");
  EXPECT_EQ(Latex({Text("e"), Text("\xCC\x81")}), "e\\'{}");
  EXPECT_EQ(Latex({Text("e", kBold), Tab(kBold), Text("\xCC\x81", kBold)}), "\\textbf{e\t\\'{}}");
}

TEST(ParagraphTest, CountsTheCharactersWrittenAsQuestionMarks) {
  size_t replaced = 0;
  // U+1F600 and U+6F22 have no row; a malformed byte is one more.
  EXPECT_EQ(Latex({Text("\xF0\x9F\x98\x80 a", kBold), Text("\xE6\xBC\xA2\xFF")}, &replaced),
            "\\textbf{? a}??");
  EXPECT_EQ(replaced, 3u);
}

// The counts kept while a paragraph is written are those the fit estimate
// makes of it afterwards, for every kind of run, every engine, and text
// that is not well-formed UTF-8.
TEST(ParagraphTest, CountsAsTheFitEstimate) {
  model::Run number;
  number.kind = Run::Kind::kSlideNumber;
  number.text = "12";
  model::Run math_text;
  math_text.kind = Run::Kind::kMath;
  math_text.text = "x\xC2\xB2";
  model::Run formula = math_text;
  auto f = std::make_shared<model::Formula>();
  f->root.kind = model::MathNode::Kind::kRow;
  f->root.text = "y";
  formula.formula = f;
  model::Run tab_with_text = Tab(kBold);
  tab_with_text.text = "\xC3\xA9";
  const std::vector<std::vector<model::Run>> cases = {
      {},
      {Text("plain words, and more")},
      {Text("\xC3\xA9t\xC3\xA9 \xCE\xB1\xCE\xB2 \xE2\x80\x94 x", kBold), Break(), Text("y")},
      {Text("a\tb # $ % & ~ ^ _ { } \\ ' ` < > [ ]"), Tab(), Text("c", kItalic)},
      {Text("\xF0\x9F\x98\x80 a\xE6\xBC\xA2\xFF\x80\x80 \xC3"), Text("\xE2\x82")},
      {Text("e\xCC\x81 i\xCC\x88\xCC\x81"), Break(), Break()},
      {number, math_text, formula, tab_with_text, Text("")},
  };
  for (const Engine engine : {Engine::kPdfLatex, Engine::kLuaLatex}) {
    for (const auto& runs : cases) {
      model::Paragraph paragraph;
      paragraph.runs = runs;
      int breaks = 0;
      const size_t chars = FitChars(paragraph, breaks);
      std::string out;
      size_t replaced = 0;
      TextCounts counts;
      ASSERT_TRUE(AppendParagraph(out, paragraph, std::string::npos, replaced,
                                  TextTarget{engine, 0}, &counts));
      EXPECT_EQ(counts.chars, chars) << out;
      EXPECT_EQ(counts.breaks, breaks) << out;
    }
  }
}

// Typed text: every character prints as itself, nothing is read as LaTeX.
TEST(PlainTextTest, SpecialCharactersAndMarkupAreEscaped) {
  const struct {
    std::string typed, latex;
    size_t replaced;
  } cases[] = {
      {"Dr. O'Neil & Sons: 100% {new} \\emph{x}",
       "Dr. O\\textquotesingle{}Neil \\& Sons: 100\\% \\{new\\} \\textbackslash{}emph\\{x\\}", 0},
      {"na\xC3\xAFve \xE6\xBC\xA2", "na\\\"{\\i}ve ?", 1},
      // An accent after a brace has no character before it.
      {"{\xCC\x81", "\\{\\'{}", 0},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(AppendPlainText(out, c.typed), c.replaced) << c.typed;
    EXPECT_EQ(out, c.latex) << c.typed;
    EXPECT_EQ(CharactersWithoutLatex(c.typed), c.replaced) << c.typed;
  }
}

}  // namespace
}  // namespace foilsmith
