/*
 * Turns XML parser events into calls on the slide builder. TextReader keeps the state of the open
 * paragraph and run: Start records format, link and field, Text sends characters out with them,
 * and End closes what was opened, so events must arrive in document order. ChartHandler filters a
 * chart part by element depth and passes only the rich text of the chart's own title to a
 * TextReader.
 */
#include "readers/deck/pptx_text.h"

#include "readers/deck/text.h"

namespace foilsmith::deck::pptx {
namespace {

// An automatic numbering scheme as the nearest the model has: its family
// of numerals by the scheme's first word, what stands around the number by
// its last; any other scheme is arabic with a full stop.
model::ListMark Numbered(std::string_view scheme, int start) {
  using M = model::ListMark;
  M mark;
  mark.kind = M::Kind::kNumber;
  mark.start = start;
  auto starts = [scheme](std::string_view s) { return scheme.substr(0, s.size()) == s; };
  if (starts("alphaLc") || starts("thaiAlpha") || starts("hindiAlpha")) {
    mark.numbering = M::Numbering::kLowerAlpha;
  } else if (starts("alphaUc")) {
    mark.numbering = M::Numbering::kUpperAlpha;
  } else if (starts("romanLc")) {
    mark.numbering = M::Numbering::kLowerRoman;
  } else if (starts("romanUc")) {
    mark.numbering = M::Numbering::kUpperRoman;
  }
  // Endings are tested apart from the first word, so "romanUcParenBoth" gives upper roman numerals
  // in parentheses; an unmatched half keeps the default of ListMark.
  if (EndsWith(scheme, "ParenBoth")) {
    mark.punctuation = M::Punctuation::kParens;
  } else if (EndsWith(scheme, "ParenR")) {
    mark.punctuation = M::Punctuation::kParenRight;
  } else if (EndsWith(scheme, "Plain") || EndsWith(scheme, "Minus")) {
    mark.punctuation = M::Punctuation::kPlain;
  }
  return mark;
}

// Where a click on a run leads: `url` or slide `slide`, or nowhere.
void LinkOf(const XmlAttributes& atts, const LinkContext& context, std::string& url, int& slide) {
  // Cleared first, so every early return below means no link.
  url.clear();
  slide = 0;
  const std::string_view action = atts.Get({}, "action");
  constexpr std::string_view kShowJump = "ppaction://hlinkshowjump?jump=";
  if (action.substr(0, kShowJump.size()) == kShowJump) {
    const std::string_view jump = action.substr(kShowJump.size());
    int to = 0;
    // An unknown jump leaves 0, which the range check drops, as it does "previousslide" on slide 1
    // (0) and "nextslide" on slide 5 of 5 (6).
    if (jump == "firstslide") to = 1;
    if (jump == "lastslide") to = context.slide_count;
    if (jump == "nextslide") to = context.slide + 1;
    if (jump == "previousslide") to = context.slide - 1;
    if (to >= 1 && to <= context.slide_count) slide = to;
    return;
  }
  const std::string_view id = RelationshipAttribute(atts, "id");
  if (id.empty() || context.relationships == nullptr) return;
  const auto r = context.relationships->find(std::string(id));
  if (r == context.relationships->end()) return;
  // A jump to a given slide names it by relationship; the target must be inside the package and a
  // key of slide_numbers.
  if (action == "ppaction://hlinksldjump") {
    if (r->second.external || context.slide_numbers == nullptr) return;
    const auto n = context.slide_numbers->find(r->second.target);
    if (n != context.slide_numbers->end()) slide = n->second;
  } else if (action.empty() && r->second.external) {
    // Only a click with no action yields a URL; any other action leads nowhere, even if its target
    // is external.
    url = r->second.target;
  }
}

// A chart part's title (c:chart/c:title/c:tx/c:rich), as text at the
// place of the frame the builder has open.
class ChartHandler : public XmlHandler {
 public:
  ChartHandler(SlideBuilder& builder, const DeckError& built, const LinkContext& context)
      : built_(built), text_(builder, context) {}

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    ++depth_;
    if (built_.failed()) {
      // Handing the builder's refusal to the parser as this handler's own stop ends the parse.
      stop = built_;
      return;
    }
    if (IsChart(name.ns)) {
      if (name.local == "chart" && chart_ == 0) chart_ = depth_;
      // Only a direct child counts: with chart at depth 2 its title is at 3, while an axis title
      // inside the plot area lies deeper and is passed over.
      if (name.local == "title" && chart_ > 0 && depth_ == chart_ + 1) title_ = depth_;
      if (name.local == "rich" && title_ > 0) rich_ = depth_;
    } else if (IsDrawingMl(name.ns) && rich_ > 0) {
      text_.Start(name.local, atts);
    }
  }
  void EndElement(const XmlName& name) override {
    // The depth before the decrement is the one StartElement recorded for this element. Depths
    // start at 1, so 0 can mean "not open".
    const int depth = depth_--;
    if (depth == rich_) rich_ = 0;
    if (depth == title_) title_ = 0;
    if (IsDrawingMl(name.ns) && rich_ > 0) text_.End(name.local);
  }
  void CharacterData(std::string_view text) override {
    // Text can follow a refusal before the next start tag sets stop, so it is checked here too.
    if (rich_ > 0 && !built_.failed()) text_.Text(text);
  }

 private:
  const DeckError& built_;
  TextReader text_;
  int depth_ = 0;
  int chart_ = 0;
  int title_ = 0;
  int rich_ = 0;
};

}  // namespace

void TextReader::Start(std::string_view local, const XmlAttributes& atts) {
  if (local == "p") {
    in_paragraph_ = true;
    builder_.BeginParagraph(1);
    return;
  }
  // Skips list styles and body properties, whose bullet elements belong to no paragraph.
  if (!in_paragraph_) return;
  if (local == "pPr") {
    in_properties_ = true;
    // The file counts levels from 0 and the builder from 1: lvl="2" becomes level 3.
    builder_.SetLevel(static_cast<int>(ParseInt(atts.Get({}, "lvl"), 0, 8, 0)) + 1);
    // Right to left where the paragraph says so; rtl="0", which decks
    // write on Latin paragraphs too, leaves it to the text.
    builder_.SetRightToLeft(IsTrue(atts.Get({}, "rtl")));
  } else if (in_properties_ && local == "buNone") {
    // An explicit mark of no kind is needed, since a body placeholder's paragraph without any mark
    // becomes a bullet.
    model::ListMark none;
    none.kind = model::ListMark::Kind::kNone;
    builder_.SetMark(none);
  } else if (in_properties_ && (local == "buChar" || local == "buBlip")) {
    builder_.SetMark(model::ListMark());
  } else if (in_properties_ && local == "buAutoNum") {
    builder_.SetMark(Numbered(atts.Get({}, "type"),
                              static_cast<int>(ParseInt(atts.Get({}, "startAt"), 1, 32767, 1))));
  } else if (local == "r" || local == "fld") {
    // Each run starts afresh, so one without properties does not inherit the previous run's format
    // or link.
    format_ = RunFormat();
    url_.clear();
    slide_ = 0;
    // Only slide-number fields are held back; other fields, such as dates, pass through as
    // ordinary runs.
    field_ = local == "fld" && atts.Get({}, "type") == "slidenum";
    field_text_.clear();
  } else if (local == "rPr") {
    format_.bold = IsTrue(atts.Get({}, "b"));
    format_.italic = IsTrue(atts.Get({}, "i"));
    format_.script = ScriptOf(static_cast<int>(ParseInt(atts.Get({}, "baseline"), -1, 1, 0)));
  } else if (local == "hlinkClick") {
    LinkOf(atts, context_, url_, slide_);
  } else if (local == "t") {
    in_t_ = true;
  } else if (local == "br") {
    builder_.LineBreak();
  }
}

void TextReader::End(std::string_view local) {
  if (!in_paragraph_) return;
  if (local == "t") {
    in_t_ = false;
  } else if (local == "pPr") {
    in_properties_ = false;
  } else if (local == "fld" && field_) {
    field_ = false;
    // Sent once the field closes, when all pieces of its text have been gathered.
    builder_.SlideNumber(field_text_, format_);
  } else if (local == "p") {
    in_paragraph_ = false;
    in_t_ = false;
    builder_.EndParagraph();
  }
}

void TextReader::Text(std::string_view text) {
  // Drops the whitespace that indents markup between elements.
  if (!in_t_) return;
  if (field_) {
    // What the field showed, whole, however the parser hands it over.
    if (field_text_.size() + text.size() > 64) return;
    // A piece that would take the field past 64 bytes is dropped: with 60 held, 4 more fit and 5
    // do not.
    field_text_.append(text);
    return;
  }
  builder_.LinkRun(text, format_, url_, slide_);
}

bool ReadChartTitle(Archive& archive, const std::string& part, SlideBuilder& builder,
                    const DeckError& built, const LinkContext& context, DeckError& error) {
  ChartHandler chart(builder, built, context);
  return ParsePart(archive, part, chart, error);
}

}  // namespace foilsmith::deck::pptx
