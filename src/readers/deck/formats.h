// The two deck formats, each read from an open archive, and the XML of
// their text parts read from memory (for the fuzz target and the tests).
#ifndef FOILSMITH_READERS_DECK_FORMATS_H_
#define FOILSMITH_READERS_DECK_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/presentation.h"
#include "readers/deck/archive.h"
#include "readers/deck/deck.h"

namespace foilsmith::deck {

// Office Open XML: ppt/presentation.xml, its relationships, the slides.
bool ReadPptx(Archive& archive, model::Presentation& deck, DeckError& error, size_t text_limit);

// OpenDocument: the pages of content.xml.
bool ReadOdp(Archive& archive, model::Presentation& deck, DeckError& error, size_t text_limit);

// One slide part of a .pptx, and the content.xml of a .odp, with at most
// `text_limit` bytes of slide text.
bool ReadPptxSlideXml(std::string_view xml, model::Slide& slide, bool& hidden, size_t text_limit,
                      DeckError& error);
bool ReadOdpContentXml(std::string_view xml, model::Presentation& deck, size_t text_limit, DeckError& error);

// "N MiB", or bytes below one, for messages.
std::string Mebibytes(uint64_t bytes);

// The error of a deck with more slide text than `limit`.
DeckError TooMuchText(size_t limit);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_FORMATS_H_
