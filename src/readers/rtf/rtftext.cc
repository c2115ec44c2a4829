#include <algorithm>
#include <array>

#include "readers/rtf/clause.h"
#include "base/bytes.h"
#include "base/room.h"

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

// Plain text: printable ASCII but RTF's backslash and braces. A stretch
// of it is copied as it stands.
std::array<bool, 256> MakePlainBytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '\\' && c != '{' && c != '}';
  return plain;
}

const std::array<bool, 256> kPlainBytes = MakePlainBytes();

// The same test, for a stretch of plain text found sixteen bytes a step.
struct PlainText {
  bool Passes(unsigned char b) const { return kPlainBytes[b]; }
#if FOILSMITH_BYTES_SSE2
  __m128i Block(__m128i v) const {
    const __m128i syntax = _mm_or_si128(bytes::Is(v, '\\'), _mm_or_si128(bytes::Is(v, '{'), bytes::Is(v, '}')));
    return _mm_andnot_si128(syntax, bytes::InAscii(v, 0x20, 0x7E));
  }
#endif
};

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

// The text of one clause, read in its character set into runs of its
// format.
class RtfTextReader {
 public:
  RtfTextReader(CharacterSet set, const model::Format& format, RunList& runs, bool stop_at_field)
      : set_(set),
        pairs_(IsDoubleByte(set) ? DoubleBytePairsOf(set) : nullptr),
        format_(format),
        runs_(runs),
        stop_at_field_(stop_at_field) {
    NewRun();
  }

  // Reads all of `text`; or, when asked to, stops where it shows
  // "\field" and returns true. Its first `plain` bytes are plain text, as
  // the caller has found.
  bool Read(std::string_view text, size_t plain = 0);

 private:
  void NewRun() { text_ = &runs_.Add(model::Run::Kind::kText, format_).text; }
  // A raw tab: a tab run, and the clause goes on in a run of its own.
  void Tab() {
    runs_.Add(model::Run::Kind::kTab, format_);
    NewRun();
  }
  void Character(char32_t c) {
    if (c != 0) AppendUtf8(*text_, c);
  }
  // A character named by a byte (an escape or a raw byte) in the clause's
  // character set; a code without a character gives nothing. In a
  // double-byte code page a lead byte waits for the byte after it.
  void Byte(unsigned char code) {
    if (pairs_ != nullptr) {
      DoubleByte(code);
      return;
    }
    SingleByte(code);
  }
  void SingleByte(unsigned char code) {
    if (utf8_ == nullptr) utf8_ = ByteUtf8Table(set_);  // most clauses need none
    // One to three bytes: pushed one by one, sooner than a copy is set up.
    const ByteUtf8& utf8 = utf8_[code];
    for (unsigned char k = 0; k < utf8.size; ++k) text_->push_back(utf8.bytes[k]);
  }
  // Whether `code` after the lead byte `lead` is its trail byte: a byte
  // of the upper half always (a pair the code page leaves unassigned is
  // one broken character), an ASCII byte where it makes a character. An
  // ASCII byte that does not is read on its own, and so never lost.
  bool TakesTrail(unsigned char lead, unsigned char code) const {
    return code >= 0x80 || pairs_->Decode(lead, code) != 0;
  }
  void DoubleByte(unsigned char code) {
    if (lead_ != 0) {
      const unsigned char lead = lead_;
      lead_ = 0;
      if (TakesTrail(lead, code)) {
        const char32_t c = pairs_->Decode(lead, code);
        Character(c != 0 ? c : kBroken);
        return;
      }
      Character(kBroken);
    }
    if (pairs_->IsLead(code)) {
      lead_ = code;
      return;
    }
    SingleByte(code);
  }
  // Anything but a byte ends a pair: a lead byte still waiting for its
  // trail is a broken character.
  void EndLead() {
    if (lead_ == 0) return;
    lead_ = 0;
    Character(kBroken);
  }
  // After a lead byte (read or dropped), a plain byte at `i` is read at
  // once, as its trail or on its own, so that a stretch of plain text
  // never follows a lead byte still waiting.
  void RawTrail(std::string_view text, size_t& i) {
    if ((lead_ | skipped_lead_) == 0 || i == text.size()) return;
    const unsigned char code = static_cast<unsigned char>(text[i]);
    if (!kPlainBytes[code]) return;
    if (!SkippedByte(code)) Byte(code);
    ++i;
  }
  void PlainRun(std::string_view run);
  // True when the character read now, not a byte, is part of a Unicode
  // escape's fallback, and is dropped.
  bool Skipped() {
    skipped_lead_ = 0;
    if (skip_ == 0) return false;
    --skip_;
    return true;
  }
  // The same for a byte. The fallback's count is of bytes ("\uc2" before
  // a pair), but a lead byte dropped always takes its trail with it, so
  // that a writer's "\uc1" before a pair leaves no half of it.
  bool SkippedByte(unsigned char code) {
    if (skipped_lead_ != 0) {
      const unsigned char lead = skipped_lead_;
      skipped_lead_ = 0;
      if (TakesTrail(lead, code)) {
        if (skip_ > 0) --skip_;
        return true;
      }
    }
    if (skip_ == 0) return false;
    --skip_;
    if (pairs_ != nullptr && pairs_->IsLead(code)) skipped_lead_ = code;
    return true;
  }

  // What a broken pair of a double-byte code page reads as.
  static constexpr char32_t kBroken = 0xFFFD;

  const CharacterSet set_;
  const DoubleBytePairs* const pairs_;  // null but for the double-byte sets
  unsigned char lead_ = 0;          // a lead byte waiting for its trail
  unsigned char skipped_lead_ = 0;  // a lead byte of a fallback, dropped
  const ByteUtf8* utf8_ = nullptr;  // the set's bytes in UTF-8
  const model::Format format_;
  RunList& runs_;
  std::string* text_ = nullptr;  // the text of the run being read
  const bool stop_at_field_;
  long uc_ = 1;    // characters a Unicode escape's fallback takes ("\ucN")
  long skip_ = 0;  // fallback characters still to drop
};

// A run of plain text: as it stands, or, in the Symbol font, every
// character through its layout.
void RtfTextReader::PlainRun(std::string_view run) {
  if (set_ == CharacterSet::kSymbol) {
    for (char c : run) Byte(static_cast<unsigned char>(c));
    return;
  }
  text_->append(run);
}

bool RtfTextReader::Read(std::string_view text, size_t plain) {
  const size_t n = text.size();
  // A long text gets its room at once, so that it is not copied as it
  // grows: two bytes for each of its bytes, what a byte of a Greek font or
  // a letter of the Symbol font takes in UTF-8.
  constexpr size_t kLongText = size_t{64} << 10;
  if (n >= kLongText) Reserve(*text_, text_->size() + 2 * n);
  size_t i = 0;
  if (plain > 0) {
    // As the loop reads a stretch of plain text, no fallback being dropped
    // yet.
    PlainRun(text.substr(0, plain));
    i = plain;
  }
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (kPlainBytes[b]) {
      const size_t end = bytes::SpanEnd(text.data(), i + 1, n, PlainText());
      const size_t dropped = static_cast<size_t>(std::min<long>(skip_, static_cast<long>(end - i)));
      skip_ -= static_cast<long>(dropped);
      if (i + dropped < end) PlainRun(text.substr(i + dropped, end - i - dropped));
      i = end;
      continue;
    }
    if (b >= 0x80) {  // a raw 8-bit byte reads as its escape would
      if (!SkippedByte(b)) Byte(b);
      ++i;
      RawTrail(text, i);
      continue;
    }
    if (b == '\t') {
      if (!Skipped()) {
        EndLead();
        Tab();
      }
      ++i;
      continue;
    }
    if (b != '\\') {
      // A raw control byte is no text; a bare brace ends a Unicode
      // escape's fallback, as the end of a group does.
      EndLead();
      if (b == '{' || b == '}') {
        skip_ = 0;
        skipped_lead_ = 0;
      }
      ++i;
      continue;
    }
    if (i + 1 == n) break;  // a backslash at the very end
    const char next = text[i + 1];
    if (next == '\'') {
      const int high = i + 3 < n ? HexValue(text[i + 2]) : -1;
      const int low = high >= 0 ? HexValue(text[i + 3]) : -1;
      if (low >= 0) {
        const unsigned char code = static_cast<unsigned char>(high * 16 + low);
        if (!SkippedByte(code)) Byte(code);
        i += 4;
        RawTrail(text, i);
      } else {
        EndLead();
        i += 2;  // a broken escape: the backslash and apostrophe go
      }
      continue;
    }
    if (IsAsciiLetter(next)) {
      const ControlWord word = ReadControlWord(text, i + 1);
      if (stop_at_field_ && word.name.substr(0, kFieldWord.size()) == kFieldWord) return true;
      i = word.end;
      if (Skipped()) continue;
      EndLead();
      if (word.name == "u" && word.has_value) {
        Character(UnicodeEscape(word.value));
        skip_ = uc_;
      } else if (word.name == "uc" && word.has_value) {
        uc_ = std::clamp<long>(word.value, 0, 16);
      } else if (word.name == "tab") {
        Character('\t');
      }
      // Any other control word is RTF syntax, and goes.
      continue;
    }
    if (stop_at_field_ && next == '\\' && text.substr(i + 2, kFieldWord.size()) == kFieldWord) {
      return true;
    }
    i += 2;
    if (next == '\\' || next == '{' || next == '}') {
      // Escaped: a character, the trail of a pair as much as any.
      if (!SkippedByte(static_cast<unsigned char>(next))) Byte(static_cast<unsigned char>(next));
      continue;
    }
    if (Skipped()) continue;
    EndLead();
    switch (next) {
      case '~':
        Character(0xA0);  // non-breaking space
        break;
      case '-':
        Character(0xAD);  // optional hyphen
        break;
      case '_':
        Character('-');  // non-breaking hyphen
        break;
      default:
        break;  // no meaning here: dropped
    }
  }
  EndLead();
  return false;
}

// Reads `text` as RtfTextReader does. Most clauses' text is plain bytes
// alone: then it is the run's text as it stands, and no reader is set up
// for it (not for a long text, which the reader gives its room at once);
// the plain bytes it begins with are not looked at again. In the Symbol
// font every letter reads through the font's layout.
bool ReadText(std::string_view text, CharacterSet set, const model::Format& format,
              RunList& runs, bool stop_at_field) {
  constexpr size_t kLongText = size_t{64} << 10;
  const size_t plain =
      set == CharacterSet::kSymbol ? 0 : bytes::SpanEnd(text.data(), 0, text.size(), PlainText());
  if (plain == text.size() && set != CharacterSet::kSymbol && text.size() < kLongText) {
    // (The run is added empty. Plain text shows no "\field".)
    runs.Add(model::Run::Kind::kText, format).text.append(text.data(), text.size());
    return false;
  }
  return RtfTextReader(set, format, runs, stop_at_field).Read(text, plain);
}

}  // namespace

// One pass. Runs of plain text are copied whole; everything else that
// carries a character (an escape, a Unicode escape, an escaped brace or
// backslash, a raw 8-bit byte) is read as its character in the clause's
// character set; every other control word, control symbol, raw control
// byte and bare brace is dropped, so nothing of the outline's syntax
// reaches the model.
void ReadRtfText(std::string_view text, CharacterSet set, const model::Format& format,
                 RunList& runs) {
  ReadText(text, set, format, runs, /*stop_at_field=*/false);
}

void ReadRtfText(std::string_view text, CharacterSet set, const model::Format& format,
                 model::Paragraph& paragraph) {
  RunList runs(paragraph, paragraph.runs.size());
  ReadRtfText(text, set, format, runs);
  runs.Finish();
}

bool ReadRtfTextSeeingField(std::string_view text, CharacterSet set, const model::Format& format,
                            RunList& runs) {
  return ReadText(text, set, format, runs, /*stop_at_field=*/true);
}

}  // namespace foilsmith
