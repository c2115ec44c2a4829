// Reading a deck's bytes: what kind of file it is, then its archive in
// the format it holds.
#include "readers/deck/archive.h"
#include "readers/deck/deck.h"
#include "readers/deck/formats.h"

namespace foilsmith {
namespace {

constexpr std::string_view kZipSignature("PK\3\4", 4);
constexpr std::string_view kEmptyZipSignature("PK\5\6", 4);

// A compound file (OLE2): what presentation programs save a deck with a
// password in, and the older binary formats.
constexpr std::string_view kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The stream an encrypted Office Open XML package is kept in, as its name
// is written in the compound file's directory (UTF-16LE).
constexpr std::string_view kEncryptedPackageName(
    "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The reason a file that is no zip archive is not read.
DeckError NotAnArchive(std::string_view bytes) {
  if (bytes.empty()) return DeckError{"Not a presentation", "an empty file"};
  if (StartsWith(bytes, kCompoundFileSignature)) {
    if (bytes.find(kEncryptedPackageName) != std::string_view::npos) {
      return DeckError{"Password-protected deck",
                       "it is encrypted; save it again without a password"};
    }
    return DeckError{"Not a presentation",
                     "an older binary format; save it as .pptx or .odp"};
  }
  return DeckError{"Not a presentation", "not a zip archive"};
}

}  // namespace

namespace deck {

std::string Mebibytes(uint64_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB"
                             : std::to_string(bytes) + " bytes";
}

DeckError TooMuchText(size_t limit) {
  return DeckError{"Deck too large", "more than " + Mebibytes(limit) + " of slide text"};
}

}  // namespace deck

bool DecksSupported() { return true; }

bool ReadDeck(std::string_view bytes, model::Presentation& deck, DeckError& error, const DeckLimits& limits) {
  deck = model::Presentation();
  if (!StartsWith(bytes, kZipSignature) && !StartsWith(bytes, kEmptyZipSignature)) {
    error = NotAnArchive(bytes);
    return false;
  }
  deck::Archive archive(limits);
  if (!archive.Open(bytes, error)) return false;
  if (archive.Has("ppt/presentation.xml")) return deck::ReadPptx(archive, deck, error, limits.text_bytes);
  if (archive.Has("content.xml")) return deck::ReadOdp(archive, deck, error, limits.text_bytes);
  error = DeckError{"Not a presentation",
                    "a zip archive without ppt/presentation.xml or content.xml"};
  return false;
}

}  // namespace foilsmith
