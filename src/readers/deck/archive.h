// The zip container of a deck, over libzip, held in memory. Every part is
// read through the limits in limits.h.
#ifndef FOILSMITH_DECK_ARCHIVE_H_
#define FOILSMITH_DECK_ARCHIVE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "readers/deck/deck.h"
#include "readers/deck/xml.h"

struct zip;

namespace foilsmith::deck {

class Archive {
 public:
  explicit Archive(const DeckLimits& limits) : limits_(limits) {}
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Opens the archive in `bytes`, which must outlive this object.
  bool Open(std::string_view bytes, DeckError& error);

  // Whether the archive has an entry of this name (in any case, as part
  // names are compared).
  bool Has(const std::string& name) const;

  // Inflates the entry `name` and parses it as XML with `handler`, piece
  // by piece.
  bool Parse(const std::string& name, XmlHandler& handler, DeckError& error);

 private:
  DeckLimits limits_;
  zip* zip_ = nullptr;
  uint64_t inflated_ = 0;  // bytes inflated so far, over all parts
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_DECK_ARCHIVE_H_
