// The formula writer: each node kind as LaTeX math, the characters through
// the math table, and what has no math form kept as text.
#include "latex/math.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "latex/engine.h"
#include "latex/fit.h"
#include "latex/text.h"
#include "model/formula.h"

namespace foilsmith {
namespace {

using model::MathNode;
using model::MathStyle;
using Kind = model::MathNode::Kind;

// Sets three fields and leaves the rest at MathNode's own defaults, so a leaf has no children.
// With the default style the form depends on the text: x alone is written bare, while a longer
// name such as rank comes out as \mathrm{rank}.
MathNode Leaf(Kind kind, std::string text, MathStyle style = MathStyle::kDefault) {
  MathNode n;
  n.kind = kind;
  n.text = std::move(text);
  n.style = style;
  return n;
}
MathNode I(std::string text) { return Leaf(Kind::kIdentifier, std::move(text)); }
MathNode N(std::string text) { return Leaf(Kind::kNumber, std::move(text)); }
MathNode O(std::string text) { return Leaf(Kind::kOperator, std::move(text)); }
// The order of the children carries the meaning and depends on the kind. kScripts takes base,
// lower right, upper right, lower left, upper left; kRadical the radicand, then the degree;
// kLargeOperator the lower limit, the upper limit, then the body; kUnderOver the base, what is
// below, what is above. The text argument holds the character of a large operator, an accent or a
// brace.
MathNode Node(Kind kind, std::vector<MathNode> children, std::string text = "") {
  MathNode n;
  n.kind = kind;
  n.children = std::move(children);
  n.text = std::move(text);
  return n;
}
MathNode Row(std::vector<MathNode> children) { return Node(Kind::kRow, std::move(children)); }
// An empty row fills a slot that has nothing in it, because parts are found by position. In {x,
// E(), N("2"), E(), E()} the 2 stands third and gives x^{2}; without the empty row before it, it
// would stand second and be the subscript.
MathNode E() { return Row({}); }
// An empty open or close string means no visible fence on that side, which TeX still needs as
// \left. or \right. to make a pair. The separator goes between the items, so two items and ","
// give a,b inside the fence.
MathNode Fenced(std::string open, std::string close, std::vector<MathNode> items,
                std::string separator = "") {
  MathNode n = Node(Kind::kFenced, std::move(items));
  n.open = std::move(open);
  n.close = std::move(close);
  n.separator = std::move(separator);
  return n;
}
// Takes the node by value and hands back the changed copy, so it can wrap a Node() call inside a
// case table.
MathNode With(MathNode n, MathNode::Fraction f) {
  n.fraction = f;
  return n;
}
// A large operator with limits is written with \limits when this is not called; kScripts turns
// that into \nolimits, as the integral case shows.
MathNode Limits(MathNode n, MathNode::Limits l) {
  n.limits = l;
  return n;
}
MathNode Below(MathNode n) {
  n.above = false;
  return n;
}
// The width is in ems, and the command is picked from it: 1/6 gives \, and 1 gives \quad, while
// 0.5 is spelled out as \hspace{0.5em}.
MathNode Space(double em) {
  MathNode n;
  n.kind = Kind::kSpace;
  n.width_em = em;
  return n;
}

// Drops the count that AppendFormula returns, so tests that care about replaced characters call
// AppendFormula themselves.
std::string Latex(MathNode root, bool display = false) {
  model::Formula f;
  // The root handed to the writer is a row in each case: a lone node is wrapped in one, and a row
  // is taken as it is rather than nested a second time.
  f.root = root.kind == Kind::kRow ? std::move(root) : Row({std::move(root)});
  f.display = display;
  std::string out;
  AppendFormula(out, f);
  return out;
}

// Several cases differ only in what surrounds or fills a node. A barless fraction alone is a
// \genfrac but between parentheses a \binom; a matrix between parentheses becomes a pmatrix with
// no \left; and an accent over one letter is \hat, over two \widehat.
TEST(MathWriter, EveryNodeKind) {
  // Shared by many cases; each use copies the node, so no case can change another's tree.
  const MathNode a = I("a"), b = I("b"), x = I("x"), n = I("n");
  const std::pair<MathNode, std::string> cases[] = {
      {Node(Kind::kFraction, {a, b}), "$\\frac{a}{b}$"},
      {With(Node(Kind::kFraction, {a, b}), MathNode::Fraction::kSkewed), "${a}/{b}$"},
      {With(Node(Kind::kFraction, {a, b}), MathNode::Fraction::kLinear), "${a}/{b}$"},
      {With(Node(Kind::kFraction, {a, b}), MathNode::Fraction::kNoBar),
       "$\\genfrac{}{}{0pt}{}{a}{b}$"},
      {Fenced("(", ")", {With(Node(Kind::kFraction, {n, I("k")}), MathNode::Fraction::kNoBar)}),
       "$\\binom{n}{k}$"},
      {Node(Kind::kScripts, {x, N("2"), E(), E(), E()}), "$x_{2}$"},
      {Node(Kind::kScripts, {x, E(), N("2"), E(), E()}), "$x^{2}$"},
      {Node(Kind::kScripts, {x, I("i"), N("2"), E(), E()}), "$x_{i}^{2}$"},
      {Node(Kind::kScripts, {I("X"), E(), E(), I("a"), I("b")}), "${}_{a}^{b}X$"},
      // A base that is not one letter is a group: no double script.
      {Node(Kind::kScripts, {Row({Node(Kind::kScripts, {x, E(), N("2"), E(), E()})}), E(), N("3"),
                              E(), E()}),
       "${x^{2}}^{3}$"},
      {Node(Kind::kRadical, {x, E()}), "$\\sqrt{x}$"},
      {Node(Kind::kRadical, {x, N("3")}), "$\\root{3}\\of{x}$"},
      {Node(Kind::kLargeOperator, {Row({I("i"), O("="), N("1")}), n, x}, "\u2211"),
       "$\\sum\\limits_{i=1}^{n}{x}$"},
      {Limits(Node(Kind::kLargeOperator, {N("0"), N("1"), x}, "\u222B"), MathNode::Limits::kScripts),
       "$\\int\\nolimits_{0}^{1}{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "\u222C"), "$\\iint{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "\u222D"), "$\\iiint{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "\u222E"), "$\\oint{x}$"},
      {Node(Kind::kLargeOperator, {I("i"), E(), x}, "\u22C3"), "$\\bigcup\\limits_{i}{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "\u22C2"), "$\\bigcap{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "\u220F"), "$\\prod{x}$"},
      {Node(Kind::kLargeOperator, {E(), E(), x}, "#"), "$\\mathop{\\#}{x}$"},
      {Fenced("(", ")", {x}), "$\\left(x\\right)$"},
      {Fenced("[", "]", {x}), "$\\left\\lbrack x\\right\\rbrack$"},
      {Fenced("{", "", {x}), "$\\left\\{x\\right.$"},
      {Fenced("", "|", {x}), "$\\left.x\\right|$"},
      {Fenced("\u27E8", "\u27E9", {a, b}, "|"), "$\\left\\langle a\\middle|b\\right\\rangle$"},
      {Fenced("(", ")", {a, b}, ","), "$\\left(a,b\\right)$"},
      {Fenced("\u230A", "\u230B", {x}), "$\\left\\lfloor x\\right\\rfloor$"},
      // A fence that does not grow: its character beside an empty one.
      {Fenced("\u2605", "\u2605", {x}),
       "$\\left.{\\fschar{2605}{\\bigstar}}x{\\fschar{2605}{\\bigstar}}\\right.$"},
      {Node(Kind::kMatrix, {Row({a, b}), Row({I("c"), I("d")})}),
       "$\\begin{matrix}{a}&{b}\\\\{c}&{d}\\end{matrix}$"},
      {Fenced("(", ")", {Node(Kind::kMatrix, {Row({a}), Row({b})})}),
       "$\\begin{pmatrix}{a}\\\\{b}\\end{pmatrix}$"},
      {Fenced("[", "]", {Node(Kind::kMatrix, {Row({a})})}), "$\\begin{bmatrix}{a}\\end{bmatrix}$"},
      {Fenced("|", "|", {Node(Kind::kMatrix, {Row({a})})}), "$\\begin{vmatrix}{a}\\end{vmatrix}$"},
      {Node(Kind::kEquationArray, {Row({x, Node(Kind::kAlign, {}), O("="), N("1")}),
                                   Row({I("y"), Node(Kind::kAlign, {}), O("="), N("2")})}),
       "$\\begin{aligned}x&=1\\\\y&=2\\end{aligned}$"},
      // An alignment point inside a group would break the array: dropped.
      {Node(Kind::kEquationArray,
            {Row({Node(Kind::kFraction, {Row({a, Node(Kind::kAlign, {})}), b})})}),
       "$\\begin{aligned}\\frac{a}{b}\\end{aligned}$"},
      {Node(Kind::kFunction, {I("sin"), x}), "$\\sin{x}$"},
      {Node(Kind::kFunction, {I("sech"), x}), "$\\operatorname{sech}{x}$"},
      {Node(Kind::kFunction, {Node(Kind::kScripts, {I("log"), N("2"), E(), E(), E()}), x}),
       "$\\log_{2}{x}$"},
      {Node(Kind::kFunction,
            {Node(Kind::kUnderOver, {I("lim"), Row({x, O("\u2192"), N("0")}), E()}), x}),
       "$\\lim\\limits_{x\\rightarrow0}{x}$"},
      {Node(Kind::kAccent, {x}, "\u0302"), "$\\hat{x}$"},
      {Node(Kind::kAccent, {Row({a, b})}, "\u0302"), "$\\widehat{ab}$"},
      {Node(Kind::kAccent, {x}, "\u0303"), "$\\tilde{x}$"},
      {Node(Kind::kAccent, {x}, "\u0304"), "$\\bar{x}$"},
      {Node(Kind::kAccent, {x}, "\u20D7"), "$\\vec{x}$"},
      {Node(Kind::kAccent, {Row({a, b})}, "\u20D7"), "$\\overrightarrow{ab}$"},
      {Node(Kind::kAccent, {x}, "\u0307"), "$\\dot{x}$"},
      {Node(Kind::kAccent, {x}, "\u0308"), "$\\ddot{x}$"},
      {Node(Kind::kAccent, {x}, "\u030C"), "$\\check{x}$"},
      {Node(Kind::kAccent, {x}, "\u0306"), "$\\breve{x}$"},
      {Node(Kind::kAccent, {x}, "\u0301"), "$\\acute{x}$"},
      {Node(Kind::kAccent, {x}, "\u0300"), "$\\grave{x}$"},
      {Node(Kind::kAccent, {x}, "\u2605"), "$\\overset{{\\fschar{2605}{\\bigstar}}}{x}$"},
      {Node(Kind::kBar, {x}), "$\\overline{x}$"},
      {Below(Node(Kind::kBar, {x})), "$\\underline{x}$"},
      {Below(Node(Kind::kGroupCharacter, {Row({a, b})}, "\u23DF")), "$\\underbrace{ab}$"},
      {Node(Kind::kGroupCharacter, {Row({a, b})}, "\u23DE"), "$\\overbrace{ab}$"},
      {Node(Kind::kUnderOver,
            {Below(Node(Kind::kGroupCharacter, {Row({a, b})}, "\u23DF")), n, E()}),
       "$\\underbrace{ab}_{n}$"},
      {Node(Kind::kUnderOver, {O("="), E(), I("def")}), "$\\overset{\\mathrm{def}}{=}$"},
      {Node(Kind::kUnderOver, {O("\u2192"), n, E()}), "$\\underset{n}{\\rightarrow}$"},
      {Node(Kind::kBox, {x}), "$\\boxed{x}$"},
      {Node(Kind::kPhantom, {x}), "$\\phantom{x}$"},
      {Leaf(Kind::kText, "if x > 0"), "$\\text{if x \\textgreater{} 0}$"},
      {Row({a, Space(1.0 / 6), b, Space(1), I("c"), Space(0.5)}), "$a\\,b\\quad c\\hspace{0.5em}$"},
      {Leaf(Kind::kIdentifier, "x", MathStyle::kUpright), "$\\mathrm{x}$"},
      {Leaf(Kind::kIdentifier, "x", MathStyle::kBold), "$\\mathbf{x}$"},
      {Leaf(Kind::kIdentifier, "x", MathStyle::kBoldItalic), "$\\boldsymbol{x}$"},
      {Leaf(Kind::kIdentifier, "R", MathStyle::kDoubleStruck), "$\\mathbb{R}$"},
      {Leaf(Kind::kIdentifier, "L", MathStyle::kScript), "$\\mathcal{L}$"},
      {Leaf(Kind::kIdentifier, "g", MathStyle::kFraktur), "$\\mathfrak{g}$"},
      {Leaf(Kind::kIdentifier, "x", MathStyle::kSansSerif), "$\\mathsf{x}$"},
      {Leaf(Kind::kIdentifier, "x", MathStyle::kMonospace), "$\\mathtt{x}$"},
      {I("max"), "$\\max$"},
      {I("rank"), "$\\mathrm{rank}$"},
      {N("3,14"), "$3{,}14$"},
      {Row({I("\u03B1"), I("x")}), "$\\alpha x$"},
      {Row({O("\u2264"), N("2")}), "$\\leq2$"},
  };
  for (const auto& [node, latex] : cases) {
    // The expected strings here include the dollar signs, because the table mixes in cases such as
    // ${a}/{b}$ where a group has to open the formula.
    EXPECT_EQ(Latex(node), latex);
  }
}

// The empty inline formula is the edge case: its two dollar signs would stand side by side, so an
// empty group keeps them apart.
TEST(MathWriter, InlineAndDisplay) {
  EXPECT_EQ(Latex(Row({I("x")}), /*display=*/true), "\\[x\\]");
  // "$$" would begin display math.
  EXPECT_EQ(Latex(Row({})), "${}$");
}

TEST(MathWriter, SymbolTable) {
  // Each text goes into a single operator node, so one node may hold many characters and each is
  // looked up on its own. U+2032 is one prime and U+2033 two, which makes three apostrophes in the
  // result. The first argument of \fschar is the character's code point in hex.
  const std::pair<std::string, std::string> cases[] = {
      {"\u2200\u2203\u2208\u2209\u2205", "\\forall\\exists\\in\\mathrel{\\fschar{2209}{\\notin}}\\emptyset"},
      {"\u21D2\u21D4\u27F6", "\\Rightarrow\\Leftrightarrow\\mathrel{\\fschar{27F6}{\\longrightarrow}}"},
      {"\u2102\u211D\u2115", "\\mathbb{C}\\mathbb{R}\\mathbb{N}"},
      // Mathematical Alphanumeric Symbols: the letter in its style.
      {"\U0001D400\U0001D44E", "\\mathbf{A}\\mathit{a}"},
      {"\U0001D4AE\U0001D504\U0001D538", "\\mathcal{S}\\mathfrak{A}\\mathbb{A}"},
      {"\U0001D6C2\U0001D7D9", "\\boldsymbol{\\alpha}\\mathbb{1}"},
      {"\u2032\u2033", "'''"},
      // Drawn as more than one glyph: the character as their text, in a
      // group of its class.
      {"\u22EF\u22EE\u22F1",
       "\\mathinner{\\fschar{22EF}{\\cdots}}{\\fschar{22EE}{\\vdots}}{\\fschar{22F1}{\\ddots}}"},
      // TeX's special characters never act.
      {"#$%&_{}\\~^", "\\#\\$\\%\\&\\_\\{\\}\\backslash\\sim\\text{\\textasciicircum{}}"},
      // Without a math row: the character table's form, as text.
      {"\u00E9", "\\text{\\'e}"},
  };
  for (const auto& [text, latex] : cases) {
    // The dollar signs are added here, so the table lists only what stands between them. The
    // source text is printed on failure because the LaTeX alone may not show which character went
    // wrong.
    EXPECT_EQ(Latex(O(text)), "$" + latex + "$") << text;
  }
}

// The space after a command appears only where a letter follows: \alpha x needs it in the table
// above, but \alpha\mathrm{beta} does not, since the next backslash already ends the command's
// name.
TEST(MathWriter, TextNeverBecomesCommands) {
  // Letters after a command are parted from it; a name typed as text
  // stays text.
  EXPECT_EQ(Latex(Row({I("\u03B1"), I("beta")})), "$\\alpha\\mathrm{beta}$");
  // In text mode a backslash becomes \textbackslash{}, whose empty group keeps the following "end"
  // from joining its name. The dollar signs are escaped too; a bare one would switch modes inside
  // \text.
  EXPECT_EQ(Latex(Leaf(Kind::kText, "\\end{document} 50% $x$")),
            "$\\text{\\textbackslash{}end\\{document\\} 50\\% \\$x\\$}$");
  // Inside a math alphabet the backslash takes its math form, \backslash, and needs the parting
  // space because x follows.
  EXPECT_EQ(Latex(Leaf(Kind::kIdentifier, "\\x{", MathStyle::kBold)),
            "$\\mathbf{\\backslash x\\{}$");
}

TEST(MathWriter, CharactersWithoutLatexAreCounted) {
  model::Formula f;
  // The byte FF can't occur in UTF-8, and U+10FFFD is a private use character. Both are replaced
  // by a question mark, one for each character.
  f.root = Row({O("\xFF"), O("\U0010FFFD"), I("x")});
  std::string out;
  // The result counts replaced characters, so the x beside them adds nothing.
  EXPECT_EQ(AppendFormula(out, f), 2u);
  EXPECT_EQ(out, "$\\text{?}\\text{?}x$");
}

// Under a Unicode engine the text of a formula prints in every script: a
// word of text, and a letter without a math form, go into \text{} as
// themselves; TeX's specials are still escaped and math stays math.
TEST(MathWriter, UnicodeEnginesWriteTextInEveryScript) {
  unsigned japanese = 0;
  // The mask is gathered from a longer text than the case below uses. That formula holds the two
  // ideographs without the kana, so the language has to reach the writer through its options.
  AddScriptsOf("\u901F\u5EA6\u3068", japanese);  // kana: the ideographs are Japanese
  // Each root is written twice, once for each engine. pdflatex_replaced counts characters, not
  // nodes: the Cyrillic word is one text node but eight letters, hence eight question marks and a
  // count of 8.
  const struct {
    MathNode root;
    unsigned scripts;
    const char* pdflatex;
    size_t pdflatex_replaced;
    const char* lualatex;
  } cases[] = {
      {Row({I("v"), O("="), Leaf(Kind::kText, "\u0441\u043A\u043E\u0440\u043E\u0441\u0442\u044C")}), 0,
       "$v=\\text{????????}$", 8, "$v=\\text{\u0441\u043A\u043E\u0440\u043E\u0441\u0442\u044C}$"},
      {Row({I("\u0436"), O("+"), I("\u03B1")}), 0, "$\\text{?}+\\alpha$", 1,
       "$\\text{\u0436}+\\alpha$"},
      {Row({Leaf(Kind::kText, "\u901F\u5EA6")}), japanese, "$\\text{??}$", 2,
       "$\\text{\\foreignlanguage{japanese}{\u901F\u5EA6}}$"},
      {Row({Leaf(Kind::kFallback, "a{b}%")}), 0, "$\\text{a\\{b\\}\\%}$", 0,
       "$\\text{a\\{b\\}\\%}$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lualatex);
    model::Formula f;
    f.root = c.root;
    std::string pdf, lua;
    // Called without options, this takes the writer's default, whose output the pdflatex column
    // describes.
    EXPECT_EQ(AppendFormula(pdf, f), c.pdflatex_replaced);
    EXPECT_EQ(pdf, c.pdflatex);
    // The count must be zero in each case here, since letters that pdfLaTeX replaces are kept as
    // themselves. The ideographs are also wrapped in \foreignlanguage, chosen by the script mask.
    EXPECT_EQ(AppendFormula(lua, f, {Engine::kLuaLatex, c.scripts}), 0u);
    EXPECT_EQ(lua, c.lualatex);
  }
}

// Two separate tallies are at work. AppendFormula's result is for characters that were lost, while
// WrittenAsText asks whether part of the formula lost its math form though its characters were
// kept.
TEST(MathWriter, FallbackIsTextAndCounted) {
  model::Formula f;
  f.root = Row({I("x"), O("="), Leaf(Kind::kFallback, "a{b}")});
  std::string out;
  AppendFormula(out, f);
  EXPECT_EQ(out, "$x=\\text{a\\{b\\}}$");
  // The fallback node sits below the root beside ordinary math, so one such part is enough to mark
  // the whole formula.
  EXPECT_TRUE(WrittenAsText(f));
  model::Formula plain;
  plain.root = Row({I("x")});
  EXPECT_FALSE(WrittenAsText(plain));

  model::Paragraph p;
  p.AddRun(model::Run::Kind::kText, {}).text = "so ";
  for (const model::Formula* formula : {&f, &plain, &f}) {
    // Each run gets its own copy of the formula, so the count below can't rest on two runs sharing
    // one object.
    p.AddRun(model::Run::Kind::kMath, {}).formula = std::make_shared<model::Formula>(*formula);
  }
  // Counts runs, not distinct formulas: f stands in the paragraph twice and counts twice, while
  // the plain formula and the text run add nothing.
  EXPECT_EQ(FormulasWrittenAsText(p), 2u);
}

// Braces balanced outside escapes, and every \left closed by a \right.
void ExpectBalanced(const std::string& latex) {
  // Both counters rise at an opening and fall at a closing, so each must end at zero and may not
  // go below it on the way.
  int braces = 0, fences = 0;
  for (size_t i = 0; i < latex.size(); ++i) {
    if (latex[i] == '\\') {
      if (latex.compare(i, 5, "\\left") == 0) ++fences;
      if (latex.compare(i, 6, "\\right") == 0) --fences;
      // Steps over the character after the backslash, so an escaped brace such as \{ is never
      // taken for a group. The loop's own increment then moves on to what follows it.
      ++i;
      continue;
    }
    if (latex[i] == '{') ++braces;
    if (latex[i] == '}') --braces;
    // Checked at each step because a total of zero isn't enough: "}{" sums to zero but closes a
    // group before one is open. ASSERT_GE returns from this function at the first failure, which
    // is why it has to return void.
    ASSERT_GE(braces, 0) << latex;
    ASSERT_GE(fences, 0) << latex;
  }
  EXPECT_EQ(braces, 0) << latex;
  EXPECT_EQ(fences, 0) << latex;
}

TEST(MathWriter, DeepNestingIsBoundedAndBalanced) {
  // A fraction in a fence in a root ... far deeper than TeX takes.
  MathNode node = I("x");
  // Wraps the tree from the inside out, 100 rounds of each of the four kinds. The x therefore ends
  // up 400 levels down, and the first wrapper around it is the fraction with the 2.
  for (int i = 0; i < 400; ++i) {
    switch (i % 4) {
      case 0: node = Node(Kind::kFraction, {node, N("2")}); break;
      // The fence has no closing character, so the balance check relies on the writer still ending
      // it with \right. here.
      case 1: node = Fenced("(", "", {node}); break;
      case 2: node = Node(Kind::kRadical, {node, E()}); break;
      case 3: node = Node(Kind::kScripts, {node, E(), I("k"), E(), E()}); break;
    }
  }
  model::Formula f;
  f.root = Row({node});
  std::string out;
  AppendFormula(out, f);
  ExpectBalanced(out);
  // No node in this tree is a kFallback; the depth alone makes the formula count as written as
  // text.
  EXPECT_TRUE(WrittenAsText(f));
  EXPECT_NE(out.find("\\text{"), std::string::npos);
  // The innermost letter is kept, as text.
  EXPECT_NE(out.find("x2"), std::string::npos);
}

// The plain form joins parts in tree order with no marks for their roles: the sum's limits i and n
// simply run into its body x. Fence characters and separators are kept.
TEST(MathWriter, LinearText) {
  const MathNode root =
      Row({I("f"), Fenced("(", ")", {I("a"), I("b")}, ","), O("="),
           Node(Kind::kLargeOperator, {I("i"), I("n"), I("x")}, "\u2211")});
  EXPECT_EQ(model::LinearText(root), "f(a,b)=\u2211inx");
}

TEST(MathWriter, ParagraphWritesFormulasInPlace) {
  model::Paragraph p;
  p.AddRun(model::Run::Kind::kText, {}).text = "so ";
  model::Format bold;
  bold.bold = true;
  auto formula = std::make_shared<model::Formula>();
  formula->root = Row({I("x"), O("<"), N("1")});
  // The bold format must leave no trace, since the expected output has no bold command around the
  // formula.
  model::Run& run = p.AddRun(model::Run::Kind::kMath, bold);
  run.formula = formula;
  // The run carries a plain text beside its formula. The dollar signs in the result show that the
  // formula was written and not this text.
  run.text = "x<1";
  p.AddRun(model::Run::Kind::kText, {}).text = " holds";
  std::string out;
  AppendParagraph(out, p);
  EXPECT_EQ(out, "so $x<1$ holds");
}

// FitChars returns a character count and reports extra lines through its second argument. The
// expected numbers fit a simple sum: a display formula adds one line, each nested fraction one,
// and three matrix rows two more than a single row, so the matrix in a display comes to 3.
TEST(MathWriter, FitCountsSymbolsAndLines) {
  const struct {
    MathNode root;
    bool display;
    int breaks;
  } cases[] = {
      {Row({I("x")}), false, 0},
      {Row({I("x")}), true, 1},
      {Row({Node(Kind::kFraction, {I("a"), Node(Kind::kFraction, {I("b"), I("c")})})}), false, 2},
      {Row({Node(Kind::kLargeOperator, {I("i"), E(), I("x")}, "\u2211")}), false, 1},
      {Row({Fenced("(", ")", {Node(Kind::kMatrix, {Row({I("a")}), Row({I("b")}), Row({I("c")})})})}),
       true, 3},
  };
  for (const auto& c : cases) {
    model::Paragraph p;
    model::Run& run = p.AddRun(model::Run::Kind::kMath, {});
    auto formula = std::make_shared<model::Formula>();
    formula->root = c.root;
    formula->display = c.display;
    run.formula = formula;
    // The same two characters whatever the formula holds, so the expected count is 2 plus 1 in
    // each case and only the line count varies.
    run.text = "x2";
    int breaks = 0;
    EXPECT_EQ(FitChars(p, breaks), 3u);  // its text, and the room before it
    EXPECT_EQ(breaks, c.breaks);
  }
}

}  // namespace
}  // namespace foilsmith
