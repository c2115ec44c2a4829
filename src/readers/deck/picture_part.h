// A picture part of a deck read from its archive and converted for the
// slide model. What can go wrong with one picture (a missing or damaged
// part, a format this build cannot convert, a picture beyond the limits)
// makes it a placeholder, never a failure of the deck; only the deck's
// own limits, which pictures count toward, end the reading.
#ifndef FOILSMITH_READERS_DECK_PICTURE_PART_H_
#define FOILSMITH_READERS_DECK_PICTURE_PART_H_

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/presentation.h"
#include "readers/deck/archive.h"
#include "readers/deck/deck.h"

namespace foilsmith::deck {

// The converted pictures of one deck, each part converted once however
// often slides show it, and the bytes held for all of them bounded.
class PictureParts {
 public:
  // The most bytes of converted pictures a deck holds; pictures beyond it
  // are placeholders.
  static constexpr uint64_t kMostHeldBytes = uint64_t{512} << 20;

  explicit PictureParts(Archive& archive) : archive_(archive) {}

  // The picture of part `name` into `picture` (its bytes, extension and
  // size, or its failure); its crop, alt text and place are left as they
  // are. False, with `error`, only when reading it passes the limit of
  // the deck's inflated bytes.
  bool Get(const std::string& name, model::Picture& picture, DeckError& error);

 private:
  struct Converted {
    std::string bytes;
    std::string extension;
    std::string failure;
    std::string unconverted;
    double width = 0;
    double height = 0;
  };
  Archive& archive_;
  std::unordered_map<std::string, Converted> done_;
  uint64_t held_ = 0;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_PICTURE_PART_H_
