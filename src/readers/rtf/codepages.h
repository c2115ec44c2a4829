// The character sets an outline's fonts can declare, and the Unicode
// character each byte stands for in them: the Windows code pages, the
// classic reading of outlines without declarations, and the Symbol font's
// own layout.
#ifndef FOILSMITH_READERS_RTF_CODEPAGES_H_
#define FOILSMITH_READERS_RTF_CODEPAGES_H_

#include <string>
#include <string_view>

namespace foilsmith {

enum class CharacterSet {
  kUndeclared,  // no declaration: Greek where the classic Greek reading
                // has a letter, Western otherwise
  kWestern,     // Windows Western, code page 1252
  kGreek,       // Windows Greek, code page 1253
  kSymbol,      // the Symbol font's own layout
};

// The character that the byte `code` stands for in `set`; 0 where there is
// none: a control byte other than the tab, a code the code page leaves
// unassigned, a Symbol code without a glyph.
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

// The character the Symbol font shows at `code` (0 to 255), or 0.
char32_t SymbolFontCharacter(unsigned code);

// Appends the UTF-8 form of `c` to `out`; a surrogate or a code beyond
// U+10FFFF, which has none, as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_CODEPAGES_H_
