// What the MathML reader makes of each element of a formula object: the
// model's tree, written compactly, and its linear text.
#include <gtest/gtest.h>

#include <string>

#include "deck_error_text.h"
#include "model/formula.h"
#include "readers/deck/deck.h"
#include "readers/deck/odp_math.h"

namespace foilsmith {
namespace {

using model::MathNode;
using model::MathStyle;
using Kind = MathNode::Kind;

// Declared ahead because List and Describe call each other down the tree.
std::string Describe(const MathNode& node);

// Joins the described children from index `from` onward, with `between` only between two of them.
// With no child at or past that index the result is empty.
std::string List(const MathNode& node, size_t from, const char* between) {
  std::string out;
  for (size_t i = from; i < node.children.size(); ++i) {
    if (i > from) out += between;
    out += Describe(node.children[i]);
  }
  return out;
}

// The table is indexed by the enumerator's value, so its entries have to follow the order of
// MathStyle, and a style added there needs an entry at the same place here. The default style
// gives an empty tag, which is why a plain x is described as just "x".
std::string StyleOf(MathStyle style) {
  static const char* const kTags[] = {"",     ":up",  ":it",   ":bf", ":bi",
                                      ":bb",  ":cal", ":frak", ":sf", ":tt"};
  return kTags[static_cast<int>(style)];
}

// A node as text: a row as [items]; a letter or name as itself with its
// style (":up" upright, ":bf" bold, ...); a number as #digits; an
// operator as 'op; text in quotes; the rest as kind(parts).
std::string Describe(const MathNode& node) {
  // Reads the child without a bounds check, so it serves only kinds that must have at least one
  // part, such as an accent or a box. Kinds with several parts go through List, which copes with
  // none.
  const auto part = [&](size_t i) { return Describe(node.children[i]); };
  // There is no default label, so a compiler that checks switches over enums can point out a kind
  // added without a case.
  switch (node.kind) {
    case Kind::kRow:
      return "[" + List(node, 0, " ") + "]";
    case Kind::kIdentifier:
      return node.text + StyleOf(node.style);
    case Kind::kNumber:
      return "#" + node.text + StyleOf(node.style);
    case Kind::kOperator:
      return "'" + node.text + StyleOf(node.style);
    case Kind::kText:
      return "\"" + node.text + "\"";
    case Kind::kSpace: {
      char width[16];
      // Rounding to two decimals keeps the expected strings short and free of floating-point
      // noise: a thickmathspace of 5/18 em, about 0.2778, reads as 0.28. The 6pt case reads as
      // 0.60, that is, ten points to the em.
      snprintf(width, sizeof width, "%.2f", node.width_em);
      return std::string("space(") + width + ")";
    }
    case Kind::kAlign:
      return "&";
    case Kind::kFraction: {
      // Indexed by the value of MathNode::Fraction, so the order must match that enum. "stack" is
      // the fraction without a bar, which the reader makes from a linethickness of 0 or 0pt.
      static const char* const kFractions[] = {"frac", "skewed", "linear", "stack"};
      return std::string(kFractions[static_cast<int>(node.fraction)]) + "(" + List(node, 0, ",") +
             ")";
    }
    case Kind::kScripts:
      return "scripts(" + List(node, 0, ",") + ")";
    case Kind::kRadical:
      return "root(" + List(node, 0, ",") + ")";
    case Kind::kLargeOperator:
      // Only limits set as scripts are marked; any other setting prints the plain form. An
      // integral in an msubsup thus reads op∫/scripts(a,b,[]), while a sum in a munderover has
      // nothing between its sign and the parenthesis.
      return "op" + node.text +
             (node.limits == MathNode::Limits::kScripts ? "/scripts(" : "(") + List(node, 0, ",") +
             ")";
    case Kind::kFenced:
      // The fence's characters come before the parenthesis that holds its items, with the
      // separator between them: an mfenced without attributes around a and b reads fence(,)(a,b).
      // Where all three are empty, only "fence" is left in front.
      return "fence" + node.open + node.separator + node.close + "(" + List(node, 0, ",") + ")";
    case Kind::kMatrix:
    case Kind::kEquationArray: {
      // Both kinds keep their rows as children, and rows are parted by semicolons.
      std::string out = node.kind == Kind::kMatrix ? "matrix(" : "eqarray(";
      for (size_t r = 0; r < node.children.size(); ++r) {
        if (r > 0) out += ";";
        const MathNode& row = node.children[r];
        // A matrix row is only a holder for its cells, so its own brackets are left out and the
        // cells are joined by commas, as in matrix([a],[b];[c],[d]). A row of an equation array is
        // itself the content and is described whole, with its alignment point showing as &.
        out += node.kind == Kind::kMatrix ? List(row, 0, ",") : Describe(row);
      }
      return out + ")";
    }
    case Kind::kFunction:
      return "func(" + List(node, 0, ",") + ")";
    case Kind::kAccent:
      return "accent" + node.text + "(" + part(0) + ")";
    case Kind::kBar:
      // The flag alone tells the two bars apart, since a bar carries no character of its own. The
      // group character below prints its character as well.
      return std::string(node.above ? "overbar(" : "underbar(") + part(0) + ")";
    case Kind::kGroupCharacter:
      return std::string(node.above ? "over" : "under") + node.text + "(" + part(0) + ")";
    case Kind::kUnderOver:
      return "underover(" + List(node, 0, ",") + ")";
    case Kind::kBox:
      return "box(" + part(0) + ")";
    case Kind::kPhantom:
      return "phantom(" + part(0) + ")";
    case Kind::kFallback:
      return "fallback(" + node.text + ")";
  }
  // Reached only when the kind's value matches none of the cases above.
  return "?";
}

// The body goes in unescaped, so a case can use entities, other namespaces or broken markup. The
// namespace is declared on the root and is inherited by the unprefixed elements inside.
std::string Document(const std::string& body) {
  return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">" + body +
         "</math>";
}

// The root row's items, described, or the reader's error.
std::string Read(const std::string& body, std::string* text = nullptr) {
  model::Formula formula;
  std::string linear;
  DeckError error;
  // The 1000 is the nesting limit handed to the parser, well above what the table's cases need. A
  // failure comes back as an ordinary string, so the comparison in the test prints the reader's
  // reason in place of a tree.
  if (!deck::ReadMathMl(Document(body), formula, linear, 1000, error)) {
    return DeckHeadline(error.kind) + ": " + error.reason;
  }
  // Set only after a successful read; on failure the caller's string keeps its former value.
  if (text != nullptr) *text = linear;
  // Lists the root's children instead of describing the root, which saves each expected tree an
  // outer pair of brackets and makes an empty document an empty string.
  return List(formula.root, 0, " ");
}

// Some cases pin down where a guess must stop. In "(a)+(b)" the first and last parentheses don't
// belong together, so the row stays flat; bars around x are no fence without attributes that say
// so; log before an equals sign takes an empty argument; and a table with a single row stays a
// matrix even if it holds an equation.
TEST(MathMlTest, EachElementAsItsTree) {
  const struct {
    const char* mathml;
    // Top-level items are parted by one space, so a case can put several elements side by side and
    // check them all in one string.
    const char* tree;
  } cases[] = {
      // Tokens: a single letter as the formula's rule has it, a name
      // upright; mathvariant on the token or on an mstyle around it.
      {"<mi>x</mi><mi>ab</mi><mi>\xCE\xB1</mi>", "x ab:up \xCE\xB1"},
      {"<mi mathvariant='normal'>d</mi><mi mathvariant='italic'>ab</mi>"
       "<mi mathvariant='bold'>v</mi><mi mathvariant='bold-italic'>w</mi>",
       "d:up ab:it v:bf w:bi"},
      {"<mi mathvariant='double-struck'>R</mi><mi mathvariant='script'>L</mi>"
       "<mi mathvariant='fraktur'>g</mi><mi mathvariant='sans-serif'>s</mi>"
       "<mi mathvariant='monospace'>t</mi><mi mathvariant='unknown'>u</mi>",
       "R:bb L:cal g:frak s:sf t:tt u"},
      {"<mstyle mathvariant='bold'><mi>a</mi><mn>1</mn><mi mathvariant='normal'>b</mi></mstyle>",
       "a:bf #1:bf b:up"},
      {"<mn> 3.14 </mn><mo>+</mo><mo>&#x2062;</mo><mo>&#x2061;</mo><mtext>  if  x  </mtext>"
       "<ms>s</ms>",
       "#3.14 '+ \" if x \" \"\"s\"\""},
      {"<mspace width='0.5em'/><mspace width='thickmathspace'/><mspace width='6pt'/>"
       "<mspace width='huge'/><mspace/>",
       "space(0.50) space(0.28) space(0.60) space(0.00) space(0.00)"},
      // Scripts, fractions, roots.
      {"<msup><mi>b</mi><mn>2</mn></msup><msub><mi>a</mi><mi>i</mi></msub>"
       "<msubsup><mi>x</mi><mn>0</mn><mn>2</mn></msubsup>",
       "scripts(b,[],#2,[],[]) scripts(a,i,[],[],[]) scripts(x,#0,#2,[],[])"},
      {"<mfrac><mi>a</mi><mrow><mn>2</mn><mi>b</mi></mrow></mfrac>"
       "<mfrac linethickness='0'><mi>n</mi><mi>k</mi></mfrac>"
       "<mfrac linethickness='0pt'><mi>n</mi><mi>k</mi></mfrac>"
       "<mfrac bevelled='true'><mn>1</mn><mn>2</mn></mfrac>"
       "<mfrac linethickness='2px'><mn>1</mn><mn>2</mn></mfrac>",
       "frac(a,[#2 b]) stack(n,k) stack(n,k) skewed(#1,#2) frac(#1,#2)"},
      {"<msqrt><mi>a</mi><mo>+</mo><mi>b</mi></msqrt><mroot><mi>x</mi><mn>3</mn></mroot>",
       "root([a '+ b],[]) root(x,#3)"},
      // Large operators take their limits below and above, or as scripts.
      {"<munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>0</mn></mrow><mi>n</mi>"
       "</munderover><msup><mi>q</mi><mi>k</mi></msup>",
       "op\xE2\x88\x91([k '= #0],n,[]) scripts(q,[],k,[],[])"},
      {"<msubsup><mo>&#x222B;</mo><mi>a</mi><mi>b</mi></msubsup><munder><mo>&#x22C3;</mo>"
       "<mi>i</mi></munder><mo>&#x222B;</mo>",
       "op\xE2\x88\xAB/scripts(a,b,[]) op\xE2\x8B\x83(i,[],[]) '\xE2\x88\xAB"},
      // Accents, bars, braces, and the rest under and over.
      {"<mover accent='true'><mi>a</mi><mo>&#x2192;</mo></mover>"
       "<mover><mi>x</mi><mo>^</mo></mover>"
       "<mover accent='true'><mi>z</mi><mo>&#xAF;</mo></mover>"
       "<mover accent='true'><mrow><mi>A</mi><mi>B</mi></mrow><mo>&#xAF;</mo></mover>"
       "<munder><mi>y</mi><mo>_</mo></munder>",
       "accent\xE2\x86\x92(a) accent^(x) accent\xC2\xAF(z) overbar([A B]) underbar(y)"},
      {"<mover><mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo>&#x23DE;</mo></mover>"
       "<mtext>two</mtext></mover><munder><mi>x</mi><mo>&#x23DF;</mo></munder>",
       "underover(over\xE2\x8F\x9E([a '+ b]),[],\"two\") under\xE2\x8F\x9F(x)"},
      {"<munderover><mi>A</mi><mi>b</mi><mi>c</mi></munderover>"
       "<mover accent='false'><mi>x</mi><mo>~</mo></mover>",
       "underover(A,b,c) underover(x,[],'~)"},
      // A function takes what follows it; lim with its limit under it.
      {"<mi>sin</mi><mi>x</mi><mo>+</mo><mi>log</mi><mo>=</mo><mi>foo</mi><mi>y</mi>",
       "func(sin:up,x) '+ func(log:up,[]) '= foo:up y"},
      {"<munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></munder>"
       "<mi>f</mi>",
       "func(underover(lim:up,[x '\xE2\x86\x92 #0],[]),f)"},
      // Fences: mfenced, and a row between fence operators.
      {"<mfenced><mi>a</mi><mi>b</mi></mfenced>"
       "<mfenced open='[' close=')' separators=';,'><mi>a</mi><mi>b</mi></mfenced>"
       "<mfenced open='' close='' separators=''><mi>c</mi></mfenced>",
       "fence(,)(a,b) fence[;)(a,b) fence(c)"},
      {"<mrow><mo stretchy='true'>(</mo><mi>a</mi><mo>+</mo><mi>b</mi>"
       "<mo stretchy='true'>)</mo></mrow>"
       "<mrow><mo>[</mo><mi>c</mi><mo>]</mo></mrow>"
       "<mrow><mo>(</mo><mi>a</mi><mo>)</mo><mo>+</mo><mo>(</mo><mi>b</mi><mo>)</mo></mrow>"
       "<mrow><mo>|</mo><mi>x</mi><mo>|</mo></mrow>",
       "fence()([a '+ b]) fence[](c) ['( a ') '+ '( b ')] ['| x '|]"},
      {"<mrow><mo fence='true' stretchy='true'>{</mo><mi>x</mi>"
       "<mo fence='true' separator='true' stretchy='true'>|</mo><mi>x</mi><mo>&gt;</mo>"
       "<mn>0</mn><mo fence='true' stretchy='true'>}</mo></mrow>"
       "<mrow><mo fence='true' stretchy='true'>{</mo><mi>y</mi>"
       "<mo fence='true' stretchy='true'/></mrow>",
       "fence{|}(x,[x '> #0]) fence{(y)"},
      // A fence on one side alone is one where it says so; an empty row
      // is nothing.
      {"<mrow><mo fence='true' stretchy='true'>{</mo><mrow><mtable><mtr><mtd><mi>a</mi></mtd>"
       "</mtr></mtable></mrow></mrow><mrow><mi>b</mi><mo fence='true' stretchy='true'>|</mo>"
       "</mrow><mrow><mo>(</mo><mi>c</mi></mrow><mrow/><mo>=</mo>",
       "fence{(matrix([a])) fence|(b) ['( c] '="},
      // Tables: a matrix; rows of equations an equation array.
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
       "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>",
       "matrix([a],[b];[c],[d])"},
      {"<mtable><mtr><mtd><mi>x</mi><mo>+</mo><mi>y</mi><mo>=</mo><mn>1</mn></mtd></mtr>"
       "<mtr><mtd><mi>x</mi><mo>&#x2264;</mo><mn>3</mn></mtd></mtr></mtable>"
       "<mtable><mtr><mtd><mn>2</mn><mi>x</mi></mtd><mtd><mo>=</mo><mn>7</mn></mtd></mtr>"
       "<mtr><mtd><mi>y</mi></mtd><mtd><mo>=</mo><mn>1</mn></mtd></mtr></mtable>",
       "eqarray([x '+ y & '= #1];[x & '\xE2\x89\xA4 #3]) eqarray([#2 x & '= #7];[y & '= #1])"},
      {"<mtable><mtr><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd></mtr></mtable>"
       "<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo></mtd></mtr>"
       "<mtr><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr></mtable>"
       "<mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>a</mi></mtd></mlabeledtr>"
       "</mtable>",
       "matrix([x '= #1]) matrix([a],['=];[b],[c]) matrix([a])"},
      // menclose, phantoms, semantics, multiscripts.
      {"<menclose notation='box'><mi>a</mi></menclose>"
       "<menclose notation='roundedbox circle'><mi>b</mi></menclose>"
       "<menclose notation='top'><mi>c</mi></menclose>"
       "<menclose notation='radical'><mi>d</mi></menclose>"
       "<menclose notation='updiagonalstrike'><mi>e</mi><mn>1</mn></menclose>",
       "box(a) box(b) overbar(c) root(d,[]) fallback(e 1)"},
      {"<mphantom><mi>x</mi><mo>+</mo></mphantom>"
       "<semantics><mi>y</mi><annotation encoding='StarMath 5.0'>y over 2</annotation>"
       "</semantics><maction><mi>z</mi><mi>w</mi></maction>",
       "phantom([x '+]) y z"},
      {"<mmultiscripts><mi>U</mi><none/><none/><mprescripts/><mn>92</mn><mn>235</mn>"
       "</mmultiscripts><mmultiscripts><mi>R</mi><mi>i</mi><none/><mi>j</mi><mi>k</mi>"
       "</mmultiscripts>",
       "scripts(U,[],[],#92,#235) scripts(R,[i j],k,[],[])"},
      // What has no form: an unknown element, another namespace's, an
      // element with the wrong number of parts, all as their text.
      {"<mlongdiv><mn>3</mn><mn>12</mn></mlongdiv><x:y xmlns:x='urn:x'>hi</x:y>"
       "<mfrac><mi>a</mi></mfrac><msup><mi>a</mi></msup>",
       "fallback(3 12) fallback(hi) fallback(a) fallback(a)"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The markup is printed on failure, since one tree string may cover several elements.
    EXPECT_EQ(Read(c.mathml), c.tree) << c.mathml;
  }
}

// Unlike the joined form of model::LinearText, the reader's own text marks structure. Parentheses
// appear around a part with several items and are left off a single one: the sum's lower limit
// becomes _(k=1) but its upper limit ^n.
TEST(MathMlTest, LinearText) {
  std::string text;
  Read("<mi>x</mi><mo>=</mo><mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo>"
       "<msqrt><msup><mi>b</mi><mn>2</mn></msup><mo>&#x2212;</mo><mn>4</mn><mi>a</mi>"
       "<mi>c</mi></msqrt></mrow><mrow><mn>2</mn><mi>a</mi></mrow></mfrac>",
       &text);
  // The literals are split because a hex escape in C++ takes in every hex digit that follows.
  // Unsplit, the b after \x92, and the 4 after the later one, would be read as part of the escape.
  EXPECT_EQ(text, "x=(\xE2\x88\x92" "b\xC2\xB1\xE2\x88\x9A(b^2\xE2\x88\x92" "4ac))/(2a)");
  Read("<munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
       "</munderover><mi>k</mi><mfenced><mi>a</mi><mi>b</mi></mfenced>"
       "<mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn></mtd></mtr></mtable>",
       &text);
  // Nothing of the first formula may remain, though the same string is passed in twice. The
  // table's cells are joined by a comma and a space within brackets.
  EXPECT_EQ(text, "\xE2\x88\x91_(k=1)^nk(a,b)[1, 2]");
}

TEST(MathMlTest, BadDocuments) {
  model::Formula formula;
  std::string text;
  DeckError error;
  // Well-formed XML, so the parser has no complaint; it is the root element that is refused.
  EXPECT_FALSE(deck::ReadMathMl("<html/>", formula, text, 1000, error));
  EXPECT_EQ(error.reason, "formula: not MathML");
  // The end tag lacks its closing bracket and runs straight into the </math> that Document adds,
  // so this one fails as XML and gets a different headline.
  EXPECT_FALSE(deck::ReadMathMl(Document("<mi>x</mi"), formula, text, 1000, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Damaged deck");

  // Nesting is bounded by the parser's depth; a formula within it is read
  // however deep, and one past it refused.
  std::string deep = "<mi>x</mi>";
  // Each round adds one level, taking turns between mrow and msqrt. With the math element outside
  // and the mi at the center, the elements nest 997 + 2 = 999 deep, just within the limit of 1000.
  for (int i = 0; i < 997; ++i) {
    deep = (i % 2 == 0 ? "<mrow><mo>-</mo>" : "<msqrt>") + deep + (i % 2 == 0 ? "</mrow>" : "</msqrt>");
  }
  EXPECT_TRUE(deck::ReadMathMl(Document(deep), formula, text, 1000, error))
      << DeckMessage(error, "formula");
  // One more mrow makes the nesting 1000 while the limit drops to 999, so the document is now too
  // deep by one.
  EXPECT_FALSE(deck::ReadMathMl(Document("<mrow>" + deep + "</mrow><mrow/>") + "", formula, text,
                                999, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");

  std::string many;
  // All these elements are siblings, so the nesting stays shallow and only their number can cause
  // the refusal.
  for (size_t i = 0; i < deck::kMostMathElements; ++i) many += "<mi>x</mi>";
  EXPECT_FALSE(deck::ReadMathMl(Document(many), formula, text, 1000, error));
  // The number is spelled out in the expected reason, so a change to kMostMathElements has to be
  // matched here as well.
  EXPECT_EQ(DeckHeadline(error.kind) + ": " + error.reason, "Deck too large: a formula of more than 100000 parts");
}

}  // namespace
}  // namespace foilsmith
