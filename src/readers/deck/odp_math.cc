/*
 * Turns a MathML formula into a tree of MathNode values and a one-line plain text of the same
 * formula. XML events build a tree of Element values inside MathMlReader, which keeps a stack of
 * the elements still open; Start, Text and End therefore have to arrive properly nested, and
 * Finish belongs after the last End. Finish hands the tree to Converter, which walks it
 * recursively and passes the inherited letter style down as an argument, then Linear writes the
 * text from the finished nodes, not from the XML. ReadMathMl runs the whole path for a formula
 * that is an XML document of its own.
 */
#include "readers/deck/odp_math.h"

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

namespace foilsmith::deck {
namespace {

using model::MathNode;
using model::MathStyle;
using Element = MathMlReader::Element;
using Kind = MathNode::Kind;

// The attributes the formula is made from; others are not kept.
constexpr std::string_view kKeptAttributes[] = {
    "accent",    "accentunder", "bevelled",  "close",      "columnalign", "fence",
    "linethickness", "mathvariant", "notation", "open",   "separator",   "separators",
    "stretchy",  "width",
};

// Several names share one style, so a distinction can be lost here: bold-script and script both
// give kScript, and all four sans-serif names give kSansSerif. VariantOf treats a name not listed
// as if the attribute were absent.
constexpr std::pair<std::string_view, MathStyle> kVariants[] = {
    {"normal", MathStyle::kUpright},
    {"italic", MathStyle::kItalic},
    {"bold", MathStyle::kBold},
    {"bold-italic", MathStyle::kBoldItalic},
    {"double-struck", MathStyle::kDoubleStruck},
    {"script", MathStyle::kScript},
    {"bold-script", MathStyle::kScript},
    {"fraktur", MathStyle::kFraktur},
    {"bold-fraktur", MathStyle::kFraktur},
    {"sans-serif", MathStyle::kSansSerif},
    {"bold-sans-serif", MathStyle::kSansSerif},
    {"sans-serif-italic", MathStyle::kSansSerif},
    {"sans-serif-bold-italic", MathStyle::kSansSerif},
    {"monospace", MathStyle::kMonospace},
};

// MathML's named spaces, in em.
constexpr std::pair<std::string_view, double> kNamedSpaces[] = {
    {"veryverythinmathspace", 1.0 / 18},  {"verythinmathspace", 2.0 / 18},
    {"thinmathspace", 3.0 / 18},          {"mediummathspace", 4.0 / 18},
    {"thickmathspace", 5.0 / 18},         {"verythickmathspace", 6.0 / 18},
    {"veryverythickmathspace", 7.0 / 18},
};

// The operators that take limits: sums, products, integrals, unions and
// the rest of the n-ary operators.
constexpr std::string_view kLargeOperators[] = {
    "\u2211", "\u220F", "\u2210", "\u222B", "\u222C", "\u222D", "\u222E", "\u222F",
    "\u2230", "\u2231", "\u2232", "\u2233", "\u22C0", "\u22C1", "\u22C2", "\u22C3",
    "\u2A00", "\u2A01", "\u2A02", "\u2A04", "\u2A06", "\u2A0C", "\u2A0D",
};

// Braces and brackets drawn over or under a part.
constexpr std::string_view kGroupCharacters[] = {
    "\u23DE", "\u23DF", "\u23DC", "\u23DD", "\u23B4", "\u23B5",
    "\uFE37", "\uFE38", "\u23E0", "\u23E1",
};

// A line over or under a part.
constexpr std::string_view kBars[] = {"\u00AF", "\u203E", "\u0305", "\u0332", "_", "\u2015",
                                      "\u2014", "\u2212"};

// The four bars at the end stand in the closing table too, since the same character serves on both
// sides. IsSeparator takes membership of both tables as the sign of a middle bar, so adding a
// character to both changes what splits a fenced row.
constexpr std::string_view kOpenFences[] = {"(", "[", "{", "\u27E8", "\u2329", "\u3008",
                                            "\u2308", "\u230A", "\u27E6", "\u2016", "|",
                                            "\u2223", "\u2225"};
constexpr std::string_view kCloseFences[] = {")", "]", "}", "\u27E9", "\u232A", "\u3009",
                                             "\u2309", "\u230B", "\u27E7", "\u2016", "|",
                                             "\u2223", "\u2225"};

// Characters that are accents unless an element says otherwise.
constexpr std::string_view kAccents[] = {
    "^",      "~",      "\u0302", "\u0303", "\u02C6", "\u02DC", "\u00A8", "\u02D9",
    "\u2192", "\u20D7", "\u00B4", "`",      "\u02C7", "\u02D8", "\u0307", "\u0308",
    "\u030C", "\u0306", "\u0301", "\u0300", "\u02DA", "\u20DB",
};

// Relations, where the rows of a table of equations align.
constexpr std::string_view kRelations[] = {
    "=",      "<",      ">",      "\u2260", "\u2264", "\u2265", "\u2248", "\u2261",
    "\u223C", "\u2243", "\u2245", "\u221D", "\u2192", "\u21D2", "\u21D4", "\u2194",
    "\u21CC", "\u21C4", "\u2208", "\u2282", "\u2286", "\u227A", "\u227B", "\u2250",
    "\u2254", "\u226A", "\u226B",
};

// Names written upright as functions of what follows them.
constexpr std::string_view kFunctions[] = {
    "Pr",   "arccos", "arcsin", "arctan", "arg",  "cos",    "cosh",   "cot", "coth", "csc",
    "deg",  "det",    "dim",    "exp",    "gcd",  "hom",    "inf",    "ker", "lg",   "lim",
    "liminf", "limsup", "ln",   "log",    "max",  "min",    "sec",    "sin", "sinh", "sup",
    "tan",  "tanh",
};

// The operators that show nothing: function application, invisible
// times, separator and plus.
constexpr std::string_view kInvisible[] = {"\u2061", "\u2062", "\u2063", "\u2064"};

// Compares whole strings byte for byte, so callers pass text that Collapse has already trimmed; N
// comes from the array, which lets a table grow without a count to update.
template <size_t N>
bool OneOf(std::string_view text, const std::string_view (&table)[N]) {
  for (std::string_view entry : table) {
    if (text == entry) return true;
  }
  return false;
}

// The four white space characters of XML. A no-break space is two other bytes in UTF-8 and so
// survives trimming as content.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A token's text: white space trimmed at its ends and collapsed inside.
std::string Collapse(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool space = false;
  for (char c : text) {
    if (IsSpace(c)) {
      // A blank is remembered here and written only when another character follows, which drops
      // blanks at the end; the test on out drops those at the start. "  a  b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Words inside a formula: as Collapse, but a blank at either end stays,
// as the formula's own program shows it (x "  if " x > 0).
std::string Spaced(std::string_view text) {
  std::string out;
  if (!text.empty() && IsSpace(text.front())) out += ' ';
  out += Collapse(text);
  // Text made of blanks alone has already given its one blank at the front, so the first test
  // keeps it from getting a second.
  if (out != " " && !text.empty() && IsSpace(text.back())) out += ' ';
  return out;
}

// How many characters a UTF-8 text holds.
size_t Characters(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the others count the characters:
    // the three bytes of an arrow count as one. A combining mark counts separately from its
    // letter.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// A missing attribute arrives as an empty view and gives false, as does any spelling other than
// lower-case "true".
bool True(std::string_view value) { return Collapse(value) == "true"; }

// The empty row means "nothing here": RowOf drops it from a row, while scripts, radicals and
// limits keep it as a placeholder so that the other children stay at their positions. This relies
// on a default-built node being a row without children.
MathNode Row() { return MathNode(); }

MathNode Leaf(Kind kind, std::string text, MathStyle style = MathStyle::kDefault) {
  MathNode node;
  node.kind = kind;
  node.text = std::move(text);
  node.style = style;
  return node;
}

// Position gives each child its meaning, and Linear indexes children without checking their
// number, so a node has to be built with all its slots: two for a fraction or radical, three for
// kUnderOver, five for kScripts.
MathNode Node(Kind kind, std::vector<MathNode> children) {
  MathNode node;
  node.kind = kind;
  node.children = std::move(children);
  return node;
}

bool IsEmptyRow(const MathNode& node) {
  return node.kind == Kind::kRow && node.children.empty();
}

// The width of an mspace, in em: "0.5em", "3pt", "2ex", "4px", "1mm" or a
// named space; 0 where it says nothing readable.
double SpaceWidth(std::string_view width) {
  const std::string value = Collapse(width);
  for (const auto& [name, em] : kNamedSpaces) {
    if (value == name) return em;
  }
  const char* start = value.c_str();
  char* end = nullptr;
  // An "e" counts as an exponent only when digits follow, so "2ex" stops after the 2 and leaves
  // "ex" as the unit. The parse needs the terminated string in value, which also has to outlive
  // the unit view below.
  const double number = std::strtod(start, &end);
  // Written as a negated range so that a NaN fails it too. Negative widths and those above 100
  // give 0, whatever the unit.
  if (end == start || !(number >= 0 && number <= 100)) return 0;
  const std::string_view unit(end);
  if (unit == "em" || unit.empty()) return number;
  // Lengths become em at fixed rates, without regard to a font size. With 10 points to the em,
  // "3pt" is 0.3 and an inch, 72 points, is 7.2.
  if (unit == "ex") return number * 0.43;
  if (unit == "pt") return number / 10;
  if (unit == "px") return number / 16;
  if (unit == "mm") return number / 3.5;
  if (unit == "cm") return number / 0.35;
  if (unit == "in") return number * 7.2;
  return 0;
}

// Whether a linethickness is none at all ("0", "0pt", "0em").
bool NoThickness(std::string_view thickness) {
  const std::string value = Collapse(thickness);
  // An absent attribute must not read as zero, or ordinary fractions would lose their bar.
  if (value.empty()) return false;
  const char* start = value.c_str();
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  // The first test keeps a word such as "medium" from counting as zero, since strtod returns 0
  // when it reads no number. The unit is not looked at because zero is zero in any of them.
  return end != start && number == 0;
}

// Has no fields: a style set on an element reaches its descendants through the variant argument
// and cannot leak to its siblings. The methods call one another recursively, as deep as the
// elements nest.
class Converter {
 public:
  MathNode Convert(const Element& e, MathStyle variant) {
    // The element's own mathvariant is settled first, so that every branch below passes on the
    // style in force inside this element.
    variant = VariantOf(e, variant);
    const std::string& name = e.name;
    if (name == "mi") return Identifier(e, variant);
    if (name == "mn") return Leaf(Kind::kNumber, Collapse(e.text), variant);
    if (name == "mo") {
      std::string text = Collapse(e.text);
      // Becoming an empty row makes the operator vanish in RowOf. That lets a function find its
      // argument: sin, U+2061, x leaves the items sin and x, which join into one kFunction node.
      if (OneOf(text, kInvisible)) return Row();
      return Leaf(Kind::kOperator, std::move(text), variant);
    }
    if (name == "mtext") return Leaf(Kind::kText, Spaced(e.text));
    if (name == "ms") return Leaf(Kind::kText, "\"" + Collapse(e.text) + "\"");
    if (name == "mspace") {
      MathNode space = Leaf(Kind::kSpace, {});
      space.width_em = SpaceWidth(e.Attribute("width"));
      return space;
    }
    if (name == "none" || name == "mprescripts") return Row();
    if (name == "mrow" || name == "mstyle" || name == "mpadded" || name == "merror" ||
        name == "math") {
      return RowOf(e.children, variant);
    }
    if (name == "semantics" || name == "maction") {
      if (e.children.empty()) return Row();
      // For semantics the later children hold annotations of the same formula; converting them as
      // well would show its content twice.
      return Convert(e.children[0], variant);
    }
    if (name == "msqrt") {
      // The second child is the index of the root; left empty, it tells Linear to leave out the
      // "root" prefix.
      return Node(Kind::kRadical, {RowOf(e.children, variant), Row()});
    }
    if (name == "mphantom") return Node(Kind::kPhantom, {RowOf(e.children, variant)});
    if (name == "mfenced") return Fenced(e, variant);
    if (name == "mtable") return Table(e, variant);
    if (name == "menclose") return Enclose(e, variant);
    if (name == "mmultiscripts") return Multiscripts(e, variant);
    // The elements of a fixed number of arguments.
    const size_t count = e.children.size();
    if (name == "mfrac" && count == 2) {
      MathNode fraction =
          Node(Kind::kFraction, {Part(e, 0, variant), Part(e, 1, variant)});
      // A zero thickness is tested first and so wins over bevelled when an element has both.
      if (NoThickness(e.Attribute("linethickness"))) {
        fraction.fraction = MathNode::Fraction::kNoBar;
      } else if (True(e.Attribute("bevelled"))) {
        fraction.fraction = MathNode::Fraction::kSkewed;
      }
      return fraction;
    }
    if (name == "mroot" && count == 2) {
      return Node(Kind::kRadical, {Part(e, 0, variant), Part(e, 1, variant)});
    }
    if ((name == "msub" || name == "msup") && count == 2) {
      MathNode script = Part(e, 1, variant);
      // The two conditions exclude each other, so script is moved from once at most and the other
      // slot gets an empty row.
      return Scripts(e, variant, name == "msub" ? std::move(script) : Row(),
                     name == "msup" ? std::move(script) : Row());
    }
    if (name == "msubsup" && count == 3) {
      return Scripts(e, variant, Part(e, 1, variant), Part(e, 2, variant));
    }
    if ((name == "munder" || name == "mover") && count == 2) {
      MathNode script = Part(e, 1, variant);
      return UnderOver(e, variant, name == "munder" ? std::move(script) : Row(),
                       name == "mover" ? std::move(script) : Row());
    }
    if (name == "munderover" && count == 3) {
      return UnderOver(e, variant, Part(e, 1, variant), Part(e, 2, variant));
    }
    // Reached by unknown names, by foreign elements and by those with the wrong number of
    // arguments: an mfrac with three children ends up as plain text, which spares the code above
    // any check of a missing child.
    return Fallback(e);
  }

  // The items of a row: fenced stretches found, functions given their
  // arguments, a row of one item that item.
  MathNode RowOf(const std::vector<Element>& children, MathStyle variant) {
    return RowOf(Span{children.data(), children.size()}, variant);
  }

 private:
  // Elements one after another in a row.
  struct Span {
    const Element* data;
    size_t size;
    const Element& operator[](size_t i) const { return data[i]; }
    const Element* begin() const { return data; }
    const Element* end() const { return data + size; }
    const Element& front() const { return data[0]; }
    const Element& back() const { return data[size - 1]; }
  };

  MathNode RowOf(Span children, MathStyle variant) {
    // Fences are looked for first, while the operators are still elements with their attributes; a
    // converted kOperator node no longer tells whether it was marked as a fence. FenceOf calls
    // back with a shorter span each time, so the recursion ends.
    if (const auto fenced = FenceOf(children, variant)) return *fenced;
    std::vector<MathNode> items;
    items.reserve(children.size);
    for (const Element& child : children) {
      MathNode item = Convert(child, variant);
      // Empty items go before functions are matched, otherwise an invisible operator would be
      // taken for the function's argument.
      if (IsEmptyRow(item)) continue;
      items.push_back(std::move(item));
    }
    std::vector<MathNode> out;
    out.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      // A function takes what follows it as its argument, unless that is
      // an operator ("max = 3").
      if (IsFunctionName(items[i])) {
        MathNode function = Node(Kind::kFunction, {std::move(items[i]), Row()});
        // The increment inside skips the item just taken, so it is not output again. For "max = 3"
        // the next item is an operator: the argument stays an empty row, and the equals sign and 3
        // follow as items of their own.
        if (i + 1 < items.size() && items[i + 1].kind != Kind::kOperator) {
          function.children[1] = std::move(items[++i]);
        }
        out.push_back(std::move(function));
        continue;
      }
      out.push_back(std::move(items[i]));
    }
    // Nested rows around one item fold away, so a base wrapped in mrow is still recognized as an
    // operator or a single letter. Code that needs a row whatever the count wraps the result
    // again, as Table and Finish do.
    if (out.size() == 1) return std::move(out[0]);
    return Node(Kind::kRow, std::move(out));
  }

  static MathStyle VariantOf(const Element& e, MathStyle inherited) {
    const std::string value = Collapse(e.Attribute("mathvariant"));
    if (value.empty()) return inherited;
    for (const auto& [name, style] : kVariants) {
      if (value == name) return style;
    }
    return inherited;
  }

  // A single letter is italic unless it says otherwise; a name of several
  // letters upright.
  static MathNode Identifier(const Element& e, MathStyle variant) {
    std::string text = Collapse(e.text);
    MathStyle style = variant;
    // Only an undecided style is changed: "sin" becomes upright, "x" keeps the default, and a name
    // with an explicit or inherited mathvariant keeps that.
    if (style == MathStyle::kDefault && Characters(text) > 1) style = MathStyle::kUpright;
    return Leaf(Kind::kIdentifier, std::move(text), style);
  }

  static bool IsFunctionName(const MathNode& node) {
    if (node.kind == Kind::kIdentifier) {
      // Requiring the upright style means that "sin" set in italic stays a plain identifier and
      // takes no argument.
      return node.style == MathStyle::kUpright && OneOf(node.text, kFunctions);
    }
    // lim with what it tends to under it.
    return node.kind == Kind::kUnderOver && !node.children.empty() &&
           node.children[0].kind == Kind::kIdentifier &&
           OneOf(node.children[0].text, kFunctions);
  }

  // Does not check i, so callers make sure of the number of children first.
  MathNode Part(const Element& e, size_t i, MathStyle variant) {
    return Convert(e.children[i], variant);
  }

  // The base of a script, as an operator's text where it is one.
  static const MathNode* OperatorOf(const MathNode& node) {
    if (node.kind == Kind::kOperator) return &node;
    return nullptr;
  }

  MathNode Scripts(const Element& e, MathStyle variant, MathNode sub, MathNode sup) {
    MathNode base = Part(e, 0, variant);
    // Sums and integrals get a node of their own, in which the scripts become limits; kScripts
    // marks that they were written as sub- and superscript, which UnderOver does not set.
    if (const MathNode* op = OperatorOf(base); op != nullptr && OneOf(op->text, kLargeOperators)) {
      MathNode large = Leaf(Kind::kLargeOperator, op->text);
      large.limits = MathNode::Limits::kScripts;
      // The third slot stays empty here, and what the operator applies to follows as the next
      // items of the enclosing row.
      large.children = {std::move(sub), std::move(sup), Row()};
      return large;
    }
    // The order is base, subscript, superscript, then the subscript and superscript before the
    // base; Multiscripts and Linear index by it.
    return Node(Kind::kScripts, {std::move(base), std::move(sub), std::move(sup), Row(), Row()});
  }

  MathNode UnderOver(const Element& e, MathStyle variant, MathNode under, MathNode over) {
    MathNode base = Part(e, 0, variant);
    if (const MathNode* op = OperatorOf(base); op != nullptr && OneOf(op->text, kLargeOperators)) {
      MathNode large = Leaf(Kind::kLargeOperator, op->text);
      large.children = {std::move(under), std::move(over), Row()};
      return large;
    }
    // Looking at what is empty, not at the element's name, lets a munderover with one blank side
    // be treated like munder or mover. With both sides filled there is no mark, and the node stays
    // a kUnderOver.
    const bool only_over = IsEmptyRow(under) && !IsEmptyRow(over);
    const bool only_under = IsEmptyRow(over) && !IsEmptyRow(under);
    const MathNode* mark = only_over ? OperatorOf(over) : only_under ? OperatorOf(under) : nullptr;
    if (mark != nullptr) {
      // Braces are tested before accents, so an accent attribute on a brace does not turn it into
      // one.
      if (OneOf(mark->text, kGroupCharacters)) {
        MathNode group = Leaf(Kind::kGroupCharacter, mark->text);
        group.above = only_over;
        group.children = {std::move(base)};
        return group;
      }
      // An accent is one where it says so, or where the character is one
      // and it does not say otherwise; a line over a single letter is its
      // accent too (x bar), over more a bar.
      const std::string_view said = e.Attribute(only_over ? "accent" : "accentunder");
      // A null data pointer means that the attribute is absent, and only then does the character
      // decide. An arrow over x is an accent by default, but with accent="false" it falls through
      // to kUnderOver.
      const bool accent = said.data() != nullptr ? True(said) : OneOf(mark->text, kAccents);
      const bool bar = OneOf(mark->text, kBars);
      // With accent="true" a macron over x makes a kAccent node, while over "ab" IsSingle fails
      // and the same mark makes a kBar. Marks below the base do not become accents.
      if (accent && only_over && (!bar || IsSingle(base))) {
        MathNode node = Leaf(Kind::kAccent, mark->text);
        node.children = {std::move(base)};
        return node;
      }
      if (bar) {
        MathNode line = Node(Kind::kBar, {std::move(base)});
        line.above = only_over;
        return line;
      }
    }
    return Node(Kind::kUnderOver, {std::move(base), std::move(under), std::move(over)});
  }

  static bool IsSingle(const MathNode& node) {
    return (node.kind == Kind::kIdentifier || node.kind == Kind::kNumber) &&
           Characters(node.text) == 1;
  }

  // The model holds one separator for all gaps, so just the first character of the list is kept,
  // with all its UTF-8 bytes: ";," gives ";". An empty list gives no separator.
  static std::string FirstSeparator(std::string_view separators) {
    const std::string list = Collapse(separators);
    if (list.empty()) return {};
    size_t length = 1;
    while (length < list.size() && (static_cast<unsigned char>(list[length]) & 0xC0) == 0x80) {
      ++length;
    }
    return list.substr(0, length);
  }

  MathNode Fenced(const Element& e, MathStyle variant) {
    MathNode fenced;
    fenced.kind = Kind::kFenced;
    const auto open = e.Attribute("open");
    const auto close = e.Attribute("close");
    // An attribute that is absent gets the usual parenthesis or comma, while one written as empty
    // is kept empty: open="" asks for no fence on that side. Testing for an empty view instead of
    // a null one would merge the two cases.
    fenced.open = open.data() == nullptr ? "(" : Collapse(open);
    fenced.close = close.data() == nullptr ? ")" : Collapse(close);
    const auto separators = e.Attribute("separators");
    fenced.separator = FirstSeparator(separators.data() == nullptr ? "," : separators);
    for (const Element& child : e.children) fenced.children.push_back(Convert(child, variant));
    return fenced;
  }

  static bool IsFenceOperator(const Element& e, bool open) {
    if (e.name != "mo") return false;
    const std::string text = Collapse(e.text);
    // A marked operator may be any listed character, or empty for a side that is not drawn.
    // Without a mark the bars are refused below, because "|" alone does not tell whether it opens,
    // closes or stands between two items.
    if (True(e.Attribute("fence")) || True(e.Attribute("stretchy"))) {
      return text.empty() || OneOf(text, open ? kOpenFences : kCloseFences);
    }
    return OneOf(text, open ? kOpenFences : kCloseFences) && text != "|" && text != "\u2016" &&
           text != "\u2223" && text != "\u2225";
  }

  // Either the operator says that it separates, or it is a bar marked both as stretchy and as a
  // fence, such as the middle one in a bra-ket. A comma without the attribute stays an ordinary
  // operator in its row.
  static bool IsSeparator(const Element& e) {
    return e.name == "mo" && (True(e.Attribute("separator")) ||
                              (True(e.Attribute("stretchy")) && True(e.Attribute("fence")) &&
                               OneOf(Collapse(e.text), kCloseFences) &&
                               OneOf(Collapse(e.text), kOpenFences)));
  }

  // A row standing between a fence operator and another, the fences
  // drawn to its height: "(", the items, ")". Fences that are characters
  // alone must pair with nothing between them: "(a)+(b)" is no fence.
  std::optional<MathNode> FenceOf(Span children, MathStyle variant) {
    // A fence needs two operators, or one and something beside it. This also stops the recursion
    // for empty spans and single elements.
    if (children.size < 2) return std::nullopt;
    const Element& first = children.front();
    const Element& last = children.back();
    // A fence on one side alone ("{" before the cases of a function) is
    // one that says it is.
    const bool opens = IsFenceOperator(first, true);
    const bool closes = IsFenceOperator(last, false);
    if (opens != closes) {
      const Element& fence = opens ? first : last;
      // Both marks are demanded here, so a stray parenthesis at one end of a row remains an
      // ordinary operator.
      if (!True(fence.Attribute("fence")) || !True(fence.Attribute("stretchy"))) {
        return std::nullopt;
      }
      MathNode fenced;
      fenced.kind = Kind::kFenced;
      (opens ? fenced.open : fenced.close) = Collapse(fence.text);
      fenced.children.push_back(RowOf(Span{children.data + (opens ? 1 : 0), children.size - 1},
                                      variant));
      return fenced;
    }
    if (!opens) return std::nullopt;
    const bool marked = True(first.Attribute("fence")) || True(first.Attribute("stretchy"));
    // Marks on the first operator are taken at their word and skip the check of nesting below.
    if (!marked) {
      int depth = 0;
      for (size_t i = 1; i + 1 < children.size; ++i) {
        if (children[i].name != "mo") continue;
        const std::string text = Collapse(children[i].text);
        if (OneOf(text, kOpenFences)) ++depth;
        // Falling below zero means that the first fence was closed before the end. In "(a)+(b)"
        // the inner ")" gives -1 and the row is no fence; in "(a(b)c)" the depth goes 1, 0 and it
        // is one. A bar, being in both tables, adds and takes one and leaves the depth as it was.
        if (OneOf(text, kCloseFences) && --depth < 0) return std::nullopt;
      }
    }
    MathNode fenced;
    fenced.kind = Kind::kFenced;
    fenced.open = Collapse(first.text);
    fenced.close = Collapse(last.text);
    size_t start = 1;
    bool separated = false;
    // A part ends at each separator and at the closing fence, the last index. For "(a,b)" with a
    // marked comma, i = 2 cuts off a and sets start to 3, then i = 4 cuts off b. "()" yields one
    // empty part.
    for (size_t i = 1; i < children.size; ++i) {
      if (i + 1 < children.size && !IsSeparator(children[i])) continue;
      // The first separator's text stands for all of them, though later ones still split the row.
      if (i + 1 < children.size && !separated) {
        fenced.separator = Collapse(children[i].text);
        separated = true;
      }
      fenced.children.push_back(RowOf(Span{children.data + start, i - start}, variant));
      start = i + 1;
    }
    return fenced;
  }

  // The cells of a table; a table whose rows are equations (a relation at
  // the top of each row) is an equation array aligned at that relation.
  MathNode Table(const Element& e, MathStyle variant) {
    std::vector<MathNode> rows;
    for (const Element& tr : e.children) {
      if (tr.name != "mtr" && tr.name != "mlabeledtr") continue;
      MathNode row;
      // The first child of an mlabeledtr is its label, which is left out of the cells.
      for (size_t i = tr.name == "mlabeledtr" ? 1 : 0; i < tr.children.size(); ++i) {
        const Element& td = tr.children[i];
        MathNode cell = td.name == "mtd" ? RowOf(td.children, variant) : Convert(td, variant);
        // Undoes the unwrapping in RowOf. RelationAt searches a cell's children, so a cell holding
        // just "=" would otherwise look as if it had no relation.
        if (cell.kind != Kind::kRow) cell = Node(Kind::kRow, {std::move(cell)});
        row.children.push_back(std::move(cell));
      }
      rows.push_back(std::move(row));
    }
    MathNode table = Node(Kind::kMatrix, std::move(rows));
    if (EquationArray(table)) table.kind = Kind::kEquationArray;
    return table;
  }

  // Makes `table` an equation array where it has two rows or more and
  // each holds a relation at its top level: a row of one cell, or of two
  // whose second begins with the relation (x + y | = 1). Each row's cells
  // are joined, with an alignment point before its first relation.
  static bool EquationArray(MathNode& table) {
    // All rows are checked before any is changed, since the second loop moves the cells away and a
    // refusal halfway would leave a damaged matrix.
    if (table.children.size() < 2) return false;
    for (const MathNode& row : table.children) {
      if (row.children.size() > 2) return false;
      // A missing relation gives kNone, which differs from 0 as well, so this one comparison
      // refuses both a late relation and none.
      if (row.children.size() == 2 && RelationAt(row.children[1]) != 0) return false;
      bool has = false;
      for (const MathNode& cell : row.children) has = has || RelationAt(cell) != kNone;
      if (!has) return false;
    }
    for (MathNode& row : table.children) {
      MathNode joined;
      for (MathNode& cell : row.children) {
        for (MathNode& item : cell.children) joined.children.push_back(std::move(item));
      }
      // The first loop has shown that a relation exists, so this is a valid index. The cells "x +
      // y" and "= 1" join into five items with the relation at 3, and the alignment point goes in
      // there.
      const size_t at = RelationAt(joined);
      joined.children.insert(joined.children.begin() + static_cast<std::ptrdiff_t>(at),
                             Leaf(Kind::kAlign, {}));
      row = std::move(joined);
    }
    return true;
  }

  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Where a row's first relation stands among its items.
  static size_t RelationAt(const MathNode& row) {
    // Only direct items count: a relation inside a fraction or a fence is not a place to align at.
    for (size_t i = 0; i < row.children.size(); ++i) {
      const MathNode& item = row.children[i];
      if (item.kind == Kind::kOperator && OneOf(item.text, kRelations)) return i;
    }
    return kNone;
  }

  MathNode Enclose(const Element& e, MathStyle variant) {
    MathNode base = RowOf(e.children, variant);
    const std::string notation = Collapse(e.Attribute("notation"));
    // Collapse leaves single blanks between the words, so this takes the first notation and
    // ignores the rest: "box circle" is a box. Without a blank, find returns npos and the whole
    // string is taken.
    const std::string first = notation.substr(0, notation.find(' '));
    if (first == "box" || first == "roundedbox" || first == "circle") {
      return Node(Kind::kBox, {std::move(base)});
    }
    if (first == "top" || first == "bottom") {
      MathNode bar = Node(Kind::kBar, {std::move(base)});
      bar.above = first == "top";
      return bar;
    }
    if (first == "radical") return Node(Kind::kRadical, {std::move(base), Row()});
    return Fallback(e);
  }

  // Scripts after the base in pairs, then <mprescripts/> and the pairs
  // before it; more than one pair on a side are set one after another.
  MathNode Multiscripts(const Element& e, MathStyle variant) {
    if (e.children.empty()) return Row();
    MathNode node = Node(Kind::kScripts, {Part(e, 0, variant), Row(), Row(), Row(), Row()});
    bool pre = false;
    size_t slot = 0;
    for (size_t i = 1; i < e.children.size(); ++i) {
      if (e.children[i].name == "mprescripts") {
        pre = true;
        slot = 0;
        continue;
      }
      // Slots 1 and 2 follow the base, 3 and 4 precede it, and even counts are subscripts. A none
      // element still uses up its turn: after the base, "i, none" fills slot 1 and leaves 2 empty,
      // and mprescripts starts the count again at slot 3.
      MathNode& into = node.children[(pre ? 3 : 1) + slot % 2];
      MathNode script = Part(e, i, variant);
      if (IsEmptyRow(into)) {
        into = std::move(script);
      } else {
        // A second script for the same slot is appended, which needs a row to append to; a lone
        // node is wrapped first.
        if (into.kind != Kind::kRow) into = Node(Kind::kRow, {std::move(into)});
        into.children.push_back(std::move(script));
      }
      ++slot;
    }
    return node;
  }

  static void AllText(const Element& e, std::string& out) {
    out += e.text;
    for (const Element& child : e.children) {
      // Annotations repeat the formula in another notation and would double the text. The search
      // by substring covers annotation-xml as well.
      if (child.name.find("annotation") != std::string::npos) continue;
      // Keeps the texts of neighbouring elements apart; Fallback collapses the surplus blanks
      // afterwards.
      out += ' ';
      AllText(child, out);
    }
  }

  static MathNode Fallback(const Element& e) {
    std::string text;
    AllText(e, text);
    return Leaf(Kind::kFallback, Collapse(text));
  }
};

// The linear text of a node, as one would type it.
void Linear(const MathNode& node, std::string& out);

// Parentheses keep the grouping that the drawn formula shows by position: a + b over 2 becomes
// "(a+b)/2". A part of one character or none is written bare, but "12" gets parentheses as well.
void Grouped(const MathNode& node, std::string& out) {
  std::string part;
  Linear(node, part);
  if (Characters(part) <= 1) {
    out += part;
  } else {
    out += "(" + part + ")";
  }
}

void Scripted(const MathNode& sub, const MathNode& sup, std::string& out) {
  if (!IsEmptyRow(sub)) {
    out += '_';
    Grouped(sub, out);
  }
  if (!IsEmptyRow(sup)) {
    out += '^';
    Grouped(sup, out);
  }
}

// Appends to out and does not clear it, so that nested calls build one string. The switch has no
// default: a new Kind without a case here writes nothing.
void Linear(const MathNode& node, std::string& out) {
  const auto& c = node.children;
  switch (node.kind) {
    case Kind::kRow:
      for (const MathNode& child : c) Linear(child, out);
      return;
    case Kind::kIdentifier:
    case Kind::kNumber:
    case Kind::kOperator:
    case Kind::kText:
    case Kind::kFallback:
      out += node.text;
      return;
    case Kind::kSpace:
      // The limit falls between two named spaces: thinmathspace, about 0.17 em, shows nothing,
      // while mediummathspace, about 0.22 em, becomes a blank.
      if (node.width_em > 0.2) out += ' ';
      return;
    case Kind::kAlign:
      return;
    case Kind::kFraction:
      Grouped(c[0], out);
      out += '/';
      Grouped(c[1], out);
      return;
    case Kind::kScripts:
      Scripted(c[3], c[4], out);
      Linear(c[0], out);
      Scripted(c[1], c[2], out);
      return;
    case Kind::kRadical:
      // The index comes before the sign: the cube root of x reads "root 3√x", a square root "√x".
      if (!IsEmptyRow(c[1])) {
        out += "root ";
        Grouped(c[1], out);
      }
      out += "\u221A";
      Grouped(c[0], out);
      return;
    case Kind::kLargeOperator:
      out += node.text;
      Scripted(c[0], c[1], out);
      Linear(c[2], out);
      return;
    case Kind::kFenced:
      out += node.open;
      for (size_t i = 0; i < c.size(); ++i) {
        if (i > 0) out += node.separator;
        Linear(c[i], out);
      }
      out += node.close;
      return;
    case Kind::kMatrix:
    case Kind::kEquationArray:
      out += '[';
      for (size_t r = 0; r < c.size(); ++r) {
        if (r > 0) out += "; ";
        for (size_t i = 0; i < c[r].children.size(); ++i) {
          // In a matrix the children of a row are cells, so they get commas, as in "[1, 0; 0, 1]".
          // In an equation array they are the items of one equation and run together, as in "[x=1;
          // y=2]".
          if (i > 0 && node.kind == Kind::kMatrix) out += ", ";
          Linear(c[r].children[i], out);
        }
      }
      out += ']';
      return;
    case Kind::kFunction:
      Linear(c[0], out);
      out += ' ';
      Linear(c[1], out);
      return;
    case Kind::kAccent:
    case Kind::kGroupCharacter:
      Linear(c[0], out);
      // The mark follows its base, which is also where Unicode expects a combining accent.
      out += node.text;
      return;
    case Kind::kBar:
    case Kind::kBox:
    case Kind::kPhantom:
      Linear(c[0], out);
      return;
    case Kind::kUnderOver:
      Linear(c[0], out);
      Scripted(c[1], c[2], out);
      return;
  }
}

}  // namespace

std::string_view MathMlReader::Element::Attribute(std::string_view key) const {
  for (const auto& [attribute, value] : attributes) {
    if (attribute == key) return value;
  }
  // This view has a null data pointer, whereas a stored value has none even when it is empty.
  // Converter tells an absent attribute from an empty one by that difference.
  return {};
}

bool MathMlReader::Start(const XmlName& name, const XmlAttributes& atts) {
  // On false nothing has been opened, so the caller must stop sending events: the End that matches
  // this Start would close the parent instead.
  if (++elements_ > kMostMathElements) return false;
  Element* e = &root_;
  if (!open_.empty()) {
    // Growing this vector moves only siblings that are already closed. The open elements are
    // ancestors, whose own vectors do not grow while a child is open, so the pointers in open_
    // stay valid. They would not survive moving the reader during a parse.
    open_.back()->children.emplace_back();
    e = &open_.back()->children.back();
  }
  // A foreign element keeps its namespace in front of its name, so that one called "mi" cannot
  // match the MathML names in Convert.
  e->name = name.ns == kMathMlNs ? std::string(name.local)
                                 : std::string(name.ns) + "|" + std::string(name.local);
  for (std::string_view key : kKeptAttributes) {
    // The null default separates absent attributes, which are not stored, from empty ones, which
    // are.
    const std::string_view value = atts.Get({}, key, std::string_view(nullptr, 0));
    if (value.data() != nullptr) e->attributes.emplace_back(std::string(key), std::string(value));
  }
  open_.push_back(e);
  return true;
}

void MathMlReader::End() {
  if (!open_.empty()) open_.pop_back();
}

void MathMlReader::Text(std::string_view text) {
  // Text on either side of a child is joined in one string, so its position among the children is
  // lost; text outside any open element is dropped.
  if (!open_.empty()) open_.back()->text.append(text);
}

void MathMlReader::Finish(model::Formula& formula, std::string& text) const {
  Converter converter;
  MathNode root = converter.Convert(root_, MathStyle::kDefault);
  // Gives the formula a row at its root even where RowOf unwrapped a single item, so a formula of
  // just x is a row holding x.
  if (root.kind != Kind::kRow) root = Node(Kind::kRow, {std::move(root)});
  formula.root = std::move(root);
  text.clear();
  Linear(formula.root, text);
}

namespace {

// Passes the XML events on to the reader, but only when the document's root is a MathML math
// element; otherwise it merely counts the depth.
class DocumentHandler : public XmlHandler {
 public:
  MathMlReader reader;
  bool math = false;
  int depth = 0;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    // The depth is 0 for the root alone, so the choice is made once and holds for the whole
    // document.
    if (depth++ == 0) math = name.ns == kMathMlNs && name.local == "math";
    if (math && !reader.Start(name, atts)) {
      // Exceeding the element limit is reported as a deck that is too large, in contrast to the
      // damaged deck that ReadMathMl reports for a wrong root.
      stop = DeckError{Status::Kind::kDeckTooLarge, "a formula of more than " +
                                             std::to_string(kMostMathElements) + " parts"};
    }
  }
  void EndElement(const XmlName&) override {
    --depth;
    if (math) reader.End();
  }
  void CharacterData(std::string_view text) override {
    if (math) reader.Text(text);
  }
};

}  // namespace

// Returns false on failure. Only Finish writes to formula and text, and it runs after the parse
// has succeeded and the root has proved to be math, so on false both keep what they held.
bool ReadMathMl(std::string_view xml, model::Formula& formula, std::string& text,
                uint64_t max_depth, DeckError& error) {
  DocumentHandler handler;
  if (!ParseXml(xml, "formula", handler, max_depth, error)) return false;
  if (!handler.math) {
    error = DeckError{Status::Kind::kDamagedDeck, "formula: not MathML"};
    return false;
  }
  handler.reader.Finish(formula, text);
  return true;
}

}  // namespace foilsmith::deck
