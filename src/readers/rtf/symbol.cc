#include "readers/rtf/clause.h"

#include <cstdint>

namespace foilsmith {
namespace {

bool IsBlankSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal code the way atoi does (white space, one sign, digits up
// to the first non-digit; no digits reads as 0), but saturates instead of
// overflowing: any value outside the font is as good as another.
int64_t ReadCode(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlankSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (value < 1000000) value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

char32_t symbol(std::string_view clause) {
  constexpr std::string_view kKey = "SYMBOL ";
  const size_t pos = clause.find(kKey);
  if (pos == std::string_view::npos) return 0;
  const size_t start = pos + kKey.size();
  const size_t sp = clause.find(' ', start);
  if (sp == std::string_view::npos) return 0;
  const int64_t code = ReadCode(clause.substr(start, sp - start));
  // The field names the character by the font's own code.
  return code >= 0 && code < 256 ? SymbolFontCharacter(static_cast<unsigned>(code)) : 0;
}

}  // namespace foilsmith
