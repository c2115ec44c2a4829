// The parts of an Office Open XML presentation around its slides: the
// presentation part (slide list and named sections), relationships, the
// placeholders of layouts and masters, the text of diagrams (SmartArt
// data) and the vocabularies they are written in. The slides' own text is
// read in pptx.cc.
#ifndef FOILSMITH_READERS_DECK_PPTX_PARTS_H_
#define FOILSMITH_READERS_DECK_PPTX_PARTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/presentation.h"
#include "readers/deck/formats.h"
#include "readers/deck/slide_builder.h"

namespace foilsmith::deck::pptx {

// Each vocabulary in its transitional and its strict namespace.
bool IsPresentationMl(std::string_view ns);
bool IsDrawingMl(std::string_view ns);
bool IsDiagram(std::string_view ns);
bool IsChart(std::string_view ns);
bool IsMarkupCompatibility(std::string_view ns);
// The r: attributes (r:id, r:dm, r:embed).
std::string_view RelationshipAttribute(const XmlAttributes& atts, std::string_view local);

bool EndsWith(std::string_view s, std::string_view suffix);
// An XML Schema boolean.
bool IsTrue(std::string_view value);
bool IsFalse(std::string_view value);
// A decimal integer, clamped to [lo, hi]; `fallback` when it is none.
int64_t ParseInt(std::string_view value, int64_t lo, int64_t hi, int64_t fallback);

// A relationship's target as a part name: relative to the folder
// `base_folder` of the part that names it, or absolute from the package
// root; "." and ".." steps resolved, never above the root.
std::string ResolveTarget(std::string_view base_folder, std::string_view target);
// The folder a part lies in ("ppt/slides" for "ppt/slides/slide1.xml").
std::string_view FolderOf(std::string_view part);

struct Relationship {
  std::string type;    // the last step of its type URI: "slide", "notesSlide", ...
  std::string target;  // a part name, or the URL of an external target as written
  bool external = false;
};
using Relationships = std::unordered_map<std::string, Relationship>;

// The relationships of `part` (none when it has no relationships part).
// A part names at most as many relationships as the archive may have
// entries, links to the outside included.
bool ReadRelationships(Archive& archive, const std::string& part, Relationships& out,
                       DeckError& error);
// The relationships part `rels` of a part in `folder`, which must exist.
bool ReadRelationshipsPart(Archive& archive, const std::string& rels, std::string_view folder,
                           Relationships& out, DeckError& error);

// ppt/presentation.xml: the slides in presentation order, by relationship
// id and by their own numeric id, and the named sections.
struct PresentationPart {
  bool presentation = false;
  std::vector<std::string> slide_relationships;
  std::vector<std::string> slide_ids;  // the numeric p:sldId id, one per slide
  struct Section {
    std::string name;
    std::vector<std::string> slide_ids;
  };
  std::vector<Section> sections;
  int64_t slide_width = 0;  // p:sldSz, in EMU; 0 where not given
  int64_t slide_height = 0;
};
bool ReadPresentation(Archive& archive, const std::string& part, Budget& budget,
                      PresentationPart& out, DeckError& error);

// Where the placeholders of a layout or master stand.
struct Placeholder {
  std::string type;  // as written; empty for none
  std::string idx;   // empty for none
  Box box;
};
struct PlaceholderPart {
  std::vector<Placeholder> placeholders;
  std::string master;  // a layout's master, as a part name
};
bool ReadPlaceholders(Archive& archive, const std::string& part, Budget& budget,
                      PlaceholderPart& out, DeckError& error);

// A placeholder's type as a master names it: the title kinds "title", the
// content kinds "body", the others as they are.
std::string_view MasterType(std::string_view type);

// The text of a diagram's data part: its node points' paragraphs in the
// diagram's order, each at the depth of its node (the top nodes 1). Each
// point and connection held counts as a paragraph of the budget.
bool ReadDiagram(Archive& archive, const std::string& part, Budget& budget,
                 std::vector<model::Paragraph>& out, DeckError& error);

}  // namespace foilsmith::deck::pptx

#endif  // FOILSMITH_READERS_DECK_PPTX_PARTS_H_
