// The fonts an outline's header declares, and the character set each one
// reads its text in.
#ifndef FOILSMITH_READERS_RTF_FONTTABLE_H_
#define FOILSMITH_READERS_RTF_FONTTABLE_H_

#include <map>
#include <string_view>

#include "readers/rtf/codepages.h"

namespace foilsmith {

// The character sets of the header's font table: font N reads its text in
// the set its "\fcharsetM" declares; a font without a declaration, with
// one this reader does not know, or not in the table, in the document's
// set. "\deffN" names the default font, the one a clause without a font of
// its own uses.
struct FontTable {
  std::map<long, CharacterSet> sets;
  bool has_default = false;
  long default_font = 0;
  // The document's set: that of the header's "\ansicpgN"; the classic
  // reading without one, for 1252 (which outlines that mean the classic
  // reading have always declared) and for a code page not known here.
  CharacterSet document_set = CharacterSet::kUndeclared;

  // The set font `font` declares, the document's if none.
  CharacterSet SetOf(long font) const;
  // The default font's set; the document's without a default font.
  CharacterSet DefaultSet() const;
};

// The character set that an RTF "\fcharsetM" names: Western for 0, Symbol
// for 2, Greek for 161, the Windows code page of the other Windows
// character sets (238 Central European, 204 Cyrillic, 162 Turkish, 177
// Hebrew, 178 Arabic, 186 Baltic, 163 Vietnamese, 222 Thai, 128 Japanese,
// 134 Simplified Chinese, 129 Korean, 136 Traditional Chinese), and
// kUndeclared for any other.
CharacterSet CharacterSetFor(long fcharset);

// Reads the font table and the default font from the header of an outline,
// given piece by piece (line by line) in order. Braces, escaped characters
// and the other groups of the header are followed only so far as to know
// where the font table ends.
class FontTableReader {
 public:
  void Read(std::string_view header);
  const FontTable& table() const { return table_; }

 private:
  FontTable table_;
  long depth_ = 0;        // braces open
  long table_depth_ = 0;  // the depth of the font table's group, once seen
  bool in_table_ = false;
  bool has_font_ = false;  // a "\fN" opened the current entry
  long font_ = 0;
};

// The character set of a clause: that of its first "\fN" control word, or
// the default font's.
CharacterSet FirstFontSet(std::string_view clause, const FontTable& fonts);

// The same, at once for an outline without a single declaration, where
// every font reads alike (most clauses of most outlines).
inline CharacterSet ClauseCharacterSet(std::string_view clause, const FontTable& fonts) {
  return fonts.sets.empty() ? fonts.document_set : FirstFontSet(clause, fonts);
}

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_FONTTABLE_H_
