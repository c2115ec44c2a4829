// A deck reader's failure worded as the run words it, for the deck tests.
#ifndef FOILSMITH_TESTS_DECK_ERROR_TEXT_H_
#define FOILSMITH_TESTS_DECK_ERROR_TEXT_H_

#include <string>
#include <string_view>

#include "cli/failure_text.h"
#include "readers/deck/deck.h"

namespace foilsmith {

// "Headline: NAME (reason)".
inline std::string DeckMessage(const DeckError& error, std::string_view name) {
  return DeckFailureText(Status::Error(error.kind, std::string(name), error.reason));
}

}  // namespace foilsmith

#endif  // FOILSMITH_TESTS_DECK_ERROR_TEXT_H_
