// A build without libzip or expat: every deck is reported as unsupported.
#include "deck.h"

namespace foilsmith {

bool DecksSupported() { return false; }

bool ReadDeck(std::string_view, Deck& deck, DeckError& error, const DeckLimits&) {
  deck = Deck();
  error = DeckError{"Decks not supported",
                    "this foilsmith was built without libzip and expat, which read .pptx and .odp"};
  return false;
}

}  // namespace foilsmith
