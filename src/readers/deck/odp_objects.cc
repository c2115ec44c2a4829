/*
 * Turns an embedded object of a presentation into a formula or a chart title. One parse of the
 * object's content.xml serves both: the root element decides whether events go to the MathML
 * reader or to the search for a chart and its title. The result is filled in only after the parse
 * succeeds. A link is first reduced to a plain folder name, to which the part's name is appended.
 */
#include "readers/deck/odp_objects.h"

#include <utility>

#include "readers/deck/odp_math.h"
#include "readers/deck/odp_styles.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {
namespace {

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kChartNs = "urn:oasis:names:tc:opendocument:xmlns:chart:1.0";

// An embedded object's content.xml: a formula where its root is math:math;
// else whether it is a chart, and the paragraphs of its title.
class ObjectHandler : public XmlHandler {
 public:
  explicit ObjectHandler(const std::string& part) : part_(part) {}

  bool chart = false;
  bool math = false;
  std::vector<std::string> title;
  MathMlReader formula;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    // Only the root is tested, since depth_ is zero just once in a well-formed document; a math
    // element deeper inside another root leaves the flag false.
    if (depth_++ == 0) math = name.ns == kMathMlNs && name.local == "math";
    if (math) {
      if (!formula.Start(name, atts)) {
        stop = DeckError{Status::Kind::kDeckTooLarge, part_ + " holds a formula of more than " +
                                               std::to_string(kMostMathElements) + " parts"};
      }
      return;
    }
    if (name.ns == kOfficeNs && name.local == "chart") chart = true;
    if (name.ns == kChartNs && name.local == "title") ++in_title_;
    // paragraph_ counts open paragraphs, so one nested in another adds no title entry and its text
    // joins the outer one's.
    if (in_title_ > 0 && name.ns == kTextNs && name.local == "p" && paragraph_++ == 0) {
      title.emplace_back();
      after_space_ = true;
    }
  }
  void EndElement(const XmlName& name) override {
    --depth_;
    if (math) {
      formula.End();
      return;
    }
    if (name.ns == kChartNs && name.local == "title" && in_title_ > 0) --in_title_;
    if (in_title_ > 0 && name.ns == kTextNs && name.local == "p" && paragraph_ > 0) --paragraph_;
  }
  void CharacterData(std::string_view text) override {
    if (math) {
      formula.Text(text);
      return;
    }
    // An open paragraph means title already has an entry, which back() needs.
    if (in_title_ > 0 && paragraph_ > 0) AppendOdpText(title.back(), text, after_space_);
  }

 private:
  // A reference, so the caller's string must outlive the handler.
  const std::string& part_;
  int depth_ = 0;
  int in_title_ = 0;
  int paragraph_ = 0;
  bool after_space_ = true;
};

}  // namespace

// Leaves folder untouched on false. "./Object 1/" gives "Object 1", while "a/../b", "a//b" and
// "/a" are refused.
bool OdpObjectFolder(std::string_view href, std::string& folder) {
  while (href.substr(0, 2) == "./") href.remove_prefix(2);
  while (!href.empty() && href.back() == '/') href.remove_suffix(1);
  if (href.empty() || href[0] == '/' || href.find(':') != std::string_view::npos ||
      href.find('\\') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  for (;;) {
    const size_t end = href.find('/', start);
    // For the last segment end is npos, and substr cuts the oversized count to what remains.
    const std::string_view segment = href.substr(start, end - start);
    if (segment == ".." || segment == "." || segment.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  folder = std::string(href);
  return true;
}

bool ReadOdpObject(Archive& archive, const std::string& folder, OdpObject& object,
                   DeckError& error) {
  object = OdpObject();
  const std::string part = folder + "/content.xml";
  // An absent part is no error: the object keeps its default state.
  if (!archive.Has(part)) return true;
  ObjectHandler handler(part);
  if (!ParsePart(archive, part, handler, error)) return false;
  if (handler.math) {
    auto formula = std::make_shared<model::Formula>();
    handler.formula.Finish(*formula, object.text);
    formula->display = true;
    object.parts = handler.formula.elements();
    object.kind = OdpObject::Kind::kFormula;
    object.formula = std::move(formula);
  } else if (handler.chart) {
    object.kind = OdpObject::Kind::kChart;
    object.title = std::move(handler.title);
  }
  return true;
}

}  // namespace foilsmith::deck
