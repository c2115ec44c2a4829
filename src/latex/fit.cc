#include "latex/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "latex/math.h"
#include "latex/text.h"

namespace foilsmith {
namespace {

// The sizes of an 11pt Beamer deck: the font's size and its baseline
// skip, in points; the commands that set them.
struct Size {
  double em;
  double baseline;
  std::string_view line;
};
constexpr Size kSizes[] = {
    {11, 13.6, ""},
    {10, 12, "\\small\n"},
    {9, 11, "\\footnotesize\n"},
    {8, 9.5, "\\scriptsize\n"},
    {6, 7, "\\tiny\n"},
};
constexpr FitSize kFloor = FitSize::kFootnote;

// The pages of Beamer's shapes in millimetres, and the points in one.
struct Paper {
  int aspect;
  double width, height;
};
constexpr Paper kPapers[] = {{43, 128, 96},    {169, 160, 90},  {1610, 160, 100},
                             {149, 140, 90},   {141, 148.5, 105}, {54, 125, 100},
                             {32, 135, 90}};
constexpr double kPointsPerMm = 72.27 / 25.4;

// The theme's sidebar and margins take this much of the page's width;
// a list level indents its text by this much more.
constexpr double kBesideText = 73.5;
constexpr double kListIndent = 22;
// A character's width, as a share of the font's size: more than the
// average of running text (0.42) and room for the half word a line
// loses where it breaks, so that the estimate counts lines generously.
constexpr double kCharWidth = 0.5;
constexpr size_t kLostAtBreak = 3;
// The frame title: \Large (14.4pt on 18pt lines), or \normalsize for a
// long one, below the head of the page; the room kept at the foot.
constexpr double kTitleTop = 32;
constexpr double kTitleLine = 18;
constexpr double kSmallTitleTop = 36;
constexpr double kFoot = 8;
// A table's rules and padding: a line for the table, a share of one for
// each of its rows.
constexpr double kTableRow = 0.4;
constexpr int kLongTitle = 2;
// The space around a picture's line (its depth, the line's skip), in
// points.
constexpr double kAroundPicture = 4;

// Lines that `chars` characters and `breaks` breaks take on a line
// `width` points wide at font size `em`.
double Lines(size_t chars, int breaks, double width, double em) {
  const double fit = std::floor(width / (kCharWidth * em));
  const double per_line = std::max(1.0, fit - static_cast<double>(kLostAtBreak));
  const double lines = std::max(1.0, std::ceil(static_cast<double>(chars) / per_line));
  return lines + std::max(0, breaks);
}

}  // namespace

void FrameText::AddParagraph(int depth, size_t chars, int breaks) {
  if (bands.empty()) bands.emplace_back();
  if (bands.back().columns.empty()) bands.back().columns.emplace_back();
  FitRow row;
  row.cells.push_back(FitCell{1, depth, chars, breaks});
  bands.back().columns.back().rows.push_back(std::move(row));
}

namespace {

// The room a frame has for its text below its title, in points.
struct Room {
  double text_width;
  double height;
  bool small_title;
};

Room RoomUnderTitle(size_t title_chars, int title_breaks, int aspect_ratio) {
  Paper paper = kPapers[0];
  for (const Paper& p : kPapers) {
    if (p.aspect == aspect_ratio) paper = p;
  }
  Room room;
  room.text_width = paper.width * kPointsPerMm - kBesideText;
  const double page_height = paper.height * kPointsPerMm;
  const double large_title = Lines(title_chars, title_breaks, room.text_width, 14.4);
  room.small_title = large_title > kLongTitle;
  const double title =
      room.small_title
          ? kSmallTitleTop +
                kSizes[0].baseline * Lines(title_chars, title_breaks, room.text_width, 11)
          : kTitleTop + kTitleLine * large_title;
  room.height = page_height - title - kFoot;
  return room;
}

// The largest size at which the text's `height` (a function of the size)
// is within `room`, or the smallest size, overflowing.
template <typename Height>
Fit ChooseSize(bool small_title, double room, const Height& height) {
  Fit fit;
  fit.small_title = small_title;
  size_t chosen = 0;
  for (; chosen < std::size(kSizes); ++chosen) {
    if (height(kSizes[chosen]) <= room) break;
  }
  if (chosen == std::size(kSizes)) {
    chosen = std::size(kSizes) - 1;
    fit.overflows = true;
  }
  fit.size = static_cast<FitSize>(chosen);
  fit.below_floor = fit.size > kFloor;
  fit.shrink = fit.size != FitSize::kNormal;
  return fit;
}

}  // namespace

Fit FitFrame(const FrameText& frame, int aspect_ratio) {
  Paper paper = kPapers[0];
  for (const Paper& p : kPapers) {
    if (p.aspect == aspect_ratio) paper = p;
  }
  const double page_height = paper.height * kPointsPerMm;
  const Room under_title = RoomUnderTitle(frame.title_chars, frame.title_breaks, aspect_ratio);
  const double text_width = under_title.text_width;
  return ChooseSize(under_title.small_title, under_title.height, [&](const Size& size) {
    double height = 0;
    for (const FitBand& band : frame.bands) {
      double tallest = 0;
      for (const FitColumn& column : band.columns) {
        double lines = 0;
        for (const FitRow& row : column.rows) {
          double row_lines = 0;
          for (const FitCell& cell : row.cells) {
            const double width = std::max(
                size.em, column.share * text_width * cell.share - kListIndent * cell.depth);
            row_lines = std::max(row_lines, Lines(cell.chars, cell.breaks, width, size.em));
          }
          lines += row_lines + (row.table ? kTableRow : 0);
          // A picture stands centred on a line of its own: its height,
          // and a little space around, which no text size makes smaller.
          if (row.picture > 0) lines += (kAroundPicture + row.picture * page_height) / size.baseline;
        }
        tallest = std::max(tallest, lines);
      }
      height += tallest * size.baseline;
    }
    return height;
  });
}

void StreamFit::Start(size_t title_chars, int title_breaks, int aspect_ratio) {
  const Room room = RoomUnderTitle(title_chars, title_breaks, aspect_ratio);
  text_width_ = room.text_width;
  room_ = room.height;
  small_title_ = room.small_title;
  lines_ = 0;
  cells_.clear();
}

bool StreamFit::Add(int depth, size_t chars, int breaks) {
  cells_.push_back(FitCell{1, depth, chars, breaks});
  // As FitFrame counts a column of paragraphs at the smallest size.
  const Size& size = kSizes[std::size(kSizes) - 1];
  const double width = std::max(size.em, text_width_ - kListIndent * depth);
  lines_ += Lines(chars, breaks, width, size.em);
  return lines_ * size.baseline > room_;
}

Fit StreamFit::Result() const {
  // As FitFrame counts one column of paragraphs, each a row of one cell
  // of the whole width, in the same order and the same arithmetic.
  return ChooseSize(small_title_, room_, [&](const Size& size) {
    double lines = 0;
    for (const FitCell& cell : cells_) {
      const double width = std::max(size.em, text_width_ - kListIndent * cell.depth);
      lines += Lines(cell.chars, cell.breaks, width, size.em);
    }
    return lines * size.baseline;
  });
}

size_t FitChars(const model::Paragraph& paragraph, int& breaks) {
  size_t chars = 0;
  for (const model::Run& run : paragraph.runs) {
    if (run.kind == model::Run::Kind::kLineBreak) {
      ++breaks;
      continue;
    }
    ++chars;  // a tab
    // A formula counts its symbols, and the lines it is as tall as.
    if (run.kind == model::Run::Kind::kMath && run.formula != nullptr) {
      breaks += FormulaLines(*run.formula) - 1;
    }
    chars += Utf8Characters(run.text);
  }
  return chars;
}

FrameText FrameTextOf(const model::Slide& slide, double picture_scale) {
  FrameText frame;
  frame.title_chars = FitChars(slide.title, frame.title_breaks);
  for (const model::Band& band : slide.bands) {
    FitBand fit_band;
    double total = 0;
    for (const model::Column& column : band.columns) {
      if (std::isfinite(column.share) && column.share > 0) total += column.share;
    }
    for (const model::Column& column : band.columns) {
      FitColumn fit_column;
      fit_column.share = band.columns.size() == 1 ? 1.0
                         : total > 0 && std::isfinite(total) && column.share > 0
                             ? 0.95 * column.share / total
                             : 0.95 / static_cast<double>(band.columns.size());
      for (const model::Block& block : column.blocks) {
        if (block.kind == model::Block::Kind::kTable) {
          size_t columns = block.table.column_widths.size();
          for (const auto& row : block.table.rows) columns = std::max(columns, row.size());
          if (columns == 0) continue;
          // A table's columns share its width evenly, as far as the
          // estimate knows: the narrowest share a deck gives is rare.
          fit_column.rows.push_back(FitRow{{FitCell{1, 0, 0, 0}}, true});
          for (const auto& row : block.table.rows) {
            FitRow fit_row;
            fit_row.table = true;
            for (const model::Cell& cell : row) {
              FitCell fit_cell;
              fit_cell.share = 0.9 * std::max<double>(1, cell.column_span) /
                               static_cast<double>(columns);
              for (const model::Paragraph& p : cell.paragraphs) {
                if (&p != &cell.paragraphs.front()) ++fit_cell.breaks;
                fit_cell.chars += FitChars(p, fit_cell.breaks);
              }
              fit_row.cells.push_back(fit_cell);
            }
            fit_column.rows.push_back(std::move(fit_row));
          }
          continue;
        }
        if (block.kind == model::Block::Kind::kPicture && !block.picture.shown()) {
          // A placeholder: its text in a box at least a third of the line.
          const std::string& text =
              block.picture.alt.empty() ? block.picture.failure : block.picture.alt;
          FitCell cell;
          cell.share = kNarrowestPlaceholder;
          cell.chars = text.size() + 2;
          fit_column.rows.push_back(FitRow{{cell}, true});
          continue;
        }
        if (block.kind == model::Block::Kind::kPicture) {
          const double share = block.picture.height_share;
          FitRow row;
          row.picture = picture_scale * (std::isfinite(share) && share > 0
                                             ? std::min(share, kHighestPicture)
                                             : kHighestPicture);
          fit_column.rows.push_back(std::move(row));
          continue;
        }
        for (const model::Paragraph& p : block.paragraphs) {
          FitCell cell;
          cell.depth = p.mark.kind == model::ListMark::Kind::kNone ? 0 : std::clamp(p.level, 1, 3);
          cell.chars = FitChars(p, cell.breaks);
          if (cell.chars == 0 && cell.breaks == 0) continue;
          fit_column.rows.push_back(FitRow{{cell}, false});
        }
      }
      fit_band.columns.push_back(std::move(fit_column));
    }
    frame.bands.push_back(std::move(fit_band));
  }
  return frame;
}

namespace {

bool BreakAfter(char c) {
  switch (c) {
    case '/': case '.': case '-': case '_': case '?': case '&': case '=': case '#': case ':':
    case '\\':
      return true;
    default:
      return false;
  }
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether `text` holds a word longer than kLongWord characters. Such a
// word covers more than kLongWord bytes, so the search looks at one byte
// in every kLongWord + 1: where that byte is a blank no long word spans
// it, and only a word that holds it is measured.
bool HasLongWord(std::string_view text) {
  const size_t n = text.size();
  size_t next = 0;  // where the word holding the byte looked at may begin
  for (size_t i = kLongWord; i < n;) {
    if (Blank(text[i])) {
      next = i + 1;
      i += kLongWord + 1;
      continue;
    }
    size_t start = i;
    while (start > next && !Blank(text[start - 1])) --start;
    size_t length = 0;
    size_t end = start;
    for (; end < n && !Blank(text[end]); ++end) {
      if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && ++length > kLongWord) {
        return true;
      }
    }
    next = end;
    i = end + kLongWord + 1;
  }
  return false;
}

// `text` with the breaks of its long words.
std::string Broken(std::string_view text) {
  static constexpr char kZeroWidthSpace[] = "\xE2\x80\x8B";
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !Blank(text[end])) ++end;
    const std::string_view word = text.substr(start, end - start);
    if (HasLongWord(word)) {
      size_t since = 0;  // characters since the last break
      for (size_t i = 0; i < word.size(); ++i) {
        out.push_back(word[i]);
        const bool last_byte = i + 1 == word.size() ||
                               (static_cast<unsigned char>(word[i + 1]) & 0xC0) != 0x80;
        if (!last_byte) continue;
        ++since;
        if (i + 1 < word.size() && (BreakAfter(word[i]) || since >= kLongWord / 2)) {
          out += kZeroWidthSpace;
          since = 0;
        }
      }
    } else {
      out.append(word);
    }
    start = end;
    while (start < text.size() && Blank(text[start])) out.push_back(text[start++]);
  }
  return out;
}

}  // namespace

bool BreakLongWords(const model::Paragraph& paragraph, model::Paragraph& broken) {
  size_t bytes = 0;
  for (const model::Run& run : paragraph.runs) bytes += run.text.size();
  if (bytes > kLongestBroken) return false;
  // Most paragraphs have no long word, and most runs are too short for one
  // (a word longer than kLongWord characters takes more bytes).
  bool any = false;
  for (const model::Run& run : paragraph.runs) {
    if (run.kind == model::Run::Kind::kText && run.text.size() > kLongWord &&
        HasLongWord(run.text)) {
      any = true;
      break;
    }
  }
  if (!any) return false;
  broken = paragraph;
  for (model::Run& run : broken.runs) {
    if (run.kind == model::Run::Kind::kText && HasLongWord(run.text)) run.text = Broken(run.text);
  }
  return true;
}

std::string_view FitOption(const Fit& fit) { return fit.shrink ? "[shrink]" : ""; }

FitSize FitNotes(const std::vector<model::Paragraph>& notes, int aspect_ratio) {
  FrameText text;
  for (const model::Paragraph& p : notes) {
    int breaks = 0;
    const size_t chars = FitChars(p, breaks);
    const int depth =
        p.mark.kind == model::ListMark::Kind::kNone ? 0 : std::clamp(p.level, 1, 3);
    text.AddParagraph(depth, chars + chars / 2, breaks + breaks / 2);
  }
  return FitFrame(text, aspect_ratio).size;
}

std::string_view SizeLine(FitSize size) { return kSizes[static_cast<size_t>(size)].line; }

std::string_view FitSizeLine(const Fit& fit) {
  return kSizes[static_cast<size_t>(fit.size)].line;
}

std::string_view FitTitleLine(const Fit& fit, bool small_before) {
  if (fit.small_title == small_before) return "";
  return fit.small_title ? "\\setbeamerfont{frametitle}{size=\\normalsize}\n"
                         : "\\setbeamerfont{frametitle}{size=\\Large}\n";
}

}  // namespace foilsmith
