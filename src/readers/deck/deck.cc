// What the deck reader shares whether or not this build reads decks: the
// test of an input, the error message and reading the input whole.
#include <algorithm>
#include <cctype>

#include "readers/deck/deck.h"

namespace foilsmith {
namespace {

constexpr std::string_view kZipSignature("PK\3\4", 4);

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

bool IsDeckInput(std::string_view head, std::string_view name) {
  return head.substr(0, kZipSignature.size()) == kZipSignature ||
         EndsWithNoCase(name, ".pptx") || EndsWithNoCase(name, ".odp");
}

bool ReadDeck(std::istream& in, model::Presentation& deck, DeckError& error, const DeckLimits& limits) {
  std::string bytes;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const size_t n = static_cast<size_t>(in.gcount());
    // Checked before the bytes are added, so that the string never grows
    // past the limit.
    if (bytes.size() + n > limits.deck_bytes) {
      error = DeckError{Status::Kind::kDeckTooLarge,
                        "larger than " + std::to_string(limits.deck_bytes >> 20) + " MiB"};
      return false;
    }
    bytes.append(buffer, n);
  }
  if (in.bad()) {
    error = DeckError{Status::Kind::kRead, "the file could not be read to its end"};
    return false;
  }
  return ReadDeck(bytes, deck, error, limits);
}

}  // namespace foilsmith
