// Office Open XML presentations: the slide list of ppt/presentation.xml,
// resolved through its relationships to the slide parts, and in each
// slide the title and body placeholders' paragraphs.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/deck/formats.h"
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

// What a placeholder holds, by its type; a shape that is no placeholder
// (a text box) is kOther.
enum class ShapeKind { kOther, kTitle, kBody };

ShapeKind PlaceholderKind(std::string_view type) {
  if (type == "title" || type == "ctrTitle") return ShapeKind::kTitle;
  // A placeholder without a type is a content placeholder ("obj").
  if (type.empty() || type == "body" || type == "subTitle" || type == "obj") {
    return ShapeKind::kBody;
  }
  return ShapeKind::kOther;
}

// One slide part: whether it is hidden, its title placeholder's
// paragraphs and its body placeholders' paragraphs with their levels.
class SlideHandler : public XmlHandler {
 public:
  SlideHandler(model::Slide& slide, Budget& budget) : slide_(slide), budget_(budget) {}

  bool hidden = false;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns == kMarkupCompatibilityNs && name.local == "Fallback") ++fallback_;
    // The fallback of alternate content repeats its choice.
    if (fallback_ > 0) return;
    if (IsPresentationMl(name.ns)) {
      if (name.local == "sld") {
        hidden = IsFalse(atts.Get({}, "show"));
      } else if (name.local == "sp") {
        if (shape_depth_++ == 0) kind_ = ShapeKind::kOther;
      } else if (name.local == "ph" && shape_depth_ > 0) {
        kind_ = PlaceholderKind(atts.Get({}, "type"));
      } else if (name.local == "txBody" && shape_depth_ > 0) {
        in_text_body_ = kind_ != ShapeKind::kOther;
        shape_title_.Clear();
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_body_) return;
    if (name.local == "p") {
      in_paragraph_ = true;
      paragraph_.Clear();
      level_ = 0;
    } else if (!in_paragraph_) {
      return;
    } else if (name.local == "pPr") {
      level_ = ParseInt(atts.Get({}, "lvl"), 0, 8, 0);
    } else if (name.local == "r" || name.local == "fld") {
      format_ = RunFormat();
    } else if (name.local == "rPr") {
      format_.bold = IsTrue(atts.Get({}, "b"));
      format_.italic = IsTrue(atts.Get({}, "i"));
      format_.script = ScriptOf(ParseInt(atts.Get({}, "baseline"), -1, 1, 0));
    } else if (name.local == "t") {
      in_t_ = true;
    } else if (name.local == "br") {
      paragraph_.LineBreak();
      budget_.Runs(paragraph_.runs(), stop);
    }
  }

  void EndElement(const XmlName& name) override {
    if (name.ns == kMarkupCompatibilityNs && name.local == "Fallback") {
      --fallback_;
      return;
    }
    if (fallback_ > 0) return;
    if (IsPresentationMl(name.ns)) {
      if (name.local == "txBody") {
        in_text_body_ = false;
      } else if (name.local == "sp" && shape_depth_ > 0 && --shape_depth_ == 0) {
        // The first title placeholder with text gives the title.
        if (kind_ == ShapeKind::kTitle && !title_.Visible()) title_ = shape_title_;
        shape_title_.Clear();
      } else if (name.local == "sld") {
        title_.ToParagraph(slide_.title);
        budget_.Frame(slide_.title, stop);
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_body_) return;
    if (name.local == "t") {
      in_t_ = false;
    } else if (name.local == "p" && in_paragraph_) {
      in_paragraph_ = false;
      EndParagraph();
    }
  }

  void CharacterData(std::string_view text) override {
    if (!in_t_ || !in_paragraph_ || fallback_ > 0) return;
    if (!budget_.Text(text.size(), stop)) return;
    paragraph_.Add(text, format_);
    budget_.Runs(paragraph_.runs(), stop);
  }

 private:
  void EndParagraph() {
    if (!paragraph_.Visible()) return;
    if (!budget_.Paragraph(stop)) return;
    if (kind_ == ShapeKind::kTitle) {
      shape_title_.AppendParagraph(paragraph_);
      budget_.Runs(shape_title_.runs(), stop);
      return;
    }
    model::Paragraph bullet;
    bullet.level = level_ + 1;
    paragraph_.ToParagraph(bullet);
    if (!budget_.Item(bullet, stop)) return;
    slide_.body.push_back(std::move(bullet));
  }

  model::Slide& slide_;
  Budget& budget_;
  int fallback_ = 0;
  int shape_depth_ = 0;
  ShapeKind kind_ = ShapeKind::kOther;
  bool in_text_body_ = false;
  bool in_paragraph_ = false;
  bool in_t_ = false;
  int level_ = 0;
  RunFormat format_;
  ParagraphText paragraph_;
  ParagraphText shape_title_;
  ParagraphText title_;
};

DeckError NoSlides() { return DeckError{"Not a presentation", "no slides"}; }

}  // namespace

bool ReadPptxSlideXml(std::string_view xml, model::Slide& slide, bool& hidden, size_t text_limit,
                      DeckError& error) {
  DeckLimits limits;
  limits.text_bytes = text_limit;
  Budget budget(limits);
  SlideHandler handler(slide, budget);
  if (!ParseXml(xml, "slide", handler, limits.xml_depth, error)) return false;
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
    model::Slide slide;
    slide.number = number;
    SlideHandler handler(slide, budget);
    if (!ParsePart(archive, part, handler, error)) return false;
    if (!handler.hidden) deck.slides.push_back(std::move(slide));
  }
  return true;
}

}  // namespace foilsmith::deck
