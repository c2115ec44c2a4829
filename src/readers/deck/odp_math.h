// The formula objects of OpenDocument: an embedded object whose
// content.xml is a MathML document (math:math), read into the model's
// formula tree. Presentation markup is read: rows, tokens and their
// mathvariant, scripts, fractions, roots, under- and overscripts (large
// operators with limits, accents, braces), fences (mfenced, or a row
// between fence operators), tables (matrices, or equation arrays where
// their rows are equations), menclose, mstyle, semantics (its first
// child; the annotations, where the program keeps its own source, stay
// out), phantoms and multiscripts. An element it does not know stands as
// its text.
#ifndef FOILSMITH_READERS_DECK_ODP_MATH_H_
#define FOILSMITH_READERS_DECK_ODP_MATH_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/formula.h"
#include "readers/deck/deck.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {

// The MathML namespace.
constexpr std::string_view kMathMlNs = "http://www.w3.org/1998/Math/MathML";

// A formula's elements beyond this many are refused: each takes room in
// the tree, and a part of a few megabytes could hold millions.
constexpr size_t kMostMathElements = 100000;

// Collects one MathML document's elements as a parse hands them over (the
// math:math element first), and makes the formula of them at the end.
// Nesting is the parser's: the tree is as deep as its elements are.
class MathMlReader {
 public:
  // False once the document holds more than kMostMathElements elements:
  // the parse should stop.
  bool Start(const XmlName& name, const XmlAttributes& atts);
  void End();
  void Text(std::string_view text);

  // The formula read, and its linear text (what a reader of the formula
  // would type: "x=(−b±√(b^2−4ac))/(2a)").
  void Finish(model::Formula& formula, std::string& text) const;

  // How many elements it has read.
  size_t elements() const { return elements_; }

  // One element as read: its local name (an element of another namespace
  // is kept under its name with the namespace before it), the attributes
  // that matter, its text, and its elements.
  struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<Element> children;
    std::string_view Attribute(std::string_view key) const;
  };

 private:
  Element root_;
  std::vector<Element*> open_;
  size_t elements_ = 0;
};

// Reads `xml`, a MathML document, as a formula (its elements nested at
// most `max_depth` deep). False, with the reason in `error`, for a
// document that does not parse, is no MathML, nests too deep or has too
// many elements.
bool ReadMathMl(std::string_view xml, model::Formula& formula, std::string& text,
                uint64_t max_depth, DeckError& error);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_ODP_MATH_H_
