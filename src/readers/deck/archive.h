// The zip container of a deck, over libzip, held in memory. A part is read
// as raw bytes, whole or piece by piece as it inflates, within the limits
// in DeckLimits; the XML layer (xml.h) parses parts on top of this read.
#ifndef FOILSMITH_DECK_ARCHIVE_H_
#define FOILSMITH_DECK_ARCHIVE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "readers/deck/deck.h"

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

  // Takes the pieces of a part as it inflates, the last one empty with
  // `last` set. Returns false to end the read, with the reason in `error`.
  using Sink = std::function<bool(std::string_view piece, bool last, DeckError& error)>;

  // Inflates the entry `name` and hands its bytes to `sink` piece by
  // piece. The part's size and the bytes inflated from the whole archive
  // are counted as they come, whatever the directory declares, and each
  // piece is checked before the sink sees it.
  bool Read(const std::string& name, const Sink& sink, DeckError& error);

  // Inflates the entry `name` whole into `bytes`.
  bool Read(const std::string& name, std::string& bytes, DeckError& error);

  const DeckLimits& limits() const { return limits_; }

  // Whether the parts read so far have passed the limit of the bytes
  // inflated from the whole archive.
  bool PastTotal() const { return inflated_ > limits_.inflated_bytes; }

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
