/*
 * Turns a formula's node tree into LaTeX math by walking it recursively and appending to the
 * caller's string as it goes. AppendFormula opens the math delimiters and hands the root to a
 * MathWriter, whose Node picks a method by the node's kind; those methods come back to Node for
 * their children, mostly through Group, which adds braces. Output made within the delimiters goes
 * through Put, which remembers whether the last piece ended in a control word. Depth is counted
 * from 1 at the root, and Node, Lines and WrittenAsText share one limit on it, so a change to the
 * counting in one has to be matched in the others.
 */
#include "latex/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "latex/text.h"

namespace foilsmith {
namespace {

using model::MathNode;
using model::MathStyle;
using Kind = model::MathNode::Kind;

// The names LaTeX has a command for (\sin, \lim, ...); any other name of a
// function is set with \operatorname.
bool KnownFunction(std::string_view name) { return model::IsFunctionName(name); }

// The large operators by their character; any other is set as a symbol
// in \mathop.
constexpr std::pair<char32_t, std::string_view> kLargeOperators[] = {
    {0x220F, "\\prod"},      {0x2210, "\\coprod"},   {0x2211, "\\sum"},
    {0x222B, "\\int"},       {0x222C, "\\iint"},     {0x222D, "\\iiint"},
    {0x222E, "\\oint"},      {0x222F, "\\oint"},     {0x2230, "\\oint"},
    {0x22C0, "\\bigwedge"},  {0x22C1, "\\bigvee"},   {0x22C2, "\\bigcap"},
    {0x22C3, "\\bigcup"},    {0x2A00, "\\bigodot"},  {0x2A01, "\\bigoplus"},
    {0x2A02, "\\bigotimes"}, {0x2A04, "\\biguplus"}, {0x2A06, "\\bigsqcup"},
    {0x2A0C, "\\iiiint"}};

// Accents by their character, combining or spacing: the command over one
// letter, and over a longer base.
struct AccentForm {
  // Compared with the whole text of the accent node, so a mark of two characters matches no entry.
  char32_t code;
  std::string_view narrow, wide;
};
// The combining and the spacing form of a mark have entries of their own with the same commands,
// as 0x0302 and 0x02C6 for \hat. A mark without a stretching command repeats its narrow one, so
// Accent needs no special case.
constexpr AccentForm kAccentForms[] = {
    {0x005E, "\\hat", "\\widehat"},       {0x0060, "\\grave", "\\grave"},
    {0x007E, "\\tilde", "\\widetilde"},   {0x00A8, "\\ddot", "\\ddot"},
    {0x00AF, "\\bar", "\\overline"},      {0x00B4, "\\acute", "\\acute"},
    {0x02C6, "\\hat", "\\widehat"},       {0x02C7, "\\check", "\\check"},
    {0x02D8, "\\breve", "\\breve"},       {0x02D9, "\\dot", "\\dot"},
    {0x02DC, "\\tilde", "\\widetilde"},   {0x0300, "\\grave", "\\grave"},
    {0x0301, "\\acute", "\\acute"},       {0x0302, "\\hat", "\\widehat"},
    {0x0303, "\\tilde", "\\widetilde"},   {0x0304, "\\bar", "\\overline"},
    {0x0305, "\\bar", "\\overline"},      {0x0306, "\\breve", "\\breve"},
    {0x0307, "\\dot", "\\dot"},           {0x0308, "\\ddot", "\\ddot"},
    {0x030C, "\\check", "\\check"},       {0x20D0, "\\overleftarrow", "\\overleftarrow"},
    {0x20D1, "\\vec", "\\overrightarrow"}, {0x20D6, "\\overleftarrow", "\\overleftarrow"},
    {0x20D7, "\\vec", "\\overrightarrow"}, {0x20DB, "\\dddot", "\\dddot"},
    {0x20DC, "\\ddddot", "\\ddddot"},     {0x20E1, "\\overleftrightarrow", "\\overleftrightarrow"},
    {0x2190, "\\overleftarrow", "\\overleftarrow"},
    {0x2192, "\\vec", "\\overrightarrow"}, {0x2194, "\\overleftrightarrow", "\\overleftrightarrow"},
};

// Delimiters that grow (\left, \middle, \right), by their character.
constexpr std::pair<char32_t, std::string_view> kDelimiters[] = {
    {'(', "("},           {')', ")"},           {'/', "/"},          {'<', "\\langle"},
    {'>', "\\rangle"},    {'[', "\\lbrack"},    {'\\', "\\backslash"}, {']', "\\rbrack"},
    {'{', "\\{"},         {'|', "|"},           {'}', "\\}"},        {0x2016, "\\|"},
    {0x2191, "\\uparrow"}, {0x2193, "\\downarrow"}, {0x2195, "\\updownarrow"},
    {0x21D1, "\\Uparrow"}, {0x21D3, "\\Downarrow"}, {0x2223, "|"},    {0x2225, "\\|"},
    {0x2308, "\\lceil"},  {0x2309, "\\rceil"},  {0x230A, "\\lfloor"}, {0x230B, "\\rfloor"},
    {0x2329, "\\langle"}, {0x232A, "\\rangle"}, {0x27E8, "\\langle"}, {0x27E9, "\\rangle"},
    {0x27E6, "\\lbrack"}, {0x27E7, "\\rbrack"}};

// The fences that make a matrix environment of their own.
struct MatrixFence {
  // The fences are compared as whole strings with a fenced node's own. Each one also needs an
  // entry in kDelimiters, because Matrix looks it up there to write \left and \right around a wide
  // array.
  std::string_view open, close, environment;
};
// Vmatrix stands here twice, for the two characters that serve as a double bar; both map to \| in
// kDelimiters, so it makes no difference which entry a search by environment ends on.
constexpr MatrixFence kMatrixFences[] = {
    {"(", ")", "pmatrix"},   {"[", "]", "bmatrix"},
    {"{", "}", "Bmatrix"},   {"|", "|", "vmatrix"},
    {"\u2016", "\u2016", "Vmatrix"}, {"\u2225", "\u2225", "Vmatrix"}};

// amsmath's matrix environments hold this many columns; a wider matrix is
// an array.
constexpr size_t kMatrixColumns = 10;

// Reads one character of UTF-8 `text` at `i`, advancing `i` past it;
// kBad for a malformed sequence (`i` past its first byte).
constexpr char32_t kBad = 0xFFFFFFFF;

// Needs `i` below the text's size, since the first byte is read unchecked. The bytes C3 A9 give
// 0x03 from the lead byte, then (0x03 << 6) | 0x29 = 0xE9, and `i` moves by two.
char32_t NextCharacter(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // A continuation byte (0x80 to 0xBF) in the lead's place gets length 0 and is refused on the
  // next line.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return kBad;
  char32_t c = lead & (0x7F >> length);
  // The sequence is read through `k`, and `i` follows only on success. In E2 82 28 the third byte
  // fails, so `i` is left at 82, which is then refused by itself, and the "(" after it is still
  // read as a character.
  size_t k = i;
  for (size_t n = 1; n < length; ++n, ++k) {
    if (k >= text.size() || (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return kBad;
    c = (c << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  }
  // Surrogates and values above the last code point are no characters, even when their bytes have
  // the right form.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
  i = k;
  return c;
}

// The only character of `text`, or kBad when it holds none or more.
char32_t OnlyCharacter(std::string_view text) {
  if (text.empty()) return kBad;
  size_t i = 0;
  const char32_t c = NextCharacter(text, i);
  // Characters left over give kBad, which no table holds, so the callers' lookups then come out
  // empty and take their general branch.
  return i == text.size() ? c : kBad;
}

// Works on a table of pairs by linear search. The empty view means "no entry", so an entry must
// not have empty LaTeX.
template <typename Table>
std::string_view Lookup(const Table& table, char32_t c) {
  for (const auto& [code, latex] : table) {
    if (code == c) return latex;
  }
  return {};
}

// Empty for the default style, which tells Letters to choose the form by the node's kind instead.
std::string_view StyleCommand(MathStyle style) {
  switch (style) {
    case MathStyle::kDefault: return {};
    case MathStyle::kUpright: return "\\mathrm";
    case MathStyle::kItalic: return "\\mathit";
    case MathStyle::kBold: return "\\mathbf";
    case MathStyle::kBoldItalic: return "\\boldsymbol";
    case MathStyle::kDoubleStruck: return "\\mathbb";
    case MathStyle::kScript: return "\\mathcal";
    case MathStyle::kFraktur: return "\\mathfrak";
    case MathStyle::kSansSerif: return "\\mathsf";
    case MathStyle::kMonospace: return "\\mathtt";
  }
  return {};
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AllAsciiLetters(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsAsciiLetter(c)) return false;
  }
  return true;
}

// The child `i` of `node`, or an empty row where a node built by hand has
// fewer children than its kind says.
const MathNode& Child(const MathNode& node, size_t i) {
  // Static because a reference to it is returned; it stands for a missing child, which IsEmpty
  // then takes for an absent part.
  static const MathNode kEmpty;
  return i < node.children.size() ? node.children[i] : kEmpty;
}

// Says only that a part is absent: a row holding one empty row, or an identifier with empty text,
// does not count as empty.
bool IsEmpty(const MathNode& node) {
  return node.kind == Kind::kRow && node.children.empty();
}

// `node`, or the one node a row of one holds (as far down as that goes).
const MathNode& Inner(const MathNode& node) {
  // Follows pointers into the tree and copies nothing, so the result lives as long as the tree. It
  // may still be a row, one with no children or with several.
  const MathNode* n = &node;
  while (n->kind == Kind::kRow && n->children.size() == 1) n = &n->children[0];
  return *n;
}

class MathWriter {
 public:
  // Keeps references to both arguments, so they have to outlive the writer.
  MathWriter(std::string& out, const TextTarget& target) : out_(out), target_(target) {}

  // Characters written as a replacement so far, those within \text{} included.
  size_t replaced() const { return replaced_; }

  // `depth` is that of the parent. Node adds one for the node itself and gives the sum to its
  // helpers, which pass it on unchanged to their children.
  void Node(const MathNode& node, int depth);

 private:
  // Appends LaTeX, a space first where a control word would run into a
  // letter.
  void Put(std::string_view latex);
  void Characters(std::string_view utf8);
  void Text(std::string_view utf8);
  void Group(const MathNode& node, int depth);
  void Row(const MathNode& row, int depth, bool align);
  void Letters(const MathNode& node);
  void OperatorName(std::string_view name, bool limits);
  void Scripts(const MathNode& sub, const MathNode& sup, int depth);
  void Fraction(const MathNode& node, int depth);
  void LargeOperator(const MathNode& node, int depth);
  void Fenced(const MathNode& node, int depth);
  void Matrix(const MathNode& node, int depth, std::string_view environment);
  void EquationArray(const MathNode& node, int depth);
  void Function(const MathNode& node, int depth);
  void Accent(const MathNode& node, int depth);
  void GroupCharacter(const MathNode& node, int depth);
  void UnderOver(const MathNode& node, int depth);
  void Space(double em);

  std::string& out_;
  const TextTarget& target_;
  // Scratch room that Characters and Text both overwrite; text given to either must not be a view
  // of it.
  std::string piece_;
  bool word_ = false;  // the LaTeX so far ends in a control word
  size_t replaced_ = 0;
};

void MathWriter::Put(std::string_view latex) {
  if (latex.empty()) return;
  // After "\alpha", an "x" needs the space, or TeX would read the command "\alphax"; a digit or a
  // brace ends the command by itself and gets none.
  if (word_ && IsAsciiLetter(latex.front())) out_.push_back(' ');
  out_.append(latex);
  // Finds where the trailing letters of this piece start, then counts the backslashes before them.
  // "\sum" has one and ends in a control word; "\\x" has two, a line break followed by a plain x,
  // and does not. Only the piece itself is looked at, so a command's name must come in a single
  // Put.
  size_t letters = latex.size();
  while (letters > 0 && IsAsciiLetter(latex[letters - 1])) --letters;
  size_t slashes = 0;
  while (letters > slashes && latex[letters - 1 - slashes] == '\\') ++slashes;
  word_ = letters < latex.size() && slashes % 2 == 1;
}

void MathWriter::Characters(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    const char32_t c = NextCharacter(utf8, i);
    // A malformed byte goes to the text writer by itself, and reading resumes at the next byte.
    if (c == kBad) {
      Text(utf8.substr(at, i - at));
      continue;
    }
    piece_.clear();
    if (!AppendMathCharacter(piece_, c)) {
      // What AppendMathCharacter left in piece_ is dropped here, and Text does its own counting,
      // so the character is not counted twice. For other engines the replacement in piece_ is
      // written and counted below.
      if (IsUnicodeEngine(target_.engine)) {
        // The engine's fonts print it as text.
        Text(utf8.substr(at, i - at));
        continue;
      }
      ++replaced_;
    }
    Put(piece_);
  }
}

void MathWriter::Text(std::string_view utf8) {
  // Built up whole before Put sees it, so that word_ is judged from the closing brace and a letter
  // that follows gets no space.
  piece_.assign("\\text{");
  replaced_ += AppendPlainText(piece_, utf8, target_);
  piece_.push_back('}');
  Put(piece_);
}

// The braces make the node one argument or one script, whatever it holds: without them "x^10"
// would raise only the 1.
void MathWriter::Group(const MathNode& node, int depth) {
  Put("{");
  Node(node, depth);
  Put("}");
}

void MathWriter::Row(const MathNode& row, int depth, bool align) {
  for (const MathNode& child : row.children) {
    if (child.kind == Kind::kAlign) {
      // An alignment point counts only in an equation array's row, outside
      // any group.
      if (align) Put("&");
    } else {
      Node(child, depth);
    }
  }
}

// An explicit style comes first and overrides the rules below for names and decimal commas.
// Without one, "sin" becomes \sin, "abc" becomes \mathrm{abc}, and a single letter keeps math
// italics.
void MathWriter::Letters(const MathNode& node) {
  const std::string_view style = StyleCommand(node.style);
  if (!style.empty()) {
    Put(style);
    Put("{");
    Characters(node.text);
    Put("}");
  } else if (node.kind == Kind::kIdentifier && AllAsciiLetters(node.text) &&
             node.text.size() > 1) {
    // A name of several letters is upright, as a function's.
    if (KnownFunction(node.text)) {
      Put("\\" + node.text);
    } else {
      Put("\\mathrm{");
      Put(node.text);
      Put("}");
    }
  } else if (node.kind == Kind::kNumber) {
    // A decimal comma without the space after a punctuation mark.
    for (size_t i = 0; i < node.text.size();) {
      const size_t comma = node.text.find(',', i);
      // For "1,234" the pieces are "1", then {,}, then "234". With no comma left, `comma - i` is a
      // huge count, which substr cuts to the rest of the text.
      Characters(std::string_view(node.text).substr(i, comma - i));
      if (comma == std::string::npos) break;
      Put("{,}");
      i = comma + 1;
    }
  } else {
    Characters(node.text);
  }
}

// With `limits`, the scripts the caller writes next are set below and above the name instead of
// beside it, as under \lim.
void MathWriter::OperatorName(std::string_view name, bool limits) {
  if (KnownFunction(name)) {
    Put("\\" + std::string(name));
  } else {
    Put("\\operatorname{");
    Characters(name);
    Put("}");
  }
  if (limits) Put("\\limits");
}

// Sets whatever scripts exist on the atom written just before, so callers write the base first. An
// absent one leaves no empty group behind.
void MathWriter::Scripts(const MathNode& sub, const MathNode& sup, int depth) {
  if (!IsEmpty(sub)) {
    Put("_");
    Group(sub, depth);
  }
  if (!IsEmpty(sup)) {
    Put("^");
    Group(sup, depth);
  }
}

void MathWriter::Fraction(const MathNode& node, int depth) {
  switch (node.fraction) {
    case MathNode::Fraction::kBar:
      Put("\\frac");
      Group(Child(node, 0), depth);
      Group(Child(node, 1), depth);
      break;
    case MathNode::Fraction::kSkewed:
    case MathNode::Fraction::kLinear:
      // Both slanted forms are set on the line as {a}/{b}; the groups keep a sum in the numerator
      // or denominator together as one atom, though no parentheses are added.
      Group(Child(node, 0), depth);
      Put("/");
      Group(Child(node, 1), depth);
      break;
    case MathNode::Fraction::kNoBar:
      // A fraction whose rule is 0pt thick, without delimiters; the empty last argument leaves the
      // style to the surroundings.
      Put("\\genfrac{}{}{0pt}{}");
      Group(Child(node, 0), depth);
      Group(Child(node, 1), depth);
      break;
  }
}

void MathWriter::LargeOperator(const MathNode& node, int depth) {
  const std::string_view command = Lookup(kLargeOperators, OnlyCharacter(node.text));
  if (!command.empty()) {
    Put(command);
  } else {
    // \mathop makes an operator of any symbol, which TeX requires before it accepts \limits or
    // \nolimits.
    Put("\\mathop{");
    Characters(node.text);
    Put("}");
  }
  const MathNode& lower = Child(node, 0);
  const MathNode& upper = Child(node, 1);
  if (!IsEmpty(lower) || !IsEmpty(upper)) {
    // Stated outright both ways, since TeX would otherwise place the limits by whether the formula
    // is inline or display. A sum from i=1 to n gives \sum\limits_{i=1}^{n}.
    Put(node.limits == MathNode::Limits::kBelowAbove ? "\\limits" : "\\nolimits");
    Scripts(lower, upper, depth);
  }
  const MathNode& operand = Child(node, 2);
  if (!IsEmpty(operand)) Group(operand, depth);
}

void MathWriter::Fenced(const MathNode& node, int depth) {
  // Looks through rows of one, so a matrix or fraction wrapped in them is still recognised. With
  // several children this is not used for anything: both tests below ask for exactly one.
  const MathNode& only = Inner(node.children.size() == 1 ? node.children[0] : node);
  if (node.children.size() == 1 && only.kind == Kind::kMatrix) {
    for (const MatrixFence& fence : kMatrixFences) {
      if (node.open == fence.open && node.close == fence.close) {
        return Matrix(only, depth, fence.environment);
      }
    }
  }
  // A stack without a bar in round brackets is a binomial: n over k gives \binom{n}{k}, whose
  // command brings its own parentheses, so no \left or \right is written.
  if (node.children.size() == 1 && only.kind == Kind::kFraction &&
      only.fraction == MathNode::Fraction::kNoBar && node.open == "(" && node.close == ")") {
    Put("\\binom");
    Group(Child(only, 0), depth);
    Group(Child(only, 1), depth);
    return;
  }
  // A side without a delimiter that grows is an empty one, its character
  // (if any) set beside it.
  const std::string_view open = Lookup(kDelimiters, OnlyCharacter(node.open));
  // TeX demands a \right for each \left, so both are written even for a missing fence, as "\left."
  // or "\right.". A half-open "{" with no closing fence thus becomes \left\{ ... \right.
  Put("\\left");
  if (open.empty()) {
    Put(".");
    Characters(node.open);
  } else {
    Put(open);
  }
  const std::string_view separator = Lookup(kDelimiters, OnlyCharacter(node.separator));
  for (size_t i = 0; i < node.children.size(); ++i) {
    if (i > 0) {
      if (!separator.empty()) {
        // \middle makes the separator grow with the fences, as the bar in a set's condition; one
        // that is not in the table is set at its ordinary size.
        Put("\\middle");
        Put(separator);
      } else {
        Characters(node.separator);
      }
    }
    Node(node.children[i], depth);
  }
  const std::string_view close = Lookup(kDelimiters, OnlyCharacter(node.close));
  if (close.empty()) {
    Characters(node.close);
    Put("\\right.");
  } else {
    Put("\\right");
    Put(close);
  }
}

// `environment` is "matrix" for a bare matrix, or one of the fence table's names, from Fenced.
// Each child of the node is a row and each child of a row a cell; rows may differ in length, and
// the longest sets the column count.
void MathWriter::Matrix(const MathNode& node, int depth, std::string_view environment) {
  size_t columns = 0;
  for (const MathNode& row : node.children) columns = std::max(columns, row.children.size());
  // Too wide for the matrix environments: an array in the fence's
  // delimiters.
  const bool array = columns > kMatrixColumns;
  std::string_view open, close;
  if (array) {
    for (const MatrixFence& fence : kMatrixFences) {
      // The plain "matrix" matches no fence, so both views stay empty and the array gets neither
      // \left nor \right. Both are set together, which keeps the pair balanced.
      if (fence.environment == environment) open = fence.open, close = fence.close;
    }
    if (!open.empty()) {
      Put("\\left");
      Put(Lookup(kDelimiters, OnlyCharacter(open)));
    }
    Put("\\begin{array}{");
    Put(std::string(columns, 'c'));
    Put("}");
  } else {
    Put("\\begin{");
    Put(environment);
    Put("}");
  }
  for (size_t r = 0; r < node.children.size(); ++r) {
    if (r > 0) Put("\\\\");
    const MathNode& row = node.children[r];
    for (size_t c = 0; c < row.children.size(); ++c) {
      if (c > 0) Put("&");
      Group(row.children[c], depth);
    }
  }
  if (array) {
    Put("\\end{array}");
    if (!close.empty()) {
      Put("\\right");
      Put(Lookup(kDelimiters, OnlyCharacter(close)));
    }
  } else {
    Put("\\end{");
    Put(environment);
    Put("}");
  }
}

void MathWriter::EquationArray(const MathNode& node, int depth) {
  Put("\\begin{aligned}");
  for (size_t r = 0; r < node.children.size(); ++r) {
    if (r > 0) Put("\\\\");
    const MathNode& row = node.children[r];
    // A row is written directly instead of through Node, because Node would pass align=false and
    // drop its alignment points.
    if (row.kind == Kind::kRow) {
      Row(row, depth, /*align=*/true);
    } else {
      Node(row, depth);
    }
  }
  Put("\\end{aligned}");
}

void MathWriter::Function(const MathNode& node, int depth) {
  // The name may carry scripts of its own, so the word is looked for one level further down. Sine
  // squared of x gives \sin^{2}{x}, and a limit with a part below gives \lim\limits_{...} before
  // its argument.
  const MathNode& name = Inner(Child(node, 0));
  const MathNode& base = name.kind == Kind::kScripts || name.kind == Kind::kUnderOver
                             ? Inner(Child(name, 0))
                             : name;
  if (base.kind == Kind::kIdentifier && AllAsciiLetters(base.text)) {
    if (&base == &name) {
      OperatorName(name.text, false);
    } else if (name.kind == Kind::kScripts) {
      OperatorName(base.text, false);
      Scripts(Child(name, 1), Child(name, 2), depth);
    } else {
      OperatorName(base.text, true);
      Scripts(Child(name, 1), Child(name, 2), depth);
    }
  } else {
    // A name that is not a plain word, such as one with symbols in it, is written as a formula
    // inside \operatorname.
    Put("\\operatorname{");
    Node(Child(node, 0), depth);
    Put("}");
  }
  const MathNode& argument = Child(node, 1);
  if (!IsEmpty(argument)) Group(argument, depth);
}

void MathWriter::Accent(const MathNode& node, int depth) {
  const MathNode& base = Child(node, 0);
  const MathNode& inner = Inner(base);
  // One letter or digit takes the narrow form, \hat{x}; a name of two letters, an operator or a
  // longer row takes the wide one, \widehat{...}.
  const bool narrow = (inner.kind == Kind::kIdentifier || inner.kind == Kind::kNumber) &&
                      OnlyCharacter(inner.text) != kBad;
  const char32_t c = OnlyCharacter(node.text);
  for (const AccentForm& form : kAccentForms) {
    if (form.code == c) {
      Put(narrow ? form.narrow : form.wide);
      Group(base, depth);
      return;
    }
  }
  // A mark with no accent command is set small above the base.
  Put("\\overset{");
  Characters(node.text);
  Put("}");
  Group(base, depth);
}

void MathWriter::GroupCharacter(const MathNode& node, int depth) {
  const char32_t c = OnlyCharacter(node.text);
  std::string_view command;
  if (c == 0x23DE || c == 0x23DF || c == '{' || c == '}' || c == 0x23B4 || c == 0x23B5 ||
      c == 0x23DC || c == 0x23DD) {
    // `above` decides the side, not the character: a bottom brace marked as above still gives
    // \overbrace. Brackets and parentheses lying on their side are drawn as braces too.
    command = node.above ? "\\overbrace" : "\\underbrace";
  } else if (c == 0x2192 || c == 0x27F6) {
    command = node.above ? "\\overrightarrow" : "\\underrightarrow";
  } else if (c == 0x2190 || c == 0x27F5) {
    command = node.above ? "\\overleftarrow" : "\\underleftarrow";
  } else if (c == 0x2194 || c == 0x27F7) {
    command = node.above ? "\\overleftrightarrow" : "\\underleftrightarrow";
  }
  if (!command.empty()) {
    Put(command);
    Group(Child(node, 0), depth);
    return;
  }
  Put(node.above ? "\\overset{" : "\\underset{");
  Characters(node.text);
  Put("}");
  Group(Child(node, 0), depth);
}

void MathWriter::UnderOver(const MathNode& node, int depth) {
  const MathNode& base = Inner(Child(node, 0));
  const MathNode& under = Child(node, 1);
  const MathNode& over = Child(node, 2);
  if (base.kind == Kind::kGroupCharacter) {
    // A brace's label.
    GroupCharacter(base, depth + 1);
    Scripts(under, over, depth);
    return;
  }
  // A styled name is left to the general case below, since OperatorName would lose its style.
  if (base.kind == Kind::kIdentifier && base.style == MathStyle::kDefault &&
      KnownFunction(base.text)) {
    OperatorName(base.text, true);
    Scripts(under, over, depth);
    return;
  }
  // Only an operator with no limits or operand of its own qualifies. Node then writes just its
  // symbol, and \limits and the scripts follow it directly; after an operand they would attach to
  // that instead.
  if (base.kind == Kind::kLargeOperator && IsEmpty(Child(base, 0)) && IsEmpty(Child(base, 1)) &&
      IsEmpty(Child(base, 2))) {
    Node(base, depth + 1);
    Put("\\limits");
    Scripts(under, over, depth);
    return;
  }
  if (!IsEmpty(under)) {
    Put("\\underset");
    Group(under, depth);
    Put("{");
  }
  if (!IsEmpty(over)) {
    Put("\\overset");
    Group(over, depth);
    Put("{");
  }
  Node(Child(node, 0), depth);
  if (!IsEmpty(over)) Put("}");
  if (!IsEmpty(under)) Put("}");
}

void MathWriter::Space(double em) {
  if (!std::isfinite(em) || std::fabs(em) < 0.01) return;
  // Bounding the width also keeps "%.3g" from switching to an exponent, which TeX cannot read as a
  // length, and the text within the buffer. It comes before `near`, which copies `em`.
  em = std::max(-10.0, std::min(10.0, em));
  // The named spaces 1/6, 2/9 and 5/18 lie about 0.056 apart, more than twice the tolerance, so a
  // width matches at most one. 0.25 is 0.028 from both neighbours and becomes \hspace{0.25em}.
  const auto near = [em](double width) { return std::fabs(em - width) < 0.02; };
  if (near(1.0 / 6)) return Put("\\,");
  if (near(2.0 / 9)) return Put("\\:");
  if (near(5.0 / 18)) return Put("\\;");
  if (near(-1.0 / 6)) return Put("\\!");
  if (near(1.0)) return Put("\\quad");
  if (near(2.0)) return Put("\\qquad");
  char width[32];
  std::snprintf(width, sizeof width, "\\hspace{%.3gem}", em);
  Put(width);
}

void MathWriter::Node(const MathNode& node, int depth) {
  // Levels 1 to 40 are written as math; a node at level 41 becomes text with all it holds, which
  // also bounds the recursion.
  if (++depth > kMaxMathDepth) {
    Text(model::LinearText(node));
    return;
  }
  switch (node.kind) {
    case Kind::kRow:
      Row(node, depth, /*align=*/false);
      break;
    case Kind::kIdentifier:
    case Kind::kNumber:
    case Kind::kOperator:
      Letters(node);
      break;
    case Kind::kText:
    case Kind::kFallback:
      Text(node.text);
      break;
    case Kind::kSpace:
      Space(node.width_em);
      break;
    case Kind::kAlign:
      // An alignment point reached here is not directly in an equation array's row; an & inside
      // braces or \left...\right would break the alignment, so it writes nothing.
      break;
    case Kind::kFraction:
      Fraction(node, depth);
      break;
    case Kind::kScripts: {
      // The children are base, subscript, superscript, then the two scripts before the base. Those
      // hang on an empty group, or TeX would attach them to whatever precedes: carbon-14 starts
      // {}_{6}^{14}.
      const MathNode& pre_sub = Child(node, 3);
      const MathNode& pre_sup = Child(node, 4);
      if (!IsEmpty(pre_sub) || !IsEmpty(pre_sup)) {
        Put("{}");
        Scripts(pre_sub, pre_sup, depth);
      }
      const MathNode& base = Child(node, 0);
      const MathNode& inner = Inner(base);
      // A base of one letter or number takes its scripts as it stands;
      // any other is a group, so that a script of its own is not doubled.
      if ((inner.kind == Kind::kIdentifier || inner.kind == Kind::kNumber) &&
          OnlyCharacter(inner.text) != kBad) {
        Node(inner, depth);
      } else {
        Group(base, depth);
      }
      Scripts(Child(node, 1), Child(node, 2), depth);
      break;
    }
    case Kind::kRadical:
      if (IsEmpty(Child(node, 1))) {
        Put("\\sqrt");
      } else {
        // \root rather than \sqrt[...], whose bracket the writer's guard
        // against optional arguments would take apart.
        Put("\\root");
        Group(Child(node, 1), depth);
        Put("\\of");
      }
      Group(Child(node, 0), depth);
      break;
    case Kind::kLargeOperator:
      LargeOperator(node, depth);
      break;
    case Kind::kFenced:
      Fenced(node, depth);
      break;
    case Kind::kMatrix:
      Matrix(node, depth, "matrix");
      break;
    case Kind::kEquationArray:
      EquationArray(node, depth);
      break;
    case Kind::kFunction:
      Function(node, depth);
      break;
    case Kind::kAccent:
      Accent(node, depth);
      break;
    case Kind::kBar:
      Put(node.above ? "\\overline" : "\\underline");
      Group(Child(node, 0), depth);
      break;
    case Kind::kGroupCharacter:
      GroupCharacter(node, depth);
      break;
    case Kind::kUnderOver:
      UnderOver(node, depth);
      break;
    case Kind::kBox:
      Put("\\boxed");
      Group(Child(node, 0), depth);
      break;
    case Kind::kPhantom:
      Put("\\phantom");
      Group(Child(node, 0), depth);
      break;
  }
}

// Calls `f` with every node of the tree below `root` and its depth (root
// 1), without recursion.
template <typename F>
void ForEachNode(const MathNode& root, F&& f) {
  // Holds pointers into the tree, which must not change during the walk.
  std::vector<std::pair<const MathNode*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    // Copied, not bound by reference, because the pop on the next line destroys the entry.
    const auto [node, depth] = stack.back();
    stack.pop_back();
    // When `f` returns false only this node's children are skipped; nodes already on the stack are
    // still visited.
    if (!f(*node, depth)) continue;
    // Pushed last to first, so that they are popped in reading order.
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
      stack.emplace_back(&*child, depth + 1);
    }
  }
}

// The lines `node` is about as tall as; parts nested deeper than the
// writer goes count as a line, as their text does.
int Lines(const MathNode& node, int depth) {
  if (++depth > kMaxMathDepth) return 1;
  int tallest = 1;
  for (const MathNode& child : node.children) tallest = std::max(tallest, Lines(child, depth));
  switch (node.kind) {
    case Kind::kFraction:
      if (node.fraction == MathNode::Fraction::kBar ||
          node.fraction == MathNode::Fraction::kNoBar) {
        // Numerator and denominator stack: a/b counts 1 + 1 = 2, and with another fraction as
        // numerator 2 + 1 = 3. The slanted forms stay on one line and take their tallest part.
        return Lines(Child(node, 0), depth) + Lines(Child(node, 1), depth);
      }
      return tallest;
    case Kind::kLargeOperator:
      if (node.limits == MathNode::Limits::kBelowAbove &&
          (!IsEmpty(Child(node, 0)) || !IsEmpty(Child(node, 1)))) {
        // Limits are small, so they raise a sum to two lines at least but add nothing to an
        // operand that is already taller.
        return std::max(2, tallest);
      }
      return tallest;
    case Kind::kMatrix:
    case Kind::kEquationArray: {
      int lines = 0;
      // Rows add up, each as tall as its tallest cell: two rows, one holding a fraction, make 2 +
      // 1 = 3. Without rows the result is still 1.
      for (const MathNode& row : node.children) lines += Lines(row, depth);
      return std::max(1, lines);
    }
    default:
      return tallest;
  }
}

}  // namespace

int FormulaLines(const model::Formula& formula) {
  // A display fraction a/b counts 2 + 1 = 3 lines, the same one inline 2.
  return Lines(formula.root, 0) + (formula.display ? 1 : 0);
}

size_t AppendFormula(std::string& out, const model::Formula& formula, const TextTarget& target) {
  out.append(formula.display ? "\\[" : "$");
  // Taken after the opening delimiter, so that an unchanged size later means the tree wrote
  // nothing, as for an empty root or spaces too narrow to set.
  const size_t start = out.size();
  MathWriter writer(out, target);
  writer.Node(formula.root, 0);
  // "$$" would be display math.
  if (out.size() == start && !formula.display) out.append("{}");
  out.append(formula.display ? "\\]" : "$");
  return writer.replaced();
}

bool WrittenAsText(const model::Formula& formula) {
  bool as_text = false;
  ForEachNode(formula.root, [&as_text](const MathNode& node, int depth) {
    if (node.kind == Kind::kFallback || depth > kMaxMathDepth) as_text = true;
    // Once one such part is found, no more children are pushed and the stack just drains.
    return !as_text && depth <= kMaxMathDepth;
  });
  return as_text;
}

size_t FormulasWrittenAsText(const model::Paragraph& paragraph) {
  size_t count = 0;
  for (const model::Run& run : paragraph.runs) {
    // The formula is tested before it is dereferenced; a math run without one is not counted.
    if (run.kind == model::Run::Kind::kMath && run.formula && WrittenAsText(*run.formula)) ++count;
  }
  return count;
}

}  // namespace foilsmith
