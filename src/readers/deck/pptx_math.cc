/*
 * Builds a formula tree from a stream of element starts, text and ends, with a stack of open nodes
 * in place of recursion. Start pushes a frame shaped by the structure table, StartProperty adjusts
 * the top frame or the current run, AddText cuts a run's text into leaves, and End pops the frame
 * for Close to hang into its parent. Calls must come in document order and balanced, since the
 * property depth and the stack both rely on matching ends. When the outermost frame closes, the
 * tree goes to the slide builder with its linear text and node count.
 */
#include "readers/deck/pptx_math.h"

#include <utility>

#include "readers/deck/pptx_parts.h"

namespace foilsmith::deck::pptx {
namespace {

using model::MathNode;
using model::MathStyle;
using Kind = model::MathNode::Kind;

// Val tries these in turn, while IsOfficeMath names both entries by index, so a namespace added
// here must be added there too.
constexpr std::string_view kMathNs[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/math",
    "http://purl.oclc.org/ooxml/officeDocument/math",
};

// The structures of Office Math: the node each makes and how many children
// it has (0: as many as it holds).
struct Structure {
  std::string_view element;
  Kind kind;
  // Children are filled by position, so a missing argument leaves a default node in its place: a
  // fraction without m:den still has two children.
  size_t children;
};

// Related structures share one layout. Scripts hold base, subscript, superscript, then the
// subscript and superscript set before the base; m:limLow and m:limUpp hold base, below, above. An
// m:sSup thus fills children 0 and 2 of its five and leaves the others default.
constexpr Structure kStructures[] = {
    {"acc", Kind::kAccent, 1},          {"bar", Kind::kBar, 1},
    {"borderBox", Kind::kBox, 1},       {"box", Kind::kRow, 0},
    {"d", Kind::kFenced, 0},            {"eqArr", Kind::kEquationArray, 0},
    {"f", Kind::kFraction, 2},          {"func", Kind::kFunction, 2},
    {"groupChr", Kind::kGroupCharacter, 1}, {"limLow", Kind::kUnderOver, 3},
    {"limUpp", Kind::kUnderOver, 3},    {"m", Kind::kMatrix, 0},
    {"nary", Kind::kLargeOperator, 3},  {"oMath", Kind::kRow, 0},
    {"phant", Kind::kPhantom, 1},       {"rad", Kind::kRadical, 2},
    {"sPre", Kind::kScripts, 5},        {"sSub", Kind::kScripts, 5},
    {"sSubSup", Kind::kScripts, 5},     {"sSup", Kind::kScripts, 5},
};

// The arguments: rows that fill a child of the structure around them.
constexpr std::string_view kArguments[] = {"deg", "den", "e",   "fName", "lim",
                                           "mr",  "num", "sub", "sup"};

// Which child of the structure `parent` the argument `argument` fills; -1
// when it is one more of the structure's items; -2 when the structure
// takes no such argument.
int SlotOf(std::string_view parent, std::string_view argument) {
  struct Slot {
    std::string_view parent, argument;
    int slot;
  };
  // A slot must stay below the child count in kStructures. The hide flags rely on these numbers
  // too: Close clears child 0 or 1 of an m:nary and child 1 of an m:rad by index.
  static constexpr Slot kSlots[] = {
      {"acc", "e", 0},      {"bar", "e", 0},       {"borderBox", "e", 0}, {"box", "e", -1},
      {"d", "e", -1},       {"eqArr", "e", -1},    {"f", "num", 0},       {"f", "den", 1},
      {"func", "fName", 0}, {"func", "e", 1},      {"groupChr", "e", 0},  {"limLow", "e", 0},
      {"limLow", "lim", 1}, {"limUpp", "e", 0},    {"limUpp", "lim", 2},  {"m", "mr", -1},
      {"mr", "e", -1},      {"nary", "sub", 0},    {"nary", "sup", 1},    {"nary", "e", 2},
      {"oMath", "e", -1},   {"phant", "e", 0},     {"rad", "e", 0},       {"rad", "deg", 1},
      {"sPre", "e", 0},     {"sPre", "sub", 3},    {"sPre", "sup", 4},    {"sSub", "e", 0},
      {"sSub", "sub", 1},   {"sSubSup", "e", 0},   {"sSubSup", "sub", 1}, {"sSubSup", "sup", 2},
      {"sSup", "e", 0},     {"sSup", "sup", 2},
  };
  for (const Slot& s : kSlots) {
    if (s.parent == parent && s.argument == argument) return s.slot;
  }
  // Rows such as m:num have no entries as a parent, so -2 is also the answer for a fraction inside
  // a numerator. Close tells that case from a real mismatch with IsRow.
  return -2;
}

// Where an element's text and items go: rows (an argument, the formula, a
// box) take anything.
bool IsRow(std::string_view element) {
  for (std::string_view argument : kArguments) {
    // A matrix row takes m:e cells, so loose text directly inside m:mr marks it as broken.
    if (element == argument) return element != "mr";
  }
  return element == "oMath" || element == "box";
}

// The "\x01" default tells a missing attribute from one that is present but empty, which matters
// for m:begChr or m:endChr, where an empty value means no bracket. An attribute without a
// namespace is the last resort.
std::string_view Val(const XmlAttributes& atts) {
  for (std::string_view ns : kMathNs) {
    const std::string_view value = atts.Get(ns, "val", "\x01");
    if (value != "\x01") return value;
  }
  return atts.Get({}, "val");
}

// An on/off value: absent means on.
bool IsOn(const XmlAttributes& atts) {
  const std::string_view value = Val(atts);
  return value.empty() || value == "on" || IsTrue(value);
}

// Reads one character of UTF-8 at `i`, advancing past it; U+FFFD for a
// malformed byte (kept as it stands by the caller).
char32_t Next(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // The shift leaves just the lead byte's payload bits. For E2 88 AB the length is 3 and the mask
  // 0x0F, giving 0x2, then 0x88, then 0x222B.
  char32_t c = lead & (0x7F >> length);
  for (size_t n = 1; n < length; ++n) {
    // The offending byte is not consumed, so the next call reads it as the start of a character of
    // its own.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  // Length 1 here means a continuation byte without a lead, since ASCII has returned already.
  return length == 1 ? 0xFFFD : c;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Letters make identifiers: Latin, Greek, the letterlike symbols and the
// mathematical alphanumerics.
bool IsLetter(char32_t c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin letters but
  // must become operators.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF) ||
         (c >= 0x2100 && c <= 0x214F) || (c >= 0x1D400 && c <= 0x1D7FF);
}

MathNode Leaf(Kind kind, std::string text, MathStyle style) {
  MathNode node;
  node.kind = kind;
  node.text = std::move(text);
  node.style = style;
  return node;
}

}  // namespace

bool IsOfficeMath(std::string_view ns) { return ns == kMathNs[0] || ns == kMathNs[1]; }

void MathReader::Start(std::string_view local, const XmlAttributes& atts, bool in_paragraph) {
  // While a properties element is open, each start adds one and each end takes one away, so the
  // depth is back at 0 exactly when that element closes. Nothing inside it reaches the frame
  // stack.
  if (property_depth_ > 0) {
    ++property_depth_;
    StartProperty(local, atts);
    return;
  }
  if (local == "oMathPara") {
    // Within an open formula the wrapper is ignored here and in End alike, so display_ cannot
    // change before the formula is handed over.
    if (frames_.empty()) display_ = true;
    return;
  }
  if (frames_.empty()) {
    if (local != "oMath") return;
    keep_ = in_paragraph;
    linear_.clear();
    nodes_ = 0;
  }
  if (EndsWith(local, "Pr")) {
    // The properties of a structure (m:fPr ...) or of a run (m:rPr).
    property_depth_ = 1;
    return;
  }
  if (local == "r") {
    // A run pushes no frame; its state lives in these two fields. Resetting them keeps one run's
    // m:rPr from carrying over to the next run.
    style_ = MathStyle::kDefault;
    plain_ = false;
    return;
  }
  if (local == "t") {
    in_text_ = true;
    run_text_.clear();
    return;
  }
  Frame frame;
  ++nodes_;
  for (const Structure& s : kStructures) {
    if (s.element == local) {
      // The view is taken from the static table, not from `local`, because the frame outlives this
      // call.
      frame.element = s.element;
      frame.node.kind = s.kind;
      frame.node.children.resize(s.children);
    }
  }
  for (std::string_view argument : kArguments) {
    if (argument == local) frame.element = argument;
  }
  // An element the reader does not know keeps its text: element "".
  MathNode& node = frame.node;
  // These defaults hold when the properties do not name a character or position; StartProperty
  // overwrites them if they do.
  switch (node.kind) {
    case Kind::kLargeOperator:
      node.text = "\u222B";
      break;
    case Kind::kAccent:
      node.text = "\u0302";
      break;
    case Kind::kGroupCharacter:
      node.text = "\u23DF";
      node.above = false;
      break;
    case Kind::kBar:
      node.above = false;
      break;
    case Kind::kFenced:
      node.open = "(";
      node.close = ")";
      node.separator = "|";
      break;
    default:
      break;
  }
  if (local == "fName") ++function_name_;
  frames_.push_back(std::move(frame));
}

void MathReader::StartProperty(std::string_view local, const XmlAttributes& atts) {
  if (frames_.empty()) return;
  Frame& frame = frames_.back();
  // For m:rPr the top frame is the row around the run, so run properties go to style_ and plain_,
  // and the kind checks below keep structure properties to the nodes they fit.
  MathNode& node = frame.node;
  const std::string_view val = Val(atts);
  if (local == "sty") {
    if (val == "p") style_ = MathStyle::kUpright;
    if (val == "b") style_ = MathStyle::kBold;
    if (val == "bi") style_ = MathStyle::kBoldItalic;
  } else if (local == "scr") {
    if (val == "script") style_ = MathStyle::kScript;
    if (val == "fraktur") style_ = MathStyle::kFraktur;
    if (val == "double-struck") style_ = MathStyle::kDoubleStruck;
    if (val == "sans-serif") style_ = MathStyle::kSansSerif;
    if (val == "monospace") style_ = MathStyle::kMonospace;
  } else if (local == "nor") {
    plain_ = IsOn(atts);
  } else if (local == "type" && node.kind == Kind::kFraction) {
    if (val == "skw") node.fraction = MathNode::Fraction::kSkewed;
    if (val == "lin") node.fraction = MathNode::Fraction::kLinear;
    if (val == "noBar") node.fraction = MathNode::Fraction::kNoBar;
  } else if (local == "chr" && (node.kind == Kind::kLargeOperator || node.kind == Kind::kAccent ||
                                node.kind == Kind::kGroupCharacter)) {
    // An empty value is stored as it is. Close puts a default back for operators and accents,
    // while a group character stays empty.
    node.text = std::string(val);
  } else if (local == "limLoc" && node.kind == Kind::kLargeOperator) {
    // Recorded so that Close does not replace an explicit choice with the one it derives from the
    // operator's character.
    frame.limits_given = true;
    node.limits = val == "subSup" ? MathNode::Limits::kScripts : MathNode::Limits::kBelowAbove;
  } else if (local == "subHide" && IsOn(atts)) {
    frame.hide_first = true;
  } else if ((local == "supHide" || local == "degHide") && IsOn(atts)) {
    frame.hide_second = true;
  } else if (node.kind == Kind::kFenced && local == "begChr") {
    node.open = std::string(val);
  } else if (node.kind == Kind::kFenced && local == "endChr") {
    node.close = std::string(val);
  } else if (node.kind == Kind::kFenced && local == "sepChr") {
    node.separator = std::string(val);
  } else if (local == "pos") {
    node.above = val == "top";
  } else if (local == "show") {
    frame.hidden = !IsOn(atts);
  }
}

void MathReader::End(std::string_view local) {
  if (property_depth_ > 0) {
    --property_depth_;
    return;
  }
  if (local == "oMathPara") {
    if (frames_.empty()) display_ = false;
    return;
  }
  if (frames_.empty() || local == "r") return;
  if (local == "t") {
    if (in_text_) AddText(run_text_);
    in_text_ = false;
    return;
  }
  Frame frame = std::move(frames_.back());
  // Popped before Close runs, so that Close finds the parent on top, or an empty stack when the
  // formula is done.
  frames_.pop_back();
  if (frame.element == "fName") --function_name_;
  Close(std::move(frame));
}

void MathReader::Text(std::string_view text) {
  if (in_text_) run_text_.append(text);
}

void MathReader::AddText(std::string_view text) {
  if (frames_.empty() || text.empty()) return;
  // The linear text keeps the spaces that the splitting below drops.
  linear_.append(text);
  ++nodes_;
  std::vector<MathNode>& items = frames_.back().node.children;
  if (!IsRow(frames_.back().element)) frames_.back().broken = true;
  if (plain_) {
    // Plain text stays a single leaf with its spaces, digits and signs unsplit.
    items.push_back(Leaf(Kind::kText, std::string(text), MathStyle::kDefault));
    return;
  }
  // "&" marks where the rows of an equation array align.
  const bool aligns = frames_.size() >= 2 && frames_.back().element == "e" &&
                      frames_[frames_.size() - 2].element == "eqArr";
  // A function's name, and upright letters, stay one name.
  const bool names = function_name_ > 0 || style_ == MathStyle::kUpright;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = Next(text, i);
    if (IsDigit(c) || (c == '.' && i < text.size() && IsDigit(static_cast<unsigned char>(text[i])))) {
      // Digits, with a decimal sign between them.
      while (i < text.size()) {
        const unsigned char d = static_cast<unsigned char>(text[i]);
        // A sign counts when a digit follows it: "1,234.5" is one number, while "3.14," gives the
        // number "3.14" and then the operator ",".
        const bool sign = (d == '.' || d == ',') && i + 1 < text.size() &&
                          IsDigit(static_cast<unsigned char>(text[i + 1]));
        if (!IsDigit(d) && !sign) break;
        ++i;
      }
      items.push_back(Leaf(Kind::kNumber, std::string(text.substr(start, i - start)), style_));
    } else if (IsLetter(c)) {
      if (names) {
        size_t end = i;
        for (size_t k = i; k < text.size();) {
          if (!IsLetter(Next(text, k))) break;
          // Next has already moved k past the character it tested, so `end` advances after a
          // letter is confirmed. For "sin2" it stops after "n" and the "2" is read again as a
          // number.
          end = k;
        }
        i = end;
      }
      // Letters stay italic unless the run says otherwise.
      items.push_back(Leaf(Kind::kIdentifier, std::string(text.substr(start, i - start)),
                           function_name_ > 0 && style_ == MathStyle::kUpright ? MathStyle::kDefault
                                                                              : style_));
    } else if (c == '&' && aligns) {
      // The marker carries no text. An "&" anywhere but directly in an equation array's m:e
      // becomes an ordinary operator.
      items.push_back(Leaf(Kind::kAlign, {}, MathStyle::kDefault));
    } else if (c != ' ') {
      // The original bytes are copied, not the decoded character, so malformed input passes
      // through unchanged.
      items.push_back(Leaf(Kind::kOperator, std::string(text.substr(start, i - start)),
                           MathStyle::kDefault));
    }
  }
}

void MathReader::Close(Frame frame) {
  MathNode& node = frame.node;
  // Tested first, because the branches below assume that the children sit in their proper slots.
  if (frame.element.empty() || frame.broken) {
    // Without a LaTeX form: its linear text.
    MathNode fallback;
    fallback.kind = Kind::kFallback;
    fallback.text = model::LinearText(node);
    node = std::move(fallback);
  } else if (node.kind == Kind::kLargeOperator) {
    if (!frame.limits_given) {
      // Integrals take their limits as scripts, the other operators below
      // and above, as Office sets them by default.
      const bool integral = node.text.size() == 3 && node.text.compare(0, 2, "\xE2\x88") == 0 &&
                            static_cast<unsigned char>(node.text[2]) >= 0xAB &&
                            static_cast<unsigned char>(node.text[2]) <= 0xB3;
      node.limits = integral ? MathNode::Limits::kScripts : MathNode::Limits::kBelowAbove;
    }
    // Indexing is sound here: Start gave the operator three children and nothing removes them. The
    // hidden part is replaced, not erased, so the operand stays child 2.
    if (frame.hide_first) node.children[0] = MathNode();
    if (frame.hide_second) node.children[1] = MathNode();
    if (node.text.empty()) node.text = "\u222B";
  } else if (node.kind == Kind::kRadical && frame.hide_second) {
    node.children[1] = MathNode();
  } else if (node.kind == Kind::kPhantom && !frame.hidden) {
    // A phantom that shows its content (set only to change its room).
    node.kind = Kind::kRow;
  } else if (node.kind == Kind::kAccent && node.text.empty()) {
    node.text = "\u0302";
  }
  if (frames_.empty()) {
    // The formula is complete.
    if (frame.element != "oMath" || !keep_) return;
    model::Formula formula;
    formula.root = std::move(node);
    formula.root.kind = Kind::kRow;
    formula.display = display_;
    builder_.Math(std::move(formula), linear_, nodes_);
    return;
  }
  Frame& parent = frames_.back();
  const int slot = SlotOf(parent.element, frame.element);
  // When m:den closes inside m:f, the slot is 1 and the fraction has 2 children, so the node lands
  // in place. An m:e in m:d has slot -1 and is appended below.
  if (slot >= 0 && static_cast<size_t>(slot) < parent.node.children.size()) {
    parent.node.children[static_cast<size_t>(slot)] = std::move(node);
    return;
  }
  // One more item: of a row, or of a structure that holds any number of
  // its argument; anything else breaks its parent's shape.
  if (slot == -2 && !IsRow(parent.element)) parent.broken = true;
  parent.node.children.push_back(std::move(node));
}

}  // namespace foilsmith::deck::pptx
