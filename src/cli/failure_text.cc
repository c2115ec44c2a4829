/*
 * Chooses the words for a failed conversion from the kind of its Status. Report asks IsDeckFailure
 * first, then takes either the whole line from DeckFailureText or just a verb from FailureVerb;
 * the dialogue words four kinds itself and leaves the rest to DeckFailureText.
 */
#include "cli/failure_text.h"

namespace foilsmith {

bool IsDeckFailure(Status::Kind kind) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a kind is added.
  switch (kind) {
    case Status::Kind::kNotPresentation:
    case Status::Kind::kDamagedDeck:
    case Status::Kind::kPasswordDeck:
    case Status::Kind::kDeckTooLarge:
    case Status::Kind::kDecksUnsupported:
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

std::string DeckHeadline(Status::Kind kind) {
  switch (kind) {
    case Status::Kind::kOk:
      return "";
    case Status::Kind::kNotPresentation:
      return "Not a presentation";
    case Status::Kind::kPasswordDeck:
      return "Password-protected deck";
    case Status::Kind::kDeckTooLarge:
      return "Deck too large";
    case Status::Kind::kDecksUnsupported:
      return "Decks not supported";
    case Status::Kind::kRead:
      return "Read Failed";
    default:
      return "Damaged deck";
  }
}

std::string DeckFailureText(const Status& status) {
  return DeckHeadline(status.kind()) + ": " + status.file() + " (" + status.detail() + ")";
}

const char* FailureVerb(Status::Kind kind) {
  switch (kind) {
    case Status::Kind::kOpen:
      return "open";
    case Status::Kind::kRead:
    case Status::Kind::kTooLong:
      return "read";
    // Deck kinds and kOk would also give "write", so callers rule them out first.
    default:
      return "write";
  }
}

}  // namespace foilsmith
