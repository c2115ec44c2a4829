#include "readers/rtf/scanner.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "readers/rtf/clause.h"
#include "base/bytes.h"
#include "base/room.h"

namespace foilsmith {

void ReadParagraph(std::string_view newpar, const FontTable& fonts, RunList& paragraph);

namespace {

constexpr std::string_view kMark = "\\par";
constexpr std::string_view kPard = "pard";
constexpr size_t kNpos = std::string::npos;

// Appends `piece` to a line or paragraph that may grow long. Room is made
// eight times over, up to the limit: the string is then copied a few times
// at most while it grows, where doubling would copy it at every step, and
// room that is never written costs no memory.
void AppendGrowing(std::string& s, std::string_view piece, size_t limit) {
  const size_t needed = s.size() + piece.size();
  if (needed > s.capacity()) Reserve(s, std::max(needed, std::min(limit, s.capacity() * 8)));
  s.append(piece);
}

// Splits the input into lines, reading it in large blocks. A carriage
// return before a line feed is not part of the line, so that files saved
// on any platform convert alike. A line longer than `limit` ends the
// reading, and too_long() says so.
class LineReader {
 public:
  LineReader(std::istream& in, size_t limit)
      : in_(in), limit_(limit), block_(new char[kBlock]) {}

  bool ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    bool sized = false;  // room made for a long line
    for (;;) {
      if (next_ == end_ && !Refill()) break;
      any = true;
      const char* start = block_.get() + next_;
      const size_t left = end_ - next_;
      const void* feed = std::memchr(start, '\n', left);
      const size_t length = feed ? static_cast<const char*>(feed) - start : left;
      if (line.size() + length > limit_) {
        too_long_ = true;
        return false;
      }
      if (!feed && !sized && line.size() >= kBlock) {
        ReserveForLongLine(line, length);
        sized = true;
      }
      AppendGrowing(line, std::string_view(start, length), limit_);
      next_ += length;
      if (feed) {
        ++next_;
        break;
      }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
  }

  bool too_long() const { return too_long_; }

 private:
  static constexpr size_t kBlock = size_t{64} * 1024;

  // A line longer than a block may run to the end of the input: room for
  // what the input says is left, at most the limit, so that a long line is
  // not copied as it grows.
  void ReserveForLongLine(std::string& line, size_t next_part) {
    const std::streamsize left = in_.rdbuf()->in_avail();
    if (left <= 0) return;
    Reserve(line, std::min(limit_, line.size() + next_part + static_cast<size_t>(left)));
  }

  bool Refill() {
    if (!in_) return false;
    in_.read(block_.get(), static_cast<std::streamsize>(kBlock));
    next_ = 0;
    end_ = static_cast<size_t>(in_.gcount());
    return end_ > 0;
  }

  std::istream& in_;
  const size_t limit_;
  std::unique_ptr<char[]> block_;
  size_t next_ = 0;
  size_t end_ = 0;
  bool too_long_ = false;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A backslash run that ends right before `p` and has odd length makes the
// character at `p` escaped (or, for a letter, part of a control word).
bool FollowsOddBackslashes(std::string_view s, size_t p) {
  size_t run = 0;
  while (run < p && s[p - 1 - run] == '\\') ++run;
  return run % 2 == 1;
}

// The test for a brace, either one.
struct Brace {
  bool At(const char* p) const { return *p == '{' || *p == '}'; }
#if FOILSMITH_BYTES_SSE2
  __m128i Block(const char* p) const {
    const __m128i v = bytes::Load(p);
    return _mm_or_si128(bytes::Is(v, '{'), bytes::Is(v, '}'));
  }
#endif
};

// The test for a backslash followed by an "l": it looks at the byte after
// each position.
struct BackslashL {
  bool At(const char* p) const { return p[0] == '\\' && p[1] == 'l'; }
#if FOILSMITH_BYTES_SSE2
  __m128i Block(const char* p) const {
    return _mm_and_si128(bytes::Is(bytes::Load(p), '\\'), bytes::Is(bytes::Load(p + 1), 'l'));
  }
#endif
};

// Removes every line-break control word: its five characters go, a blank
// after it stays. One pass, the rest of the paragraph moved up once. A
// line break is "\line", not one that begins a longer control word
// ("\linex0"), nor the text "line" behind an escaped backslash. A
// paragraph holds a backslash before every control word, and a backslash
// before an "l" is rarer: only those pairs are looked at, found sixteen
// positions a step.
void RemoveLineBreaks(std::string& newpar) {
  if (newpar.size() < 5) return;
  const std::string_view text = newpar;
  size_t kept = 0;  // end of the characters already in place
  size_t next = 0;  // start of the characters still to move
  bytes::ForEach(text.data(), text.size() - 1, BackslashL(), [&](size_t p) {
    if (p < next || text.substr(p + 2, 3) != "ine" || !FollowsOddBackslashes(text, p + 1) ||
        (p + 5 < text.size() && IsAsciiLetter(text[p + 5]))) {
      return true;
    }
    std::copy(newpar.begin() + next, newpar.begin() + p, newpar.begin() + kept);
    kept += p - next;
    next = p + 5;
    return true;
  });
  if (next == 0) return;
  std::copy(newpar.begin() + next, newpar.end(), newpar.begin() + kept);
  newpar.resize(kept + newpar.size() - next);
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r') return false;
  }
  return true;
}

// The paragraph mark: the first "\par" among the last five characters.
size_t FindMark(std::string_view newpar) {
  return newpar.find(kMark, newpar.size() >= 5 ? newpar.size() - 5 : 0);
}

// The paragraph's style is the one character after the first "\s" from
// `from` (the "pard" of its line), read as a digit; without any "\s", the
// second character of the paragraph. Anything but a digit reads as 0.
int ReadStyle(std::string_view newpar, size_t from) {
  // It mostly stands a few bytes after the "pard": a loop finds it there
  // sooner than a library search from one backslash to the next, which
  // looks further.
  constexpr size_t kNear = 32;
  size_t s = kNpos;
  const size_t near = std::min(newpar.size(), from + kNear);
  for (size_t i = from; i + 1 < near; ++i) {
    if (newpar[i] == '\\' && newpar[i + 1] == 's') {
      s = i;
      break;
    }
  }
  if (s == kNpos && near > from + 1) s = newpar.find("\\s", near - 1);
  const size_t at = s == kNpos ? 1 : s + 2;
  if (at >= newpar.size()) return 0;
  const char c = newpar[at];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Gives a paragraph that never got its mark at the end the "}" that the
// clause cut needs: its last "\par" that is no longer control word becomes
// "}", and without one a "}" is added at the end.
void CloseHeldParagraph(std::string& newpar) {
  size_t p = newpar.rfind(kMark);
  while (p != kNpos) {
    const size_t after = p + kMark.size();
    if (after >= newpar.size() || !IsAsciiLetter(newpar[after])) {
      newpar.replace(p, kMark.size(), "}");
      return;
    }
    if (p == 0) break;
    p = newpar.rfind(kMark, p - 1);
  }
  newpar.push_back('}');
}

// The paragraph being assembled. It is read as soon as it ends with its
// mark; one that does not is held, and joined by the lines without "pard"
// that follow, until one completes it or something else ends it. A sink
// that refuses a paragraph ends the reading with its status.
class Paragraph {
 public:
  Paragraph(model::OutlineSink& sink, const FontTable& fonts) : sink_(sink), fonts_(fonts) {}

  Status StartAt(std::string& line, size_t pard) {
    const Status flushed = Flush();
    newpar_.swap(line);
    pard_ = pard;
    held_ = true;
    return flushed;
  }

  // A line without "pard" after a paragraph that was read is a paragraph
  // of its own, in the style of the one before.
  void StartContinuation(std::string& line) {
    newpar_.swap(line);
    pard_ = kNpos;
    held_ = true;
  }

  void Join(std::string_view line, size_t limit) { AppendGrowing(newpar_, line, limit); }

  bool held() const { return held_; }
  size_t size() const { return newpar_.size(); }

  Status ReadIfComplete() {
    const size_t mark = FindMark(newpar_);
    if (mark == kNpos) return Status::Ok();
    ReadParagraphStyle();
    // The mark is among the last five characters: at most one moves up.
    newpar_[mark] = '}';
    std::copy(newpar_.begin() + mark + kMark.size(), newpar_.end(), newpar_.begin() + mark + 1);
    newpar_.resize(newpar_.size() - (kMark.size() - 1));
    return Read();
  }

  // Reads a held paragraph as it stands.
  Status Flush() {
    if (!held_) return Status::Ok();
    ReadParagraphStyle();
    CloseHeldParagraph(newpar_);
    return Read();
  }

 private:
  // Room beyond this is not kept from one paragraph for the next.
  static constexpr size_t kKeptRoom = size_t{16} << 20;

  void ReadParagraphStyle() {
    if (pard_ != kNpos) style = ReadStyle(newpar_, pard_);
  }

  Status Read() {
    held_ = false;
    RemoveLineBreaks(newpar_);
    // The runs of the paragraph of its kind before (a title or a body
    // paragraph) are written over in place: titles and bullets, which
    // alternate, hold different numbers of runs.
    const size_t kind = style == 1 ? 0 : 1;
    model::Paragraph& paragraph = paragraphs_[kind];
    std::vector<model::Run>& spare = spare_runs_[kind];
    paragraph.level = 1;
    paragraph.mark = model::ListMark();
    RunList runs(paragraph, 0, &spare);
    ReadParagraph(newpar_, fonts_, runs);
    runs.Finish();
    // The room of a huge paragraph is not kept: held while the next one is
    // read, it would count twice. It goes before the paragraph is handed
    // on, which needs only what was read from it.
    const bool huge = newpar_.capacity() > kKeptRoom;
    if (huge) std::string().swap(newpar_);
    Status status;
    if (style == 1) {
      // A title paragraph begins its slide even when it comes out empty,
      // so that its bullets stay on a slide of their own. A stray line
      // without "pard" that gives nothing (a line of braces) is no
      // paragraph of the outline.
      status = sink_.Title(paragraph, pard_ == kNpos ? model::OutlineSink::IfEmpty::kDrop
                                                     : model::OutlineSink::IfEmpty::kKeep);
    } else {
      // Style 2 is the outermost list, 3 the list inside it, ...; a
      // paragraph without a style digit is in the outermost list.
      paragraph.level = style >= 2 ? style - 1 : 1;
      status = sink_.Body(paragraph);
    }
    if (huge) {
      paragraph = model::Paragraph();
      spare = std::vector<model::Run>();
    }
    return status;
  }

  model::OutlineSink& sink_;
  const FontTable& fonts_;
  std::string newpar_;
  // The title and the body paragraph read last; their room kept for the
  // next of their kind.
  model::Paragraph paragraphs_[2];
  std::vector<model::Run> spare_runs_[2];  // runs each held once, their room kept
  size_t pard_ = kNpos;  // where the style search starts; npos: keep the style
  bool held_ = false;
  int style = 0;  // style level of the paragraph being read, 0-9
};

}  // namespace

void ReadParagraph(std::string_view newpar, const FontTable& fonts, model::Paragraph& paragraph) {
  RunList runs(paragraph, paragraph.runs.size());
  ReadParagraph(newpar, fonts, runs);
  runs.Finish();
}

void ReadParagraph(std::string_view newpar, const FontTable& fonts, RunList& paragraph) {
  ClauseContext context;
  context.fonts = &fonts;
  // Braces are not matched: a clause ends at the first "}" after its "{",
  // and whatever stands outside the clauses is dropped. A "{" without a
  // "}" after it opens a clause that runs to the end. Escaped braces (a
  // brace behind an odd run of backslashes) are text and cut nothing.
  // The braces are taken in order, found sixteen bytes a step.
  size_t curlyo = kNpos;        // the "{" of the clause open, if any
  size_t first_close = kNpos;  // the first "}", while no clause has opened
  bool opened = false;          // a "{" has been seen
  bytes::ForEach(newpar.data(), newpar.size(), Brace(), [&](size_t p) {
    if (FollowsOddBackslashes(newpar, p)) return true;
    if (newpar[p] == '{') {
      if (curlyo == kNpos) curlyo = p;
      opened = true;
      return true;
    }
    if (curlyo != kNpos) {
      editclause(newpar.substr(curlyo + 1, p - curlyo - 1), context, paragraph);
      curlyo = kNpos;
    } else if (!opened && first_close == kNpos) {
      first_close = p;
    }
    return true;
  });
  if (!opened) {
    // Without any "{", what comes before the first "}" is one clause.
    editclause(newpar.substr(0, first_close), context, paragraph);
  } else if (curlyo != kNpos) {
    editclause(newpar.substr(curlyo + 1), context, paragraph);
  }
}

Status ScanParagraphs(std::istream& Infile, model::OutlineSink& sink, size_t limit) {
  const Status too_long = Status::Error(Status::Kind::kTooLong, "", kTooLongReason);
  LineReader reader(Infile, limit);
  std::string Line;
  bool body = false;
  FontTableReader fonts;
  while (reader.ReadLine(Line)) {
    const size_t pard = Line.find("\\pard");
    fonts.Read(std::string_view(Line).substr(0, pard));  // the header's fonts
    if (pard != kNpos) {
      body = true;
      break;
    }
  }
  if (reader.too_long()) return too_long;
  if (!body) return Status::Ok();

  Paragraph paragraph(sink, fonts.table());
  do {
    if (Line.size() == 1 && Line[0] == '}') break;
    const size_t pard = std::string_view(Line).find(kPard);
    Status status;
    if (pard != kNpos) {
      status = paragraph.StartAt(Line, pard);
    } else if (paragraph.held()) {
      if (paragraph.size() + Line.size() > limit) return too_long;
      paragraph.Join(Line, limit);
    } else if (IsBlankLine(Line)) {
      continue;
    } else {
      paragraph.StartContinuation(Line);
    }
    if (status.ok()) status = paragraph.ReadIfComplete();
    if (!status.ok()) return status;
  } while (reader.ReadLine(Line));
  if (reader.too_long()) return too_long;
  return paragraph.Flush();
}

}  // namespace foilsmith
