#include "translate.h"

namespace foilsmith {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes that end a run of plain text: RTF's backslash and braces.
bool IsRtfSyntax(char c) { return c == '\\' || c == '{' || c == '}'; }

// The end of the control word whose letters start at `letters`: the
// letters, an optional signed number ("-" counts only before a digit), and
// an optional single blank that ends it.
struct ControlWord {
  size_t name_end;  // one past the last letter
  size_t end;       // one past the whole control word, its blank included
};

ControlWord ReadControlWord(std::string_view text, size_t letters) {
  size_t i = letters;
  while (i < text.size() && IsAsciiLetter(text[i])) ++i;
  const size_t name_end = i;
  if (i + 1 < text.size() && text[i] == '-' && IsDigit(text[i + 1])) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == ' ') ++i;
  return {name_end, i};
}

}  // namespace

// One pass: runs of plain text go through the special-character escaper
// whole; the few RTF constructs that carry a character become its LaTeX,
// and every other control word, control symbol and bare brace is dropped,
// so nothing of the outline reaches the document as a LaTeX command. The
// tab control word and the hexadecimal escapes stay in the run as they
// stand, for the escape passes over the whole paragraph.
void AppendRtfText(std::string& out, std::string_view text) {
  const size_t n = text.size();
  size_t run = 0;  // start of the plain text not yet appended
  size_t i = 0;
  while (true) {
    while (i < n && !IsRtfSyntax(text[i])) ++i;
    if (i == n) break;
    if (text[i] != '\\') {  // a bare brace
      AppendSpecials(out, text.substr(run, i - run));
      run = ++i;
      continue;
    }
    const size_t slash = i;
    if (slash + 1 == n) {  // a backslash at the very end
      AppendSpecials(out, text.substr(run, slash - run));
      run = i = n;
      break;
    }
    const char next = text[slash + 1];
    if (next == '\'' && slash + 3 < n && IsHexDigit(text[slash + 2]) &&
        IsHexDigit(text[slash + 3])) {
      i = slash + 4;  // stays in the run
      continue;
    }
    std::string_view latex;  // what the construct becomes; empty: nothing
    size_t end = slash + 2;
    if (IsAsciiLetter(next)) {
      const ControlWord word = ReadControlWord(text, slash + 1);
      end = word.end;
      if (text.substr(slash + 1, word.name_end - slash - 1) == "tab") {
        // Written "\tab" and its blank, the form the tab pass reads.
        const bool blank = text[word.end - 1] == ' ';
        if (word.end == word.name_end + (blank ? 1 : 0)) {
          i = end;  // nothing to change: stays in the run
          continue;
        }
        latex = blank ? "\\tab " : "\\tab";
      }
    } else {
      switch (next) {
        case '\\': latex = "\\textbackslash{}"; break;
        case '{': latex = "\\{"; break;
        case '}': latex = "\\}"; break;
        case '~': latex = "~"; break;    // non-breaking space
        case '-': latex = "\\-"; break;  // optional hyphen
        case '_': latex = "-"; break;    // non-breaking hyphen
        default: break;                  // no meaning here: dropped
      }
    }
    AppendSpecials(out, text.substr(run, slash - run));
    out.append(latex);
    run = i = end;
  }
  AppendSpecials(out, text.substr(run, n - run));
}

}  // namespace foilsmith
