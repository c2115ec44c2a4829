#include "latex/characters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace foilsmith {

// A combining accent and the commands that place it.
struct AccentRow {
  char32_t code;
  std::string_view text;  // the text accent command, or empty
  std::string_view math;  // the math accent command, or empty
};

namespace {

struct CharacterRow {
  char32_t code;
  std::string_view latex;
};

constexpr CharacterRow kCharacters[] = {
#define CHAR(code, latex) {code, latex},
#include "latex/characters.def"
#undef CHAR
};

constexpr AccentRow kAccents[] = {
#define ACCENT(code, text, math) {code, text, math},
#include "latex/accents.def"
#undef ACCENT
};

template <typename Row, size_t N>
constexpr bool InCodeOrder(const Row (&rows)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (!(rows[i - 1].code < rows[i].code)) return false;
  }
  return true;
}
static_assert(InCodeOrder(kCharacters), "character rows must be in code point order");

// A row's form for the PDF's text: "\\fschar{HEX}{form}" (in "$...$" for
// a row in math) draws the form and gives the PDF the characters HEX as
// its text, in UTF-16, four hexadecimal digits a unit. A row's HEX is its
// own code point.
constexpr std::string_view kActualText = "\\fschar{";

constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr bool ActualTextIsOwn(const CharacterRow& row) {
  std::string_view latex = row.latex;
  if (!latex.empty() && latex.front() == '$') latex.remove_prefix(1);
  if (latex.substr(0, kActualText.size()) != kActualText) {
    return latex.find(kActualText) == std::string_view::npos;
  }
  latex.remove_prefix(kActualText.size());
  char32_t code = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (i >= latex.size() || HexDigit(latex[i]) < 0) return false;
    code = code << 4 | static_cast<char32_t>(HexDigit(latex[i]));
  }
  return code == row.code && latex.substr(4, 2) == "}{" &&
         latex.back() == (row.latex.front() == '$' ? '$' : '}');
}

template <size_t N>
constexpr bool EveryActualTextIsOwn(const CharacterRow (&rows)[N]) {
  for (const CharacterRow& row : rows) {
    if (!ActualTextIsOwn(row)) return false;
  }
  return true;
}
static_assert(EveryActualTextIsOwn(kCharacters),
              "a row's \\fschar gives its own code point, in four digits, around the whole row");
static_assert(InCodeOrder(kAccents), "accent rows must be in code point order");

template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], char32_t c) {
  const Row* row = std::lower_bound(std::begin(rows), std::end(rows), c,
                                    [](const Row& r, char32_t code) { return r.code < code; });
  return row != std::end(rows) && row->code == c ? row : nullptr;
}

// The ASCII rows by code: the one table of LaTeX's special characters.
constexpr std::array<std::string_view, 128> MakeAsciiLatex() {
  std::array<std::string_view, 128> latex{};
  for (const CharacterRow& row : kCharacters) {
    if (row.code < 128) latex[row.code] = row.latex;
  }
  return latex;
}

constexpr std::array<std::string_view, 128> kAsciiLatex = MakeAsciiLatex();

// Characters that print no mark of their own: an accent after them has no
// character to sit on.
bool IsBlankOrInvisible(char32_t c) {
  return c <= 0x20 || c == 0xA0 || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F);
}

// What the code points up to the last block the table covers are, indexed
// directly (16 bytes each, about 160 KB), so that a character costs one
// look-up however many rows there are; codes beyond it are searched.
constexpr char32_t kIndexed = 0x2800;

struct IndexEntry {
  enum Kind : unsigned char { kNone, kCharacter, kBlank, kAccent };
  const CharacterRow* row = nullptr;  // kCharacter and kBlank
  Kind kind = kNone;
  unsigned char accent = 0;           // kAccent: its row in kAccents
};

std::vector<IndexEntry> MakeCharacterIndex() {
  std::vector<IndexEntry> index(kIndexed);
  for (const CharacterRow& row : kCharacters) {
    if (row.code >= kIndexed) continue;
    index[row.code].row = &row;
    index[row.code].kind = IsBlankOrInvisible(row.code) ? IndexEntry::kBlank : IndexEntry::kCharacter;
  }
  static_assert(std::size(kAccents) < 256, "an accent's row is kept in a byte");
  for (size_t a = 0; a < std::size(kAccents); ++a) {
    if (kAccents[a].code >= kIndexed) continue;
    index[kAccents[a].code] = IndexEntry{nullptr, IndexEntry::kAccent, static_cast<unsigned char>(a)};
  }
  return index;
}

// Made before the program runs, so that no look-up asks whether it is made.
const std::vector<IndexEntry> kCharacterIndex = MakeCharacterIndex();


bool IsMath(std::string_view latex) {
  return latex.size() >= 2 && latex.front() == '$' && latex.back() == '$';
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An accent command that is a backslash and one symbol (\' \" \^ ...)
// takes a single letter without braces, as the table's rows write it.
bool IsSymbolAccent(std::string_view command) {
  return command.size() == 2 && !IsAsciiLetter(command[1]);
}

bool IsBelowAccent(std::string_view command) {
  return command == "\\c" || command == "\\d" || command == "\\b" ||
         command == "\\textcommabelow";
}

void AppendHexUnit(std::string& out, char32_t unit) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(unit >> shift) & 0xF]);
}


// Puts `accent` (its text or math command) on the form of a row written
// "\fschar{HEX}{form}" ("$...$" around it in math), `printed`, which
// starts at `base` in `out`: inside, with the accent's code point added
// to the text, so that the PDF reads the character and its accent. False
// when `printed` is not such a form.
bool PlaceAccentInActualText(std::string& out, size_t base, std::string_view printed,
                             std::string_view accent, char32_t code) {
  const bool math = IsMath(printed);
  std::string_view inner = math ? printed.substr(1, printed.size() - 2) : printed;
  if (inner.substr(0, kActualText.size()) != kActualText || inner.back() != '}') return false;
  const size_t hex_end = inner.find("}{", kActualText.size());
  if (hex_end == std::string_view::npos) return false;
  if (accent.empty()) return true;
  const std::string_view hex = inner.substr(kActualText.size(), hex_end - kActualText.size());
  const std::string_view form = inner.substr(hex_end + 2, inner.size() - hex_end - 3);
  std::string placed(math ? "$" : "");
  placed.append(kActualText).append(hex);
  AppendUtf16Hex(placed, code);
  placed.append("}{").append(accent).append("{").append(form).append("}}");
  if (math) placed.push_back('$');
  out.replace(base, std::string::npos, placed);
  return true;
}

// The accents T1 has a letter for over a dotless i.
bool ComposesWithDotlessI(std::string_view command) {
  return command == "\\`" || command == "\\'" || command == "\\^" || command == "\\\"";
}

// Puts the accent of `row` on the LaTeX that starts at `base` in `out`:
// "$X$" takes the math accent, anything else the text accent.
void PlaceAccent(std::string& out, size_t base, const AccentRow& row) {
  const std::string_view printed = std::string_view(out).substr(base);
  if (PlaceAccentInActualText(out, base, printed, IsMath(printed) ? row.math : row.text,
                              row.code)) {
    return;
  }
  if (IsMath(printed)) {
    if (row.math.empty()) return;
    std::string placed;
    placed.reserve(printed.size() + row.math.size() + 2);
    placed.append("$").append(row.math).append("{");
    placed.append(printed.substr(1, printed.size() - 2));
    placed.append("}$");
    out.replace(base, std::string::npos, placed);
    return;
  }
  if (row.text.empty()) return;
  if (printed.size() == 1 && IsAsciiLetter(printed[0])) {
    // An accent above an i or a j replaces its dot.
    if ((printed[0] == 'i' || printed[0] == 'j') && !IsBelowAccent(row.text)) {
      const char letter = printed[0];
      const char dotless[] = {'\\', letter, '\0'};
      std::string placed;
      // T1 draws any other accent beside the dotless letter, which reads
      // as that letter: the PDF is given the letter and the accent.
      const bool composes = letter == 'i' && ComposesWithDotlessI(row.text);
      if (!composes) {
        placed.append(kActualText);
        AppendUtf16Hex(placed, static_cast<unsigned char>(letter));
        AppendUtf16Hex(placed, row.code);
        placed.append("}{");
      }
      placed.append(row.text).append("{").append(dotless).append("}");
      if (!composes) placed.push_back('}');
      out.replace(base, std::string::npos, placed);
      return;
    }
    if (IsSymbolAccent(row.text)) {
      out.insert(base, row.text);
      return;
    }
  }
  out.insert(base, "{");
  out.insert(base, row.text);
  out.push_back('}');
}

}  // namespace

void AppendUtf16Hex(std::string& out, char32_t c) {
  if (c > 0xFFFF) {
    AppendHexUnit(out, 0xD800 + ((c - 0x10000) >> 10));
    c = 0xDC00 + ((c - 0x10000) & 0x3FF);
  }
  AppendHexUnit(out, c);
}

bool CharacterAppender::Append(char32_t c) {
  if (c < kIndexed) {
    const IndexEntry& entry = kCharacterIndex[c];
    switch (entry.kind) {
      case IndexEntry::kCharacter:
      case IndexEntry::kBlank:
        return Write(entry.kind == IndexEntry::kBlank, entry.row->latex);
      case IndexEntry::kAccent:
        return Accent(kAccents[entry.accent]);
      case IndexEntry::kNone:
        return Unknown();
    }
  }
  // Every accent is a combining character, far above the common ones.
  const AccentRow* accent =
      c >= std::begin(kAccents)->code && c <= std::prev(std::end(kAccents))->code
          ? FindRow(kAccents, c)
          : nullptr;
  if (accent != nullptr) return Accent(*accent);
  const CharacterRow* row = FindRow(kCharacters, c);
  return row == nullptr ? Unknown() : Write(IsBlankOrInvisible(c), row->latex);
}

bool CharacterAppender::Accent(const AccentRow& accent) {
  if (base_ == kNoBase || stacked_ == kMaxStackedAccents) {
    // Nothing to sit on: the accent alone, over an empty group.
    if (!accent.text.empty()) out_.append(accent.text).append("{}");
    return true;
  }
  PlaceAccent(out_, base_, accent);
  ++stacked_;
  return true;
}

bool CharacterAppender::Unknown() {
  base_ = out_.size();
  stacked_ = 0;
  out_.push_back('?');
  return false;
}

bool CharacterAppender::Write(bool blank, std::string_view latex) {
  base_ = blank ? kNoBase : out_.size();
  stacked_ = 0;
  if (latex.size() == 1) {
    out_.push_back(latex[0]);  // most text: a character as itself
  } else {
    out_.append(latex);
  }
  return true;
}

namespace {

// The code point of the two- or three-byte UTF-8 character at `i` of
// `utf8` below kIndexed, and its length in `length`; 0 for anything else
// (ASCII, a longer or malformed sequence, a code beyond the index).
char32_t ReadIndexed(std::string_view utf8, size_t i, size_t& length) {
  const auto byte = [&utf8](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  const auto continues = [&](size_t k) { return k < utf8.size() && (byte(k) & 0xC0) == 0x80; };
  const unsigned char lead = byte(i);
  if (lead >= 0xC2 && lead <= 0xDF && continues(i + 1)) {
    length = 2;
    return (char32_t{lead} & 0x1F) << 6 | (byte(i + 1) & 0x3F);
  }
  if (lead == 0xE0 && continues(i + 1) && byte(i + 1) >= 0xA0 && continues(i + 2)) {
    length = 3;
    return char32_t{byte(i + 1) & 0x3Fu} << 6 | (byte(i + 2) & 0x3F);
  }
  if ((lead == 0xE1 || lead == 0xE2) && continues(i + 1) && continues(i + 2)) {
    const char32_t c = (char32_t{lead} & 0x0F) << 12 | char32_t{byte(i + 1) & 0x3Fu} << 6 |
                       (byte(i + 2) & 0x3F);
    if (c >= kIndexed) return 0;
    length = 3;
    return c;
  }
  return 0;
}

// The index entry of a character that the stretch writer takes: one with
// a row that is not an accent.
const IndexEntry* StretchEntry(std::string_view utf8, size_t i, size_t& length) {
  const char32_t c = ReadIndexed(utf8, i, length);
  if (c == 0) return nullptr;
  const IndexEntry& entry = kCharacterIndex[c];
  return entry.kind == IndexEntry::kCharacter || entry.kind == IndexEntry::kBlank ? &entry : nullptr;
}

}  // namespace

size_t CharacterAppender::AppendStretch(std::string_view utf8, size_t room) {
  // Sized first, so that the string grows once, then written in place.
  size_t end = 0;
  size_t size = 0;
  size_t length = 0;
  const IndexEntry* first = nullptr;
  size_t first_length = 0;
  while (end < utf8.size()) {
    const IndexEntry* entry = StretchEntry(utf8, end, length);
    if (entry == nullptr) break;
    if (end == 0) first = entry, first_length = length;
    size += entry->row->latex.size();
    end += length;
  }
  if (end == 0) return 0;
  if (size > room) return std::string_view::npos;
  // Most stretches in a text of a Western language are one character.
  if (end == first_length) {
    Write(first->kind == IndexEntry::kBlank, first->row->latex);
    return end;
  }
  const size_t at = out_.size();
  out_.resize(at + size);
  // Written through a pointer of its own, which a store of a char cannot
  // change, so that it is not read again for every byte.
  char* const start = &out_[0];
  char* write = start + at;
  for (size_t i = 0; i < end; i += length) {
    const IndexEntry& entry = *StretchEntry(utf8, i, length);
    base_ = entry.kind == IndexEntry::kBlank ? kNoBase : static_cast<size_t>(write - start);
    for (char c : entry.row->latex) *write++ = c;
  }
  stacked_ = 0;
  return end;
}

const std::string_view* CharacterAppender::StretchRow(std::string_view utf8, size_t i,
                                                     size_t& length, bool& blank) {
  const IndexEntry* entry = StretchEntry(utf8, i, length);
  if (entry == nullptr) return nullptr;
  blank = entry->kind == IndexEntry::kBlank;
  return &entry->row->latex;
}

size_t CharacterAppender::MeasureStretch(std::string_view utf8, size_t& size,
                                         size_t& characters) {
  size_t end = 0;
  size_t length = 0;
  size = 0;
  characters = 0;
  while (end < utf8.size()) {
    const IndexEntry* entry = StretchEntry(utf8, end, length);
    if (entry == nullptr) break;
    size += entry->row->latex.size();
    end += length;
    ++characters;
  }
  return end;
}

size_t CharacterAppender::WriteStretch(std::string_view utf8, size_t bytes, char* to) {
  char* write = to;
  size_t last = std::string_view::npos;
  size_t length = 0;
  for (size_t i = 0; i < bytes; i += length) {
    const IndexEntry& entry = *StretchEntry(utf8, i, length);
    last = entry.kind == IndexEntry::kBlank ? std::string_view::npos
                                             : static_cast<size_t>(write - to);
    for (char c : entry.row->latex) *write++ = c;
  }
  return last;
}

std::string_view AsciiLatex(unsigned char c) { return c < 128 ? kAsciiLatex[c] : std::string_view(); }

bool AppendCharacter(std::string& out, char32_t c) {
  CharacterAppender appender(out);
  return appender.Append(c);
}

}  // namespace foilsmith
