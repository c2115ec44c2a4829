// Office Math (OMML) in a slide's text: m:oMath inline among a paragraph's
// runs, m:oMathPara a formula set apart, each read into the model's
// formula tree and handed to the slide builder.
#ifndef FOILSMITH_READERS_DECK_PPTX_MATH_H_
#define FOILSMITH_READERS_DECK_PPTX_MATH_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/formula.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck::pptx {

// Whether `ns` is Office Math's namespace (transitional or strict).
bool IsOfficeMath(std::string_view ns);

// Reads the elements of Office Math's namespace, fed one by one, into
// formulas. Nesting is bounded by the XML parser's depth, and the tree is
// built with a stack of its own, without recursion. An element it does
// not know is kept as its text (a fallback node); nothing of a formula's
// text is dropped but its properties.
class MathReader {
 public:
  explicit MathReader(SlideBuilder& builder) : builder_(builder) {}

  // An element of Office Math's namespace begins or ends; `in_paragraph`:
  // the formula stands in a paragraph (one outside any is read and left
  // out).
  void Start(std::string_view local, const XmlAttributes& atts, bool in_paragraph);
  void End(std::string_view local);
  // Character data, while a formula is open.
  void Text(std::string_view text);

  // Whether a formula is being read.
  bool open() const { return !frames_.empty(); }

 private:
  // One open element that builds a node: what it is and what it holds.
  struct Frame {
    std::string_view element;  // its local name (a static string)
    model::MathNode node;
    int slot = -1;  // for an argument: the child of its parent it fills
    bool broken = false;  // holds what its kind does not take
    // Its properties: limits placed as its m:limLoc says; the first
    // (m:subHide) or second (m:supHide, m:degHide) part hidden; a phantom
    // that does not show.
    bool limits_given = false;
    bool hide_first = false;
    bool hide_second = false;
    bool hidden = false;
  };

  void StartProperty(std::string_view local, const XmlAttributes& atts);
  void AddText(std::string_view text);
  void Close(Frame frame);

  SlideBuilder& builder_;
  std::vector<Frame> frames_;
  bool display_ = false;       // inside m:oMathPara
  bool keep_ = false;          // the formula stands in a paragraph
  int property_depth_ = 0;     // inside a properties element (m:fPr ...)
  int ignored_depth_ = 0;      // inside an element whose content is not math
  int function_name_ = 0;      // inside m:fName: its letters are one name
  bool in_text_ = false;       // inside m:t
  std::string run_text_;       // the text of the m:t being read
  model::MathStyle style_ = model::MathStyle::kDefault;
  bool plain_ = false;         // m:nor: the run is text, not math
  std::string linear_;         // the formula's linear text
  size_t nodes_ = 0;
};

}  // namespace foilsmith::deck::pptx

#endif  // FOILSMITH_READERS_DECK_PPTX_MATH_H_
