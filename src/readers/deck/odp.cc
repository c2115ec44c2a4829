// OpenDocument presentations: the pages of content.xml in order, each
// page's title frame and its outline (and subtitle) frames, list nesting
// as the level, and the automatic styles for hidden pages and for bold,
// italic and raised or lowered text.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/deck/formats.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {
namespace {

constexpr std::string_view kContentPart = "content.xml";

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kPresentationNs =
    "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0";
constexpr std::string_view kFoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";

// What a style sets; each property only where the style names it.
struct StyleProperties {
  int bold = -1;    // -1 not set, 0 no, 1 yes
  int italic = -1;
  int script = 2;   // 2 not set, else 1 raised, -1 lowered, 0 neither
  bool hidden = false;

  void ApplyTo(RunFormat& format) const {
    if (bold >= 0) format.bold = bold == 1;
    if (italic >= 0) format.italic = italic == 1;
    if (script != 2) format.script = ScriptOf(script);
  }
};

// "bold", or a weight of 600 and more, is bold.
int ParseWeight(std::string_view weight) {
  if (weight.empty()) return -1;
  if (weight == "bold") return 1;
  if (weight.size() == 3 && weight[0] >= '6' && weight[0] <= '9' && weight[1] == '0' &&
      weight[2] == '0') {
    return 1;
  }
  return 0;
}

// "super 58%", "sub 58%", "33% 58%", "-33% 58%", "0% 100%".
int ParseTextPosition(std::string_view position) {
  if (position.empty()) return 2;
  if (position.substr(0, 5) == "super") return 1;
  if (position.substr(0, 3) == "sub") return -1;
  if (position[0] == '-') return position.size() > 1 && position[1] != '0' ? -1 : 0;
  if (position[0] >= '1' && position[0] <= '9') return 1;
  return 0;
}

class ContentHandler : public XmlHandler {
 public:
  ContentHandler(model::Presentation& deck, Budget& budget)
      : builder_(deck, budget, stop), budget_(budget) {}

  bool presentation = false;  // office:presentation seen
  int pages = 0;              // pages seen, hidden ones too

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (skip_ > 0 || IsSkipped(name)) {
      ++skip_;
      return;
    }
    if (name.ns == kStyleNs) {
      StartStyleElement(name, atts);
    } else if (name.ns == kOfficeNs && name.local == "presentation") {
      presentation = true;
    } else if (name.ns == kDrawNs) {
      StartDrawElement(name, atts);
    } else if (name.ns == kTextNs && CollectingFrame()) {
      StartTextElement(name, atts);
    }
  }

  void EndElement(const XmlName& name) override {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (name.ns == kStyleNs && name.local == "style") {
      style_ = nullptr;
    } else if (name.ns == kDrawNs) {
      EndDrawElement(name);
    } else if (name.ns == kTextNs && CollectingFrame()) {
      EndTextElement(name);
    }
  }

  void CharacterData(std::string_view text) override {
    if (skip_ > 0 || paragraph_depth_ == 0) return;
    // White space runs collapse to one blank; a blank at the start of the
    // paragraph goes.
    collapsed_.clear();
    for (char c : text) {
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (space) {
        if (!after_space_) collapsed_ += ' ';
        after_space_ = true;
      } else {
        collapsed_ += c;
        after_space_ = false;
      }
    }
    AddText(collapsed_);
  }

 private:
  // Notes pages, annotations and footnotes are not slide text.
  static bool IsSkipped(const XmlName& name) {
    return (name.ns == kPresentationNs && name.local == "notes") ||
           (name.ns == kOfficeNs && name.local == "annotation") ||
           (name.ns == kTextNs && (name.local == "note" || name.local == "tracked-changes"));
  }

  void StartStyleElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "style") {
      style_ = &styles_[std::string(atts.Get(kStyleNs, "name"))];
      *style_ = StyleProperties();
      budget_.Styles(styles_.size(), stop);
    } else if (style_ == nullptr) {
      return;
    } else if (name.local == "text-properties") {
      style_->bold = ParseWeight(atts.Get(kFoNs, "font-weight"));
      const std::string_view italic = atts.Get(kFoNs, "font-style");
      if (!italic.empty()) style_->italic = italic == "italic" || italic == "oblique";
      style_->script = ParseTextPosition(atts.Get(kStyleNs, "text-position"));
    } else if (name.local == "drawing-page-properties") {
      style_->hidden = atts.Get(kPresentationNs, "visibility") == "hidden";
    }
  }

  const StyleProperties* FindStyle(std::string_view name) const {
    if (name.empty()) return nullptr;
    const auto found = styles_.find(std::string(name));
    return found == styles_.end() ? nullptr : &found->second;
  }

  void StartDrawElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "page") {
      if (!presentation) return;
      // Every page is a slide read, a hidden one too.
      if (!budget_.Slide(stop)) return;
      ++pages;
      in_page_ = true;
      const StyleProperties* style = FindStyle(atts.Get(kDrawNs, "style-name"));
      builder_.BeginSlide(pages, (style != nullptr && style->hidden) ||
                                     atts.Get(kPresentationNs, "visibility") == "hidden");
      return;
    }
    if (name.local == "text-box" || !in_page_) return;
    // Every other drawing element is a shape or part of one; text belongs
    // to the innermost.
    ShapeKind kind = ShapeKind::kOther;
    if (name.local == "frame") {
      const std::string_view cls = atts.Get(kPresentationNs, "class");
      if (cls == "title") kind = ShapeKind::kTitle;
      if (cls == "outline" || cls == "subtitle") kind = ShapeKind::kBody;
    }
    builder_.BeginShape(kind);
    list_depth_ = 0;
  }

  void EndDrawElement(const XmlName& name) {
    if (name.local == "page") {
      if (!in_page_) return;
      in_page_ = false;
      builder_.EndSlide();
      return;
    }
    if (name.local == "text-box" || !in_page_) return;
    builder_.EndShape();
  }

  bool CollectingFrame() const { return in_page_ && builder_.InTextShape(); }

  void StartTextElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "list") {
      ++list_depth_;
    } else if (name.local == "p" || name.local == "h") {
      if (paragraph_depth_++ > 0) return;
      builder_.BeginParagraph(list_depth_ > 0 ? list_depth_ : 1);
      RunFormat base;
      if (const StyleProperties* style = FindStyle(atts.Get(kTextNs, "style-name"))) {
        style->ApplyTo(base);
      }
      formats_.assign(1, base);
      after_space_ = true;
    } else if (paragraph_depth_ == 0) {
      return;
    } else if (name.local == "span") {
      RunFormat format = formats_.back();
      if (const StyleProperties* style = FindStyle(atts.Get(kTextNs, "style-name"))) {
        style->ApplyTo(format);
      }
      formats_.push_back(format);
    } else if (name.local == "s") {
      AddText(" ");
      after_space_ = true;
    } else if (name.local == "tab") {
      AddText("\t");
      after_space_ = true;
    } else if (name.local == "line-break") {
      builder_.LineBreak();
      after_space_ = true;
    }
  }

  void EndTextElement(const XmlName& name) {
    if (name.local == "list") {
      if (list_depth_ > 0) --list_depth_;
    } else if (name.local == "p" || name.local == "h") {
      if (paragraph_depth_ > 0 && --paragraph_depth_ == 0) builder_.EndParagraph();
    } else if (name.local == "span" && paragraph_depth_ > 0 && formats_.size() > 1) {
      formats_.pop_back();
    }
  }

  void AddText(std::string_view text) {
    if (paragraph_depth_ == 0) return;
    builder_.Run(text, formats_.back());
  }

  SlideBuilder builder_;
  std::unordered_map<std::string, StyleProperties> styles_;
  StyleProperties* style_ = nullptr;  // the style being read
  int skip_ = 0;
  bool in_page_ = false;
  int list_depth_ = 0;
  int paragraph_depth_ = 0;
  std::vector<RunFormat> formats_;
  bool after_space_ = true;
  std::string collapsed_;
  Budget& budget_;
};

bool CheckContent(const ContentHandler& handler, DeckError& error) {
  if (!handler.presentation) {
    error = DeckError{"Not a presentation", "an OpenDocument file without a presentation"};
    return false;
  }
  if (handler.pages == 0) {
    error = DeckError{"Not a presentation", "no slides"};
    return false;
  }
  return true;
}

}  // namespace

bool ReadOdpContentXml(std::string_view xml, model::Presentation& deck, size_t text_limit,
                       DeckError& error) {
  DeckLimits limits;
  limits.text_bytes = text_limit;
  Budget budget(limits);
  ContentHandler handler(deck, budget);
  return ParseXml(xml, kContentPart, handler, limits.xml_depth, error) &&
         CheckContent(handler, error);
}

bool ReadOdp(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget) {
  ContentHandler handler(deck, budget);
  return ParsePart(archive, std::string(kContentPart), handler, error) &&
         CheckContent(handler, error);
}

}  // namespace foilsmith::deck
