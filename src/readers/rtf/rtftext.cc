#include "translate.h"

#include "rtftext.h"

#include <algorithm>
#include <array>

namespace foilsmith {
namespace {

// The letters of a field's control word.
constexpr std::string_view kFieldWord = "field";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Plain text: printable ASCII but RTF's backslash and braces, and the tab.
// Among it, LaTeX's special characters are told apart, so that a run
// without one is copied as it stands.
constexpr unsigned char kPlain = 1;
constexpr unsigned char kSpecial = 2;

std::array<unsigned char, 256> MakePlainBytes() {
  std::array<unsigned char, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) {
    if (c == '\\' || c == '{' || c == '}') continue;
    plain[c] = kPlain | (IsLatexSpecial(static_cast<char>(c)) ? kSpecial : 0);
  }
  plain['\t'] = kPlain;
  return plain;
}

const std::array<unsigned char, 256> kPlainBytes = MakePlainBytes();

bool IsPlain(char c) { return kPlainBytes[static_cast<unsigned char>(c)] != 0; }

// A control word: a backslash, ASCII letters, an optional signed number
// ("-" counts only before a digit), and an optional single blank that ends
// it.
struct ControlWord {
  std::string_view name;
  bool has_value = false;
  long value = 0;  // saturated far beyond any meaningful value
  size_t end = 0;  // one past the whole control word, its blank included
};

ControlWord ReadControlWord(std::string_view text, size_t letters) {
  ControlWord word;
  size_t i = letters;
  while (i < text.size() && IsAsciiLetter(text[i])) ++i;
  word.name = text.substr(letters, i - letters);
  bool negative = false;
  if (i + 1 < text.size() && text[i] == '-' && IsDigit(text[i + 1])) {
    negative = true;
    ++i;
  }
  while (i < text.size() && IsDigit(text[i])) {
    word.has_value = true;
    if (word.value < 100000000) word.value = word.value * 10 + (text[i] - '0');
    ++i;
  }
  if (negative) word.value = -word.value;
  if (i < text.size() && text[i] == ' ') ++i;
  word.end = i;
  return word;
}

// What "\uN" names: N, or N + 65536 for a negative N (the signed 16-bit
// form); a code of the Symbol font's private range is that font's
// character, or 0 where it has none.
char32_t UnicodeEscape(long n) {
  if (n < 0) n += 65536;
  if (n < 0 || n > 0x10FFFF) return 0xFFFD;  // no row: a "?"
  if (n >= 0xF020 && n <= 0xF0FF) return SymbolFontCharacter(static_cast<unsigned>(n - 0xF000));
  return static_cast<char32_t>(n);
}

// The text of one clause, read in its character set and written as LaTeX.
class RtfTextReader {
 public:
  RtfTextReader(std::string& out, CharacterSet set, bool stop_at_field, size_t limit)
      : out_(out), chars_(out), set_(set), stop_at_field_(stop_at_field), limit_(limit) {}

  // Reads all of `text`; or stops where it shows "\field", when asked to,
  // or where the output passes its limit.
  TextEnd Read(std::string_view text);

 private:
  // A character named by a byte (an escape or a raw byte) in the clause's
  // character set; a code without a character gives nothing.
  void Byte(unsigned char code) { chars_.AppendByte(set_, code); }
  // False, with the run's text not all appended, when it would pass the
  // limit.
  bool PlainRun(std::string_view run, bool has_special);
  // True when the character read now is part of a Unicode escape's
  // fallback, and is dropped.
  bool Skipped() {
    if (skip_ == 0) return false;
    --skip_;
    return true;
  }

  std::string& out_;
  CharacterAppender chars_;
  const CharacterSet set_;
  const bool stop_at_field_;
  const size_t limit_;
  long uc_ = 1;    // characters a Unicode escape's fallback takes ("\ucN")
  long skip_ = 0;  // fallback characters still to drop
};

// A run of plain text: LaTeX's special characters escaped, or, in the
// Symbol font, every character through its layout. A tab stays a tab.
bool RtfTextReader::PlainRun(std::string_view run, bool has_special) {
  if (set_ == CharacterSet::kSymbol) {
    for (char c : run) {
      if (out_.size() > limit_) return false;
      if (c == '\t') {
        out_.push_back(c);
        chars_.Break();
      } else {
        Byte(static_cast<unsigned char>(c));
      }
    }
    return true;
  }
  // The run goes at once, its LaTeX as the character table writes it; an
  // accent after the run sits on its last character.
  const char last = run.back();
  const bool last_alone = last == '\t' || (kPlainBytes[static_cast<unsigned char>(last)] & kSpecial);
  const std::string_view head = last_alone ? run.substr(0, run.size() - 1) : run;
  // A long run of special characters grows many times over: it is
  // measured before it is written.
  if (has_special) {
    if (!AppendSpecialsUpTo(out_, head, limit_)) return false;
  } else {
    if (head.size() > limit_ || out_.size() > limit_ - head.size()) return false;
    out_.append(head);
  }
  if (last == '\t') {
    out_.push_back('\t');
    chars_.Break();
  } else if (last_alone) {
    chars_.Append(static_cast<unsigned char>(last));
  } else if (last == ' ') {
    chars_.Break();
  } else {
    chars_.Placed(out_.size() - 1);
  }
  return true;
}

TextEnd RtfTextReader::Read(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Every step but a plain run appends one character's LaTeX at most.
    if (out_.size() > limit_) return TextEnd::kTooLong;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (IsPlain(text[i])) {
      size_t end = i;
      unsigned char seen = 0;
      for (unsigned char kind; end < n && (kind = kPlainBytes[static_cast<unsigned char>(text[end])]);
           ++end) {
        seen |= kind;
      }
      const size_t dropped = static_cast<size_t>(std::min<long>(skip_, static_cast<long>(end - i)));
      skip_ -= static_cast<long>(dropped);
      if (i + dropped < end &&
          !PlainRun(text.substr(i + dropped, end - i - dropped), (seen & kSpecial) != 0)) {
        return TextEnd::kTooLong;
      }
      i = end;
      continue;
    }
    if (b >= 0x80) {  // a raw 8-bit byte reads as its escape would
      if (!Skipped()) Byte(b);
      ++i;
      continue;
    }
    if (b != '\\') {
      // A raw control byte is no text; a bare brace ends a Unicode
      // escape's fallback, as the end of a group does.
      if (b == '{' || b == '}') skip_ = 0;
      ++i;
      continue;
    }
    if (i + 1 == n) break;  // a backslash at the very end
    const char next = text[i + 1];
    if (next == '\'') {
      if (i + 3 < n && HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
        if (!Skipped()) Byte(static_cast<unsigned char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3])));
        i += 4;
      } else {
        i += 2;  // a broken escape: the backslash and apostrophe go
      }
      continue;
    }
    if (IsAsciiLetter(next)) {
      const ControlWord word = ReadControlWord(text, i + 1);
      if (stop_at_field_ && word.name.substr(0, kFieldWord.size()) == kFieldWord) {
        return TextEnd::kField;
      }
      i = word.end;
      if (Skipped()) continue;
      if (word.name == "u" && word.has_value) {
        const char32_t c = UnicodeEscape(word.value);
        if (c != 0) chars_.Append(c);
        skip_ = uc_;
      } else if (word.name == "uc" && word.has_value) {
        uc_ = std::clamp<long>(word.value, 0, 16);
      } else if (word.name == "tab") {
        out_.append("  ");
        chars_.Break();
      }
      // Any other control word is RTF syntax, and goes.
      continue;
    }
    if (stop_at_field_ && next == '\\' && text.substr(i + 2, kFieldWord.size()) == kFieldWord) {
      return TextEnd::kField;
    }
    i += 2;
    if (Skipped()) continue;
    switch (next) {
      case '\\':
      case '{':
      case '}':
        Byte(static_cast<unsigned char>(next));  // escaped: a character
        break;
      case '~':
        chars_.Append(0xA0);  // non-breaking space
        break;
      case '-':
        chars_.Append(0xAD);  // optional hyphen
        break;
      case '_':
        chars_.Append('-');  // non-breaking hyphen
        break;
      default:
        break;  // no meaning here: dropped
    }
  }
  return out_.size() > limit_ ? TextEnd::kTooLong : TextEnd::kWhole;
}

}  // namespace

// One pass. Runs of plain text go through the special-character escaper
// whole; everything else that carries a character (an escape, a Unicode
// escape, an escaped brace or backslash, a raw 8-bit byte) goes through
// the character table, read in the clause's character set; every other
// control word, control symbol, raw control byte and bare brace is
// dropped, so nothing of the outline reaches the document as a LaTeX
// command.
void AppendRtfText(std::string& out, std::string_view text, CharacterSet set) {
  RtfTextReader(out, set, /*stop_at_field=*/false, std::string::npos).Read(text);
}

TextEnd AppendRtfTextUpTo(std::string& out, std::string_view text, CharacterSet set,
                          bool stop_at_field, size_t limit) {
  return RtfTextReader(out, set, stop_at_field, limit).Read(text);
}

}  // namespace foilsmith
