// The input of one conversion, told by its first bytes and its name: a
// deck, read whole before any output is touched, or an RTF outline, whose
// stream goes to the scanner from its start.
#ifndef FOILSMITH_CONVERSION_INPUT_H_
#define FOILSMITH_CONVERSION_INPUT_H_

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "latex/writer.h"
#include "model/presentation.h"
#include "readers/deck/deck.h"
#include "convert/run.h"

namespace foilsmith {

class ConversionInput {
 public:
  // Takes the first bytes of `in` to tell what it holds. The stream is
  // used again from its start: sought back where it can be, replayed
  // from the bytes taken where it cannot (a pipe).
  ConversionInput(std::istream& in, std::string_view name);
  ~ConversionInput();
  ConversionInput(const ConversionInput&) = delete;
  ConversionInput& operator=(const ConversionInput&) = delete;

  bool is_deck() const { return is_deck_; }

  // Reads the deck whole. False when it cannot be read: `error` says why,
  // unless the stream itself failed (read_failed()).
  bool ReadDeck(DeckError& error);

  // Writes the document: the deck read, or the outline converted as it is
  // read. Returns how it ended and the number of frames.
  Converted Convert(std::ostream& Outfile, std::ostream& Console, bool live_console,
                    const DocumentSettings& settings);

  // The deck read, or null for an outline or before ReadDeck.
  const model::Presentation* deck() const { return deck_ ? &*deck_ : nullptr; }

  // Where the deck's pictures are written, relative to the document
  // ("talkB-media"); empty (the default) when they are not written, and
  // each stands as a placeholder.
  void SetPictureFolder(std::string folder) { picture_folder_ = std::move(folder); }

  // Whether reading the input failed.
  bool read_failed() const;

  // One line per deck slide with characters outside the table.
  std::vector<std::string> Notes() const;

 private:
  class Replay;
  std::istream& in_;
  std::unique_ptr<Replay> replay_;
  std::unique_ptr<std::istream> replayed_;
  std::istream* stream_;  // the input from its start
  bool is_deck_ = false;
  std::optional<model::Presentation> deck_;
  std::vector<std::string> notes_;
  std::string picture_folder_;
};

}  // namespace foilsmith

#endif  // FOILSMITH_CONVERSION_INPUT_H_
