#include "chartable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace foilsmith {
namespace {

struct CharacterRow {
  char32_t code;
  std::string_view latex;
};

constexpr CharacterRow kCharacters[] = {
#define CHAR(code, latex) {code, latex},
#include "characters.def"
#undef CHAR
};

struct AccentRow {
  char32_t code;
  std::string_view text;  // the text accent command, or empty
  std::string_view math;  // the math accent command, or empty
};

constexpr AccentRow kAccents[] = {
#define ACCENT(code, text, math) {code, text, math},
#include "accents.def"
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
static_assert(InCodeOrder(kAccents), "accent rows must be in code point order");

template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], char32_t c) {
  const Row* row = std::lower_bound(std::begin(rows), std::end(rows), c,
                                    [](const Row& r, char32_t code) { return r.code < code; });
  return row != std::end(rows) && row->code == c ? row : nullptr;
}

// The rows of the code points up to the last block the table covers,
// indexed directly (about 80 KB), so that a character costs one look-up
// however many rows there are; codes beyond it are searched.
constexpr char32_t kIndexed = 0x2800;

struct CharacterIndex {
  std::vector<const CharacterRow*> rows = std::vector<const CharacterRow*>(kIndexed);
};

CharacterIndex MakeCharacterIndex() {
  CharacterIndex index;
  for (const CharacterRow& row : kCharacters) {
    if (row.code < kIndexed) index.rows[row.code] = &row;
  }
  return index;
}

const CharacterRow* FindCharacter(char32_t c) {
  static const CharacterIndex index = MakeCharacterIndex();
  if (c < kIndexed) return index.rows[c];
  return FindRow(kCharacters, c);
}

// Characters that print no mark of their own: an accent after them has no
// character to sit on.
bool IsBlankOrInvisible(char32_t c) {
  return c <= 0x20 || c == 0xA0 || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F);
}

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

// Puts the accent of `row` on the LaTeX that starts at `base` in `out`:
// "$X$" takes the math accent, anything else the text accent.
void PlaceAccent(std::string& out, size_t base, const AccentRow& row) {
  const std::string_view printed = std::string_view(out).substr(base);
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
      const char dotless[] = {'\\', printed[0], '\0'};
      out.replace(base, 1, "{");
      out.insert(base, row.text);
      out.append(dotless).push_back('}');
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

// The Windows code pages and the Symbol font, indexed by byte.
struct ByteTables {
  std::array<char32_t, 256> western{}, greek{}, symbol{};
  std::array<bool, 256> classic_greek{};  // the classic reading's Greek codes
};

ByteTables MakeByteTables() {
  ByteTables t;
  t.western[0x09] = t.greek[0x09] = 0x09;
  for (char32_t c = 0x20; c < 0x7F; ++c) t.western[c] = t.greek[c] = c;
#define WESTERN(byte, code) t.western[byte] = code;
#define GREEK(byte, code) t.greek[byte] = code;
#include "codepages.def"
#undef WESTERN
#undef GREEK
#define SYMBOL_FONT(byte, code) t.symbol[byte] = code;
#include "symbol_font.def"
#undef SYMBOL_FONT
  // The Greek letters that outlines without font declarations have always
  // given: the small letters but omicron and final sigma, and the capitals
  // that look unlike Latin ones.
  for (unsigned char code : {0xC3, 0xC4, 0xC8, 0xCB, 0xCE, 0xD0, 0xD3, 0xD5, 0xD6, 0xD8, 0xD9}) {
    t.classic_greek[code] = true;
  }
  for (unsigned code = 0xE1; code <= 0xF9; ++code) {
    t.classic_greek[code] = code != 0xEF && code != 0xF2;
  }
  return t;
}

const ByteTables& Bytes() {
  static const ByteTables tables = MakeByteTables();
  return tables;
}

// Reads one UTF-8 character from `text` at `i`, advancing `i`. A malformed
// sequence (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a code beyond U+10FFFF) reads as 0xFFFFFFFF and
// advances past its longest valid-looking start, so one "?" stands for it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

char32_t ReadUtf8(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  size_t length;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return kMalformed;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i >= text.size()) return kMalformed;
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if (next < low || next > high) return kMalformed;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  return c;
}

bool IsAccent(char32_t c) { return FindRow(kAccents, c) != nullptr; }

// What each byte of a character set writes, looked up once for all bytes:
// the LaTeX of the character it stands for. A byte whose character is an
// accent, or has no row, takes the whole way through Append.
struct ByteLatex {
  std::string_view latex;  // empty: no character
  bool blank = false;      // prints no mark an accent could sit on
  bool through_append = false;
};

using ByteLatexTable = std::array<ByteLatex, 256>;

ByteLatexTable MakeByteLatexTable(CharacterSet set) {
  ByteLatexTable table;
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t c = DecodeByte(set, static_cast<unsigned char>(code));
    if (c == 0) continue;
    const CharacterRow* row = FindCharacter(c);
    if (row == nullptr || IsAccent(c)) {
      table[code].through_append = true;
      continue;
    }
    table[code].latex = row->latex;
    table[code].blank = IsBlankOrInvisible(c);
  }
  return table;
}

const ByteLatexTable& ByteLatexFor(CharacterSet set) {
  // In the order of the sets' declaration.
  static const ByteLatexTable tables[] = {
      MakeByteLatexTable(CharacterSet::kUndeclared), MakeByteLatexTable(CharacterSet::kWestern),
      MakeByteLatexTable(CharacterSet::kGreek), MakeByteLatexTable(CharacterSet::kSymbol)};
  return tables[static_cast<int>(set)];
}

}  // namespace

void CharacterAppender::AppendByte(CharacterSet set, unsigned char code) {
  const ByteLatex& byte = ByteLatexFor(set)[code];
  if (byte.through_append) {
    Append(DecodeByte(set, code));
    return;
  }
  if (byte.latex.empty()) return;
  base_ = byte.blank ? kNoBase : out_.size();
  stacked_ = 0;
  if (byte.latex.size() == 1) {
    out_.push_back(byte.latex[0]);
  } else {
    out_.append(byte.latex);
  }
}

bool CharacterAppender::Append(char32_t c) {
  // Every accent is a combining character, far above the common ones.
  const AccentRow* accent =
      c >= std::begin(kAccents)->code && c <= std::prev(std::end(kAccents))->code
          ? FindRow(kAccents, c)
          : nullptr;
  if (accent != nullptr) {
    if (base_ == kNoBase || stacked_ == kMaxStackedAccents) {
      // Nothing to sit on: the accent alone, over an empty group.
      if (!accent->text.empty()) out_.append(accent->text).append("{}");
      return true;
    }
    PlaceAccent(out_, base_, *accent);
    ++stacked_;
    return true;
  }
  const CharacterRow* row = FindCharacter(c);
  if (row == nullptr) {
    base_ = out_.size();
    stacked_ = 0;
    out_.push_back('?');
    return false;
  }
  base_ = IsBlankOrInvisible(c) ? kNoBase : out_.size();
  stacked_ = 0;
  if (row->latex.size() == 1) {
    out_.push_back(row->latex[0]);  // most text: a character as itself
  } else {
    out_.append(row->latex);
  }
  return true;
}

bool AppendCharacter(std::string& out, char32_t c) {
  CharacterAppender appender(out);
  return appender.Append(c);
}

size_t AppendUtf8Text(std::string& out, std::string_view text) {
  CharacterAppender appender(out);
  size_t replaced = 0;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = ReadUtf8(text, i);
    if (c == kMalformed) {
      appender.Append(0xFFFD);  // no row: "?"
      ++replaced;
    } else if (!appender.Append(c)) {
      ++replaced;
    }
  }
  return replaced;
}

char32_t DecodeByte(CharacterSet set, unsigned char code) {
  const ByteTables& t = Bytes();
  switch (set) {
    case CharacterSet::kWestern:
      return t.western[code];
    case CharacterSet::kGreek:
      return t.greek[code];
    case CharacterSet::kSymbol:
      return t.symbol[code];
    case CharacterSet::kUndeclared:
      break;
  }
  return t.classic_greek[code] ? t.greek[code] : t.western[code];
}

char32_t SymbolFontCharacter(unsigned code) { return code < 256 ? Bytes().symbol[code] : 0; }

}  // namespace foilsmith
