// Office Open XML presentations: the slide list of ppt/presentation.xml,
// resolved through its relationships to the slide parts, and in each slide
// every shape with text (placeholders, text boxes, connectors, inside
// groups at any depth), tables, the text of diagrams and the titles of
// charts, each where it stands; then the slide's notes page.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/deck/formats.h"
#include "readers/deck/picture_part.h"
#include "readers/deck/pptx_math.h"
#include "readers/deck/pptx_parts.h"
#include "readers/deck/pptx_text.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {
namespace {

using pptx::IsDrawingMl;
using pptx::IsPresentationMl;
using pptx::IsTrue;
using pptx::LinkContext;
using pptx::ParseInt;
using pptx::TextReader;

constexpr std::string_view kPresentationPart = "ppt/presentation.xml";
constexpr std::string_view kPresentationRels = "ppt/_rels/presentation.xml.rels";
constexpr int64_t kFar = int64_t{1} << 40;  // beyond any place on a slide, in EMU

// What a placeholder's text is taken as, by its type. A subtitle is a line
// or two under the title, not a list: its paragraphs are plain.
ShapeKind PlaceholderKind(std::string_view type) {
  if (type == "title" || type == "ctrTitle") return ShapeKind::kTitle;
  // A placeholder without a type is a content placeholder ("obj").
  if (type.empty() || type == "body" || type == "obj") return ShapeKind::kBody;
  if (type == "subTitle") return ShapeKind::kText;
  return ShapeKind::kOther;
}

// The layout's and master's placeholders that give a slide's placeholders
// without a place of their own theirs.
struct Inherited {
  const pptx::PlaceholderPart* layout = nullptr;
  const pptx::PlaceholderPart* master = nullptr;

  Box Find(std::string_view type, std::string_view idx) const {
    const pptx::Placeholder* found = nullptr;
    if (layout != nullptr) {
      if (!idx.empty()) {
        for (const auto& p : layout->placeholders) {
          if (p.idx == idx) found = found ? found : &p;
        }
      }
      // By type: the same type first (no type is "obj"), then one of its kind.
      const auto same = [](std::string_view a, std::string_view b) {
        return (a.empty() ? "obj" : a) == (b.empty() ? "obj" : b);
      };
      for (const auto& p : layout->placeholders) {
        if (found == nullptr && same(p.type, type)) found = &p;
      }
      for (const auto& p : layout->placeholders) {
        if (found == nullptr && pptx::MasterType(p.type) == pptx::MasterType(type)) found = &p;
      }
      if (found != nullptr && found->box.known) return found->box;
    }
    const std::string_view master_type = pptx::MasterType(found ? found->type : type);
    if (master != nullptr) {
      for (const auto& p : master->placeholders) {
        if (pptx::MasterType(p.type) == master_type && p.box.known) return p.box;
      }
    }
    return Box();
  }
};

// A graphic frame whose content is another part: a diagram's data or a
// chart, read once the slide's part is.
struct Deferred {
  bool chart = false;
  std::string part;
  Box box;
};

// A picture of the slide (a p:pic, a shape's picture fill, an embedded
// object's preview), or a chart or object without one, read once the
// slide's part is. `part` is empty when there is nothing to read, and
// `failure` then says what stands there.
struct PictureRef {
  std::string part;
  std::string failure;
  std::string alt;
  Box box;
  double crop[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

// A place on the slide from the page's own coordinates, through the
// groups around it.
struct Transform {
  double ax = 1, bx = 0, ay = 1, by = 0;
};

// Whether the prefixes a choice of alternate content requires name VML.
bool NeedsVml(std::string_view requires_list) {
  size_t at = 0;
  while (at < requires_list.size()) {
    const size_t end = std::min(requires_list.find(' ', at), requires_list.size());
    if (requires_list.substr(at, end - at) == "v") return true;
    at = end + 1;
  }
  return false;
}

int64_t Clamp(double v) {
  if (!(v > -static_cast<double>(kFar))) return -kFar;
  if (v > static_cast<double>(kFar)) return kFar;
  return static_cast<int64_t>(std::llround(v));
}

// One slide part, or its notes page: its shapes, groups, tables and
// graphic frames, to the builder.
class SlideHandler : public XmlHandler {
 public:
  // A handler that `owns_slide` begins and ends the slide itself at the
  // part's root (a slide read alone); otherwise the reader does, around
  // this part and its notes.
  SlideHandler(SlideBuilder& builder, const DeckError& built, const LinkContext& context,
               const Inherited& inherited, bool owns_slide)
      : builder_(builder),
        built_(built),
        context_(context),
        inherited_(inherited),
        owns_slide_(owns_slide),
        text_(builder, context),
        math_(builder) {}

  bool hidden = false;
  std::vector<Deferred> deferred;
  std::vector<PictureRef> pictures;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    ++depth_;
    if (Failed() || skip_until_ > 0) return;
    if (pptx::IsMarkupCompatibility(name.ns)) {
      // Of alternate content, the first choice this reader can read, else
      // the fallback, which repeats it. A choice that needs VML (an
      // embedded object whose preview is drawn in VML) is one it cannot;
      // so is one that gives nothing this reader reads (an ink drawing,
      // whose fallback is its picture): the next choice or the fallback is
      // read after it.
      if (name.local == "AlternateContent") {
        alternates_.push_back({});
      } else if ((name.local == "Choice" || name.local == "Fallback") && !alternates_.empty()) {
        Alternate& alternate = alternates_.back();
        if (alternate.taken ||
            (name.local == "Choice" && NeedsVml(atts.Get({}, "Requires")))) {
          skip_until_ = depth_;
        } else {
          alternate.taken = true;
          alternate.depth = depth_;
          alternate.content = Content();
        }
      }
      return;
    }
    if (math_.open() || pptx::IsOfficeMath(name.ns)) {
      // A formula: only its own elements count.
      if (pptx::IsOfficeMath(name.ns) && in_text_ && builder_.InTextShape()) {
        math_.Start(name.local, atts, text_.in_paragraph());
      }
      return;
    }
    if (IsPresentationMl(name.ns)) {
      StartPresentation(name.local, atts);
    } else if (IsDrawingMl(name.ns)) {
      StartDrawing(name.local, atts);
    } else if (shape_.frame && pptx::IsDiagram(name.ns) && name.local == "relIds") {
      Defer(false, pptx::RelationshipAttribute(atts, "dm"));
    } else if (shape_.frame && pptx::IsChart(name.ns) && name.local == "chart") {
      Defer(true, pptx::RelationshipAttribute(atts, "id"));
    }
  }

  void EndElement(const XmlName& name) override {
    const int depth = depth_--;
    if (skip_until_ > 0) {
      if (depth > skip_until_) return;
      skip_until_ = 0;
    }
    if (pptx::IsMarkupCompatibility(name.ns) && !alternates_.empty()) {
      Alternate& alternate = alternates_.back();
      if (name.local == "AlternateContent") {
        alternates_.pop_back();
      } else if (name.local == "Choice" && depth == alternate.depth) {
        // A choice that said nothing leaves the way to what follows it.
        if (Content() == alternate.content) alternate.taken = false;
        alternate.depth = 0;
      }
    }
    if (math_.open() || pptx::IsOfficeMath(name.ns)) {
      if (pptx::IsOfficeMath(name.ns) && in_text_ && builder_.InTextShape()) {
        math_.End(name.local);
      }
      return;
    }
    if (IsPresentationMl(name.ns)) {
      EndPresentation(name.local, depth);
    } else if (IsDrawingMl(name.ns)) {
      EndDrawing(name.local, depth);
    }
  }

  void CharacterData(std::string_view text) override {
    if (Failed() || skip_until_ > 0 || !in_text_ || !builder_.InTextShape()) return;
    if (math_.open()) {
      math_.Text(text);
      return;
    }
    text_.Text(text);
  }

 private:
  struct Group {
    int depth = 0;
    Transform transform;
    int64_t raw[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // off x y, ext cx cy, chOff x y, chExt cx cy
  };
  struct Shape {
    int depth = 0;  // 0: none open
    bool frame = false;
    bool placeholder = false;
    bool picture = false;  // a p:pic
    bool object = false;   // a graphic frame holding an embedded object
    bool chart = false;    // a graphic frame holding a chart
    bool named = false;    // its cNvPr was read
    std::string object_name;
    std::string blip;      // the relationship of its picture, if any
    bool linked = false;   // its picture is linked, not embedded
    std::string alt;
    double crop[4] = {0, 0, 0, 0};
    std::string type;
    std::string idx;
    Box box;  // as the part gives it, before the groups
  };

  bool Failed() {
    if (!built_.failed()) return false;
    stop = built_;
    return true;
  }

  void StartPresentation(std::string_view local, const XmlAttributes& atts) {
    if (local == "sld" || local == "notes") {
      // A part is one slide, however often its root is repeated inside it.
      if (root_++ > 0) return;
      hidden = pptx::IsFalse(atts.Get({}, "show"));
      if (owns_slide_) builder_.BeginSlide(context_.slide, hidden);
    } else if (local == "spTree" || local == "grpSp") {
      Group group;
      group.depth = depth_;
      if (!groups_.empty()) group.transform = groups_.back().transform;
      groups_.push_back(group);
    } else if (local == "grpSpPr" && !groups_.empty() && groups_.back().depth == depth_ - 1) {
      properties_depth_ = depth_;
    } else if ((local == "sp" || local == "cxnSp" || local == "graphicFrame" || local == "pic") &&
               shape_.depth == 0) {
      shape_ = Shape();
      shape_.depth = depth_;
      shape_.frame = local == "graphicFrame";
      shape_.picture = local == "pic";
    } else if (shape_.depth == 0) {
      if (local == "cNvPr" && IsTrue(atts.Get({}, "hidden"))) skip_until_ = depth_ - 2;
    } else if (local == "cNvPr") {
      if (IsTrue(atts.Get({}, "hidden"))) skip_until_ = depth_ - 2;
      if (!shape_.named) {
        // The alternate text, else the picture's title.
        shape_.named = true;
        shape_.alt = std::string(atts.Get({}, "descr"));
        if (shape_.alt.empty()) shape_.alt = std::string(atts.Get({}, "title"));
      }
    } else if (local == "oleObj" && shape_.frame) {
      shape_.object = true;
      // What the object is, as its program named it ("Chart"), kept short.
      std::string_view name = atts.Get({}, "name");
      if (name.size() > kMostObjectName) {
        size_t cut = kMostObjectName;  // not inside a character
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut);
      }
      shape_.object_name = std::string(name);
    } else if (local == "ph") {
      shape_.placeholder = true;
      shape_.type = std::string(atts.Get({}, "type"));
      shape_.idx = std::string(atts.Get({}, "idx"));
    } else if (local == "spPr" && depth_ == shape_.depth + 1) {
      properties_depth_ = depth_;
    } else if (local == "xfrm" && shape_.frame && depth_ == shape_.depth + 1) {
      xfrm_depth_ = depth_;
    } else if (local == "txBody" && depth_ == shape_.depth + 1 && !shape_.frame) {
      in_text_ = true;
      builder_.BeginShape(KindOf(), Place());
    }
  }

  void EndPresentation(std::string_view local, int depth) {
    if (depth == properties_depth_) properties_depth_ = 0;
    if (depth == xfrm_depth_) xfrm_depth_ = 0;
    if (local == "txBody" && in_text_ && depth == shape_.depth + 1) {
      in_text_ = false;
      builder_.EndShape();
    } else if (depth == shape_.depth) {
      EndPicture();
      shape_ = Shape();
    } else if (local == "grpSpPr" && !groups_.empty() && groups_.back().depth == depth - 1) {
      Resolve(groups_.back());
    } else if ((local == "spTree" || local == "grpSp") && !groups_.empty() &&
               groups_.back().depth == depth) {
      groups_.pop_back();
    } else if ((local == "sld" || local == "notes") && root_ > 0 && --root_ == 0) {
      if (owns_slide_) builder_.EndSlide();
    }
  }

  void StartDrawing(std::string_view local, const XmlAttributes& atts) {
    if (local == "xfrm" && properties_depth_ > 0 && depth_ == properties_depth_ + 1) {
      xfrm_depth_ = depth_;
      return;
    }
    if (xfrm_depth_ > 0 && depth_ == xfrm_depth_ + 1) {
      Place(local, atts);
      return;
    }
    if (shape_.depth > 0 && !in_text_ && !in_table_) {
      if (local == "blip" && shape_.blip.empty() && !shape_.linked) {
        shape_.blip = std::string(pptx::RelationshipAttribute(atts, "embed"));
        shape_.linked = shape_.blip.empty() && !pptx::RelationshipAttribute(atts, "link").empty();
        return;
      }
      if (local == "srcRect" && !shape_.blip.empty()) {
        // Thousandths of a percent of the picture's size.
        const char* edges[] = {"l", "t", "r", "b"};
        for (int i = 0; i < 4; ++i) {
          shape_.crop[i] = static_cast<double>(ParseInt(atts.Get({}, edges[i]), 0, 100000, 0)) /
                           100000.0;
        }
        return;
      }
    }
    if (shape_.frame) {
      if (StartTable(local, atts)) return;
    }
    if (in_text_ && builder_.InTextShape()) text_.Start(local, atts);
  }

  void EndDrawing(std::string_view local, int depth) {
    if (depth == xfrm_depth_) xfrm_depth_ = 0;
    if (in_text_ && builder_.InTextShape()) text_.End(local);
    if (!shape_.frame) return;
    if (local == "txBody" && in_text_) {
      in_text_ = false;
    } else if (local == "tc" && in_cell_) {
      in_cell_ = false;
      builder_.EndCell();
    } else if (local == "tr") {
      builder_.EndRow();
    } else if (local == "tbl" && in_table_) {
      in_table_ = false;
      if (!table_begun_) BeginTable();
      builder_.EndTable();
    }
  }

  // The elements of a table; whether `local` was one.
  bool StartTable(std::string_view local, const XmlAttributes& atts) {
    if (local == "tbl" && !in_table_) {
      in_table_ = true;
      table_begun_ = false;
      header_row_ = false;
      widths_.clear();
      grid_columns_ = 0;
    } else if (!in_table_) {
      return false;
    } else if (local == "tblPr") {
      header_row_ = IsTrue(atts.Get({}, "firstRow"));
    } else if (local == "gridCol" && !table_begun_) {
      if (!CountGridColumn()) return true;
      widths_.push_back(ParseInt(atts.Get({}, "w"), 0, kFar, 0));
    } else if (local == "tr") {
      if (!table_begun_) BeginTable();
      builder_.BeginRow();
    } else if (local == "tc" && !in_cell_) {
      in_cell_ = true;
      const bool covered = IsTrue(atts.Get({}, "hMerge")) || IsTrue(atts.Get({}, "vMerge"));
      builder_.BeginCell(static_cast<int>(ParseInt(atts.Get({}, "gridSpan"), 1, kMostGridColumns, 1)),
                         static_cast<int>(ParseInt(atts.Get({}, "rowSpan"), 1, 1 << 20, 1)),
                         covered);
    } else if (local == "txBody" && in_cell_) {
      in_text_ = true;
    } else {
      return false;
    }
    return true;
  }

  // A grid is held whole before its rows; its columns are bounded apart
  // from its cells, which count as paragraphs.
  bool CountGridColumn() {
    if (++grid_columns_ <= kMostGridColumns) return true;
    stop = DeckError{Status::Kind::kDeckTooLarge,
                     "a table of more than " + std::to_string(kMostGridColumns) + " columns"};
    return false;
  }

  void BeginTable() {
    table_begun_ = true;
    builder_.BeginTable(Place(), std::move(widths_), header_row_);
    widths_.clear();
  }

  // The open shape's picture, or what stands for it, for the reader.
  void EndPicture() {
    PictureRef ref;
    if (!shape_.blip.empty()) {
      const auto r = context_.relationships == nullptr
                         ? nullptr
                         : [&]() -> const pptx::Relationship* {
                             const auto it = context_.relationships->find(shape_.blip);
                             return it == context_.relationships->end() ? nullptr : &it->second;
                           }();
      if (r == nullptr) {
        ref.failure = "missing picture";
      } else if (r->external) {
        ref.failure = "linked picture";
      } else {
        ref.part = r->target;
      }
    } else if (shape_.linked) {
      ref.failure = "linked picture";
    } else if (shape_.object) {
      ref.failure = "embedded object";
      if (!shape_.object_name.empty()) ref.failure += " (" + shape_.object_name + ")";
    } else if (shape_.chart) {
      ref.failure = "chart";
    } else {
      return;
    }
    ref.alt = std::move(shape_.alt);
    ref.box = Place();
    std::copy(std::begin(shape_.crop), std::end(shape_.crop), std::begin(ref.crop));
    pictures.push_back(std::move(ref));
  }

  void Defer(bool chart, std::string_view id) {
    if (chart) shape_.chart = true;
    if (id.empty() || context_.relationships == nullptr) return;
    const auto r = context_.relationships->find(std::string(id));
    if (r == context_.relationships->end() || r->second.external) return;
    deferred.push_back({chart, r->second.target, Place()});
  }

  // An a:off, a:ext, a:chOff or a:chExt of the transform being read.
  void Place(std::string_view local, const XmlAttributes& atts) {
    const bool offset = local == "off" || local == "chOff";
    if (!offset && local != "ext" && local != "chExt") return;
    const int64_t a = ParseInt(atts.Get({}, offset ? "x" : "cx"), -kFar, kFar, 0);
    const int64_t b = ParseInt(atts.Get({}, offset ? "y" : "cy"), -kFar, kFar, 0);
    if (shape_.depth > 0) {
      if (local == "off") {
        shape_.box.x = a;
        shape_.box.y = b;
        shape_.box.known = true;
      } else if (local == "ext") {
        shape_.box.width = std::max<int64_t>(0, a);
        shape_.box.height = std::max<int64_t>(0, b);
      }
    } else if (!groups_.empty()) {
      const int at = local == "off" ? 0 : local == "ext" ? 2 : local == "chOff" ? 4 : 6;
      groups_.back().raw[at] = a;
      groups_.back().raw[at + 1] = b;
    }
  }

  // A group's place in its parent's coordinates, and its children's
  // coordinates mapped onto it.
  void Resolve(Group& group) {
    const Transform parent =
        groups_.size() > 1 ? groups_[groups_.size() - 2].transform : Transform();
    const int64_t* r = group.raw;
    const double sx = r[6] > 0 ? static_cast<double>(r[2]) / static_cast<double>(r[6]) : 1.0;
    const double sy = r[7] > 0 ? static_cast<double>(r[3]) / static_cast<double>(r[7]) : 1.0;
    Transform t;
    t.ax = parent.ax * sx;
    t.bx = parent.ax * (static_cast<double>(r[0]) - static_cast<double>(r[4]) * sx) + parent.bx;
    t.ay = parent.ay * sy;
    t.by = parent.ay * (static_cast<double>(r[1]) - static_cast<double>(r[5]) * sy) + parent.by;
    group.transform = t;
  }

  // Where the open shape stands on the slide.
  Box Place() const {
    Box box = shape_.box;
    if (!box.known && shape_.placeholder) return inherited_.Find(shape_.type, shape_.idx);
    if (!box.known || groups_.empty()) return box;
    const Transform& t = groups_.back().transform;
    Box out;
    out.known = true;
    out.x = Clamp(t.ax * static_cast<double>(box.x) + t.bx);
    out.y = Clamp(t.ay * static_cast<double>(box.y) + t.by);
    out.width = std::max<int64_t>(0, Clamp(t.ax * static_cast<double>(box.width)));
    out.height = std::max<int64_t>(0, Clamp(t.ay * static_cast<double>(box.height)));
    return out;
  }

  ShapeKind KindOf() const {
    return shape_.placeholder ? PlaceholderKind(shape_.type) : ShapeKind::kText;
  }

  static constexpr uint64_t kMostGridColumns = 1000;
  static constexpr size_t kMostObjectName = 64;

  SlideBuilder& builder_;
  const DeckError& built_;
  const LinkContext& context_;
  const Inherited& inherited_;
  bool owns_slide_;
  TextReader text_;
  pptx::MathReader math_;
  int depth_ = 0;
  int skip_until_ = 0;  // the depth of an element left out whole, or 0
  // For each alternate content open, whether one of its choices (or its
  // fallback) has been read.
  // What the slide has been given so far, to tell whether a choice said
  // anything.
  size_t Content() const { return builder_.content() + pictures.size() + deferred.size(); }

  // The alternate content open around the element being read: whether
  // one of its choices (or its fallback) has been taken, the depth of the
  // choice being read, and the count of content when it began.
  struct Alternate {
    bool taken = false;
    int depth = 0;
    size_t content = 0;
  };
  std::vector<Alternate> alternates_;
  int root_ = 0;
  std::vector<Group> groups_;
  Shape shape_;
  int properties_depth_ = 0;
  int xfrm_depth_ = 0;
  bool in_text_ = false;
  bool in_table_ = false;
  bool table_begun_ = false;
  bool in_cell_ = false;
  bool header_row_ = false;
  std::vector<int64_t> widths_;
  uint64_t grid_columns_ = 0;
};

// Hands the builder a paragraph read before (a diagram's).
void Replay(SlideBuilder& builder, const model::Paragraph& p) {
  builder.BeginParagraph(p.level);
  builder.SetMark(p.mark);
  for (const model::Run& run : p.runs) {
    switch (run.kind) {
      case model::Run::Kind::kText:
        builder.LinkRun(run.text, run.format, run.link, run.link_slide);
        break;
      case model::Run::Kind::kLineBreak:
        builder.LineBreak();
        break;
      case model::Run::Kind::kTab:
        builder.Run("\t", run.format);
        break;
      case model::Run::Kind::kSlideNumber:
        builder.SlideNumber(run.text, run.format);
        break;
      case model::Run::Kind::kMath:
        if (run.formula != nullptr) builder.Math(*run.formula, run.text, run.text.size());
        break;
    }
  }
  builder.EndParagraph();
}

DeckError NoSlides() { return DeckError{Status::Kind::kNotPresentation, "no slides"}; }

// The deck's layouts and masters, each read once by part name.
class Layouts {
 public:
  Layouts(Archive& archive, Budget& budget) : archive_(archive), budget_(budget) {}

  // The layout of a slide with `relationships`, and its master.
  bool For(const pptx::Relationships& relationships, Inherited& out, DeckError& error) {
    out = Inherited();
    for (const auto& [id, r] : relationships) {
      if (r.type != "slideLayout" || r.external) continue;
      if (!Get(layouts_, r.target, out.layout, error)) return false;
      if (out.layout != nullptr && !out.layout->master.empty()) {
        if (!Get(masters_, out.layout->master, out.master, error)) return false;
      }
      break;
    }
    return true;
  }

 private:
  using Cache = std::unordered_map<std::string, pptx::PlaceholderPart>;
  bool Get(Cache& cache, const std::string& part, const pptx::PlaceholderPart*& out,
           DeckError& error) {
    out = nullptr;
    auto it = cache.find(part);
    if (it == cache.end()) {
      if (!archive_.Has(part)) return true;
      pptx::PlaceholderPart read;
      if (!pptx::ReadPlaceholders(archive_, part, budget_, read, error)) return false;
      it = cache.emplace(part, std::move(read)).first;
    }
    out = &it->second;
    return true;
  }

  Archive& archive_;
  Budget& budget_;
  Cache layouts_;
  Cache masters_;
};

}  // namespace

bool ReadPptxSlideXml(std::string_view xml, model::Slide& slide, bool& hidden, size_t text_limit,
                      DeckError& error) {
  DeckLimits limits;
  limits.text_bytes = text_limit;
  Budget budget(limits);
  model::Presentation deck;
  DeckError built;
  SlideBuilder builder(deck, budget, built, /*keep_hidden=*/true);
  LinkContext context;
  context.slide = slide.number;
  const Inherited inherited;
  SlideHandler handler(builder, built, context, inherited, /*owns_slide=*/true);
  if (!ParseXml(xml, "slide", handler, limits.xml_depth, error)) return false;
  if (built.failed()) {
    error = built;
    return false;
  }
  if (!deck.slides.empty()) slide = std::move(deck.slides.front());
  hidden = handler.hidden;
  return true;
}

bool ReadPptx(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget) {
  pptx::PresentationPart presentation;
  if (!pptx::ReadPresentation(archive, std::string(kPresentationPart), budget, presentation,
                              error)) {
    return false;
  }
  if (!presentation.presentation) {
    error = DeckError{Status::Kind::kNotPresentation,
                      std::string(kPresentationPart) + " holds no presentation"};
    return false;
  }
  deck.slide_width = presentation.slide_width;
  deck.slide_height = presentation.slide_height;
  if (presentation.slide_relationships.empty()) {
    error = NoSlides();
    return false;
  }
  pptx::Relationships relationships;
  if (!pptx::ReadRelationshipsPart(archive, std::string(kPresentationRels), "ppt",
                                    relationships, error)) {
    return false;
  }
  size_t named = 0;
  for (const auto& [id, r] : relationships) named += r.type == "slide" && !r.external;
  if (!budget.SlidesNamed(named, error)) return false;

  // The slides' parts in presentation order, and each part's number.
  std::vector<std::string> parts;
  std::unordered_map<std::string, int> numbers;
  for (const std::string& id : presentation.slide_relationships) {
    const int number = static_cast<int>(parts.size()) + 1;
    const auto target = relationships.find(id);
    if (target == relationships.end() || target->second.type != "slide" ||
        target->second.external) {
      error = DeckError{Status::Kind::kDamagedDeck, "slide " + std::to_string(number) +
                                            " has no part in " + std::string(kPresentationRels)};
      return false;
    }
    parts.push_back(target->second.target);
    numbers.emplace(target->second.target, number);
  }
  // The section each slide opens, by the slide's id.
  std::unordered_map<std::string, const std::string*> opens;
  for (const auto& section : presentation.sections) {
    if (!section.slide_ids.empty()) opens.emplace(section.slide_ids.front(), &section.name);
  }

  DeckError built;
  SlideBuilder builder(deck, budget, built);
  builder.SetSlideSize(presentation.slide_width, presentation.slide_height);
  Layouts layouts(archive, budget);
  PictureParts pictures(archive);
  auto failed = [&built, &error] {
    if (!built.failed()) return false;
    error = built;
    return true;
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const int number = static_cast<int>(i) + 1;
    pptx::Relationships slide_relationships;
    if (!pptx::ReadRelationships(archive, part, slide_relationships, error)) return false;
    Inherited inherited;
    if (!layouts.For(slide_relationships, inherited, error)) return false;
    LinkContext context{&slide_relationships, &numbers, number, static_cast<int>(parts.size())};

    if (i < presentation.slide_ids.size()) {
      const auto section = opens.find(presentation.slide_ids[i]);
      if (section != opens.end()) builder.BeginSection(*section->second);
    }
    builder.BeginSlide(number, false);
    SlideHandler slide(builder, built, context, inherited, /*owns_slide=*/false);
    if (!ParsePart(archive, part, slide, error)) return false;
    builder.SetHidden(slide.hidden);
    for (const Deferred& frame : slide.deferred) {
      if (!archive.Has(frame.part)) continue;
      builder.BeginShape(ShapeKind::kText, frame.box);
      if (frame.chart) {
        if (!pptx::ReadChartTitle(archive, frame.part, builder, built, context, error)) {
          return false;
        }
      } else {
        std::vector<model::Paragraph> paragraphs;
        if (!pptx::ReadDiagram(archive, frame.part, budget, paragraphs, error)) return false;
        for (const model::Paragraph& p : paragraphs) Replay(builder, p);
      }
      builder.EndShape();
      if (failed()) return false;
    }
    if (!slide.hidden) {
      for (PictureRef& ref : slide.pictures) {
        model::Picture picture;
        picture.alt = std::move(ref.alt);
        picture.failure = std::move(ref.failure);
        if (!ref.part.empty() && !pictures.Get(ref.part, picture, error)) return false;
        if (picture.shown()) {
          picture.crop_left = ref.crop[0];
          picture.crop_top = ref.crop[1];
          picture.crop_right = ref.crop[2];
          picture.crop_bottom = ref.crop[3];
        }
        if (!budget.Text(picture.alt.size() + 1, error)) return false;
        builder.Picture(ref.box, std::move(picture));
      }
    }
    for (const auto& [id, r] : slide_relationships) {
      if (r.type != "notesSlide" || r.external || !archive.Has(r.target)) continue;
      pptx::Relationships notes_relationships;
      if (!pptx::ReadRelationships(archive, r.target, notes_relationships, error)) return false;
      LinkContext notes_context = context;
      notes_context.relationships = &notes_relationships;
      const Inherited none;
      builder.BeginNotes();
      SlideHandler notes(builder, built, notes_context, none, /*owns_slide=*/false);
      if (!ParsePart(archive, r.target, notes, error)) return false;
      builder.EndNotes();
      break;
    }
    builder.EndSlide();
    if (failed()) return false;
  }
  return true;
}

}  // namespace foilsmith::deck
