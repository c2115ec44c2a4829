/*
 * Reads the XML parts around a presentation's slides: slide list and sections, relationships,
 * placeholder boxes and diagram text. Each reader runs a small event handler through ParsePart,
 * and the handler fills the caller's output or, for a diagram, an intermediate graph that is put
 * in order once parsing is done. Handlers keep only the state that tells which element they are
 * inside, and report a limit reached through their `stop` member. Relationship targets are
 * resolved to part names while they are read, so later lookups need no base folder. The string
 * helpers at the top are shared by the handlers.
 */
#include "readers/deck/pptx_parts.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "readers/deck/text.h"

namespace foilsmith::deck::pptx {

bool IsPresentationMl(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/presentationml/2006/main" ||
         ns == "http://purl.oclc.org/ooxml/presentationml/main";
}
bool IsDrawingMl(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/drawingml/2006/main" ||
         ns == "http://purl.oclc.org/ooxml/drawingml/main";
}
bool IsDiagram(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/drawingml/2006/diagram" ||
         ns == "http://purl.oclc.org/ooxml/drawingml/diagram";
}
bool IsChart(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/drawingml/2006/chart" ||
         ns == "http://purl.oclc.org/ooxml/drawingml/chart";
}
bool IsMarkupCompatibility(std::string_view ns) {
  return ns == "http://schemas.openxmlformats.org/markup-compatibility/2006";
}

namespace {

constexpr std::string_view kRelationshipNs[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};
constexpr std::string_view kPackageRelationshipNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kSectionNs = "http://schemas.microsoft.com/office/powerpoint/2010/main";

}  // namespace

// Tries the transitional namespace first, then the strict one. An empty value counts as absent, so
// the result is empty both for a missing attribute and for one written as "".
std::string_view RelationshipAttribute(const XmlAttributes& atts, std::string_view local) {
  for (std::string_view ns : kRelationshipNs) {
    const std::string_view value = atts.Get(ns, local);
    if (!value.empty()) return value;
  }
  return {};
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }
bool IsFalse(std::string_view value) { return value == "0" || value == "false"; }

// Accepts one optional sign and then digits only: "+12" gives 12, while "", "-" and "12pt" give
// the fallback. The fallback is returned as it is, not clamped to [lo, hi].
int64_t ParseInt(std::string_view value, int64_t lo, int64_t hi, int64_t fallback) {
  bool negative = false;
  size_t i = 0;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  if (i == value.size()) return fallback;
  int64_t n = 0;
  for (; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return fallback;
    // Capping at 2^50 in each round keeps n * 10 + 9 far inside int64_t, however many digits
    // follow. The loop still runs to the end, so a stray character after a long number is noticed.
    n = std::min<int64_t>(n * 10 + (value[i] - '0'), int64_t{1} << 50);
  }
  if (negative) n = -n;
  return std::clamp(n, lo, hi);
}

// Collects the steps of both paths on a stack, where ".." takes the last one off: "ppt/slides"
// with "../media/a.png" gives "ppt/media/a.png". The steps are views into the arguments; only the
// joined result owns its text.
std::string ResolveTarget(std::string_view base_folder, std::string_view target) {
  std::vector<std::string_view> steps;
  auto add = [&steps](std::string_view path) {
    while (!path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view step = path.substr(0, slash);
      if (step == "..") {
        // A ".." at the root is dropped, so "../../../a.xml" from "ppt/slides" gives "a.xml".
        if (!steps.empty()) steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.push_back(step);
      }
      // Needed to end the loop: npos + 1 wraps to 0, and remove_prefix(0) would leave the last
      // step in place forever.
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

// Returns a view into `part`, which must outlive it; empty for a part at the package root.
std::string_view FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash);
}

namespace {

class RelationshipsHandler : public XmlHandler {
 public:
  RelationshipsHandler(std::string_view folder, uint64_t most, Relationships& out)
      : folder_(folder), most_(most), out_(out) {}

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns != kPackageRelationshipNs || name.local != "Relationship") return;
    Relationship r;
    const std::string_view type = atts.Get({}, "Type");
    // When the type has no slash, rfind gives npos and npos + 1 wraps to 0, so the whole type is
    // kept.
    r.type = std::string(type.substr(type.rfind('/') + 1));
    r.external = atts.Get({}, "TargetMode") == "External";
    const std::string_view target = atts.Get({}, "Target");
    r.target = r.external ? std::string(target) : ResolveTarget(folder_, target);
    // emplace leaves an existing entry alone: of two relationships with the same Id the first
    // stays, and the second does not add to the count checked below.
    out_.emplace(std::string(atts.Get({}, "Id")), std::move(r));
    if (out_.size() > most_) {
      stop = DeckError{Status::Kind::kDeckTooLarge,
                       "a part with more than " + std::to_string(most_) + " relationships"};
    }
  }
  void EndElement(const XmlName&) override {}
  void CharacterData(std::string_view) override {}

 private:
  // A view, not a copy: the folder's text must live until parsing ends.
  std::string_view folder_;
  uint64_t most_;
  Relationships& out_;
};

}  // namespace

// The name is built from the folder and the file name: "ppt/slides/slide1.xml" gives
// "ppt/slides/_rels/slide1.xml.rels", and a root part "a.xml" gives "_rels/a.xml.rels".
bool ReadRelationships(Archive& archive, const std::string& part, Relationships& out,
                       DeckError& error) {
  const std::string_view folder = FolderOf(part);
  std::string rels(folder);
  if (!rels.empty()) rels += '/';
  rels += "_rels/";
  // Skips the folder and the slash after it; a part without a folder has neither.
  rels += part.substr(folder.empty() ? 0 : folder.size() + 1);
  rels += ".rels";
  if (!archive.Has(rels)) return true;
  return ReadRelationshipsPart(archive, rels, folder, out, error);
}

bool ReadRelationshipsPart(Archive& archive, const std::string& rels, std::string_view folder,
                           Relationships& out, DeckError& error) {
  // `folder` is that of the part owning the relationships, not the "_rels" folder of `rels`
  // itself, as targets are relative to the former.
  RelationshipsHandler handler(folder, archive.limits().entries, out);
  return ParsePart(archive, rels, handler, error);
}

namespace {

// Collects the slide list and the sections in one pass. Both use elements with the local name
// sldId, told apart by namespace.
class PresentationHandler : public XmlHandler {
 public:
  PresentationHandler(Budget& budget, PresentationPart& out) : budget_(budget), out_(out) {}

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (name.ns == kSectionNs) {
      if (name.local == "section") {
        out_.sections.push_back({std::string(atts.Get({}, "name")), {}});
        // The extra 1 makes a section without a name cost something too.
        budget_.Text(out_.sections.back().name.size() + 1, stop);
      } else if (name.local == "sldId" && !out_.sections.empty()) {
        // Goes to the section begun last. The id is the slide's numeric one, to be matched against
        // PresentationPart::slide_ids.
        out_.sections.back().slide_ids.emplace_back(atts.Get({}, "id"));
        budget_.Text(1, stop);
      }
      return;
    }
    if (!IsPresentationMl(name.ns)) return;
    if (name.local == "presentation") out_.presentation = true;
    if (name.local == "sldSz") {
      constexpr int64_t kMostEmu = int64_t{1} << 40;
      // A missing, malformed or negative size becomes 0, the value that means not given.
      out_.slide_width = ParseInt(atts.Get({}, "cx"), 0, kMostEmu, 0);
      out_.slide_height = ParseInt(atts.Get({}, "cy"), 0, kMostEmu, 0);
    }
    if (name.local == "sldIdLst") ++in_list_;
    if (name.local == "sldId" && in_list_ > 0) {
      // Every entry of the list is a slide read, whatever part it names.
      if (!budget_.Slide(stop)) return;
      const std::string_view id = RelationshipAttribute(atts, "id");
      // Both lists grow together, so index i means the same slide in each. An entry without a
      // relationship id goes into neither, though it has been charged to the budget. The plain
      // "id" attribute is the numeric id, distinct from the one in the relationship namespace.
      if (!id.empty()) {
        out_.slide_relationships.emplace_back(id);
        out_.slide_ids.emplace_back(atts.Get({}, "id"));
      }
    }
  }
  void EndElement(const XmlName& name) override {
    if (IsPresentationMl(name.ns) && name.local == "sldIdLst") --in_list_;
  }
  void CharacterData(std::string_view) override {}

 private:
  Budget& budget_;
  PresentationPart& out_;
  int in_list_ = 0;
};

}  // namespace

bool ReadPresentation(Archive& archive, const std::string& part, Budget& budget,
                      PresentationPart& out, DeckError& error) {
  PresentationHandler handler(budget, out);
  return ParsePart(archive, part, handler, error);
}

namespace {

// The placeholders of a layout or master and where they stand (groups of
// placeholders are not followed: their places are their own).
class PlaceholderHandler : public XmlHandler {
 public:
  PlaceholderHandler(Budget& budget, PlaceholderPart& out) : budget_(budget), out_(out) {}

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (IsPresentationMl(name.ns)) {
      if (name.local == "sp") {
        ++in_shape_;
        // Starts afresh for each shape, so that type, index and box do not carry over from the one
        // before; this also resets `current_` after it was moved from.
        current_ = Placeholder();
        is_placeholder_ = false;
      } else if (name.local == "ph" && in_shape_ > 0) {
        is_placeholder_ = true;
        current_.type = std::string(atts.Get({}, "type"));
        current_.idx = std::string(atts.Get({}, "idx"));
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || in_shape_ == 0) return;
    if (name.local == "off") {
      // Offsets may be negative, as a shape can begin left of or above the slide; extents are
      // clamped at 0.
      current_.box.x = ParseInt(atts.Get({}, "x"), -(int64_t{1} << 40), int64_t{1} << 40, 0);
      current_.box.y = ParseInt(atts.Get({}, "y"), -(int64_t{1} << 40), int64_t{1} << 40, 0);
      current_.box.known = true;
    } else if (name.local == "ext") {
      current_.box.width = ParseInt(atts.Get({}, "cx"), 0, int64_t{1} << 40, 0);
      current_.box.height = ParseInt(atts.Get({}, "cy"), 0, int64_t{1} << 40, 0);
    }
  }
  void EndElement(const XmlName& name) override {
    if (!IsPresentationMl(name.ns) || name.local != "sp" || in_shape_ == 0) return;
    // The placeholder is stored only when its shape ends, since the box is read after the ph
    // element that marks it.
    if (--in_shape_ == 0 && is_placeholder_) {
      // Each placeholder held counts as a paragraph.
      if (!budget_.Paragraph(stop)) return;
      out_.placeholders.push_back(std::move(current_));
    }
  }
  void CharacterData(std::string_view) override {}

 private:
  Budget& budget_;
  PlaceholderPart& out_;
  int in_shape_ = 0;
  bool is_placeholder_ = false;
  Placeholder current_;
};

}  // namespace

// After the placeholders, the part's own relationships are read to find its master. `out.master`
// stays empty when none of them is an internal slideMaster link; an external target would not be a
// part name.
bool ReadPlaceholders(Archive& archive, const std::string& part, Budget& budget,
                      PlaceholderPart& out, DeckError& error) {
  PlaceholderHandler handler(budget, out);
  if (!ParsePart(archive, part, handler, error)) return false;
  Relationships rels;
  if (!ReadRelationships(archive, part, rels, error)) return false;
  for (const auto& [id, r] : rels) {
    if (r.type == "slideMaster" && !r.external) out.master = r.target;
  }
  return true;
}

// A placeholder written without a type counts as content, hence "body". Other types come back as
// the view passed in, so the result may be valid only as long as the argument.
std::string_view MasterType(std::string_view type) {
  if (type == "title" || type == "ctrTitle") return "title";
  if (type.empty() || type == "obj" || type == "body" || type == "subTitle") return "body";
  return type;
}

namespace {

// The points and connections of a diagram's data model.
class DiagramHandler : public XmlHandler {
 public:
  explicit DiagramHandler(Budget& budget) : budget_(budget) {}

  struct Point {
    std::string type;
    std::vector<model::Paragraph> paragraphs;
  };
  struct Connection {
    std::string parent;
    std::string child;
    int64_t order = 0;
  };
  // `point_` points into this map while a point is open. unordered_map keeps its elements in place
  // when it grows, so the pointer survives; a container that moves its elements would break it.
  std::unordered_map<std::string, Point> points;
  // Gives the points an order the hash map lacks; each id stands here once.
  std::vector<std::string> point_order;  // as listed
  std::vector<Connection> connections;

  void StartElement(const XmlName& name, const XmlAttributes& atts) override {
    if (IsDiagram(name.ns)) {
      if (name.local == "ptLst") {
        ++in_points_;
      } else if (name.local == "pt" && in_points_ > 0 && point_ == nullptr) {
        if (!budget_.Paragraph(stop)) return;
        const std::string id(atts.Get({}, "modelId"));
        auto [it, added] = points.emplace(id, Point());
        // Returning with `point_` still null also makes the repeated point's text be passed over.
        if (!added) return;  // a point listed twice keeps its first
        it->second.type = std::string(atts.Get({}, "type", "node"));
        point_ = &it->second;
        point_order.push_back(id);
      } else if (name.local == "t" && point_ != nullptr) {
        // The diagram's t wraps a whole text body, unlike DrawingML's t, which holds one run's
        // characters; `in_text_` and `in_t_` keep the two apart.
        in_text_ = true;
      } else if (name.local == "cxn") {
        const std::string_view type = atts.Get({}, "type", "parOf");
        // Only parent-child connections shape the outline; one without a type counts as such.
        if (type != "parOf") return;
        if (!budget_.Paragraph(stop)) return;
        connections.push_back({std::string(atts.Get({}, "srcId")),
                               std::string(atts.Get({}, "destId")),
                               ParseInt(atts.Get({}, "srcOrd"), 0, int64_t{1} << 40, 0)});
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_) return;
    if (name.local == "p") {
      in_paragraph_ = true;
      text_.Clear();
    } else if (!in_paragraph_) {
      return;
    } else if (name.local == "r" || name.local == "fld") {
      // Each run starts plain, so bold or italic from the run before does not leak into one
      // without properties.
      format_ = RunFormat();
    } else if (name.local == "rPr") {
      format_.bold = IsTrue(atts.Get({}, "b"));
      format_.italic = IsTrue(atts.Get({}, "i"));
      // The clamp to [-1, 1] leaves only the sign: "30000" gives 1, "-25000" gives -1, and no
      // baseline gives 0.
      format_.script = ScriptOf(static_cast<int>(ParseInt(atts.Get({}, "baseline"), -1, 1, 0)));
    } else if (name.local == "t") {
      in_t_ = true;
    } else if (name.local == "br") {
      text_.LineBreak();
      budget_.Runs(text_.runs(), stop);
    }
  }

  void EndElement(const XmlName& name) override {
    if (IsDiagram(name.ns)) {
      if (name.local == "ptLst" && in_points_ > 0) {
        --in_points_;
      } else if (name.local == "pt" && point_ != nullptr && !in_text_) {
        // A point is not closed while its text is open. As `in_text_` is set only with a point
        // open, `point_` is never null where a paragraph is stored below.
        point_ = nullptr;
      } else if (name.local == "t" && in_text_) {
        in_text_ = false;
      }
      return;
    }
    if (!IsDrawingMl(name.ns) || !in_text_) return;
    if (name.local == "t") {
      in_t_ = false;
    } else if (name.local == "p" && in_paragraph_) {
      in_paragraph_ = false;
      // A paragraph with nothing visible is dropped before it is charged.
      if (!text_.Visible() || !budget_.Paragraph(stop)) return;
      model::Paragraph p;
      text_.ToParagraph(p);
      point_->paragraphs.push_back(std::move(p));
    }
  }

  void CharacterData(std::string_view text) override {
    // Skips characters outside a run's t, such as the white space between elements.
    if (!in_t_ || !in_paragraph_) return;
    if (!budget_.Text(text.size(), stop)) return;
    text_.Add(text, format_);
    budget_.Runs(text_.runs(), stop);
  }

 private:
  Budget& budget_;
  int in_points_ = 0;
  Point* point_ = nullptr;
  bool in_text_ = false;
  bool in_paragraph_ = false;
  bool in_t_ = false;
  RunFormat format_;
  ParagraphText text_;
};

// Other types, the "doc" point among them, give no text of their own, but ReadDiagram still walks
// through them to their children.
bool IsTextPoint(const std::string& type) { return type == "node" || type == "asst"; }

}  // namespace

bool ReadDiagram(Archive& archive, const std::string& part, Budget& budget,
                 std::vector<model::Paragraph>& out, DeckError& error) {
  DiagramHandler diagram(budget);
  if (!ParsePart(archive, part, diagram, error)) return false;

  // Each parent's children in their order; a child taken by its first
  // parent only, so that the connections make a forest whatever they say.
  std::unordered_map<std::string, std::vector<std::pair<int64_t, std::string>>> children;
  std::unordered_set<std::string> has_parent;
  for (const auto& c : diagram.connections) {
    // The child must be a listed point; the parent is not checked. A child whose parent is
    // unlisted is then no root either, and its text comes out in the last loop.
    if (c.parent == c.child || !diagram.points.count(c.child)) continue;
    if (!has_parent.insert(c.child).second) continue;
    children[c.parent].emplace_back(c.order, c.child);
  }
  for (auto& [parent, list] : children) {
    // Stable, so children with equal order, for instance all without srcOrd and thus 0, stay as
    // listed.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // Depth first from the document's point, or from the points without a
  // parent when there is none; each point visited once, so that a cycle
  // ends. The document's point is depth 0: its children are the top nodes.
  std::vector<std::pair<std::string, int>> stack;
  std::vector<std::string> roots;
  for (const std::string& id : diagram.point_order) {
    if (diagram.points[id].type == "doc") roots.push_back(id);
  }
  const bool from_document = !roots.empty();
  if (!from_document) {
    for (const std::string& id : diagram.point_order) {
      if (!has_parent.count(id)) roots.push_back(id);
    }
  }
  // Pushed in reverse because the stack gives back the last one first. With a document point D
  // holding A and B, and A holding A1, the output is A at level 1, A1 at level 2, B at level 1.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    stack.emplace_back(*it, from_document ? 0 : 1);
  }
  std::unordered_set<std::string> visited;
  // Moves the paragraphs out of the point, so a point can give its text only once. Their budget
  // was charged while parsing.
  auto emit = [&out](DiagramHandler::Point& point, int depth) {
    if (!IsTextPoint(point.type)) return;
    for (model::Paragraph& p : point.paragraphs) {
      p.level = std::max(1, depth);
      p.mark.kind = model::ListMark::Kind::kBullet;
      out.push_back(std::move(p));
    }
    point.paragraphs.clear();
  };
  while (!stack.empty()) {
    // Takes the entry out before pop_back destroys it.
    auto [id, depth] = std::move(stack.back());
    stack.pop_back();
    // A point can be on the stack twice, for instance a "doc" point that is also another one's
    // child; the second time it is skipped.
    if (!visited.insert(id).second) continue;
    auto point = diagram.points.find(id);
    if (point != diagram.points.end()) emit(point->second, depth);
    const auto list = children.find(id);
    if (list == children.end()) continue;
    for (auto it = list->second.rbegin(); it != list->second.rend(); ++it) {
      if (!visited.count(it->second)) stack.emplace_back(it->second, depth + 1);
    }
  }
  // Nodes no connection reaches keep their text, at the top, after the rest.
  for (const std::string& id : diagram.point_order) {
    // Two points that name each other as parent end up here: neither is a root, so the walk never
    // starts at them.
    if (!visited.count(id)) emit(diagram.points[id], 1);
  }
  return true;
}

}  // namespace foilsmith::deck::pptx
