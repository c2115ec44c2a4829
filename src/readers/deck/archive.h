// The zip container of a deck, over libzip, held in memory. Every part is
// read through the limits in limits.h.
#ifndef FOILSMITH_DECK_ARCHIVE_H_
#define FOILSMITH_DECK_ARCHIVE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

  // The index of the entry `name`: the entry of exactly that name, else the
  // first whose name is the same but for the case of ASCII letters; -1 for
  // none.
  int64_t Locate(const std::string& name) const;

  // Inflates the entry `name` and parses it as XML with `handler`, piece
  // by piece.
  bool Parse(const std::string& name, XmlHandler& handler, DeckError& error);

 private:
  DeckLimits limits_;
  zip* zip_ = nullptr;
  uint64_t inflated_ = 0;  // bytes inflated so far, over all parts
  // Every entry's index by its name with ASCII letters in small case, the
  // first entry of each such name; made once as the archive opens, so
  // that a look-up whose case differs costs no search of all entries.
  std::unordered_map<std::string, int64_t> folded_;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_DECK_ARCHIVE_H_
