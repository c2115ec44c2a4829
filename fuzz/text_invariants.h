// What both fuzz targets check in every title and item text as the
// document holds it: TeX reads it as text, never as part of the markup
// around it.
#ifndef FOILSMITH_FUZZ_TEXT_INVARIANTS_H_
#define FOILSMITH_FUZZ_TEXT_INVARIANTS_H_

#include <cstddef>
#include <string_view>

namespace foilsmith::fuzzing {

// What `text` breaks, or nullptr: an item's text (`item`, after "\item ")
// begins, past blanks, with "[" or "<" (its label or overlay); a control
// word or a "\\" is followed, past blanks, by "[" (an optional argument); "!" or "?"
// stands right before a backquote (TeX's Spanish marks).
inline const char* TextTexReadsOtherwise(std::string_view text, bool item) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (item && i < text.size() && (text[i] == '[' || text[i] == '<')) {
    return "an item's text begins with \"[\" or \"<\" unprotected";
  }
  for (i = 0; i < text.size(); ++i) {
    if (text[i] == '`' && i > 0 && (text[i - 1] == '!' || text[i - 1] == '?')) {
      return "no \"!\" or \"?\" stands right before a backquote";
    }
    if (text[i] != '\\' || i + 1 == text.size()) continue;
    if (text[i + 1] == '\\') {
      // A line's end ("\\" in a matrix or an equation array) takes an
      // optional argument too.
      size_t next = i + 2;
      while (next < text.size() && is_blank(text[next])) ++next;
      if (next < text.size() && text[next] == '[') return "no \"\\\\\" is followed by \"[\" unprotected";
    }
    if (!is_letter(text[i + 1])) {
      ++i;  // a control symbol
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && is_letter(text[end])) ++end;
    size_t next = end;
    while (next < text.size() && is_blank(text[next])) ++next;
    if (next < text.size() && text[next] == '[') {
      return "no control word in a text is followed by \"[\" unprotected";
    }
    i = end - 1;
  }
  return nullptr;
}

}  // namespace foilsmith::fuzzing

#endif  // FOILSMITH_FUZZ_TEXT_INVARIANTS_H_
