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
  if (bytes.empty()) return DeckError{Status::Kind::kNotPresentation, "an empty file"};
  if (StartsWith(bytes, kCompoundFileSignature)) {
    if (bytes.find(kEncryptedPackageName) != std::string_view::npos) {
      return DeckError{Status::Kind::kPasswordDeck,
                       "it is encrypted; save it again without a password"};
    }
    return DeckError{Status::Kind::kNotPresentation,
                     "an older binary format; save it as .pptx or .odp"};
  }
  return DeckError{Status::Kind::kNotPresentation, "not a zip archive"};
}

}  // namespace

namespace deck {

std::string Mebibytes(uint64_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB"
                             : std::to_string(bytes) + " bytes";
}

DeckError TooMuchText(size_t limit) {
  return DeckError{Status::Kind::kDeckTooLarge, "more than " + Mebibytes(limit) + " of slide text"};
}

namespace {

bool Within(uint64_t count, uint64_t limit, const char* what, DeckError& error) {
  if (count <= limit) return true;
  error = DeckError{Status::Kind::kDeckTooLarge, "more than " + std::to_string(limit) + " " + what};
  return false;
}

}  // namespace

bool Budget::Slide(DeckError& error) { return Within(++slides_, limits_.slides, "slides", error); }

bool Budget::SlidesNamed(size_t count, DeckError& error) {
  return Within(count, limits_.slides, "slides", error);
}

bool Budget::Paragraph(DeckError& error) {
  return Within(++paragraphs_, limits_.paragraphs, "paragraphs", error);
}

bool Budget::Runs(size_t runs, DeckError& error) {
  return Within(runs, limits_.paragraph_runs, "runs and line breaks in a paragraph", error);
}

bool Budget::Styles(size_t count, DeckError& error) {
  return Within(count, limits_.styles, "styles", error);
}

bool Budget::Text(size_t bytes, DeckError& error) {
  text_ += bytes;
  if (text_ <= limits_.text_bytes) return true;
  error = TooMuchText(limits_.text_bytes);
  return false;
}

bool Budget::Item(const model::Paragraph& bullet, DeckError& error) {
  if (!limits_.paragraph_latex_bytes) return true;
  return Latex(kItemMarkup + limits_.paragraph_latex_bytes(bullet), error);
}

bool Budget::Frame(const model::Paragraph& title, DeckError& error) {
  if (!limits_.paragraph_latex_bytes) return true;
  return Latex(kFrameMarkup + 2 * uint64_t{limits_.paragraph_latex_bytes(title)}, error);
}

bool Budget::Latex(uint64_t bytes, DeckError& error) {
  latex_ += bytes;
  if (latex_ <= limits_.latex_bytes) return true;
  error = DeckError{Status::Kind::kDeckTooLarge, "its LaTeX would pass " + Mebibytes(limits_.latex_bytes)};
  return false;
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
  deck::Budget budget(limits);
  bool read = false;
  if (archive.Has("ppt/presentation.xml")) {
    read = deck::ReadPptx(archive, deck, error, budget);
  } else if (archive.Has("content.xml")) {
    read = deck::ReadOdp(archive, deck, error, budget);
  } else {
    error = DeckError{Status::Kind::kNotPresentation,
                      "a zip archive without ppt/presentation.xml or content.xml"};
  }
  // A deck refused partway keeps none of the slides read before.
  if (!read) deck = model::Presentation();
  return read;
}

}  // namespace foilsmith
