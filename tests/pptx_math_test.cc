// Office Math in a .pptx: each OMML construct read into a formula and
// written as LaTeX, where formulas stand (inline, set apart, in alternate
// content, in a table), and the bounds on crafted ones.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deck_error_text.h"
#include "latex/math.h"
#include "latex/text.h"
#include "readers/deck/deck.h"
#include "deck_archive.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::PptxSlide;

// Builds slide XML from small string helpers, packs it into a .pptx, reads it with ReadDeck and
// compares the LaTeX that comes out with exact strings. R, E, Arg and Val compose the inside of a
// formula, Display puts it in a paragraph, MathBox puts paragraphs in a shape, and Read and Latex
// take the shapes through the reader and the LaTeX writer. The helpers paste their arguments in
// unescaped, so a caller has to pass well-formed XML. Tests that need several slides, or that
// accept a refused deck, call ReadDeck themselves. A slide using the m, mc or a14 prefix needs the
// declarations below.
constexpr char kNamespaces[] =
    " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"";

// A text box holding `paragraphs`, as PowerPoint saves one with a formula:
// alternate content whose choice needs a14 and whose fallback is the
// formula's picture (here with text, which must not be read).
std::string MathBox(const std::string& paragraphs) {
  // Both branches describe the same shape, hence the same id and name. If the fallback were read
  // as well, its text would show up as one more paragraph, " | FALLBACK", and the exact
  // comparisons would fail.
  return "<mc:AlternateContent><mc:Choice Requires=\"a14\"><p:sp><p:nvSpPr><p:cNvPr id=\"4\" "
         "name=\"t\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" +
         paragraphs +
         "</p:txBody></p:sp></mc:Choice><mc:Fallback><p:sp><p:nvSpPr><p:cNvPr id=\"4\" "
         "name=\"t\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>"
         "<a:p><a:r><a:t>FALLBACK</a:t></a:r></a:p></p:txBody></p:sp></mc:Fallback>"
         "</mc:AlternateContent>";
}

// The m:oMathPara around m:oMath is what makes the formula a displayed one whatever else its
// paragraph holds; the inline tests write a bare m:oMath instead.
std::string Display(const std::string& omath) {
  return "<a:p><a14:m><m:oMathPara><m:oMath>" + omath + "</m:oMath></m:oMathPara></a14:m></a:p>";
}

model::Presentation Read(const std::string& shapes) {
  model::Presentation deck;
  DeckError error;
  // ASSERT_TRUE needs a function returning void, so a failed read is recorded here and the deck is
  // returned as it stands. Callers must therefore check that it has a slide before indexing.
  EXPECT_TRUE(ReadDeck(testing::MakePptx({PptxSlide(shapes, kNamespaces)}), deck, error))
      << DeckMessage(error, "deck");
  return deck;
}

// The slide's content paragraphs as LaTeX, " | " between them.
std::string Latex(const std::string& shapes) {
  const model::Presentation deck = Read(shapes);
  // Keeps slides[0] within range after a failed read; the text returned equals no expected LaTeX,
  // so the comparison fails too.
  if (deck.slides.empty()) return "(no slide)";
  std::string out;
  model::ForEachParagraph(deck.slides[0], [&out](const model::Paragraph& p) {
    // The separator depends on the text so far, not on a paragraph count: a leading paragraph that
    // writes nothing leaves no trace in the result.
    if (!out.empty()) out += " | ";
    AppendParagraph(out, p);
  });
  return out;
}

// `rpr` holds the children of m:rPr, and when it is empty the element is left out, so the reader's
// defaults apply. R("d", Val("sty", "p")) gives a run with <m:rPr><m:sty m:val="p"/></m:rPr>
// before its text, which is expected as \mathrm{d}. A "<" in `text` must be passed as &lt;.
std::string R(const std::string& text, const std::string& rpr = "") {
  return "<m:r>" + (rpr.empty() ? "" : "<m:rPr>" + rpr + "</m:rPr>") + "<a:rPr lang=\"en-US\"/><m:t>" +
         text + "</m:t></m:r>";
}
std::string E(const std::string& inner) { return "<m:e>" + inner + "</m:e>"; }
std::string Arg(const std::string& name, const std::string& inner) {
  return "<m:" + name + ">" + inner + "</m:" + name + ">";
}
// An empty value still writes the attribute, which differs from leaving the property out: endChr
// with "" closes a delimiter with "\right.", while a missing endChr gives the default ")".
std::string Val(const std::string& name, const std::string& value) {
  return "<m:" + name + " m:val=\"" + value + "\"/>";
}

TEST(PptxMathTest, EveryConstruct) {
  const std::string x = R("x"), a = R("a"), b = R("b"), n = R("n");
  // Several constructs appear both bare and with properties, to pin the defaults: a bare m:nary is
  // an integral, a bare m:d has parentheses, a bare m:acc is a hat. Characters outside ASCII are
  // spelled as UTF-8 bytes. One literal is split before its "0" because a hex escape takes in
  // every hex digit that follows, so "\x92" and "0" must not touch.
  const struct {
    std::string omath;
    // Expected output without the \[ and \] of a displayed formula, which the loop adds.
    std::string latex;
  } cases[] = {
      {R("x+1=2.5"), "x+1=2.5"},
      {R("\xCE\xB1\xE2\x89\xA4\xCF\x80"), "\\alpha\\leq\\pi"},
      {"<m:f>" + Arg("num", a) + Arg("den", b) + "</m:f>", "\\frac{a}{b}"},
      {"<m:f><m:fPr>" + Val("type", "skw") + "</m:fPr>" + Arg("num", a) + Arg("den", b) + "</m:f>",
       "{a}/{b}"},
      {"<m:f><m:fPr>" + Val("type", "lin") + "</m:fPr>" + Arg("num", a) + Arg("den", b) + "</m:f>",
       "{a}/{b}"},
      {"<m:d><m:e><m:f><m:fPr>" + Val("type", "noBar") + "</m:fPr>" + Arg("num", n) +
           Arg("den", R("k")) + "</m:f></m:e></m:d>",
       "\\binom{n}{k}"},
      {"<m:sSub>" + E(x) + Arg("sub", R("i")) + "</m:sSub>", "x_{i}"},
      {"<m:sSup>" + E(x) + Arg("sup", R("2")) + "</m:sSup>", "x^{2}"},
      {"<m:sSubSup>" + E(x) + Arg("sub", R("i")) + Arg("sup", R("2")) + "</m:sSubSup>",
       "x_{i}^{2}"},
      {"<m:sPre>" + Arg("sub", R("1")) + Arg("sup", R("14")) + E(R("C")) + "</m:sPre>",
       "{}_{1}^{14}C"},
      {"<m:rad><m:radPr>" + Val("degHide", "1") + "</m:radPr><m:deg/>" + E(x) + "</m:rad>",
       "\\sqrt{x}"},
      {"<m:rad>" + Arg("deg", R("3")) + E(x) + "</m:rad>", "\\root{3}\\of{x}"},
      {"<m:nary><m:naryPr>" + Val("chr", "\xE2\x88\x91") + Val("limLoc", "undOvr") +
           "</m:naryPr>" + Arg("sub", R("i=1")) + Arg("sup", n) + E(R("i")) + "</m:nary>",
       "\\sum\\limits_{i=1}^{n}{i}"},
      // An integral's limits are scripts unless it says otherwise.
      {"<m:nary>" + Arg("sub", R("0")) + Arg("sup", R("1")) + E(x) + "</m:nary>",
       "\\int\\nolimits_{0}^{1}{x}"},
      {"<m:nary><m:naryPr>" + Val("chr", "\xE2\x88\xAE") + Val("subHide", "1") +
           Val("supHide", "1") + "</m:naryPr><m:sub/><m:sup/>" + E(x) + "</m:nary>",
       "\\oint{x}"},
      {"<m:nary><m:naryPr>" + Val("chr", "\xE2\x88\xAD") + "</m:naryPr><m:sub/><m:sup/>" + E(x) +
           "</m:nary>",
       "\\iiint{x}"},
      {"<m:nary><m:naryPr>" + Val("chr", "\xE2\x8B\x83") + Val("limLoc", "subSup") +
           "</m:naryPr>" + Arg("sub", R("i")) + "<m:sup/>" + E(R("A")) + "</m:nary>",
       "\\bigcup\\nolimits_{i}{A}"},
      {"<m:d>" + E(x) + "</m:d>", "\\left(x\\right)"},
      {"<m:d><m:dPr>" + Val("begChr", "[") + Val("endChr", "") + "</m:dPr>" + E(x) + "</m:d>",
       "\\left\\lbrack x\\right."},
      {"<m:d><m:dPr>" + Val("begChr", "\xE2\x9F\xA8") + Val("endChr", "\xE2\x9F\xA9") +
           "</m:dPr>" + E(a) + E(b) + "</m:d>",
       "\\left\\langle a\\middle|b\\right\\rangle"},
      {"<m:d><m:dPr>" + Val("sepChr", ",") + "</m:dPr>" + E(a) + E(b) + "</m:d>",
       "\\left(a,b\\right)"},
      {"<m:d><m:dPr>" + Val("begChr", "[") + Val("endChr", "]") + "</m:dPr><m:e><m:m><m:mr>" +
           E(a) + E(b) + "</m:mr><m:mr>" + E(R("c")) + E(R("d")) + "</m:mr></m:m></m:e></m:d>",
       "\\begin{bmatrix}{a}&{b}\\\\{c}&{d}\\end{bmatrix}"},
      {"<m:m><m:mr>" + E(a) + "</m:mr></m:m>", "\\begin{matrix}{a}\\end{matrix}"},
      {"<m:d><m:dPr>" + Val("begChr", "{") + Val("endChr", "") + "</m:dPr><m:e><m:eqArr>" +
           E(R("x&amp;,x&gt;0")) + E(R("0&amp;,x\xE2\x89\xA4") + R("0")) + "</m:eqArr></m:e></m:d>",
       "\\left\\{\\begin{aligned}x&,x>0\\\\0&,x\\leq0\\end{aligned}\\right."},
      {"<m:func>" + Arg("fName", R("sin", Val("sty", "p"))) + E(x) + "</m:func>", "\\sin{x}"},
      {"<m:func>" + Arg("fName", R("sech", Val("sty", "p"))) + E(x) + "</m:func>",
       "\\operatorname{sech}{x}"},
      {"<m:func><m:fName><m:limLow>" + E(R("lim", Val("sty", "p"))) + Arg("lim", R("x\xE2\x86\x92" "0")) +
           "</m:limLow></m:fName>" + E(R("f")) + "</m:func>",
       "\\lim\\limits_{x\\rightarrow0}{f}"},
      {"<m:acc>" + E(x) + "</m:acc>", "\\hat{x}"},
      {"<m:acc><m:accPr>" + Val("chr", "\xE2\x83\x97") + "</m:accPr>" + E(R("v")) + "</m:acc>",
       "\\vec{v}"},
      {"<m:acc><m:accPr>" + Val("chr", "\xCC\x83") + "</m:accPr>" + E(R("ab")) + "</m:acc>",
       "\\widetilde{ab}"},
      {"<m:acc><m:accPr>" + Val("chr", "\xCC\x88") + "</m:accPr>" + E(x) + "</m:acc>",
       "\\ddot{x}"},
      {"<m:bar><m:barPr>" + Val("pos", "top") + "</m:barPr>" + E(x) + "</m:bar>", "\\overline{x}"},
      {"<m:bar>" + E(x) + "</m:bar>", "\\underline{x}"},
      {"<m:groupChr>" + E(R("a+b")) + "</m:groupChr>", "\\underbrace{a+b}"},
      {"<m:limLow><m:e><m:groupChr>" + E(R("a+b")) + "</m:groupChr></m:e>" + Arg("lim", n) +
           "</m:limLow>",
       "\\underbrace{a+b}_{n}"},
      {"<m:limUpp><m:e><m:groupChr><m:groupChrPr>" + Val("chr", "\xE2\x8F\x9E") + Val("pos", "top") +
           "</m:groupChrPr>" + E(R("a+b")) + "</m:groupChr></m:e>" + Arg("lim", n) + "</m:limUpp>",
       "\\overbrace{a+b}^{n}"},
      {"<m:limUpp>" + E(R("=")) + Arg("lim", R("def", Val("sty", "p"))) + "</m:limUpp>",
       "\\overset{\\mathrm{def}}{=}"},
      {"<m:borderBox>" + E(x) + "</m:borderBox>", "\\boxed{x}"},
      {"<m:box>" + E(x) + "</m:box>", "x"},
      {"<m:phant><m:phantPr>" + Val("show", "0") + "</m:phantPr>" + E(x) + "</m:phant>",
       "\\phantom{x}"},
      {R("if ", "<m:nor/>"), "\\text{if }"},
      {R("x", Val("sty", "b")), "\\mathbf{x}"},
      {R("x", Val("sty", "bi")), "\\boldsymbol{x}"},
      {R("R", Val("scr", "double-struck")), "\\mathbb{R}"},
      {R("L", Val("scr", "script")), "\\mathcal{L}"},
      {R("g", Val("scr", "fraktur")), "\\mathfrak{g}"},
      {R("x", Val("scr", "sans-serif")), "\\mathsf{x}"},
      {R("x", Val("scr", "monospace")), "\\mathtt{x}"},
      {R("d", Val("sty", "p")), "\\mathrm{d}"},
      {R("\xF0\x9D\x90\xB1"), "\\mathbf{x}"},
      // An element without a LaTeX form: its text.
      {"<m:newThing>" + E(R("q")) + "</m:newThing>", "\\text{q}"},
      {"<m:f>" + Arg("num", a) + Arg("sub", b) + "</m:f>", "\\text{ab}"},
      {R("{\\relax}%$"), "\\{\\backslash relax\\}\\%\\$"},
  };
  for (const auto& c : cases) {
    // Each row goes through a deck of its own, and EXPECT_EQ lets the later rows run after a
    // failure; the OMML printed tells which row failed.
    EXPECT_EQ(Latex(MathBox(Display(c.omath))), "\\[" + c.latex + "\\]") << c.omath;
  }
}

TEST(PptxMathTest, InlineAmongRunsAndDisplayOnItsOwn) {
  // The blanks inside the runs are part of the check: they must survive on both sides of the
  // formula. The &lt; is XML escaping and comes back as a plain "<" in the LaTeX.
  const std::string inline_math =
      "<a:p><a:r><a:t>so </a:t></a:r><a14:m><m:oMath>" + R("x&lt;1") +
      "</m:oMath></a14:m><a:r><a:t> holds</a:t></a:r></a:p>";
  EXPECT_EQ(Latex(MathBox(inline_math + Display(R("y")))), "so $x<1$ holds | \\[y\\]");
  // In a body placeholder, and without alternate content around it.
  EXPECT_EQ(Latex(testing::PptxPlaceholder("", inline_math)), "so $x<1$ holds");
  // The run keeps the formula's linear text.
  const model::Presentation deck = Read(MathBox(Display("<m:sSup>" + E(R("x")) +
                                                        Arg("sup", R("2")) + "</m:sSup>")));
  // Stops the test here, since the next statement indexes the first slide.
  ASSERT_EQ(deck.slides.size(), 1u);
  std::string text;
  model::ForEachParagraph(deck.slides[0], [&text](const model::Paragraph& p) {
    for (const model::Run& run : p.runs) text += run.text;
  });
  // Base and superscript are simply joined, with no "^" between them: "x" and "2" make "x2". The
  // runs are read directly because AppendParagraph would give the LaTeX form.
  EXPECT_EQ(text, "x2");
}

TEST(PptxMathTest, FormulaAloneInItsParagraphIsSetApart) {
  // There is no m:oMathPara in either case; what decides is whether the paragraph holds anything
  // besides the formula.
  EXPECT_EQ(Latex(MathBox("<a:p><a14:m><m:oMath>" + R("y") + "</m:oMath></a14:m></a:p>")), "\\[y\\]");
  // One run with a full stop is enough to turn the same formula inline.
  EXPECT_EQ(Latex(MathBox("<a:p><a14:m><m:oMath>" + R("y") + "</m:oMath></a14:m>"
                          "<a:r><a:t>.</a:t></a:r></a:p>")),
            "$y$.");
}

TEST(PptxMathTest, WhatHasNoLatexIsCountedPerSlideAndAmsmathLoaded) {
  // A first slide without formulas makes the reported number meaningful: the messages must name
  // slide 2, the slide's place in the deck.
  const std::string plain = PptxSlide(testing::PptxPlaceholder("title", testing::PptxParagraph("A")));
  // Three formulas, one for each outcome: an element without a LaTeX form, a character missing
  // from the table, and one that converts fully. Each count must then be exactly 1, so the missing
  // character must not also count as a formula written as text.
  const std::string math = PptxSlide(
      MathBox(Display("<m:newThing>" + R("q") + "</m:newThing>") + Display(R("\xF0\x9F\x98\x80")) +
              Display(R("x"))),
      kNamespaces);
  model::Presentation deck;
  DeckError error;
  ASSERT_TRUE(ReadDeck(testing::MakePptx({plain, math}), deck, error));
  std::ostringstream document, console;
  std::vector<std::string> report;
  testing::ConvertDeck(deck, document, console, false, &report);
  // Comparing whole vectors fixes the order and rules out extra lines: the slide's own lines come
  // first, then the hint about the engine, which names no slide.
  EXPECT_EQ(report, (std::vector<std::string>{
                        "slide 2: 1 character not in the character table, written as \"?\"",
                        "slide 2: 1 formula written as text",
                        "characters written as \"?\" print as themselves with --engine=lualatex"}));
  // Searching for both lines as one string also checks that amsmath comes directly before amssymb.
  EXPECT_NE(document.str().find("\\usepackage{amsmath}\n\\usepackage{amssymb}\n"),
            std::string::npos);
  EXPECT_NE(document.str().find("\\[\\text{q}\\]"), std::string::npos);
}

TEST(PptxMathTest, AlternateContentIsReadOnce) {
  // The fallback (checked in every case above) and a second choice repeat
  // the first choice.
  const std::string box = MathBox(Display(R("x")));
  std::string twice = box;
  const std::string choice_end = "</mc:Choice>";
  // The position just after the first choice, so that the copy lands between it and the fallback.
  const size_t at = twice.find(choice_end) + choice_end.size();
  // The first "<p:sp>" in the box belongs to the choice, so the substring from there to the
  // choice's end is its whole shape. Reading both choices would give "\[x\] | \[x\]".
  twice.insert(at, "<mc:Choice Requires=\"a14\">" +
                       box.substr(box.find("<p:sp>"), box.find(choice_end) - box.find("<p:sp>")) +
                       choice_end);
  EXPECT_EQ(Latex(twice), "\\[x\\]");
}

TEST(PptxMathTest, FormulasInTableCells) {
  // The smallest table, one row with one cell, placed straight in the slide without alternate
  // content. It passes only if the walk over the slide's paragraphs also enters table cells.
  const std::string table =
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"t\"/><p:cNvGraphicFramePr/>"
      "<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" "
      "cy=\"10\"/></p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
      "drawingml/2006/table\"><a:tbl><a:tblGrid><a:gridCol w=\"10\"/></a:tblGrid><a:tr h=\"5\">"
      "<a:tc><a:txBody><a:bodyPr/>" +
      Display(R("a")) + "</a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic>"
      "</p:graphicFrame>";
  EXPECT_EQ(Latex(table), "\\[a\\]");
}

TEST(PptxMathTest, DeepNestingStaysWithinBounds) {
  // Fractions nested as deep as the XML parser lets a part go: the deck
  // is refused or read; its LaTeX stays balanced and bounded.
  for (const int depth : {100, 480, 2000}) {
    std::string omath;
    for (int i = 0; i < depth; ++i) omath += "<m:f><m:num>";
    omath += R("x");
    // Closes the levels from the inside out, giving each a denominator of 2: a depth of 2 is x
    // over 2, all over 2.
    for (int i = 0; i < depth; ++i) omath += "</m:num><m:den>" + R("2") + "</m:den></m:f>";
    model::Presentation deck;
    DeckError error;
    // Calls ReadDeck directly, because Read would record a refusal as a failure and here one is
    // allowed.
    const bool read =
        ReadDeck(testing::MakePptx({PptxSlide(MathBox(Display(omath)), kNamespaces)}), deck, error);
    // Depths 100 and 480 must be read. At 2000 either outcome passes, but a refusal has to carry
    // the size headline and no other error.
    if (!read) {
      // Only past the parser's bound.
      EXPECT_GT(depth, 480);
      EXPECT_EQ(DeckHeadline(error.kind), "Deck too large") << depth;
      continue;
    }
    std::string out;
    model::ForEachParagraph(deck.slides.at(0),
                            [&out](const model::Paragraph& p) { AppendParagraph(out, p); });
    int open = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      // Skips the character after a backslash, so an escaped brace is not counted as a group. For
      // a command such as \frac this only skips the "f", which does no harm.
      if (out[i] == '\\') {
        ++i;
      } else if (out[i] == '{') {
        ++open;
      } else if (out[i] == '}') {
        // Compares before decrementing, so a closing brace with no group open fails at once, even
        // if a later opening brace would even out the total.
        ASSERT_GT(open--, 0);
      }
    }
    EXPECT_EQ(open, 0);
    // Holds the output to linear growth. A level written as \frac{...}{2} adds 10 bytes, well
    // under the 64 allowed, while output that repeated its contents at each level would soon pass
    // the bound.
    EXPECT_LT(out.size(), 64u * static_cast<size_t>(depth));
  }
}

}  // namespace
}  // namespace foilsmith
