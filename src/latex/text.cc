#include "latex/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/bytes.h"
#include "base/string_buffer.h"
#include "latex/characters.h"
#include "latex/math.h"

namespace foilsmith {
namespace {

// The table's ASCII rows by byte, looked up in place; empty beyond ASCII.
std::array<std::string_view, 256> MakeAscii() {
  std::array<std::string_view, 256> ascii{};
  for (unsigned c = 0; c < 128; ++c) ascii[c] = AsciiLatex(static_cast<unsigned char>(c));
  return ascii;
}

const std::array<std::string_view, 256> kAscii = MakeAscii();

// The bytes the table writes as themselves: printable ASCII but LaTeX's
// special characters. A stretch of them is copied in one piece.
std::array<bool, 256> MakeAsIs() {
  std::array<bool, 256> as_is{};
  for (unsigned c = 0; c < 128; ++c) {
    as_is[c] = kAscii[c].size() == 1 && kAscii[c][0] == static_cast<char>(c);
  }
  return as_is;
}

const std::array<bool, 256> kAsIs = MakeAsIs();

// The straight double quote in a Unicode engine's text: as itself, the
// fonts' TeX ligatures (which keep `` and '' quotes) would set it as a
// closing quote.
constexpr std::string_view kUnicodeQuote = "\\textquotedbl{}";

std::array<bool, 256> MakeUnicodeAsIs() {
  std::array<bool, 256> as_is = MakeAsIs();
  as_is['"'] = false;
  return as_is;
}

const std::array<bool, 256> kUnicodeAsIs = MakeUnicodeAsIs();

// Letters, digits and the blank: most of a text, and found sixteen bytes
// a step where the processor allows. The table writes them as themselves
// (checked once, below, so that a table that did not would only make
// the search go byte by byte).
struct WordByte {
  static bool Is(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ';
  }
  // One by one, a text too short for a step is looked up in the table at
  // once: what stands as it is beyond words is taken all the same.
  bool Passes(unsigned char b) const { return kAsIs[b]; }
#if FOILSMITH_BYTES_SSE2
  __m128i Block(__m128i v) const {
    // Each class moved to the bottom of the signed bytes, where one
    // comparison takes it: a letter of either case, a digit.
    const __m128i letter = _mm_cmpgt_epi8(
        _mm_set1_epi8(static_cast<char>(-128 + 26)),
        _mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8(static_cast<char>(0x80 - 'a'))));
    const __m128i digit = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(-128 + 10)),
                                         _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - '0'))));
    return _mm_or_si128(_mm_or_si128(letter, digit), bytes::Is(v, ' '));
  }
#endif
};

bool WordBytesAsIs() {
  for (unsigned c = 0; c < 256; ++c) {
    if (WordByte::Is(static_cast<unsigned char>(c)) && !kAsIs[c]) return false;
  }
  return true;
}

const bool kWordBytesAsIs = WordBytesAsIs();

// The end of the stretch of `text` from `i` that the table writes as it
// stands.
size_t AsIsEnd(std::string_view text, size_t i) {
  const size_t n = text.size();
  // A text of many characters beyond ASCII or special ones has no stretch
  // at most of its characters: no step is made for those.
  if (i == n || !kAsIs[static_cast<unsigned char>(text[i])]) return i;
  if (kWordBytesAsIs) {
    // Words found sixteen bytes a step, and whatever else stands as it is
    // between them (punctuation) one by one.
    for (;;) {
      i = bytes::SpanEnd(text.data(), i, n, WordByte());
      if (i == n || !kAsIs[static_cast<unsigned char>(text[i])]) return i;
      ++i;
    }
  }
  // Four bytes a step while all of them are as they stand.
  const auto as_is = [&text](size_t k) { return unsigned{kAsIs[static_cast<unsigned char>(text[k])]}; };
  while (i + 4 <= n && (as_is(i) & as_is(i + 1) & as_is(i + 2) & as_is(i + 3))) i += 4;
  while (i < n && as_is(i)) ++i;
  return i;
}

// Reads one UTF-8 character from `text` at `i`, advancing `i`. A malformed
// sequence (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a code beyond U+10FFFF) reads as 0xFFFFFFFF and
// advances past its longest valid-looking start, so one "?" stands for it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

char32_t ReadUtf8(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  size_t length;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return kMalformed;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i >= text.size()) return kMalformed;
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if (next < low || next > high) return kMalformed;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  return c;
}

// The format wrappers, outermost first: a script encloses bold, bold
// encloses italic. Text-mode commands all of them, so that a script can
// hold italic, accents and anything else a text can.
size_t OpenSomeWrappers(StringBuffer& out, const model::Format& format) {
  size_t open = 0;
  if (format.script == model::Script::kSuper) out.Append("\\textsuperscript{"), ++open;
  if (format.script == model::Script::kSub) out.Append("\\textsubscript{"), ++open;
  if (format.bold) out.Append("\\textbf{"), ++open;
  if (format.italic) out.Append("\\emph{"), ++open;
  return open;
}

// Most runs have no format: they are told apart without a call.
inline size_t OpenWrappers(StringBuffer& out, const model::Format& format) {
  return format == model::Format() ? 0 : OpenSomeWrappers(out, format);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters that are markup in LaTeX: typed text is cut at them, so that
// an accent after one stands on its own.
bool IsMarkup(char c) { return c == '\\' || c == '{' || c == '}'; }

// The bytes of `text` from `from` to `to` that go on a character
// (10xxxxxx).
size_t FollowingBytes(std::string_view text, size_t from, size_t to) {
  size_t following = 0;
  for (size_t k = from; k < to; ++k) following += (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  return following;
}

// AppendUtf8Text, adding to `replaced`, unless `out` would grow past
// `limit`: then false, with `out` cut short. Adds to `following` the
// bytes of `text` that go on a character, as Utf8Characters counts them.
bool AppendUtf8TextUpTo(StringBuffer& out, std::string_view text, size_t limit, size_t& replaced,
                        size_t& following) {
  // It writes to the string only after string() has added the buffer.
  CharacterAppender chars(out.target());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Every step but a stretch appends one character's LaTeX at most.
    if (out.size() > limit) return false;
    const size_t end = AsIsEnd(text, i);
    if (end > i) {
      if (end - i > limit - std::min(limit, out.size())) return false;
      out.Append(text.data() + i, end - i);
      // An accent after the stretch sits on its last character.
      if (text[end - 1] == ' ') {
        chars.Break();
      } else {
        chars.Placed(out.size() - 1);
      }
      i = end;
      if (i == n) break;
    }
    if (!kAscii[static_cast<unsigned char>(text[i])].empty()) {
      // A stretch of ASCII with special characters in it: written as the
      // table's rows have it, its size counted first.
      size_t stop = i;
      size_t size = 0;
      for (; stop < n; ++stop) {
        const size_t length = kAscii[static_cast<unsigned char>(text[stop])].size();
        if (length == 0) break;
        size += length;
      }
      if (size > limit - std::min(limit, out.size())) return false;
      const size_t at = out.size();
      bool in_buffer;
      char* start = out.Place(size, in_buffer);
      // Written through a pointer of its own, which a store of a char
      // cannot change, so that it is not read again for every byte.
      char* write = start;
      size_t last = at;  // where the last character's LaTeX starts
      for (size_t k = i; k < stop; ++k) {
        const std::string_view latex = kAscii[static_cast<unsigned char>(text[k])];
        last = at + static_cast<size_t>(write - start);
        CopyShort(write, latex.data(), latex.size());
        write += latex.size();
      }
      if (in_buffer) out.Wrote(size);
      // An accent after the stretch sits on its last character, unless
      // that is a blank.
      if (static_cast<unsigned char>(text[stop - 1]) <= 0x20) {
        chars.Break();
      } else {
        chars.Placed(last);
      }
      i = stop;
      continue;
    }
    // A stretch of characters beyond ASCII that the table writes
    // directly, as AppendStretch writes them: sized first, so that a
    // stretch that would pass the limit writes nothing.
    size_t length = 0;
    bool blank = false;
    const std::string_view* first = CharacterAppender::StretchRow(text, i, length, blank);
    if (first != nullptr) {
      // Most stretches in a text of a Western language are one character:
      // the rest of a longer one is measured at once.
      size_t more_size = 0;
      size_t more_characters = 0;
      const size_t more =
          CharacterAppender::MeasureStretch(text.substr(i + length), more_size, more_characters);
      const size_t stop = i + length + more;
      const size_t size = first->size() + more_size;
      if (size > limit - std::min(limit, out.size())) return false;
      // Two or three bytes each: all but one go on a character.
      following += stop - i - (1 + more_characters);
      const size_t at = out.size();
      if (more == 0) {
        char* const to = out.Room(size);  // (a row is far shorter than the buffer)
        if (to == nullptr) {
          out.string().append(*first);
        } else {
          CopyShort(to, first->data(), size);
          out.Wrote(size);
        }
        if (blank) {
          chars.Break();
        } else {
          chars.Placed(at);
        }
        i = stop;
        continue;
      }
      bool in_buffer;
      char* start = out.Place(size, in_buffer);
      const size_t last = CharacterAppender::WriteStretch(text.substr(i), stop - i, start);
      if (in_buffer) out.Wrote(size);
      if (last == std::string_view::npos) {
        chars.Break();
      } else {
        chars.Placed(at + last);
      }
      i = stop;
      continue;
    }
    // Anything else through the character table itself, which writes to
    // the string.
    out.string();
    const size_t start = i;
    const char32_t c = ReadUtf8(text, i);
    following += FollowingBytes(text, start, i);
    if (c == kMalformed) {
      chars.Append(0xFFFD);  // no row: "?"
      ++replaced;
    } else if (!chars.Append(c)) {
      ++replaced;
    }
  }
  return out.size() <= limit;
}

// Characters of no script of their own that stay inside a run of another
// script: blanks, punctuation and symbols, combining accents. A letter
// outside every script of engine.h (Latin, Greek, Cyrillic) ends it.
bool StaysInScript(char32_t c) {
  if (c < 0x80) return !IsAsciiLetter(static_cast<char>(c));
  return c <= 0xBF || c == 0xD7 || c == 0xF7 || (c >= 0x0300 && c <= 0x036F) ||
         (c >= 0x2000 && c <= 0x2BFF);
}

// The first code beyond the blocks the main font covers (Latin, Greek,
// Cyrillic, punctuation, currency): from here on a character the table has
// a row for is written as that row.
constexpr char32_t kBeyondTheMainFont = 0x2100;

// The language a left-to-right stretch is marked with where it must be
// (`mark_left_to_right`): the main one.
constexpr std::string_view kLeftToRightLanguage = "english";

// How runs are marked for an engine and a paragraph.
struct RunMarks {
  // A stretch of letters of no script of its own (Latin, Greek, Cyrillic)
  // is marked as such a script's run is, by kLeftToRightLanguage.
  bool left_to_right = false;
  // A straight double quote ends a script's run, so that the main font
  // sets it: under LuaLaTeX, whose fallback fonts do not take it for a
  // script's font that lacks it (Hebrew's, in an abbreviation such as
  // צה"ל), and whose babel orders the runs around it by the bidi rule.
  bool quote_outside = false;
  // An emoji, with the marks and joiners of its sequence, is written as
  // "\\fsemoji{HEX}{emoji}" (engine.cc), so that the PDF reads it back:
  // under LuaLaTeX, which draws it from a colour font as a picture.
  bool emoji_text = false;
};

// The first code of the blocks of emoji and pictographs (mahjong tiles
// to the symbols and pictographs extended), and the last.
constexpr char32_t kFirstEmoji = 0x1F000;
constexpr char32_t kLastEmoji = 0x1FAFF;

// The characters before the emoji blocks that present as emoji by
// default (Unicode's Emoji_Presentation property, emoji-data.txt).
constexpr std::pair<char32_t, char32_t> kEmojiPresentation[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
};

// The emoji variation selector, which asks for the character before it
// as an emoji ("❤️"), in UTF-8.
constexpr std::string_view kAsEmoji = "\xEF\xB8\x8F";

// Whether `c`, followed in the text by `after`, begins an emoji: one of
// the emoji blocks, one that presents as an emoji, or one followed by the
// emoji variation selector.
bool BeginsEmoji(char32_t c, std::string_view after) {
  if (c >= kFirstEmoji && c <= kLastEmoji) return true;
  if (after.substr(0, kAsEmoji.size()) == kAsEmoji) return true;
  // Most text (every CJK character) is beyond the table's last row.
  if (c > std::rbegin(kEmojiPresentation)->second) return false;
  for (const auto& [first, last] : kEmojiPresentation) {
    if (c < first) return false;
    if (c <= last) return true;
  }
  return false;
}

// Whether `c` continues an emoji's sequence: another emoji (a skin tone
// among them), the zero-width joiner, a variation selector, the keycap
// or a tag.
bool ContinuesEmoji(char32_t c) {
  return (c >= kFirstEmoji && c <= kLastEmoji) || c == 0x200D || c == 0xFE0E || c == 0xFE0F ||
         c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

// The most code points one emoji's \fschar holds: longer than any emoji
// sequence, short enough for any PDF reader's text.
constexpr int kMostEmojiCodes = 32;

RunMarks RunMarksFor(const TextTarget& target) {
  const bool lua = target.engine == Engine::kLuaLatex;
  return RunMarks{MarksLeftToRightRuns(target.engine) && target.right_to_left, lua, lua};
}

// AppendUnicodeText, adding to `replaced`, unless `out` would grow past
// `limit`: then false, with `out` cut short; its runs marked as `marks`
// says.
bool AppendUnicodeTextUpTo(std::string& out, std::string_view text, unsigned scripts,
                           size_t limit, size_t& replaced, RunMarks marks = {}) {
  const bool mark_left_to_right = marks.left_to_right;
  const size_t n = text.size();
  std::string_view open;  // the language of the run open, or empty
  size_t run_end = 0;     // where the open run's last character ends in `out`
  std::string row;        // a character's row of the table
  // The blanks and punctuation after a run's last character are outside
  // it: the run's direction does not take them.
  const auto close = [&] {
    if (!open.empty()) out.insert(run_end, 1, '}');
    open = {};
  };
  size_t i = 0;
  while (i < n) {
    if (out.size() > limit) return false;
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      const bool letter = IsAsciiLetter(static_cast<char>(byte));
      if (letter && mark_left_to_right) {
        if (open != kLeftToRightLanguage) {
          close();
          out.append("\\foreignlanguage{").append(kLeftToRightLanguage).append("}{");
          open = kLeftToRightLanguage;
        }
        out.push_back(static_cast<char>(byte));
        run_end = out.size();
        ++i;
        continue;
      }
      if (open.empty()) {
        // Outside another script's run: a stretch of ASCII as the table
        // path copies it.
        size_t end = i;
        while (end < n && kUnicodeAsIs[static_cast<unsigned char>(text[end])] &&
               !(mark_left_to_right && IsAsciiLetter(text[end]))) {
          ++end;
        }
        if (end > i) {
          if (end - i > limit - std::min(limit, out.size())) return false;
          out.append(text.data() + i, end - i);
          i = end;
          continue;
        }
      } else if (letter || (byte == '"' && marks.quote_outside)) {
        close();
      }
      const std::string_view latex = byte == '"' ? kUnicodeQuote : kAscii[byte];
      if (latex.empty()) {
        out.push_back('?');
        ++replaced;
      } else {
        out.append(latex);
      }
      // Digits after left-to-right letters run with them, as the bidi
      // rule reads them ("Windows 11").
      if (open == kLeftToRightLanguage && byte >= '0' && byte <= '9') run_end = out.size();
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t c = ReadUtf8(text, i);
    if (c == kMalformed || (c >= 0x80 && c <= 0x9F) || (c & 0xFFFE) == 0xFFFE ||
        (c >= 0xFDD0 && c <= 0xFDEF)) {
      out.push_back('?');
      ++replaced;
      continue;
    }
    if (marks.emoji_text && BeginsEmoji(c, text.substr(i))) {
      close();
      std::string units;
      AppendUtf16Hex(units, c);
      size_t end = i;
      for (int codes = 1; end < n && codes < kMostEmojiCodes; ++codes) {
        size_t next = end;
        const char32_t d = ReadUtf8(text, next);
        if (!ContinuesEmoji(d)) break;
        AppendUtf16Hex(units, d);
        end = next;
      }
      out.append("\\fsemoji{").append(units).append("}{").append(text.data() + start, end - start);
      out.push_back('}');
      i = end;
      continue;
    }
    const unsigned script = ScriptOf(c);
    row.clear();
    const std::string_view language =
        script != 0 ? LanguageOf(script, scripts | script)
        : mark_left_to_right && StrongDirectionOf(c) == StrongDirection::kLeftToRight
            ? kLeftToRightLanguage
            : std::string_view();
    if (!language.empty()) {
      if (language != open) {
        close();
        out.append("\\foreignlanguage{").append(language).append("}{");
        open = language;
      }
    } else if (!StaysInScript(c)) {
      close();
    }
    if (c == 0xA0) {
      out.push_back('~');
    } else if (c == 0xAD) {
      out.append("\\-");
    } else if (c >= kBeyondTheMainFont && script == 0 && AppendCharacter(row, c)) {
      // Arrows, mathematical operators and the other symbols beyond the
      // main font's blocks, as the table writes them (most in math).
      out.append(row);
    } else {
      out.append(text.data() + start, i - start);
    }
    if (!language.empty()) run_end = out.size();
  }
  close();
  return out.size() <= limit;
}

}  // namespace

size_t AppendUnicodeText(std::string& out, std::string_view text, unsigned scripts) {
  size_t replaced = 0;
  AppendUnicodeTextUpTo(out, text, scripts, std::string::npos, replaced);
  return replaced;
}

size_t AppendUtf8Text(std::string& out, std::string_view text) {
  size_t replaced = 0;
  size_t following = 0;
  StringBuffer buffered(&out);
  AppendUtf8TextUpTo(buffered, text, std::string::npos, replaced, following);
  return replaced;
}

size_t Utf8Characters(std::string_view text) {
  // Counted eight bytes at a time.
  size_t following = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // The top bit of each following byte, moved to the byte's bottom...
    const uint64_t marks = (word & ~(word << 1) & 0x8080808080808080u) >> 7;
    // ...and the eight bytes summed into the top one.
    following += static_cast<size_t>((marks * 0x0101010101010101u) >> 56);
  }
  return text.size() - following - FollowingBytes(text, i, text.size());
}

size_t AppendParagraph(std::string& out, const model::Paragraph& paragraph,
                       const TextTarget& target) {
  size_t replaced = 0;
  AppendParagraph(out, paragraph, std::string::npos, replaced, target);
  return replaced;
}

bool AppendParagraph(std::string& out, const model::Paragraph& paragraph, size_t limit,
                     size_t& replaced, const TextTarget& target, TextCounts* counts) {
  StringBuffer buffered(&out);
  const bool unicode = IsUnicodeEngine(target.engine);
  const RunMarks mark = RunMarksFor(target);
  using Kind = model::Run::Kind;
  size_t open = 0;  // wrappers open around the current span
  const model::Run* span = nullptr;  // the span's first run
  // What the fit estimate counts, as FitChars does: a character for each
  // run but a line break (a tab), its text's characters, a break for each
  // line break, and the lines a formula is as tall as.
  size_t chars = 0;
  int breaks = 0;
  size_t following = 0;  // bytes of the texts written that go on a character
  for (const model::Run& run : paragraph.runs) {
    if (run.kind == Kind::kLineBreak) {
      ++breaks;
    } else {
      chars += 1 + run.text.size();
    }
    const bool joins = span != nullptr && run.format == span->format &&
                       (run.kind == Kind::kTab || (run.kind == Kind::kText &&
                                                   (&run)[-1].kind == Kind::kTab));
    if (!joins) {
      if (open > 0) buffered.Append(open, '}');
      open = 0;
      span = nullptr;
    }
    switch (run.kind) {
      case Kind::kLineBreak:
        buffered.Append("\\newline ");
        break;
      case Kind::kTab:
        if (span == nullptr) open = OpenWrappers(buffered, run.format), span = &run;
        buffered.Push('\t');
        if (counts != nullptr) following += run.text.size() - Utf8Characters(run.text);
        break;
      case Kind::kText:
        if (span == nullptr) open = OpenWrappers(buffered, run.format), span = &run;
        if (unicode) {
          if (!AppendUnicodeTextUpTo(buffered.string(), run.text, target.scripts, limit, replaced, mark)) return false;
          if (counts != nullptr) following += run.text.size() - Utf8Characters(run.text);
        } else if (!AppendUtf8TextUpTo(buffered, run.text, limit, replaced, following)) {
          return false;
        }
        break;
      case Kind::kSlideNumber:
        // The number the slide has in the typeset deck, not the one it had
        // when the deck was saved.
        if (span == nullptr) open = OpenWrappers(buffered, run.format), span = &run;
        buffered.Append("\\insertframenumber{}");
        if (counts != nullptr) following += run.text.size() - Utf8Characters(run.text);
        break;
      case Kind::kMath:
        // A formula has its own styles: no text wrappers around it.
        if (run.formula == nullptr) {
          if (unicode) {
            if (!AppendUnicodeTextUpTo(buffered.string(), run.text, target.scripts, limit, replaced, mark)) {
              return false;
            }
            if (counts != nullptr) following += run.text.size() - Utf8Characters(run.text);
          } else if (!AppendUtf8TextUpTo(buffered, run.text, limit, replaced, following)) {
            return false;
          }
        } else {
          replaced += AppendFormula(buffered.string(), *run.formula, target);
          if (buffered.size() > limit) return false;
          if (counts != nullptr) {
            following += run.text.size() - Utf8Characters(run.text);
            breaks += FormulaLines(*run.formula) - 1;
          }
        }
        break;
    }
  }
  if (open > 0) buffered.Append(open, '}');
  if (counts != nullptr) {
    counts->chars += chars - following;
    counts->breaks += breaks;
  }
  return buffered.size() <= limit;
}

size_t ParagraphLatexBytes(const model::Paragraph& paragraph) {
  std::string latex;
  AppendParagraph(latex, paragraph);
  return latex.size();
}

size_t AppendPlainText(std::string& out, std::string_view utf8, const TextTarget& target) {
  if (IsUnicodeEngine(target.engine)) {
    size_t replaced = 0;
    AppendUnicodeTextUpTo(out, utf8, target.scripts, std::string::npos, replaced, RunMarksFor(target));
    return replaced;
  }
  size_t replaced = 0;
  size_t run = 0;  // start of the characters not yet appended
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (!IsMarkup(utf8[i])) continue;
    replaced += AppendUtf8Text(out, utf8.substr(run, i - run));
    out.append(kAscii[static_cast<unsigned char>(utf8[i])]);
    run = i + 1;
  }
  replaced += AppendUtf8Text(out, utf8.substr(run));
  return replaced;
}

size_t CharactersWithoutLatex(std::string_view utf8, const TextTarget& target) {
  std::string latex;
  return AppendPlainText(latex, utf8, target);
}

bool IsRightToLeft(const model::Paragraph& paragraph) {
  if (paragraph.right_to_left) return true;
  for (const model::Run& run : paragraph.runs) {
    if (run.kind != model::Run::Kind::kText) continue;
    const std::string_view text = run.text;
    for (size_t i = 0; i < text.size();) {
      const char32_t c = ReadUtf8(text, i);
      switch (StrongDirectionOf(c)) {
        case StrongDirection::kLeftToRight: return false;
        case StrongDirection::kRightToLeft: return true;
        case StrongDirection::kNeither: break;
      }
    }
  }
  return false;
}

}  // namespace foilsmith
