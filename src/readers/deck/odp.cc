// OpenDocument presentations: the pages of content.xml in order, and on
// each page every shape with text (frames with a text box, custom shapes,
// rectangles, lines and the rest, in groups at any depth) at its place,
// tables, the notes page's notes frame, the titles of embedded charts and
// formula objects (as math; their replacement pictures not shown).
// The automatic styles give hidden pages and shapes, bold, italic and
// raised or lowered text, table column widths and list marks. Links to a
// page by its name are resolved once every page is read.
// OpenDocument presentations have no named sections.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/deck/formats.h"
#include "readers/deck/odp_objects.h"
#include "readers/deck/picture_part.h"
#include "readers/deck/odp_styles.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {
namespace {

constexpr std::string_view kContentPart = "content.xml";

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kDrawOooNs = "http://openoffice.org/2010/draw";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kXlinkNs = "http://www.w3.org/1999/xlink";
constexpr std::string_view kPresentationNs =
    "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0";
constexpr std::string_view kFoNs = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr std::string_view kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

// The page the pictures are sized by, in micrometres, where styles.xml
// does not give it: Impress's default 16:9 page.
constexpr int64_t kPageWidth = 280000;
constexpr int64_t kPageHeight = 157500;

// What one part of a formula (an element of its MathML) is counted as,
// in bytes of slide text: its node in the tree takes more room than a
// character.
constexpr size_t kMathPartBytes = 16;

// A table wider than this has its further columns' widths guessed: a
// repeat count costs nothing in the file.
constexpr int kMostColumns = 1000;

// A crop is four lengths: more than this is no crop.
constexpr size_t kMostClipBytes = 256;

// The drawing elements that are shapes; others (a group, a shape's text
// box or geometry, an image) belong to one or hold them.
constexpr std::string_view kShapes[] = {
    "caption", "circle",  "connector", "control", "custom-shape",
    "ellipse", "frame",   "line",      "measure", "page-thumbnail",
    "path",    "polygon", "polyline",  "rect",    "regular-polygon",
};

bool IsShape(std::string_view local) {
  for (std::string_view shape : kShapes) {
    if (local == shape) return true;
  }
  return false;
}

class ContentHandler : public XmlHandler {
 public:
  ContentHandler(model::Presentation& deck, Budget& budget, Archive* archive)
      : builder_(deck, budget, stop), budget_(budget), archive_(archive) {
    // The deck's own page, where styles.xml gave it before.
    if (deck.slide_width > 0 && deck.slide_height > 0) {
      builder_.SetSlideSize(deck.slide_width, deck.slide_height);
    } else {
      builder_.SetSlideSize(kPageWidth, kPageHeight);
    }
    if (archive_ != nullptr) pictures_.emplace(*archive_);
  }

  bool presentation = false;  // office:presentation seen
  int pages = 0;              // pages seen, hidden ones too

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    ++depth_;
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
    } else if (!in_page_) {
      if (name.ns == kTextNs) StartListStyleElement(name, atts);
    } else if (name.ns == kPresentationNs && name.local == "notes") {
      builder_.BeginNotes();
      in_notes_ = true;
    } else if (name.ns == kSvgNs && (name.local == "title" || name.local == "desc") &&
               frame_.depth > 0 && depth_ == frame_.depth + 1) {
      alt_depth_ = 1;
      alt_text_.clear();
    } else if (name.ns == kTableNs) {
      // A table's frame may name a preview of it: the table is written.
      if (name.local == "table" && frame_.depth > 0) frame_.table = true;
      StartTableElement(name, atts);
    } else if (name.ns == kTextNs) {
      StartTextElement(name, atts);
    }
  }

  void EndElement(const XmlName& name) override {
    end_depth_ = depth_--;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (alt_depth_ > 0 && name.ns == kSvgNs) {
      alt_depth_ = 0;
      // The description is the alternate text; the title stands in for it.
      if (name.local == "desc" || frame_.alt.empty()) frame_.alt = alt_text_;
      return;
    }
    if (name.ns == kStyleNs && name.local == "style") {
      style_ = nullptr;
    } else if (name.ns == kDrawNs) {
      EndDrawElement(name);
    } else if (!in_page_) {
      if (name.ns == kTextNs && name.local == "list-style") list_style_ = nullptr;
    } else if (name.ns == kPresentationNs && name.local == "notes") {
      builder_.EndNotes();
      in_notes_ = false;
    } else if (name.ns == kTableNs) {
      EndTableElement(name);
    } else if (name.ns == kTextNs) {
      EndTextElement(name);
    }
  }

  void CharacterData(std::string_view text) override {
    if (alt_depth_ > 0 && skip_ == 0) {
      if (alt_text_.size() + text.size() <= kMostAltBytes) alt_text_.append(text);
      return;
    }
    if (skip_ > 0 || !paragraph_open_) return;
    // White space runs collapse to one blank; a blank at the start of the
    // paragraph goes.
    if (field_ > 0) {
      AppendOdpText(field_text_, text, after_space_);
      return;
    }
    collapsed_.clear();
    AppendOdpText(collapsed_, text, after_space_);
    AddText(collapsed_);
  }

  // Points each link to a page by its name ("#Name") at that slide's
  // number; a link to a name no page has keeps its text alone.
  void ResolveLinks(model::Presentation& deck) const {
    const auto resolve = [this](model::Paragraph& paragraph) {
      for (model::Run& run : paragraph.runs) {
        if (run.link.empty() || run.link[0] != '#') continue;
        const auto found = page_names_.find(run.link.substr(1));
        run.link_slide = found == page_names_.end() ? 0 : found->second;
        run.link.clear();
      }
    };
    for (model::Slide& slide : deck.slides) {
      resolve(slide.title);
      for (model::Band& band : slide.bands) {
        for (model::Column& column : band.columns) {
          for (model::Block& block : column.blocks) {
            for (model::Paragraph& p : block.paragraphs) resolve(p);
            for (auto& row : block.table.rows) {
              for (model::Cell& cell : row) {
                for (model::Paragraph& p : cell.paragraphs) resolve(p);
              }
            }
          }
        }
      }
      for (model::Paragraph& p : slide.notes) resolve(p);
    }
  }

 private:
  // A shape read: whether it was given to the builder (a shape inside a
  // paragraph's text is not: its text joins the paragraph), its place, and
  // the list style its style gives its lists.
  struct OpenShape {
    bool begun = false;
    Box box;
    std::string list_style;
    int writing_mode = 0;  // its style's, for paragraphs whose own says none
  };
  // A text:list read: the list style in force, the number its first item
  // has (0: the style's), its items so far, and what the current item
  // (or header) has held.
  struct OpenList {
    std::string style;
    int start = 0;
    int items = 0;
    bool header = false;
    int paragraphs = 0;  // paragraphs of the current item or header
  };

  // Annotations, footnotes and tracked changes are not slide text.
  static bool IsSkipped(const XmlName& name) {
    return (name.ns == kOfficeNs && name.local == "annotation") ||
           (name.ns == kTextNs && (name.local == "note" || name.local == "tracked-changes"));
  }

  void StartStyleElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "style") {
      style_ = &styles_[std::string(atts.Get(kStyleNs, "name"))];
      *style_ = OdpStyle();
      budget_.Styles(styles_.size() + list_styles_.size(), stop);
    } else if (style_ == nullptr || list_style_ != nullptr) {
      return;
    } else if (name.local == "text-properties") {
      style_->bold = ParseOdpWeight(atts.Get(kFoNs, "font-weight"));
      const std::string_view italic = atts.Get(kFoNs, "font-style");
      if (!italic.empty()) style_->italic = italic == "italic" || italic == "oblique";
      style_->script = ParseOdpTextPosition(atts.Get(kStyleNs, "text-position"));
    } else if (name.local == "paragraph-properties") {
      style_->writing_mode = ParseOdpWritingMode(atts.Get(kStyleNs, "writing-mode"));
    } else if (name.local == "drawing-page-properties") {
      style_->hidden_page = atts.Get(kPresentationNs, "visibility") == "hidden";
    } else if (name.local == "graphic-properties") {
      style_->hidden_shape = atts.Get(kDrawNs, "visible") == "false";
      const std::string_view clip = atts.Get(kFoNs, "clip");
      if (clip.size() <= kMostClipBytes) style_->clip = std::string(clip);
    } else if (name.local == "table-column-properties") {
      int64_t width = 0;
      if (ParseOdpLength(atts.Get(kStyleNs, "column-width"), width) && width > 0) {
        style_->column_width = width;
      }
    }
  }

  // A text:list-style and its levels; one inside a style:style (as a
  // presentation or graphic style holds one) is that style's.
  void StartListStyleElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "list-style") {
      std::string key(atts.Get(kStyleNs, "name"));
      if (style_ != nullptr) {
        // A style's own list style goes by a name no list style has.
        if (key.empty()) key = "\x01" + std::to_string(styles_.size());
        style_->list_style = key;
      }
      list_style_ = &list_styles_[key];
      *list_style_ = OdpListStyle();
      budget_.Styles(styles_.size() + list_styles_.size(), stop);
      return;
    }
    if (list_style_ == nullptr) return;
    const int level = ParseOdpCount(atts.Get(kTextNs, "level"), 0, kOdpListLevels + 1);
    if (level < 1 || level > kOdpListLevels) return;
    model::ListMark& mark = list_style_->levels[static_cast<size_t>(level - 1)];
    if (name.local == "list-level-style-bullet") {
      mark = OdpBulletMark(atts.Get(kTextNs, "bullet-char", "\xE2\x80\xA2"));
    } else if (name.local == "list-level-style-number") {
      mark = OdpNumberMark(atts.Get(kStyleNs, "num-format"), atts.Get(kStyleNs, "num-prefix"),
                           atts.Get(kStyleNs, "num-suffix"), atts.Get(kTextNs, "start-value"));
    } else if (name.local == "list-level-style-image") {
      mark = model::ListMark();
    }
  }

  const OdpStyle* FindStyle(std::string_view name) const {
    if (name.empty()) return nullptr;
    const auto found = styles_.find(std::string(name));
    return found == styles_.end() ? nullptr : &found->second;
  }

  const OdpListStyle* FindListStyle(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto found = list_styles_.find(name);
    return found == list_styles_.end() ? nullptr : &found->second;
  }

  void StartDrawElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "page") {
      if (!presentation || in_page_) return;
      // Every page is a slide read, a hidden one too.
      if (!budget_.Slide(stop)) return;
      ++pages;
      in_page_ = true;
      page_names_.emplace(std::string(atts.Get(kDrawNs, "name")), pages);
      const OdpStyle* style = FindStyle(atts.Get(kDrawNs, "style-name"));
      builder_.BeginSlide(pages, (style != nullptr && style->hidden_page) ||
                                     atts.Get(kPresentationNs, "visibility") == "hidden");
      return;
    }
    if (!in_page_) return;
    const bool shape = IsShape(name.local);
    if (shape || name.local == "g" || name.local == "a") {
      const OdpStyle* style = FindStyle(atts.Get(kDrawNs, "style-name"));
      if (atts.Get(kDrawNs, "display") == "none" || atts.Get(kDrawOooNs, "display") == "none" ||
          (style != nullptr && style->hidden_shape)) {
        ++skip_;  // the shape and all it holds
        return;
      }
    }
    if (shape) {
      if (name.local == "frame" && paragraph_depth_ == 0 && frame_.depth == 0) {
        frame_ = Frame();
        frame_.depth = depth_;
        frame_.box = OdpBoxOf(atts);
        if (const OdpStyle* style = FindStyle(atts.Get(kDrawNs, "style-name"))) {
          frame_.clip = style->clip;
        }
      }
      StartShape(name, atts);
    } else if (name.local == "object" || name.local == "object-ole") {
      ReadObject(name.local == "object-ole", atts.Get(kXlinkNs, "href"));
    } else if (name.local == "image" && frame_.depth > 0 && !frame_.image) {
      // The frame's first image: its picture, or an object's replacement.
      frame_.image = true;
      frame_.href = std::string(atts.Get(kXlinkNs, "href"));
    }
  }

  void StartShape(const XmlName& name, const XmlAttributes& atts) {
    OpenShape shape;
    if (paragraph_depth_ > 0) {
      shapes_.push_back(std::move(shape));
      return;
    }
    shape.begun = true;
    shape.box = OdpBoxOf(atts);
    const OdpStyle* style = FindStyle(atts.Get(kPresentationNs, "style-name"));
    if (style == nullptr || style->list_style.empty()) {
      style = FindStyle(atts.Get(kDrawNs, "style-name"));
    }
    if (style != nullptr) shape.list_style = style->list_style;
    for (const std::string_view style_name : {atts.Get(kPresentationNs, "style-name"),
                                              atts.Get(kDrawNs, "style-name")}) {
      const OdpStyle* own = FindStyle(style_name);
      if (own != nullptr && own->writing_mode != 0) {
        shape.writing_mode = own->writing_mode;
        break;
      }
    }
    builder_.BeginShape(KindOf(name, atts), shape.box);
    shapes_.push_back(std::move(shape));
    next_numbers_.fill(0);
  }

  ShapeKind KindOf(const XmlName& name, const XmlAttributes& atts) const {
    if (name.local == "page-thumbnail") return ShapeKind::kOther;
    const std::string_view cls = atts.Get(kPresentationNs, "class");
    // On the notes page, only the notes frame is notes.
    if (in_notes_) return cls == "notes" ? ShapeKind::kBody : ShapeKind::kOther;
    if (cls == "title") return ShapeKind::kTitle;
    if (cls == "outline" || cls == "subtitle") return ShapeKind::kBody;
    if (cls == "header" || cls == "footer" || cls == "date-time" || cls == "page-number" ||
        cls == "page" || cls == "notes" || cls == "handout") {
      return ShapeKind::kOther;
    }
    return ShapeKind::kText;
  }

  void EndDrawElement(const XmlName& name) {
    if (name.local == "page") {
      if (!in_page_) return;
      in_page_ = false;
      builder_.EndSlide();
      return;
    }
    if (!in_page_ || !IsShape(name.local) || shapes_.empty()) return;
    if (name.local == "frame" && frame_.depth == end_depth_) EndFrame();
    if (shapes_.back().begun) builder_.EndShape();
    shapes_.pop_back();
  }

  // A frame's picture, or the placeholder of an object without one. The
  // picture is read only from inside the archive, by a name that stays
  // in it; on a hidden page it is not read.
  void EndFrame() {
    Frame frame = std::move(frame_);
    frame_ = Frame();
    if (in_notes_ || builder_.hidden() || frame.table || frame.formula ||
        (!frame.image && frame.object.empty())) {
      return;
    }
    model::Picture picture;
    picture.alt = std::move(frame.alt);
    std::string part;
    if (frame.image && pictures_ && OdpObjectFolder(frame.href, part) && !part.empty()) {
      if (!pictures_->Get(part, picture, stop)) return;
      // An object whose replacement cannot be shown is named by its kind.
      if (!picture.shown() && !frame.object.empty()) {
        picture.failure = frame.object;
        picture.unconverted.clear();
      }
      // A cropped picture: fo:clip measures the crop on the picture at its
      // natural size: a drawing's in points, a bitmap's pixels at the
      // 96 to the inch that Impress takes for them.
      if (picture.shown() && !frame.clip.empty()) {
        const double unit = picture.extension == "pdf" ? 25400.0 / 72 : 25400.0 / 96;
        double crop[4];
        if (ParseOdpClip(frame.clip, picture.width * unit, picture.height * unit, crop)) {
          picture.crop_top = crop[0];
          picture.crop_right = crop[1];
          picture.crop_bottom = crop[2];
          picture.crop_left = crop[3];
        }
      }
    } else if (frame.image) {
      picture.failure = frame.href.empty() ? "picture of unknown format" : "linked picture";
    } else {
      picture.failure = frame.object;
    }
    if (!budget_.Text(picture.alt.size() + 1, stop)) return;
    builder_.Picture(frame.box, std::move(picture));
  }

  // What a frame's draw:object shows: a formula as a paragraph of its own
  // (in a paragraph's text, where the frame stands in one, inline), a
  // chart's title as the frame's text; the chart's data stays out. An
  // object of another kind, or one that is missing, adds nothing.
  void ReadObject(bool ole, std::string_view href) {
    const bool in_frame = !shapes_.empty() && shapes_.back().begun && paragraph_depth_ == 0;
    const bool in_text = paragraph_open_ && field_ == 0;
    if (!in_frame && !in_text) return;
    if (in_frame && frame_.depth > 0) frame_.object = ole ? "embedded object" : "chart";
    const OdpObject* object = FindObject(href);
    if (object == nullptr) return;
    if (object->kind == OdpObject::Kind::kFormula) {
      // Its tree takes room beyond its text: each place it stands has its
      // parts counted with the slide text.
      model::Formula formula = *object->formula;
      const size_t nodes = object->parts * kMathPartBytes;
      if (!in_frame) {
        formula.display = false;
        builder_.Math(std::move(formula), object->text, nodes);
        after_space_ = false;
        return;
      }
      // The formula is the frame's: its replacement picture is not shown.
      if (frame_.depth > 0) frame_.formula = true;
      builder_.BeginParagraph(1);
      builder_.Math(std::move(formula), object->text, nodes);
      builder_.EndParagraph();
    } else if (object->kind == OdpObject::Kind::kChart && in_frame) {
      for (const std::string& paragraph : object->title) {
        builder_.BeginParagraph(1);
        builder_.Run(paragraph, RunFormat());
        builder_.EndParagraph();
      }
    }
  }

  // The object a draw:object's link names, read once however many frames
  // name it; none where the link leads out of the archive or the object
  // cannot be read.
  const OdpObject* FindObject(std::string_view href) {
    std::string folder;
    if (archive_ == nullptr || !OdpObjectFolder(href, folder)) return nullptr;
    auto found = objects_.find(folder);
    if (found == objects_.end()) {
      OdpObject object;
      if (!ReadOdpObject(*archive_, folder, object, stop)) return nullptr;
      found = objects_.emplace(folder, std::move(object)).first;
    }
    return &found->second;
  }

  // A table in a frame: its columns first, then rows of cells. A table
  // inside a cell is read as the text of that cell.
  void StartTableElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "table") {
      if (table_depth_++ > 0) return;
      table_open_ = paragraph_depth_ == 0 && !shapes_.empty() && shapes_.back().begun;
      table_begun_ = false;
      table_header_ = atts.Get(kTableNs, "use-first-row-styles") == "true";
      columns_.clear();
      return;
    }
    if (!TableOpen()) return;
    if (name.local == "table-column") {
      if (table_begun_) return;
      const int repeated =
          ParseOdpCount(atts.Get(kTableNs, "number-columns-repeated"), 1, kMostColumns);
      const OdpStyle* style = FindStyle(atts.Get(kTableNs, "style-name"));
      const int64_t width = style != nullptr ? style->column_width : 0;
      for (int i = 0; i < repeated && columns_.size() < static_cast<size_t>(kMostColumns); ++i) {
        columns_.push_back(width);
      }
    } else if (name.local == "table-header-rows") {
      if (!table_begun_) table_header_ = true;
    } else if (name.local == "table-row") {
      BeginTable();
      builder_.BeginRow();
    } else if (name.local == "table-cell" || name.local == "covered-table-cell") {
      BeginTable();
      builder_.BeginCell(
          ParseOdpCount(atts.Get(kTableNs, "number-columns-spanned"), 1, kMostColumns),
          ParseOdpCount(atts.Get(kTableNs, "number-rows-spanned"), 1, 100000),
          name.local == "covered-table-cell");
    }
  }

  void EndTableElement(const XmlName& name) {
    if (name.local == "table") {
      if (table_depth_ == 0) return;
      if (--table_depth_ > 0 || !table_open_) return;
      BeginTable();
      builder_.EndTable();
      table_open_ = false;
      return;
    }
    if (!TableOpen()) return;
    if (name.local == "table-row") {
      builder_.EndRow();
    } else if (name.local == "table-cell" || name.local == "covered-table-cell") {
      builder_.EndCell();
    }
  }

  // Whether a table's own rows and cells are being read (not a table's
  // inside one of its cells).
  bool TableOpen() const { return table_open_ && table_depth_ == 1; }

  // Gives the builder the table, once its columns are known: each as wide
  // as its style says; one without a width as wide as the others on
  // average (all alike where none has one).
  void BeginTable() {
    if (table_begun_) return;
    table_begun_ = true;
    int64_t known = 0;
    size_t count = 0;
    for (int64_t width : columns_) {
      if (width > 0) {
        known += width;
        ++count;
      }
    }
    const int64_t average = count > 0 ? known / static_cast<int64_t>(count) : 1;
    for (int64_t& width : columns_) {
      if (width <= 0) width = average > 0 ? average : 1;
    }
    builder_.BeginTable(shapes_.back().box, std::move(columns_), table_header_);
    columns_.clear();
  }

  bool CollectingFrame() const { return in_page_ && builder_.InTextShape(); }

  void StartTextElement(const XmlName& name, const XmlAttributes& atts) {
    if (name.local == "list") {
      StartList(atts);
    } else if (name.local == "list-item" || name.local == "list-header") {
      if (lists_.empty()) return;
      OpenList& list = lists_.back();
      list.header = name.local == "list-header";
      list.paragraphs = 0;
      if (list.header) return;
      if (list.items++ == 0) {
        const std::string_view start = atts.Get(kTextNs, "start-value");
        if (!start.empty()) list.start = ParseOdpCount(start, 1, 100000);
      }
    } else if (name.local == "p" || name.local == "h") {
      if (paragraph_depth_++ > 0) return;
      StartParagraph(atts);
    } else if (!paragraph_open_) {
      return;
    } else if (name.local == "span") {
      RunFormat format = formats_.back();
      if (const OdpStyle* style = FindStyle(atts.Get(kTextNs, "style-name"))) {
        style->ApplyTo(format);
      }
      formats_.push_back(format);
    } else if (name.local == "a") {
      links_.emplace_back(atts.Get(kXlinkNs, "href"));
    } else if (name.local == "page-number") {
      if (field_++ == 0) field_text_.clear();
    } else if (field_ > 0) {
      return;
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
      if (lists_.empty()) return;
      const OpenList& list = lists_.back();
      const size_t level = std::min(lists_.size(), next_numbers_.size()) - 1;
      next_numbers_[level] = StartOf(list) + list.items;
      lists_.pop_back();
    } else if (name.local == "p" || name.local == "h") {
      if (paragraph_depth_ == 0 || --paragraph_depth_ > 0) return;
      if (paragraph_open_) builder_.EndParagraph();
      paragraph_open_ = false;
      formats_.clear();
      links_.clear();
      field_ = 0;
      if (!lists_.empty()) ++lists_.back().paragraphs;
    } else if (!paragraph_open_) {
      return;
    } else if (name.local == "span") {
      if (formats_.size() > 1) formats_.pop_back();
    } else if (name.local == "a") {
      if (!links_.empty()) links_.pop_back();
    } else if (name.local == "page-number" && field_ > 0) {
      if (--field_ == 0) {
        builder_.SlideNumber(field_text_, formats_.back());
        after_space_ = false;
      }
    }
  }

  // A list takes its own style, else the one of the list it is in, else
  // the one its shape's style holds. With text:continue-numbering it
  // counts on from the list before it at its level in the same shape.
  void StartList(const XmlAttributes& atts) {
    OpenList list;
    list.style = std::string(atts.Get(kTextNs, "style-name"));
    if (list.style.empty()) {
      list.style = !lists_.empty()    ? lists_.back().style
                   : !shapes_.empty() ? shapes_.back().list_style
                                      : std::string();
    }
    const size_t level = std::min(lists_.size() + 1, next_numbers_.size()) - 1;
    if (atts.Get(kTextNs, "continue-numbering") == "true" && next_numbers_[level] > 0) {
      list.start = next_numbers_[level];
    }
    lists_.push_back(std::move(list));
  }

  // The number the list's first item has.
  int StartOf(const OpenList& list) const {
    if (list.start > 0) return list.start;
    const OdpListStyle* style = FindListStyle(list.style);
    return style != nullptr ? style->Level(static_cast<int>(lists_.size())).start : 1;
  }

  void StartParagraph(const XmlAttributes& atts) {
    if (!CollectingFrame()) return;
    paragraph_open_ = true;
    builder_.BeginParagraph(lists_.empty() ? 1 : static_cast<int>(lists_.size()));
    if (!lists_.empty()) builder_.SetMark(MarkOf(lists_.back()));
    RunFormat base;
    const OdpStyle* style = FindStyle(atts.Get(kTextNs, "style-name"));
    if (style != nullptr) style->ApplyTo(base);
    // Right to left where its style says so, or its shape's when its own
    // says nothing.
    int writing_mode = style != nullptr ? style->writing_mode : 0;
    if (writing_mode == 0 && !shapes_.empty()) writing_mode = shapes_.back().writing_mode;
    builder_.SetRightToLeft(writing_mode == 2);
    formats_.assign(1, base);
    links_.clear();
    field_ = 0;
    after_space_ = true;
  }

  // A paragraph in a list: its first in an item has the mark of the list
  // style's level (a bullet where no style says); a header's paragraphs
  // and an item's later ones have none.
  model::ListMark MarkOf(const OpenList& list) const {
    model::ListMark mark;
    if (list.header || list.paragraphs > 0) {
      mark.kind = model::ListMark::Kind::kNone;
      return mark;
    }
    if (const OdpListStyle* style = FindListStyle(list.style)) {
      mark = style->Level(static_cast<int>(lists_.size()));
      if (mark.kind == model::ListMark::Kind::kNumber) mark.start = StartOf(list);
    }
    return mark;
  }

  void AddText(std::string_view text) {
    if (!paragraph_open_ || text.empty()) return;
    if (links_.empty()) {
      builder_.Run(text, formats_.back());
    } else {
      builder_.LinkRun(text, formats_.back(), links_.back(), 0);
    }
  }

  // The draw:frame being read, outside any text, for its picture.
  struct Frame {
    int depth = 0;  // the frame's depth; 0: none open
    Box box;
    bool image = false;
    bool table = false;
    std::string href;
    std::string object;  // "chart" or "embedded object" when it holds one
    bool formula = false;  // it holds a formula, written as math
    std::string alt;
    std::string clip;  // its graphic style's fo:clip
  };
  static constexpr size_t kMostAltBytes = 4096;

  SlideBuilder builder_;
  Budget& budget_;
  std::optional<PictureParts> pictures_;
  Frame frame_;
  int depth_ = 0;      // of the element open
  int end_depth_ = 0;  // of the element ending
  int alt_depth_ = 0;
  std::string alt_text_;
  Archive* archive_;  // where embedded objects are; none for content.xml alone
  std::unordered_map<std::string, OdpStyle> styles_;
  std::unordered_map<std::string, OdpListStyle> list_styles_;
  OdpStyle* style_ = nullptr;           // the style being read
  OdpListStyle* list_style_ = nullptr;  // the list style being read
  std::unordered_map<std::string, int> page_names_;
  // Each embedded object read, by its folder.
  std::unordered_map<std::string, OdpObject> objects_;
  int skip_ = 0;
  bool in_page_ = false;
  bool in_notes_ = false;
  std::vector<OpenShape> shapes_;
  std::vector<OpenList> lists_;
  // The number the next list continuing the last one at each level starts at.
  std::array<int, kOdpListLevels> next_numbers_{};
  // The table being read.
  int table_depth_ = 0;
  bool table_open_ = false;
  bool table_begun_ = false;
  bool table_header_ = false;
  std::vector<int64_t> columns_;
  // The paragraph being read.
  int paragraph_depth_ = 0;
  bool paragraph_open_ = false;  // given to the builder
  std::vector<RunFormat> formats_;
  std::vector<std::string> links_;
  int field_ = 0;  // inside a slide-number field
  std::string field_text_;
  bool after_space_ = true;
  std::string collapsed_;
};

bool CheckContent(const ContentHandler& handler, DeckError& error) {
  if (!handler.presentation) {
    error = DeckError{Status::Kind::kNotPresentation, "an OpenDocument file without a presentation"};
    return false;
  }
  if (handler.pages == 0) {
    error = DeckError{Status::Kind::kNotPresentation, "no slides"};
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
  ContentHandler handler(deck, budget, nullptr);
  if (!ParseXml(xml, kContentPart, handler, limits.xml_depth, error) ||
      !CheckContent(handler, error)) {
    return false;
  }
  handler.ResolveLinks(deck);
  return true;
}

namespace {

// The slides' size from styles.xml: the page layout of the first master
// page (a presentation's masters share one size; the first layouts are
// often the notes and handout pages').
class SlideSizeHandler : public XmlHandler {
 public:
  explicit SlideSizeHandler(Budget& budget) : budget_(budget) {}

  int64_t width = 0;   // micrometres
  int64_t height = 0;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns != kStyleNs) return;
    if (name.local == "page-layout") {
      layout_ = std::string(atts.Get(kStyleNs, "name"));
    } else if (name.local == "page-layout-properties" && !layout_.empty()) {
      int64_t w = 0;
      int64_t h = 0;
      if (ParseOdpLength(atts.Get(kFoNs, "page-width"), w) &&
          ParseOdpLength(atts.Get(kFoNs, "page-height"), h)) {
        if (!budget_.Styles(sizes_.size() + 1, stop)) return;
        sizes_.emplace(layout_, std::make_pair(w, h));
      }
    } else if (name.local == "master-page" && !found_) {
      found_ = true;
      const auto size = sizes_.find(std::string(atts.Get(kStyleNs, "page-layout-name")));
      if (size != sizes_.end()) std::tie(width, height) = size->second;
    }
  }
  void EndElement(const XmlName& name) override {
    if (name.ns == kStyleNs && name.local == "page-layout") layout_.clear();
  }
  void CharacterData(std::string_view) override {}

 private:
  Budget& budget_;
  std::string layout_;
  std::unordered_map<std::string, std::pair<int64_t, int64_t>> sizes_;
  bool found_ = false;
};

}  // namespace

bool ReadOdp(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget) {
  // The slides' shape, where the deck says it.
  const std::string styles = "styles.xml";
  if (archive.Has(styles)) {
    SlideSizeHandler size(budget);
    if (!ParsePart(archive, styles, size, error)) return false;
    deck.slide_width = size.width;
    deck.slide_height = size.height;
  }
  ContentHandler handler(deck, budget, &archive);
  if (!ParsePart(archive, std::string(kContentPart), handler, error) ||
      !CheckContent(handler, error)) {
    return false;
  }
  handler.ResolveLinks(deck);
  return true;
}

}  // namespace foilsmith::deck
