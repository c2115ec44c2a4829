#include "readers/rtf/codepages.h"

#include <array>
#include <cstddef>

namespace foilsmith {
namespace {

// The code page of each set of single bytes, in the order of the sets'
// declaration; 0 for the classic reading and the Symbol font.
constexpr long kCodePages[kCharacterSets] = {0,    1252, 1253, 0,    1250, 1251, 1254, 1255,
                                             1256, 1257, 1258, 874,  932,  936,  949,  950};

constexpr size_t IndexOfCodePage(long code_page) {
  for (size_t i = 0; i < kCharacterSets; ++i) {
    if (kCodePages[i] == code_page) return i;
  }
  return 0;
}

// The rows of the code pages, a table rather than statements, which would
// make the compiler's work grow with every row.
struct CodePageByte {
  long code_page;
  unsigned char byte;
  char32_t code;
};

constexpr CodePageByte kCodePageBytes[] = {
#define CODE_PAGE_BYTE(code_page, byte, code) {code_page, byte, code},
#include "readers/rtf/codepages.def"
#undef CODE_PAGE_BYTE
};

// Every set's characters, indexed by byte (the classic reading's are
// those of Western and Greek).
struct ByteTables {
  std::array<std::array<char32_t, 256>, kCharacterSets> sets{};
};

ByteTables MakeByteTables() {
  ByteTables t;
  for (size_t set = 0; set < kCharacterSets; ++set) {
    if (kCodePages[set] == 0) continue;
    t.sets[set][0x09] = 0x09;
    for (char32_t c = 0x20; c < 0x7F; ++c) t.sets[set][c] = c;
  }
  for (const CodePageByte& row : kCodePageBytes) {
    t.sets[IndexOfCodePage(row.code_page)][row.byte] = row.code;
  }
  std::array<char32_t, 256>& symbol = t.sets[static_cast<size_t>(CharacterSet::kSymbol)];
#define SYMBOL_FONT(byte, code) symbol[byte] = code;
#include "readers/rtf/symbol_font.def"
#undef SYMBOL_FONT
  // The Greek letters that outlines without font declarations have always
  // given: the small letters but omicron and final sigma, and the capitals
  // that look unlike Latin ones.
  std::array<bool, 256> classic_greek{};
  for (unsigned char code : {0xC3, 0xC4, 0xC8, 0xCB, 0xCE, 0xD0, 0xD3, 0xD5, 0xD6, 0xD8, 0xD9}) {
    classic_greek[code] = true;
  }
  for (unsigned code = 0xE1; code <= 0xF9; ++code) {
    classic_greek[code] = code != 0xEF && code != 0xF2;
  }
  const std::array<char32_t, 256>& western = t.sets[static_cast<size_t>(CharacterSet::kWestern)];
  const std::array<char32_t, 256>& greek = t.sets[static_cast<size_t>(CharacterSet::kGreek)];
  for (unsigned code = 0; code < 256; ++code) {
    t.sets[static_cast<size_t>(CharacterSet::kUndeclared)][code] =
        classic_greek[code] ? greek[code] : western[code];
  }
  return t;
}

const ByteTables& Bytes() {
  static const ByteTables tables = MakeByteTables();
  return tables;
}

// The UTF-8 of every byte in every set, in the order of the sets'
// declaration.
using Utf8Table = std::array<std::array<ByteUtf8, 256>, kCharacterSets>;

Utf8Table MakeUtf8Table() {
  Utf8Table table{};
  for (size_t index = 0; index < kCharacterSets; ++index) {
    const CharacterSet set = static_cast<CharacterSet>(index);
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

CharacterSet CharacterSetOfCodePage(long code_page) {
  return static_cast<CharacterSet>(IndexOfCodePage(code_page));
}

char32_t DecodeByte(CharacterSet set, unsigned char code) {
  const size_t index = static_cast<size_t>(set);
  return index < kCharacterSets ? Bytes().sets[index][code] : 0;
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

char32_t SymbolFontCharacter(unsigned code) {
  return code < 256 ? Bytes().sets[static_cast<size_t>(CharacterSet::kSymbol)][code] : 0;
}

}  // namespace foilsmith
