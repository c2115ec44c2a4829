// A formula as plain data: a tree of what it says (a fraction, a root, a
// sum with its limits, a letter in its style), not how LaTeX writes it.
// The deck readers build it from the formats' own markup; the LaTeX
// writer reads it. Like the rest of the model it holds no LaTeX and no
// XML.
#ifndef FOILSMITH_MODEL_FORMULA_H_
#define FOILSMITH_MODEL_FORMULA_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foilsmith::model {

// How a letter or a name is drawn, where the formula says so.
enum class MathStyle : unsigned char {
  kDefault,     // as the formula's own rule has it (single letters italic)
  kUpright,
  kItalic,
  kBold,
  kBoldItalic,
  kDoubleStruck,
  kScript,
  kFraktur,
  kSansSerif,
  kMonospace,
};

// One node of a formula. What `text` and `children` hold depends on the
// kind, as each says below; a part that is absent (no degree, no upper
// limit) is an empty kRow in its place, so every kind has a fixed number
// of children.
struct MathNode {
  enum class Kind : unsigned char {
    kRow,            // children: the items, one after another
    kIdentifier,     // text: a letter or a name
    kNumber,         // text: digits, with their decimal sign
    kOperator,       // text: an operator, relation, arrow or punctuation
    kText,           // text: plain words inside the formula, upright
    kSpace,          // width_em: a space of that width
    kAlign,          // a point where the rows of an equation array align
    kFraction,       // children: numerator, denominator; fraction
    kScripts,        // children: base, sub, sup, pre-sub, pre-sup
    kRadical,        // children: radicand, degree
    kLargeOperator,  // text: the operator (∑ ∫ ⋃ ...); children: lower,
                     // upper, operand; limits
    kFenced,         // open, close, separator (each UTF-8, may be empty);
                     // children: the items between the separators
    kMatrix,         // children: kRow rows, each child of a row a cell
    kEquationArray,  // children: kRow rows, aligned at their kAlign points
    kFunction,       // children: name, argument (sin, log, lim, or any)
    kAccent,         // text: the accent's character; children: base
    kBar,            // above: over or under; children: base
    kGroupCharacter, // text: the brace or bracket; above; children: base
    kUnderOver,      // children: base, under, over (lim's x→0 is under)
    kBox,            // children: base, framed
    kPhantom,        // children: base, taking its room unseen
    kFallback,       // text: a construct without a LaTeX form, as its
                     // linear text; written upright and counted
  };
  enum class Fraction : unsigned char { kBar, kSkewed, kLinear, kNoBar };
  // Where a large operator's limits stand: below and above it, or as its
  // scripts.
  enum class Limits : unsigned char { kBelowAbove, kScripts };

  Kind kind = Kind::kRow;
  std::string text;  // UTF-8
  MathStyle style = MathStyle::kDefault;
  Fraction fraction = Fraction::kBar;
  Limits limits = Limits::kBelowAbove;
  bool above = true;  // kBar, kGroupCharacter
  double width_em = 0;
  std::string open, close, separator;  // kFenced
  std::vector<MathNode> children;
};

// A formula of a paragraph: inline in its sentence, or set apart as a
// paragraph of its own (display).
struct Formula {
  MathNode root;  // a kRow
  bool display = false;
};

// Whether `name` is one of the standard names of functions and
// operators (sin, log, lim, det, ...), which are set upright as a word.
inline bool IsFunctionName(std::string_view name) {
  constexpr std::string_view kNames[] = {
      "Pr",  "arccos", "arcsin", "arctan", "arg", "cos", "cosh", "cot", "coth",
      "csc", "deg",    "det",    "dim",    "exp", "gcd", "hom",  "inf", "ker",
      "lg",  "lim",    "liminf", "limsup", "ln",  "log", "max",  "min", "sec",
      "sin", "sinh",   "sup",    "tan",    "tanh"};
  for (std::string_view known : kNames) {
    if (known == name) return true;
  }
  return false;
}

// The linear text of a formula's node: its characters in reading order
// (a node's own text before its children's, a fence's delimiters and
// separators around its items), for what counts characters and for a
// part written as text. It walks the tree without recursion.
inline std::string LinearText(const MathNode& root) {
  std::string text;
  std::vector<std::pair<const MathNode*, size_t>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    const bool fenced = node->kind == MathNode::Kind::kFenced;
    if (next == 0) text += fenced ? node->open : node->text;
    if (next > 0 && fenced && next < node->children.size()) text += node->separator;
    if (next < node->children.size()) {
      const MathNode* child = &node->children[next++];
      stack.emplace_back(child, 0);
      continue;
    }
    if (fenced) text += node->close;
    stack.pop_back();
  }
  return text;
}

}  // namespace foilsmith::model

#endif  // FOILSMITH_MODEL_FORMULA_H_
