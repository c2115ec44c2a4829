#include "readers/rtf/codepages.h"

#include <array>
#include <cstddef>

namespace foilsmith {
namespace {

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
#include "readers/rtf/codepages.def"
#undef WESTERN
#undef GREEK
#define SYMBOL_FONT(byte, code) t.symbol[byte] = code;
#include "readers/rtf/symbol_font.def"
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

// The UTF-8 of every byte in every set, in the order of the sets'
// declaration.
using Utf8Table = std::array<std::array<ByteUtf8, 256>, 4>;

Utf8Table MakeUtf8Table() {
  Utf8Table table{};
  for (CharacterSet set : {CharacterSet::kUndeclared, CharacterSet::kWestern, CharacterSet::kGreek,
                           CharacterSet::kSymbol}) {
    for (unsigned code = 0; code < 256; ++code) {
      const char32_t c = DecodeByte(set, static_cast<unsigned char>(code));
      if (c == 0) continue;
      std::string utf8;
      AppendUtf8(utf8, c);
      ByteUtf8& entry = table[static_cast<size_t>(set)][code];
      utf8.copy(entry.bytes, utf8.size());
      entry.size = static_cast<unsigned char>(utf8.size());
    }
  }
  return table;
}

}  // namespace

const ByteUtf8* ByteUtf8Table(CharacterSet set) {
  static const Utf8Table table = MakeUtf8Table();
  return table[static_cast<size_t>(set)].data();
}

std::string_view DecodeByteUtf8(CharacterSet set, unsigned char code) {
  return ByteUtf8Table(set)[code].view();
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

void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (c < 0x80) {
    byte(c);
    return;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x800) {
    byte(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
  }
  byte(0x80 | (c & 0x3F));
}

char32_t SymbolFontCharacter(unsigned code) { return code < 256 ? Bytes().symbol[code] : 0; }

}  // namespace foilsmith
