#include "chartable.h"

#include "translate.h"

namespace foilsmith {

// A first table: the ASCII characters, LaTeX's special ones escaped as in
// outline text. Other characters have no row yet.
bool AppendCharacter(std::string& out, char32_t c) {
  if (c == '\t' || (c >= 0x20 && c < 0x7f)) {
    const char byte = static_cast<char>(c);
    AppendSpecials(out, std::string_view(&byte, 1));
    return true;
  }
  out += '?';
  return false;
}

size_t AppendUtf8Text(std::string& out, std::string_view text) {
  size_t replaced = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (!AppendCharacter(out, lead)) ++replaced;
      ++i;
      continue;
    }
    // A multi-byte sequence: skipped whole, as one replaced character.
    size_t len = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    out += '?';
    ++replaced;
    i += len;
  }
  return replaced;
}

}  // namespace foilsmith
