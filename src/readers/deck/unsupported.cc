// A build without libzip or expat: every deck is reported as unsupported.
#include "readers/deck/deck.h"

namespace foilsmith {

bool DecksSupported() { return false; }

bool ReadDeck(std::string_view, model::Presentation& deck, DeckError& error, const DeckLimits&) {
  deck = model::Presentation();
  error = DeckError{Status::Kind::kDecksUnsupported,
                    "this foilsmith was built without libzip and expat, which read .pptx and .odp"};
  return false;
}

}  // namespace foilsmith
