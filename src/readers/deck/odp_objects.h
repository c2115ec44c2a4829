// The objects an OpenDocument presentation embeds (a chart, a formula),
// each in a folder of the archive that a frame's draw:object names. Of a
// chart the reader keeps its title, of a formula the formula; the rest
// stays out.
#ifndef FOILSMITH_READERS_DECK_ODP_OBJECTS_H_
#define FOILSMITH_READERS_DECK_ODP_OBJECTS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/formula.h"

#include "readers/deck/archive.h"
#include "readers/deck/deck.h"

namespace foilsmith::deck {

// The folder a draw:object's link names ("./Object 1" is "Object 1"):
// false for a name that is not inside the archive (an absolute name, a
// URL, one that climbs out with "..").
bool OdpObjectFolder(std::string_view href, std::string& folder);

// What an embedded object holds for the slide: a chart's title
// paragraphs, or a formula and its linear text; nothing for another
// object.
struct OdpObject {
  enum class Kind { kOther, kChart, kFormula };
  Kind kind = Kind::kOther;
  std::vector<std::string> title;
  std::shared_ptr<const model::Formula> formula;
  std::string text;
  size_t parts = 0;  // the formula's elements
};

// Reads the object in `folder` of `archive` (its content.xml, within the
// archive's limits). An object whose content.xml is missing, or is
// neither a chart nor MathML, is kOther. False, with the reason in
// `error`, where its part is damaged or passes a limit.
bool ReadOdpObject(Archive& archive, const std::string& folder, OdpObject& object,
                   DeckError& error);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_ODP_OBJECTS_H_
