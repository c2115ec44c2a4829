// The character sets an outline's fonts can declare, and the Unicode
// character each byte (or, in the double-byte code pages, each pair of
// bytes) stands for in them: the Windows code pages, the classic reading of
// outlines without declarations, and the Symbol font's own layout.
#ifndef FOILSMITH_READERS_RTF_CODEPAGES_H_
#define FOILSMITH_READERS_RTF_CODEPAGES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace foilsmith {

enum class CharacterSet {
  kUndeclared,  // no declaration: Greek where the classic Greek reading
                // has a letter, Western otherwise
  kWestern,     // Windows Western, code page 1252
  kGreek,       // Windows Greek, code page 1253
  kSymbol,      // the Symbol font's own layout
  kCentralEuropean,    // 1250
  kCyrillic,           // 1251
  kTurkish,            // 1254
  kHebrew,             // 1255
  kArabic,             // 1256
  kBaltic,             // 1257
  kVietnamese,         // 1258
  kThai,               // 874
  kJapanese,           // 932, Shift-JIS: double-byte
  kSimplifiedChinese,  // 936, GBK: double-byte
  kKorean,             // 949: double-byte
  kTraditionalChinese, // 950, Big5: double-byte
};
constexpr size_t kCharacterSets = 16;

// The set of the Windows code page `code_page` (1250 to 1258, 874, 932,
// 936, 949, 950); kUndeclared for any other.
CharacterSet CharacterSetOfCodePage(long code_page);

// The character that the byte `code` stands for alone in `set`; 0 where
// there is none: a control byte other than the tab, a code the code page
// leaves unassigned, a lead byte of a double-byte code page, a Symbol code
// without a glyph.
char32_t DecodeByte(CharacterSet set, unsigned char code);

// The UTF-8 form of DecodeByte(set, code); empty where it gives 0. Read
// from a table made once.
std::string_view DecodeByteUtf8(CharacterSet set, unsigned char code);

// The UTF-8 form of every byte of one set, as DecodeByteUtf8 gives it:
// for a reader that looks up many bytes of the same set.
struct ByteUtf8 {
  char bytes[4];
  unsigned char size;
  std::string_view view() const { return std::string_view(bytes, size); }
};
const ByteUtf8* ByteUtf8Table(CharacterSet set);  // 256 entries

// The pairs of a double-byte code page: which bytes lead a pair, and the
// character of each pair. Each look-up is a few array reads.
class DoubleBytePairs {
 public:
  bool IsLead(unsigned char code) const { return last_[code] != 0; }
  // The character of the pair; 0 where the code page has none (or `lead`
  // leads no pair).
  char32_t Decode(unsigned char lead, unsigned char trail) const {
    if (trail < first_[lead] || trail > last_[lead]) return 0;
    return cells_[start_[lead] + (trail - first_[lead])];
  }

 private:
  friend struct DoubleByteTables;
  unsigned char first_[256] = {};
  unsigned char last_[256] = {};  // 0: not a lead byte
  unsigned start_[256] = {};
  const char16_t* cells_ = nullptr;
};

// Whether `set` is one of the double-byte code pages (the last four).
inline bool IsDoubleByte(CharacterSet set) { return set >= CharacterSet::kJapanese; }

// The pairs of `set`, or null for a set of single bytes.
const DoubleBytePairs* DoubleBytePairsOf(CharacterSet set);

// The character the Symbol font shows at `code` (0 to 255), or 0.
char32_t SymbolFontCharacter(unsigned code);

// Appends the UTF-8 form of `c` to `out`; a surrogate or a code beyond
// U+10FFFF, which has none, as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_CODEPAGES_H_
