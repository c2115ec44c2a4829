#include "latex/slide_writer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "latex/fit.h"
#include "latex/math.h"
#include "latex/text.h"
#include "latex/writer.h"

namespace foilsmith {
namespace {

using model::ListMark;

// Beamer nests at most three lists; deeper paragraphs stay in the third.
constexpr int kDeepestList = 3;
constexpr int kIndentUnit = 3;

// What a numbered paragraph may add to an item: its enumerate list's
// opening with the numbering and a counter set for the start, and its
// closing, each indented. An unmarked one adds "<1->[]" to its item or
// "\par" to a plain line.
constexpr size_t kListMarkup = 128;
constexpr size_t kPlainMarkup = 16;

// Numbers beyond these are not a numbering a person reads; they are kept
// within what TeX's counters hold.
constexpr int kLargestStart = 32767;

// Columns side by side share this much of the text width; the rest is
// the room between them.
constexpr double kColumnsWidth = 0.95;
// A column is never narrower than this share of the text width.
constexpr double kNarrowestColumn = 0.05;

// A picture is never narrower than this share of its line, and never
// higher than this share of the text's height (the title stays above it).
constexpr double kNarrowestPicture = 0.1;

// A table's columns, in ten-thousandths of the line: the text of all of
// them, and the room beside the text (two \tabcolsep a column) that
// makes up the rest.
constexpr int64_t kTableText = 9500;
constexpr int kTableRoomPerColumn = 40;  // \tabcolsep is \linewidth/(40n)

void AppendNumber(std::string& out, int64_t n) { out += std::to_string(n); }

void AppendIndent(std::string& out, int depth) {
  out.append(static_cast<size_t>(depth * kIndentUnit), ' ');
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the URL's scheme is one a link may have.
bool AllowedScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme.push_back(Lower(c));
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp";
}

// A URL's bytes that stand in \href as they are: letters, digits and the
// marks that mean nothing to TeX or hyperref.
bool PlainUrlByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '.': case '/': case ':': case '?': case '=': case '@': case '!':
    case '*': case '\'': case '(': case ')': case '+': case ',': case ';': case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

// The link a run has, as the writer writes it.
struct Link {
  enum class Kind : unsigned char { kNone, kUrl, kSlide };
  Kind kind = Kind::kNone;
  const std::string* url = nullptr;
  int slide = 0;

  bool operator==(const Link& o) const {
    return kind == o.kind && slide == o.slide && (url == o.url || (url && o.url && *url == *o.url));
  }
};

// A run's link: a URL of an allowed scheme, or a slide that is written
// (`written` null: any slide).
Link LinkOf(const model::Run& run, const std::set<int>* written) {
  Link link;
  if (!run.link.empty() && AllowedScheme(run.link)) {
    link.kind = Link::Kind::kUrl;
    link.url = &run.link;
  } else if (run.link_slide > 0 && (written == nullptr || written->count(run.link_slide) > 0)) {
    link.kind = Link::Kind::kSlide;
    link.slide = run.link_slide;
  }
  return link;
}

void AppendTarget(std::string& out, int slide) {
  out += "slide-";
  AppendNumber(out, slide);
}

// Appends the paragraph's LaTeX with its links, each stretch of runs with
// one link wrapped in \href or \hyperlink. Returns the characters written
// as "?".
size_t AppendLinkedParagraph(std::string& out, const model::Paragraph& whole,
                             const std::set<int>* written, const TextTarget& target = {}) {
  // Long words break at the line's end.
  model::Paragraph broken;
  const model::Paragraph& paragraph = BreakLongWords(whole, broken) ? broken : whole;
  const auto& runs = paragraph.runs;
  bool linked = false;
  for (const model::Run& run : runs) {
    if (LinkOf(run, written).kind != Link::Kind::kNone) linked = true;
  }
  if (!linked) return AppendParagraph(out, paragraph, target);
  size_t replaced = 0;
  model::Paragraph part;
  for (size_t begin = 0; begin < runs.size();) {
    const Link link = LinkOf(runs[begin], written);
    size_t end = begin + 1;
    while (end < runs.size() && LinkOf(runs[end], written) == link) ++end;
    part.runs.assign(runs.begin() + static_cast<std::ptrdiff_t>(begin),
                     runs.begin() + static_cast<std::ptrdiff_t>(end));
    switch (link.kind) {
      case Link::Kind::kNone:
        replaced += AppendParagraph(out, part, target);
        break;
      case Link::Kind::kUrl:
        out += "\\href{";
        AppendUrl(out, *link.url);
        out += "}{";
        replaced += AppendParagraph(out, part, target);
        out += "}";
        break;
      case Link::Kind::kSlide:
        out += "\\hyperlink{";
        AppendTarget(out, link.slide);
        out += "}{";
        replaced += AppendParagraph(out, part, target);
        out += "}";
        break;
    }
    begin = end;
  }
  return replaced;
}

// The beamer enumerate template for a list's numbering: "(a)", "i." and
// the like.
std::string NumberTemplate(const ListMark& mark, ListMark::Numbering numbering) {
  const char* digit = "1";
  switch (numbering) {
    case ListMark::Numbering::kArabic: digit = "1"; break;
    case ListMark::Numbering::kLowerAlpha: digit = "a"; break;
    case ListMark::Numbering::kUpperAlpha: digit = "A"; break;
    case ListMark::Numbering::kLowerRoman: digit = "i"; break;
    case ListMark::Numbering::kUpperRoman: digit = "I"; break;
  }
  switch (mark.punctuation) {
    case ListMark::Punctuation::kPeriod: return std::string(digit) + ".";
    case ListMark::Punctuation::kParenRight: return std::string(digit) + ")";
    case ListMark::Punctuation::kParens: return "(" + std::string(digit) + ")";
    case ListMark::Punctuation::kPlain: return digit;
  }
  return digit;
}

int ListDepth(const model::Paragraph& p) { return std::clamp(p.level, 1, kDeepestList); }

// Whether two marks make one list at a level.
bool SameList(const ListMark& a, const ListMark& b) {
  if (a.kind != b.kind) return false;
  return a.kind != ListMark::Kind::kNumber ||
         (a.numbering == b.numbering && a.punctuation == b.punctuation);
}

// The lists open while a block's paragraphs are written, outermost first.
// A list holds paragraphs of one direction: one set right to left
// (under LuaLaTeX) closes a list at its level set left to right, and the
// other way round, and a list set otherwise than the level around it
// stands in the language of its direction (ListLanguageBegin, writer.h).
class Lists {
 public:
  Lists(std::string& out, bool overlays) : out_(out), overlays_(overlays) {}

  // Writes paragraph `i` of `paragraphs` with LaTeX `text` (not empty),
  // set right to left where `right_to_left` says so.
  void Write(const std::vector<model::Paragraph>& paragraphs, size_t i, std::string_view text,
             bool right_to_left = false) {
    const model::Paragraph& p = paragraphs[i];
    std::string guarded;
    if (p.mark.kind == ListMark::Kind::kNone && open_.empty()) {
      // A line may follow \pause or a row's end, which would read a "["
      // or "<" at its start as their own.
      out_.append(ListLanguageBegin(right_to_left, false));
      out_.append(GuardText(text, /*item=*/true, guarded));
      out_ += right_to_left ? "\\par\\end{otherlanguage}\n" : "\\par\n";
      return;
    }
    const int depth = ListDepth(p);
    CloseTo(depth);
    const bool label = p.mark.kind != ListMark::Kind::kNone;
    if (label && Depth() == depth && !SameList(open_.back().mark, p.mark)) CloseTo(depth - 1);
    // A numbered list set the other way goes on counting in the list of
    // this paragraph's direction.
    int64_t next_number = 0;
    if (Depth() == depth && open_.back().right_to_left != right_to_left) {
      if (label && open_.back().mark.kind == ListMark::Kind::kNumber) next_number = open_.back().next;
      CloseTo(depth - 1);
    }
    while (Depth() < depth) {
      const bool last = Depth() + 1 == depth;
      if (last && p.mark.kind == ListMark::Kind::kNumber) {
        OpenNumbered(paragraphs, i, right_to_left, next_number);
      } else {
        ListMark bullet;
        Open(bullet, right_to_left);
        if (!last) {
          AppendIndent(out_, Depth());
          out_ += overlays_ ? "\\item<1->[]\n" : "\\item[]\n";
        }
      }
    }
    AppendIndent(out_, depth);
    if (label) {
      out_ += "\\item ";
      ++open_.back().next;
    } else {
      out_ += overlays_ ? "\\item<1->[] " : "\\item[] ";
    }
    out_.append(GuardText(text, /*item=*/label, guarded));
    out_ += "\n";
  }

  void CloseTo(int depth) {
    while (Depth() > depth) {
      AppendIndent(out_, Depth());
      out_ += open_.back().mark.kind == ListMark::Kind::kNumber ? "\\end{enumerate}"
              : overlays_                                       ? "\\ei"
                                                                : "\\end{itemize}";
      if (open_.back().right_to_left != Outside(Depth() - 1)) out_ += "\\end{otherlanguage}";
      out_ += "\n";
      open_.pop_back();
    }
  }

 private:
  struct OpenList {
    ListMark mark;
    bool right_to_left = false;
    int64_t next = 0;  // the number of its next item, in a numbered list
  };

  int Depth() const { return static_cast<int>(open_.size()); }

  // The direction of the lists open to `depth` (0: the frame's).
  bool Outside(int depth) const {
    return depth > 0 && open_[static_cast<size_t>(depth - 1)].right_to_left;
  }

  void Open(const ListMark& mark, bool right_to_left) {
    const bool outside = Outside(Depth());
    open_.push_back({mark, right_to_left});
    AppendIndent(out_, Depth());
    out_.append(ListLanguageBegin(right_to_left, outside));
    out_ += overlays_ ? "\\bi \n" : "\\begin{itemize}\n";
  }

  // Opens the enumerate list that paragraph `i` begins, counted from its
  // start in its numbering (or from `next_number`, where not 0: the list
  // goes on from one set the other way), or in digits where letters would
  // run out.
  void OpenNumbered(const std::vector<model::Paragraph>& paragraphs, size_t i, bool right_to_left,
                    int64_t next_number) {
    const model::Paragraph& first = paragraphs[i];
    const int depth = Depth() + 1;
    const int64_t start = next_number != 0
                              ? std::clamp<int64_t>(next_number, -kLargestStart, kLargestStart)
                              : std::clamp(first.mark.start, -kLargestStart, kLargestStart);
    int64_t items = 0;
    for (size_t j = i; j < paragraphs.size(); ++j) {
      const model::Paragraph& p = paragraphs[j];
      const int d = ListDepth(p);
      if (d < depth) break;
      if (d > depth || p.mark.kind == ListMark::Kind::kNone) continue;
      if (!SameList(p.mark, first.mark)) break;
      ++items;
    }
    ListMark::Numbering numbering = first.mark.numbering;
    const bool letters = numbering == ListMark::Numbering::kLowerAlpha ||
                         numbering == ListMark::Numbering::kUpperAlpha;
    const bool roman = numbering == ListMark::Numbering::kLowerRoman ||
                       numbering == ListMark::Numbering::kUpperRoman;
    if ((letters && (start < 1 || start + items - 1 > 26)) || (roman && start < 1)) {
      numbering = ListMark::Numbering::kArabic;
    }
    const bool outside = Outside(Depth());
    open_.push_back({first.mark, right_to_left, start});
    int enumerates = 0;
    for (const OpenList& list : open_) {
      if (list.mark.kind == ListMark::Kind::kNumber) ++enumerates;
    }
    AppendIndent(out_, depth);
    out_.append(ListLanguageBegin(right_to_left, outside));
    out_ += overlays_ ? "\\begin{enumerate}[<+->][" : "\\begin{enumerate}[";
    out_ += NumberTemplate(first.mark, numbering);
    out_ += "]\n";
    if (start != 1) {
      static constexpr const char* kCounters[] = {"enumi", "enumii", "enumiii"};
      AppendIndent(out_, depth);
      out_ += "\\setcounter{";
      out_ += kCounters[std::clamp(enumerates, 1, 3) - 1];
      out_ += "}{";
      AppendNumber(out_, start - 1);
      out_ += "}\n";
    }
  }

  std::string& out_;
  const bool overlays_;
  std::vector<OpenList> open_;
};

// A width as a decimal fraction with three places: "0.475".
void AppendFraction(std::string& out, double fraction) {
  const int64_t thousandths = std::llround(std::clamp(fraction, 0.0, 1.0) * 1000);
  out += std::to_string(thousandths / 1000) + ".";
  const std::string places = std::to_string(thousandths % 1000);
  out.append(3 - places.size(), '0');
  out += places;
}

// Whether a slide is an outline's slide: one column of bullets, no notes.
bool OutlineSlide(const model::Slide& slide) {
  if (!slide.notes.empty()) return false;
  if (slide.bands.empty()) return true;
  if (slide.bands.size() != 1 || slide.bands[0].columns.size() != 1) return false;
  const auto& blocks = slide.bands[0].columns[0].blocks;
  if (blocks.size() != 1 || blocks[0].kind != model::Block::Kind::kText) return false;
  for (const model::Paragraph& p : blocks[0].paragraphs) {
    if (p.mark.kind != ListMark::Kind::kBullet) return false;
  }
  return true;
}

}  // namespace

bool AppendUrl(std::string& out, std::string_view url) {
  if (!AllowedScheme(url)) return false;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (PlainUrlByte(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c == '#' || c == '&') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])) {
      out += "\\%";
    } else {
      out += "\\%";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return true;
}

size_t DeckParagraphLatexBytes(const model::Paragraph& paragraph) {
  std::string latex;
  AppendLinkedParagraph(latex, paragraph, nullptr);
  switch (paragraph.mark.kind) {
    case ListMark::Kind::kNumber: return latex.size() + kListMarkup;
    case ListMark::Kind::kNone: return latex.size() + kPlainMarkup;
    case ListMark::Kind::kBullet: break;
  }
  return latex.size();
}

bool PlainPictureName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_' || c == '/';
    if (!plain) return false;
  }
  return true;
}

namespace {

bool HasMath(const model::Paragraph& paragraph) {
  for (const model::Run& run : paragraph.runs) {
    if (run.kind == model::Run::Kind::kMath) return true;
  }
  return false;
}

// Whether a slide of the deck holds a formula: in its title, its content
// or its notes.
bool DeckHasMath(const model::Presentation& deck) {
  for (const model::Slide& slide : deck.slides) {
    bool math = HasMath(slide.title);
    model::ForEachParagraph(slide, [&math](const model::Paragraph& p) { math = math || HasMath(p); });
    for (const model::Paragraph& p : slide.notes) math = math || HasMath(p);
    if (math) return true;
  }
  return false;
}

std::string TablePackages(const model::Presentation& deck) {
  // A cropped picture is measured in a box of its own first.
  std::string packages;
  for (const model::Slide& slide : deck.slides) {
    model::ForEachPicture(slide, [&packages](const model::Picture& p) {
      if (packages.empty() && p.shown() &&
          p.crop_left + p.crop_top + p.crop_right + p.crop_bottom > 0) {
        packages = "\\newsavebox{\\fspicture}\n";
      }
    });
  }
  for (const model::Slide& slide : deck.slides) {
    for (const model::Band& band : slide.bands) {
      for (const model::Column& column : band.columns) {
        for (const model::Block& block : column.blocks) {
          if (block.kind != model::Block::Kind::kTable) continue;
          for (const auto& row : block.table.rows) {
            for (const model::Cell& cell : row) {
              if (!cell.covered && cell.row_span > 1) {
                return "\\usepackage{multirow}\n" + packages;
              }
            }
          }
        }
      }
    }
  }
  return packages;
}

}  // namespace

std::string DeckPackages(const model::Presentation& deck) {
  std::string packages = TablePackages(deck);
  if (DeckHasMath(deck)) packages.insert(0, "\\usepackage{amsmath}\n\\usepackage{amssymb}\n");
  return packages;
}

unsigned DeckScripts(const model::Presentation& deck) {
  unsigned scripts = 0;
  const auto add = [&scripts](const model::Paragraph& p) {
    for (const model::Run& run : p.runs) AddScriptsOf(run.text, scripts);
  };
  // The paragraphs that may be set right to left: those of titles, text
  // blocks, table cells and notes.
  const auto direction = [&scripts](const model::Paragraph& p) {
    if (!(scripts & kRightToLeftParagraphs) && IsRightToLeft(p)) scripts |= kRightToLeftParagraphs;
  };
  for (const model::Slide& slide : deck.slides) {
    add(slide.title);
    direction(slide.title);
    model::ForEachParagraph(slide, add);
    for (const model::Paragraph& p : slide.notes) add(p), direction(p);
    for (const model::Band& band : slide.bands) {
      for (const model::Column& column : band.columns) {
        for (const model::Block& block : column.blocks) {
          for (const model::Paragraph& p : block.paragraphs) direction(p);
          for (const auto& row : block.table.rows) {
            for (const model::Cell& cell : row) {
              for (const model::Paragraph& p : cell.paragraphs) direction(p);
            }
          }
        }
      }
    }
    if (slide.section) AddScriptsOf(*slide.section, scripts);
    model::ForEachPicture(slide, [&scripts](const model::Picture& p) { AddScriptsOf(p.alt, scripts); });
  }
  return scripts;
}

SlideWriter::SlideWriter(ConversionState& st, const BeamerOutput& out,
                         const model::Presentation& deck, int aspect_ratio,
                         PictureNames names)
    : st_(st),
      out_(out),
      named_sections_(deck.named_sections),
      aspect_ratio_(aspect_ratio),
      names_(std::move(names)) {
  st_.numbered_sections = !named_sections_;
  for (const model::Slide& slide : deck.slides) written_.insert(slide.number);
  const auto collect = [this](const model::Paragraph& p) {
    for (const model::Run& run : p.runs) {
      if (run.link_slide > 0 && written_.count(run.link_slide) > 0) targets_.insert(run.link_slide);
    }
  };
  for (const model::Slide& slide : deck.slides) {
    model::ForEachParagraph(slide, collect);
    for (const model::Paragraph& p : slide.notes) collect(p);
  }
}

void SlideWriter::MakeText(const model::Paragraph& paragraph, bool links, bool right_to_left) {
  text_.clear();
  as_text_ += FormulasWrittenAsText(paragraph);
  const TextTarget target{st_.engine, st_.scripts, right_to_left};
  replaced_ += links ? AppendLinkedParagraph(text_, paragraph, &written_, target)
                     : AppendParagraph(text_, paragraph, target);
}

size_t SlideWriter::Write(const model::Slide& slide) {
  replaced_ = 0;
  not_shown_ = 0;
  as_text_ = 0;
  slide_ = slide.number;
  if (named_sections_ && slide.section.has_value()) {
    // The frame before closes first, as newframe would close it, so that
    // the section stands between the frames.
    std::string lines;
    for (int i = 2; i <= st_.lastlevel; ++i) {
      AppendIndent(lines, st_.lastlevel - i + 1);
      lines += "\\ei";
      lines += ListLanguageEnd(st_, st_.lastlevel - i + 2);
      lines += "\n";
    }
    if (st_.frameopen) lines += "\\end{frame}\n\n";
    st_.frameopen = false;
    st_.lastlevel = 1;
    std::string name, guarded;
    replaced_ += AppendPlainText(name, *slide.section, TextTarget{st_.engine, st_.scripts});
    ++st_.section;
    lines += "\\section{";
    lines += GuardText(name, /*item=*/false, guarded);
    lines += "}\n";
    out_.Outfile << lines;
  }
  // The title's links are not written: its text is the console's too.
  const bool title_right_to_left = SetRightToLeft(slide.title, TextTarget{st_.engine, st_.scripts});
  MakeText(slide.title, /*links=*/false, title_right_to_left);
  // Pictures are made smaller before the text is set below the floor:
  // text stays readable, and TeX's shrink, which scales the whole frame,
  // is left only what the estimate missed.
  bool pictures = false;
  for (const model::Band& band : slide.bands) {
    for (const model::Column& column : band.columns) {
      for (const model::Block& block : column.blocks) {
        pictures = pictures || block.kind == model::Block::Kind::kPicture;
      }
    }
  }
  picture_scale_ = 1.0;
  Fit fit = FitFrame(FrameTextOf(slide), aspect_ratio_);
  while (pictures && (fit.below_floor || fit.overflows) && picture_scale_ > 0.2) {
    picture_scale_ *= 0.8;
    fit = FitFrame(FrameTextOf(slide, picture_scale_), aspect_ratio_);
  }
  if (fit.below_floor) below_floor_.push_back(slide.number);
  bool whole = false;
  if (ShowsRightToLeftFramesWhole(st_.engine)) {
    const TextTarget target{st_.engine, st_.scripts};
    for (const model::Band& band : slide.bands) {
      for (const model::Column& column : band.columns) {
        for (const model::Block& block : column.blocks) {
          for (const model::Paragraph& p : block.paragraphs) whole = whole || SetRightToLeft(p, target);
        }
      }
    }
  }
  newframe(st_, out_, text_, fit, whole, title_right_to_left);
  frame_.clear();
  if (targets_.count(slide.number) > 0) {
    frame_ += "\\hypertarget<1>{";
    AppendTarget(frame_, slide.number);
    frame_ += "}{}\n";
  }
  if (OutlineSlide(slide)) {
    // Written as an outline's bullets are, the lists left open for the
    // next frame to close.
    out_.Outfile << frame_;
    frame_.clear();
    model::ForEachParagraph(slide, [&](const model::Paragraph& paragraph) {
      const bool right_to_left = SetRightToLeft(paragraph, TextTarget{st_.engine, st_.scripts});
      MakeText(paragraph, /*links=*/true, right_to_left);
      item(st_, out_, std::clamp(paragraph.level, 1, 8) + 1, text_, right_to_left);
    });
    return replaced_;
  }
  for (const model::Band& band : slide.bands) {
    if (band.columns.size() == 1) {
      in_columns_ = false;
      WriteBlocks(band.columns[0]);
      continue;
    }
    in_columns_ = true;
    if (band.columns.empty()) continue;
    double total = 0;
    for (const model::Column& column : band.columns) {
      if (std::isfinite(column.share) && column.share > 0) total += column.share;
    }
    frame_ += "\\begin{columns}[T]\n";
    for (const model::Column& column : band.columns) {
      const bool sized = std::isfinite(column.share) && column.share > 0 && std::isfinite(total);
      const double share =
          sized ? column.share / total : 1.0 / static_cast<double>(band.columns.size());
      frame_ += "\\begin{column}{";
      AppendFraction(frame_, std::max(kNarrowestColumn, share * kColumnsWidth));
      frame_ += "\\textwidth}\n";
      WriteBlocks(column);
      frame_ += "\\end{column}\n";
    }
    frame_ += "\\end{columns}\n";
  }
  // Beamer shrinks a frame by its text's height alone, leaving out the
  // depth of what ends it: all but the first line of columns hung from
  // their tops, half of a table set on its middle. That would hang below
  // the page, so a kern ends the text and makes it height.
  if (fit.shrink) frame_ += "\\par\\kern0pt\n";
  WriteNotes(slide.notes);
  out_.Outfile << frame_;
  out_.Outfile.flush();
  return replaced_;
}

void SlideWriter::WriteBlocks(const model::Column& column) {
  for (const model::Block& block : column.blocks) {
    if (block.kind == model::Block::Kind::kTable) {
      WriteTable(block.table);
    } else if (block.kind == model::Block::Kind::kPicture) {
      WritePicture(block.picture, in_columns_);
    } else {
      WriteText(block.paragraphs, /*overlays=*/true);
    }
  }
}

void SlideWriter::WriteText(const std::vector<model::Paragraph>& paragraphs, bool overlays) {
  Lists lists(frame_, overlays);
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const bool right_to_left = SetRightToLeft(paragraphs[i], TextTarget{st_.engine, st_.scripts});
    MakeText(paragraphs[i], /*links=*/true, right_to_left);
    if (text_.empty()) continue;
    text.swap(text_);
    lists.Write(paragraphs, i, text, right_to_left);
    text.swap(text_);
  }
  lists.CloseTo(0);
}

// A picture centred on its line: as wide as its share of the slide (a
// picture in a column as wide as the column) and no higher than its share
// of the slide's height, its aspect kept, cropped where the deck crops it.
// One that was not converted, or is not written, is a framed box holding
// its alternate text, else what it is.
void SlideWriter::WritePicture(const model::Picture& picture, bool in_columns) {
  const auto share = [](double s, double fallback, double most) {
    if (!std::isfinite(s) || s <= 0) return fallback;
    return std::clamp(s, kNarrowestPicture, most);
  };
  const double width = in_columns ? 1.0 : share(picture.width_share, 1.0, 1.0);
  std::string name;
  if (picture.shown() && names_) name = names_(slide_, picture);
  if (!name.empty() && !PlainPictureName(name)) {
    assert(false && "a picture's name with characters LaTeX reads specially");
    name.clear();
  }
  // Centred in a paragraph of its own, without the space a center
  // environment keeps around it: a slide of many small pictures fits.
  frame_ += "{\\centering\n";
  if (name.empty()) {
    if (!picture.shown()) ++not_shown_;
    std::string text;
    if (!picture.alt.empty()) {
      replaced_ += AppendPlainText(text, picture.alt, TextTarget{st_.engine, st_.scripts});
    } else {
      AppendPlainText(text, picture.shown() ? std::string_view("picture")
                                            : std::string_view(picture.failure));
    }
    frame_ += "\\fbox{\\parbox{";
    AppendFraction(frame_, std::clamp(width, kNarrowestPlaceholder, 0.9));
    frame_ += "\\linewidth}{\\centering ";
    frame_ += text;
    frame_ += "}}\\par}\n";
    return;
  }
  const double crop[4] = {picture.crop_left, picture.crop_bottom, picture.crop_right,
                          picture.crop_top};
  bool cropped = false;
  for (double c : crop) cropped = cropped || (std::isfinite(c) && c > 0);
  if (cropped) {
    frame_ += "\\sbox{\\fspicture}{\\includegraphics{" + name + "}}%\n";
  }
  frame_ += "\\includegraphics[width=";
  AppendFraction(frame_, width);
  frame_ += "\\linewidth,height=";
  AppendFraction(frame_,
                 picture_scale_ * share(picture.height_share, kHighestPicture, kHighestPicture));
  frame_ += "\\textheight,keepaspectratio";
  if (cropped) {
    frame_ += ",trim={";
    for (int i = 0; i < 4; ++i) {
      if (i > 0) frame_ += "} {";
      AppendFraction(frame_, std::isfinite(crop[i]) ? crop[i] : 0.0);
      frame_ += i % 2 == 0 ? "\\wd\\fspicture" : "\\ht\\fspicture";
    }
    frame_ += "},clip";
  }
  frame_ += "]{" + name + "}\\par}\n";
}

void SlideWriter::WriteTable(const model::Table& table) {
  size_t columns = table.column_widths.size();
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  if (columns == 0 || table.rows.empty()) return;
  // Each column's share of the text, in ten-thousandths of the line;
  // columns without a width get the average of the others.
  std::vector<double> widths(columns, 0);
  double known = 0;
  size_t counted = 0;
  for (size_t c = 0; c < table.column_widths.size(); ++c) {
    if (table.column_widths[c] > 0) {
      widths[c] = static_cast<double>(table.column_widths[c]);
      known += widths[c];
      ++counted;
    }
  }
  const double average = counted > 0 ? known / static_cast<double>(counted) : 1.0;
  double total = 0;
  for (double& w : widths) {
    if (w <= 0) w = average;
    total += w;
  }
  std::vector<int64_t> parts(columns);
  for (size_t c = 0; c < columns; ++c) {
    parts[c] = static_cast<int64_t>(std::floor(widths[c] / total * kTableText));
  }
  // Which cell holds each grid position: a spanning cell reaches over the
  // positions marked covered to its right and below it, and no further.
  const size_t rows = table.rows.size();
  struct Place {
    size_t row = 0, column = 0;  // the cell that holds it
    size_t column_span = 1, row_span = 1;
  };
  std::vector<std::vector<Place>> grid(rows, std::vector<Place>(columns));
  std::vector<std::vector<bool>> taken(rows, std::vector<bool>(columns, false));
  const auto covered = [&](size_t r, size_t c) {
    return c < table.rows[r].size() && table.rows[r][c].covered;
  };
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns; ++c) {
      if (taken[r][c]) continue;
      Place place{r, c, 1, 1};
      if (c < table.rows[r].size() && !table.rows[r][c].covered) {
        const model::Cell& cell = table.rows[r][c];
        size_t span = 1;
        while (span < static_cast<size_t>(std::max(cell.column_span, 1)) && c + span < columns &&
               !taken[r][c + span] && covered(r, c + span)) {
          ++span;
        }
        size_t down = 1;
        const auto row_covered = [&](size_t rr) {
          for (size_t k = 0; k < span; ++k) {
            if (taken[rr][c + k] || !covered(rr, c + k)) return false;
          }
          return true;
        };
        while (down < static_cast<size_t>(std::max(cell.row_span, 1)) && r + down < rows &&
               row_covered(r + down)) {
          ++down;
        }
        place.column_span = span;
        place.row_span = down;
      }
      for (size_t rr = r; rr < r + place.row_span; ++rr) {
        for (size_t k = c; k < c + place.column_span; ++k) {
          grid[rr][k] = place;
          taken[rr][k] = true;
        }
      }
    }
  }
  const auto width = [&](size_t c, size_t span) {
    int64_t sum = 0;
    for (size_t k = c; k < c + span; ++k) sum += parts[k];
    std::string w = "p{\\dimexpr\\linewidth*" + std::to_string(sum) + "/10000";
    if (span > 1) w += "+\\tabcolsep*" + std::to_string(2 * (span - 1));
    return w + "\\relax}";
  };
  frame_ += "\\par\n{\\setlength{\\tabcolsep}{\\dimexpr\\linewidth/";
  AppendNumber(frame_, static_cast<int64_t>(kTableRoomPerColumn * columns));
  frame_ += "\\relax}%\n\\begin{tabular}{";
  for (size_t c = 0; c < columns; ++c) frame_ += width(c, 1);
  frame_ += "}\n\\hline\n";
  std::string cell_text, guarded;
  for (size_t r = 0; r < rows; ++r) {
    const bool bold = table.header_row && r == 0;
    for (size_t c = 0; c < columns;) {
      const Place& place = grid[r][c];
      if (c > 0) frame_ += " & ";
      const bool spans = place.column_span > 1;
      if (spans) frame_ += "\\multicolumn{" + std::to_string(place.column_span) + "}{" +
                           width(c, place.column_span) + "}{";
      if (place.row == r && place.column == c) {
        cell_text.clear();
        if (c < table.rows[r].size()) {
          for (const model::Paragraph& p : table.rows[r][c].paragraphs) {
            const bool right_to_left = SetRightToLeft(p, TextTarget{st_.engine, st_.scripts});
            MakeText(p, /*links=*/true, right_to_left);
            if (text_.empty()) continue;
            // The first line of a cell follows the row before's "\\".
            const bool first = cell_text.empty();
            if (!first) cell_text += "\\newline ";
            if (right_to_left) cell_text += kRightToLeftTextOpening;
            cell_text += GuardText(text_, /*item=*/first, guarded);
            if (right_to_left) cell_text += '}';
          }
        }
        if (place.row_span > 1) frame_ += "\\multirow{" + std::to_string(place.row_span) + "}{=}{";
        if (bold && !cell_text.empty()) frame_ += "\\textbf{";
        frame_ += cell_text;
        if (bold && !cell_text.empty()) frame_ += "}";
        if (place.row_span > 1) frame_ += "}";
      }
      if (spans) frame_ += "}";
      c += place.column_span;
    }
    frame_ += " \\\\\n";
    // The rule under the row, broken where a cell reaches into the next.
    bool whole = true;
    if (r + 1 < rows) {
      for (size_t c = 0; c < columns; ++c) whole = whole && grid[r + 1][c].row == r + 1;
    }
    if (whole) {
      frame_ += "\\hline\n";
      continue;
    }
    for (size_t c = 0; c < columns;) {
      if (grid[r + 1][c].row == r + 1) {
        size_t end = c;
        while (end < columns && grid[r + 1][end].row == r + 1) ++end;
        frame_ += "\\cline{" + std::to_string(c + 1) + "-" + std::to_string(end) + "}";
        c = end;
      } else {
        ++c;
      }
    }
    frame_ += "\n";
  }
  frame_ += "\\end{tabular}\\par}\n";
}

void SlideWriter::WriteNotes(const std::vector<model::Paragraph>& notes) {
  bool any = false;
  for (const model::Paragraph& p : notes) any = any || !p.empty();
  if (!any) return;
  frame_ += "\\note{";
  // Long notes are set smaller, so that they stay on their page.
  frame_ += SizeLine(FitNotes(notes, aspect_ratio_));
  WriteText(notes, /*overlays=*/false);
  frame_ += "}\n";
}

}  // namespace foilsmith
