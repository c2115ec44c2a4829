/*
 * Turns an outline's header into a map from font numbers to character sets, then uses it to choose
 * the set a clause is read in. The header reader carries its brace depth and current font from one
 * call to the next, so the pieces must come in order, and a control word must lie whole within one
 * piece. A clause's look-up falls back from its own font to the default font, and from a font
 * without an entry to the document's set.
 */
#include "readers/rtf/fonttable.h"

#include <utility>

namespace foilsmith {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Font numbers and character sets past this are all as good as unknown.
constexpr long kLargest = 1000000000;

// A control word at `i` (its backslash): the letters and the number after
// them, if any.
struct ControlWord {
  std::string_view name;
  bool has_value = false;
  long value = 0;
  size_t end = 0;  // one past the number (or the letters)
};

// For "\f-2;" the name is "f", the value -2 and end the index of the semicolon. A minus without a
// digit after it is left outside the word.
ControlWord ReadControlWord(std::string_view text, size_t i) {
  ControlWord word;
  size_t j = i + 1;
  while (j < text.size() && IsAsciiLetter(text[j])) ++j;
  word.name = text.substr(i + 1, j - i - 1);
  bool negative = false;
  if (j + 1 < text.size() && text[j] == '-' && IsDigit(text[j + 1])) {
    negative = true;
    ++j;
  }
  while (j < text.size() && IsDigit(text[j])) {
    word.has_value = true;
    // Once the value reaches kLargest, further digits are consumed but not added, so end still
    // passes the whole number.
    if (word.value < kLargest) word.value = word.value * 10 + (text[j] - '0');
    ++j;
  }
  if (negative) word.value = -word.value;
  word.end = j;
  return word;
}

}  // namespace

CharacterSet FontTable::SetOf(long font) const {
  const auto it = sets.find(font);
  return it == sets.end() ? document_set : it->second;
}

CharacterSet FontTable::DefaultSet() const {
  return has_default ? SetOf(default_font) : document_set;
}

CharacterSet CharacterSetFor(long fcharset) {
  using CS = CharacterSet;
  constexpr std::pair<long, CharacterSet> kCharsets[] = {
      {0, CS::kWestern},       {2, CS::kSymbol},      {161, CS::kGreek},
      {238, CS::kCentralEuropean}, {204, CS::kCyrillic}, {162, CS::kTurkish},
      {177, CS::kHebrew},      {178, CS::kArabic},    {186, CS::kBaltic},
      {163, CS::kVietnamese},  {222, CS::kThai},      {128, CS::kJapanese},
      {134, CS::kSimplifiedChinese}, {129, CS::kKorean}, {136, CS::kTraditionalChinese},
  };
  for (const auto& [number, set] : kCharsets) {
    if (number == fcharset) return set;
  }
  return CS::kUndeclared;
}

void FontTableReader::Read(std::string_view header) {
  for (size_t i = 0; i < header.size(); ++i) {
    const char c = header[i];
    if (c == '{') {
      ++depth_;
      continue;
    }
    if (c == '}') {
      // The depth still counts the group being closed: with "\fonttbl" seen at depth 2, a brace
      // closing depth 3 ends an entry, and one closing depth 2 ends the table.
      if (in_table_ && depth_ == table_depth_ + 1) has_font_ = false;  // an entry ends
      if (in_table_ && depth_ == table_depth_) in_table_ = false;
      --depth_;
      continue;
    }
    if (c != '\\' || i + 1 == header.size()) continue;
    if (!IsAsciiLetter(header[i + 1])) {
      // Stepping over the second character keeps an escaped brace out of the depth count.
      ++i;  // an escaped character or a control symbol
      continue;
    }
    const ControlWord word = ReadControlWord(header, i);
    // The loop's own increment then lands on word.end, so a brace right after the word is counted.
    i = word.end - 1;
    if (word.name == "fonttbl") {
      in_table_ = true;
      table_depth_ = depth_;
      has_font_ = false;
    } else if (word.name == "ansicpg" && word.has_value && !in_table_) {
      table_.document_set =
          word.value == 1252 ? CharacterSet::kUndeclared : CharacterSetOfCodePage(word.value);
    } else if (word.name == "deff" && word.has_value && !table_.has_default) {
      // The first "\deffN" holds; later ones are ignored.
      table_.has_default = true;
      table_.default_font = word.value;
    } else if (in_table_ && word.name == "f" && word.has_value) {
      has_font_ = true;
      font_ = word.value;
    } else if (in_table_ && word.name == "fcharset" && word.has_value && has_font_) {
      // A character set not known here is as good as none.
      const CharacterSet set = CharacterSetFor(word.value);
      // Without an entry, SetOf gives the document's set; a font number declared twice keeps its
      // last known set.
      if (set != CharacterSet::kUndeclared) table_.sets[font_] = set;
    }
  }
}

CharacterSet FirstFontSet(std::string_view clause, const FontTable& fonts) {
  for (size_t i = clause.find('\\'); i != std::string_view::npos; i = clause.find('\\', i)) {
    if (i + 1 == clause.size()) break;
    if (!IsAsciiLetter(clause[i + 1])) {
      i += 2;  // an escaped character or a control symbol
      continue;
    }
    const ControlWord word = ReadControlWord(clause, i);
    // The whole name must match, so "\fs24", a word named "fs", is passed over.
    if (word.name == "f" && word.has_value) return fonts.SetOf(word.value);
    i = word.end;
  }
  return fonts.DefaultSet();
}

}  // namespace foilsmith
