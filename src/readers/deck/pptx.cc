// Office Open XML presentations: the slide list of ppt/presentation.xml,
// resolved through its relationships to the slide parts, and in each
// slide the title and body placeholders' paragraphs.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/deck/formats.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {
namespace {

constexpr std::string_view kPresentationPart = "ppt/presentation.xml";
constexpr std::string_view kPresentationRels = "ppt/_rels/presentation.xml.rels";

// Each vocabulary in its transitional and its strict namespace.
bool IsPresentationMl(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/presentationml/2006/main" ||
         ns == "http://purl.oclc.org/ooxml/presentationml/main";
}
bool IsDrawingMl(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/drawingml/2006/main" ||
         ns == "http://purl.oclc.org/ooxml/drawingml/main";
}
constexpr std::string_view kRelationshipNs[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};
constexpr std::string_view kPackageRelationshipNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kMarkupCompatibilityNs =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// An XML Schema boolean.
bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }
bool IsFalse(std::string_view value) { return value == "0" || value == "false"; }

// A decimal integer, clamped to [lo, hi]; `fallback` when it is none.
int ParseInt(std::string_view value, int lo, int hi, int fallback) {
  bool negative = false;
  size_t i = 0;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  if (i == value.size()) return fallback;
  long long n = 0;
  for (; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return fallback;
    n = std::min(n * 10 + (value[i] - '0'), 1LL << 40);
  }
  if (negative) n = -n;
  return static_cast<int>(std::clamp<long long>(n, lo, hi));
}

// The slide ids of ppt/presentation.xml, in presentation order.
class PresentationHandler : public XmlHandler {
 public:
  explicit PresentationHandler(Budget& budget) : budget_(budget) {}

  std::vector<std::string> slide_ids;
  bool presentation = false;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (!IsPresentationMl(name.ns)) return;
    if (name.local == "presentation") presentation = true;
    if (name.local == "sldIdLst") ++in_list_;
    if (name.local == "sldId" && in_list_ > 0) {
      // Every entry of the list is a slide read, whatever part it names.
      if (!budget_.Slide(stop)) return;
      for (std::string_view ns : kRelationshipNs) {
        const std::string_view id = atts.Get(ns, "id");
        if (!id.empty()) {
          slide_ids.emplace_back(id);
          break;
        }
      }
    }
  }
  void EndElement(const XmlName& name) override {
    if (IsPresentationMl(name.ns) && name.local == "sldIdLst") --in_list_;
  }
  void CharacterData(std::string_view) override {}

 private:
  Budget& budget_;
  int in_list_ = 0;
};

// The internal slide relationships of a part: id to target as written.
class RelationshipsHandler : public XmlHandler {
 public:
  explicit RelationshipsHandler(Budget& budget) : budget_(budget) {}

  std::unordered_map<std::string, std::string> slides;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns != kPackageRelationshipNs || name.local != "Relationship") return;
    if (atts.Get({}, "TargetMode") == "External") return;
    if (!EndsWith(atts.Get({}, "Type"), "/slide")) return;
    slides.emplace(std::string(atts.Get({}, "Id")), std::string(atts.Get({}, "Target")));
    budget_.SlidesNamed(slides.size(), stop);
  }
  void EndElement(const XmlName&) override {}
  void CharacterData(std::string_view) override {}

 private:
  Budget& budget_;
};

// A relationship's target as a part name: relative to the folder of the
// part that names it ("ppt/"), or absolute from the package root; "." and
// ".." steps resolved, never above the root.
std::string ResolveTarget(std::string_view base_folder, std::string_view target) {
  std::vector<std::string_view> steps;
  auto add = [&steps](std::string_view path) {
    while (!path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view step = path.substr(0, slash);
      if (step == "..") {
        if (!steps.empty()) steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.push_back(step);
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
  };
  if (target.empty() || target.front() != '/') add(base_folder);
  add(target);
  std::string part;
  for (std::string_view step : steps) {
    if (!part.empty()) part += '/';
    part += step;
  }
  return part;
}

// What a placeholder's text is taken as, by its type; a shape that is no
// placeholder (a text box) is kOther.
ShapeKind PlaceholderKind(std::string_view type) {
  if (type == "title" || type == "ctrTitle") return ShapeKind::kTitle;
  // A placeholder without a type is a content placeholder ("obj").
  if (type.empty() || type == "body" || type == "subTitle" || type == "obj") {
    return ShapeKind::kBody;
  }
  return ShapeKind::kOther;
}

// One slide part: whether it is hidden, and its placeholders' text bodies
// as shapes of the slide, the level of each paragraph from its properties.
class SlideHandler : public XmlHandler {
 public:
  SlideHandler(model::Presentation& deck, Budget& budget, int number, bool keep_hidden = false)
      : builder_(deck, budget, stop, keep_hidden), number_(number) {}

  bool hidden = false;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns == kMarkupCompatibilityNs && name.local == "Fallback") ++fallback_;
    // The fallback of alternate content repeats its choice.
    if (fallback_ > 0) return;
    if (IsPresentationMl(name.ns)) {
      if (name.local == "sld") {
        // A part is one slide, however often its root is repeated inside it.
        if (slide_depth_++ > 0) return;
        hidden = IsFalse(atts.Get({}, "show"));
        builder_.BeginSlide(number_, hidden);
      } else if (name.local == "sp") {
        if (shape_depth_++ == 0) kind_ = ShapeKind::kOther;
      } else if (name.local == "ph" && shape_depth_ > 0) {
        kind_ = PlaceholderKind(atts.Get({}, "type"));
      } else if (name.local == "txBody" && shape_depth_ > 0 && !in_text_body_) {
        // The placeholder's kind is known by its text body.
        in_text_body_ = true;
        builder_.BeginShape(kind_);
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_body_ || !builder_.InTextShape()) return;
    if (name.local == "p") {
      in_paragraph_ = true;
      builder_.BeginParagraph(1);
    } else if (!in_paragraph_) {
      return;
    } else if (name.local == "pPr") {
      builder_.SetLevel(ParseInt(atts.Get({}, "lvl"), 0, 8, 0) + 1);
    } else if (name.local == "r" || name.local == "fld") {
      format_ = RunFormat();
    } else if (name.local == "rPr") {
      format_.bold = IsTrue(atts.Get({}, "b"));
      format_.italic = IsTrue(atts.Get({}, "i"));
      format_.script = ScriptOf(ParseInt(atts.Get({}, "baseline"), -1, 1, 0));
    } else if (name.local == "t") {
      in_t_ = true;
    } else if (name.local == "br") {
      builder_.LineBreak();
    }
  }

  void EndElement(const XmlName& name) override {
    if (name.ns == kMarkupCompatibilityNs && name.local == "Fallback") {
      --fallback_;
      return;
    }
    if (fallback_ > 0) return;
    if (IsPresentationMl(name.ns)) {
      if (name.local == "txBody" && in_text_body_) {
        in_text_body_ = false;
        builder_.EndShape();
      } else if (name.local == "sp" && shape_depth_ > 0) {
        --shape_depth_;
      } else if (name.local == "sld" && slide_depth_ > 0 && --slide_depth_ == 0) {
        builder_.EndSlide();
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_body_ || !builder_.InTextShape()) return;
    if (name.local == "t") {
      in_t_ = false;
    } else if (name.local == "p" && in_paragraph_) {
      in_paragraph_ = false;
      builder_.EndParagraph();
    }
  }

  void CharacterData(std::string_view text) override {
    if (!in_t_ || !in_paragraph_ || fallback_ > 0) return;
    builder_.Run(text, format_);
  }

 private:
  SlideBuilder builder_;
  int number_;
  int fallback_ = 0;
  int slide_depth_ = 0;
  int shape_depth_ = 0;
  ShapeKind kind_ = ShapeKind::kOther;
  bool in_text_body_ = false;
  bool in_paragraph_ = false;
  bool in_t_ = false;
  RunFormat format_;
};

DeckError NoSlides() { return DeckError{"Not a presentation", "no slides"}; }

}  // namespace

bool ReadPptxSlideXml(std::string_view xml, model::Slide& slide, bool& hidden, size_t text_limit,
                      DeckError& error) {
  DeckLimits limits;
  limits.text_bytes = text_limit;
  Budget budget(limits);
  model::Presentation deck;
  SlideHandler handler(deck, budget, slide.number, /*keep_hidden=*/true);
  if (!ParseXml(xml, "slide", handler, limits.xml_depth, error)) return false;
  if (!deck.slides.empty()) slide = std::move(deck.slides.front());
  hidden = handler.hidden;
  return true;
}

bool ReadPptx(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget) {
  PresentationHandler presentation(budget);
  if (!ParsePart(archive, std::string(kPresentationPart), presentation, error)) return false;
  if (!presentation.presentation) {
    error = DeckError{"Not a presentation",
                      std::string(kPresentationPart) + " holds no presentation"};
    return false;
  }
  if (presentation.slide_ids.empty()) {
    error = NoSlides();
    return false;
  }
  RelationshipsHandler relationships(budget);
  if (!ParsePart(archive, std::string(kPresentationRels), relationships, error)) return false;

  int number = 0;
  for (const std::string& id : presentation.slide_ids) {
    ++number;
    const auto target = relationships.slides.find(id);
    if (target == relationships.slides.end()) {
      error = DeckError{"Damaged deck", "slide " + std::to_string(number) +
                                            " has no part in " + std::string(kPresentationRels)};
      return false;
    }
    const std::string part = ResolveTarget("ppt", target->second);
    SlideHandler handler(deck, budget, number);
    if (!ParsePart(archive, part, handler, error)) return false;
  }
  return true;
}

}  // namespace foilsmith::deck
