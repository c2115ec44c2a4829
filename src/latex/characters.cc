#include "latex/characters.h"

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
#include "latex/characters.def"
#undef CHAR
};

struct AccentRow {
  char32_t code;
  std::string_view text;  // the text accent command, or empty
  std::string_view math;  // the math accent command, or empty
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

}  // namespace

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

std::string_view AsciiLatex(unsigned char c) { return c < 128 ? kAsciiLatex[c] : std::string_view(); }

bool AppendCharacter(std::string& out, char32_t c) {
  CharacterAppender appender(out);
  return appender.Append(c);
}

}  // namespace foilsmith
