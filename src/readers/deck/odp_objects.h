// The objects an OpenDocument presentation embeds (a chart, a formula),
// each in a folder of the archive that a frame's draw:object names. Of a
// chart the reader keeps its title; the rest stays out.
#ifndef FOILSMITH_READERS_DECK_ODP_OBJECTS_H_
#define FOILSMITH_READERS_DECK_ODP_OBJECTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "readers/deck/archive.h"
#include "readers/deck/deck.h"

namespace foilsmith::deck {

// The folder a draw:object's link names ("./Object 1" is "Object 1"):
// false for a name that is not inside the archive (an absolute name, a
// URL, one that climbs out with "..").
bool OdpObjectFolder(std::string_view href, std::string& folder);

// The paragraphs of the title of the chart in `folder` of `archive` (its
// content.xml, read within the archive's limits). An object that is no
// chart, or is missing, has none. False, with the reason in `error`,
// where its part is damaged or passes a limit.
bool ReadOdpChartTitle(Archive& archive, const std::string& folder, std::vector<std::string>& title,
                       DeckError& error);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_ODP_OBJECTS_H_
