/*
 * Turns the kind of a Status into words: one switch sorts deck failures from file failures, and
 * the other two supply the text for each sort.
 */
#include "cli/failure_text.h"

namespace foilsmith {

// With no default here, a compiler that warns about unhandled enumerators can point at this switch
// when a kind is added; until it is listed, such a kind counts as no deck failure.
bool IsDeckFailure(Status::Kind kind) {
  switch (kind) {
    case Status::Kind::kNotPresentation:
    case Status::Kind::kDamagedDeck:
    case Status::Kind::kPasswordDeck:
    case Status::Kind::kDeckTooLarge:
    case Status::Kind::kDecksUnsupported:
    case Status::Kind::kBadDeck:
      return true;
    case Status::Kind::kOk:
    case Status::Kind::kOpen:
    case Status::Kind::kRead:
    case Status::Kind::kTooLong:
    case Status::Kind::kWrite:
      break;
  }
  return false;
}

std::string DeckFailureText(const Status& status) {
  const char* headline = nullptr;
  switch (status.kind()) {
    case Status::Kind::kBadDeck:
      return status.detail();
    case Status::Kind::kNotPresentation:
      headline = "Not a presentation";
      break;
    case Status::Kind::kPasswordDeck:
      headline = "Password-protected deck";
      break;
    case Status::Kind::kDeckTooLarge:
      headline = "Deck too large";
      break;
    case Status::Kind::kDecksUnsupported:
      headline = "Decks not supported";
      break;
    case Status::Kind::kDamagedDeck:
    // Catches kinds without a headline of their own, so the pointer is never null when the line is
    // built.
    default:
      headline = "Damaged deck";
      break;
  }
  return std::string(headline) + ": " + status.file() + " (" + status.detail() + ")";
}

const char* FailureVerb(Status::Kind kind) {
  switch (kind) {
    case Status::Kind::kOpen:
      return "open";
    case Status::Kind::kRead:
    case Status::Kind::kTooLong:
      return "read";
    // Deck kinds would land here too, so ask IsDeckFailure first.
    default:
      return "write";
  }
}

}  // namespace foilsmith
