#include "readers/deck/slide_builder.h"

#include <algorithm>
#include <utility>

namespace foilsmith::deck {
namespace {

// Beside each other is more than this many columns of a slide only in a
// row of labels (a timeline, a chart's legend drawn in text boxes); such
// a row reads better top to bottom than in columns a few letters wide.
constexpr size_t kMostColumns = 4;

// Two extents overlap when they share more than an eighth of the smaller:
// shapes laid out by hand touch or overlap a little at their edges.
bool Overlap(int64_t a_start, int64_t a_size, int64_t b_start, int64_t b_size) {
  const int64_t shared =
      std::min(a_start + a_size, b_start + b_size) - std::max(a_start, b_start);
  const int64_t smaller = std::min(a_size, b_size);
  return shared > 0 && shared * 8 > smaller;
}

}  // namespace

void SlideBuilder::BeginSection(std::string_view name) {
  deck_.named_sections = true;
  section_ = std::string(name);
}

void SlideBuilder::BeginSlide(int number, bool hidden) {
  slide_ = model::Slide();
  slide_.number = number;
  hidden_ = hidden;
  in_notes_ = false;
  title_.Clear();
  shapes_.clear();
  blocks_.clear();
  in_table_ = false;
  in_cell_ = false;
}

void SlideBuilder::EndSlide() {
  title_.ToParagraph(slide_.title);
  if (!budget_.Frame(slide_.title, error_)) return;
  Arrange();
  // The converted pictures numbered in reading order.
  int shown = 0;
  for (model::Band& band : slide_.bands) {
    for (model::Column& column : band.columns) {
      for (model::Block& block : column.blocks) {
        if (block.kind == model::Block::Kind::kPicture && block.picture.shown()) {
          block.picture.index = ++shown;
        }
      }
    }
  }
  if (!hidden_ || keep_hidden_) {
    if (!hidden_ && section_) {
      slide_.section = std::move(section_);
      section_.reset();
    }
    deck_.slides.push_back(std::move(slide_));
  }
  slide_ = model::Slide();
  blocks_.clear();
}

void SlideBuilder::BeginNotes() { in_notes_ = true; }
void SlideBuilder::EndNotes() { in_notes_ = false; }

void SlideBuilder::BeginShape(ShapeKind kind, const Box& box) {
  shapes_.push_back(OpenShape{kind, box, {}});
  shape_title_.Clear();
}

void SlideBuilder::EndShape() {
  if (shapes_.empty()) return;
  OpenShape& shape = shapes_.back();
  // The first title shape with text gives the title; a notes page has none.
  if (shape.kind == ShapeKind::kTitle && !in_notes_ && !title_.Visible()) title_ = shape_title_;
  shape_title_.Clear();
  if (!shape.paragraphs.empty()) {
    if (in_notes_) {
      for (model::Paragraph& p : shape.paragraphs) slide_.notes.push_back(std::move(p));
    } else {
      PlacedBlock placed;
      placed.box = shape.box;
      placed.order = blocks_.size();
      placed.block.paragraphs = std::move(shape.paragraphs);
      blocks_.push_back(std::move(placed));
    }
  }
  shapes_.pop_back();
}

bool SlideBuilder::InTextShape() const {
  if (in_cell_) return true;
  if (shapes_.empty()) return false;
  const ShapeKind kind = shapes_.back().kind;
  if (in_notes_) return kind == ShapeKind::kBody || kind == ShapeKind::kText;
  return kind != ShapeKind::kOther;
}

void SlideBuilder::BeginTable(const Box& box, std::vector<int64_t> column_widths,
                              bool header_row) {
  in_table_ = true;
  in_cell_ = false;
  table_box_ = box;
  table_ = model::Table();
  table_.column_widths = std::move(column_widths);
  table_.header_row = header_row;
}

void SlideBuilder::BeginRow() {
  if (in_table_) table_.rows.emplace_back();
}

void SlideBuilder::BeginCell(int column_span, int row_span, bool covered) {
  if (!in_table_ || table_.rows.empty()) return;
  // Every cell is held, empty or not: it counts as a paragraph.
  if (!budget_.Paragraph(error_)) return;
  model::Cell cell;
  cell.column_span = std::max(1, column_span);
  cell.row_span = std::max(1, row_span);
  cell.covered = covered;
  table_.rows.back().push_back(std::move(cell));
  in_cell_ = true;
}

void SlideBuilder::EndCell() { in_cell_ = false; }

void SlideBuilder::EndRow() {}

void SlideBuilder::EndTable() {
  if (!in_table_) return;
  in_table_ = false;
  in_cell_ = false;
  if (in_notes_ || table_.rows.empty()) return;
  // One cell per grid column in every row: a row longer than the grid
  // widens it (a new column as wide as the others on average), a shorter
  // one is filled with empty cells, each held like any other.
  size_t grid = table_.column_widths.size();
  for (const auto& row : table_.rows) grid = std::max(grid, row.size());
  if (table_.column_widths.size() < grid) {
    int64_t total = 0;
    for (int64_t width : table_.column_widths) total += width;
    const int64_t average =
        table_.column_widths.empty()
            ? 1
            : std::max<int64_t>(1, total / static_cast<int64_t>(table_.column_widths.size()));
    table_.column_widths.resize(grid, average);
  }
  for (auto& row : table_.rows) {
    while (row.size() < grid) {
      if (!budget_.Paragraph(error_)) return;
      row.emplace_back();
    }
  }
  PlacedBlock placed;
  placed.box = table_box_;
  placed.order = blocks_.size();
  placed.block.kind = model::Block::Kind::kTable;
  placed.block.table = std::move(table_);
  blocks_.push_back(std::move(placed));
  table_ = model::Table();
}

void SlideBuilder::Picture(const Box& box, model::Picture picture) {
  ++content_;
  if (in_notes_) return;
  if (box.known && slide_width_ > 0 && slide_height_ > 0) {
    picture.width_share = std::clamp(
        static_cast<double>(box.width) / static_cast<double>(slide_width_), 0.0, 1.0);
    picture.height_share = std::clamp(
        static_cast<double>(box.height) / static_cast<double>(slide_height_), 0.0, 1.0);
  }
  PlacedBlock placed;
  placed.box = box;
  placed.order = blocks_.size();
  placed.block.kind = model::Block::Kind::kPicture;
  placed.block.picture = std::move(picture);
  blocks_.push_back(std::move(placed));
}

void SlideBuilder::BeginParagraph(int level) {
  paragraph_.Clear();
  level_ = level;
  mark_.reset();
  right_to_left_ = false;
}

void SlideBuilder::Run(std::string_view text, const RunFormat& format) {
  LinkRun(text, format, {}, 0);
}

void SlideBuilder::LinkRun(std::string_view text, const RunFormat& format, std::string_view url,
                           int slide) {
  if (text.empty()) return;
  ++content_;
  if (!budget_.Text(text.size() + url.size(), error_)) return;
  paragraph_.AddLink(text, format, url, slide);
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::SlideNumber(std::string_view text, const RunFormat& format) {
  ++content_;
  if (!budget_.Text(text.size() + 1, error_)) return;
  paragraph_.AddSlideNumber(text, format);
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::Math(model::Formula formula, std::string_view text, size_t nodes) {
  ++content_;
  if (!budget_.Text(text.size() + nodes, error_)) return;
  paragraph_.AddMath(std::make_shared<const model::Formula>(std::move(formula)), text);
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::LineBreak() {
  paragraph_.LineBreak();
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::EndParagraph() {
  if (!InTextShape() || !paragraph_.Visible()) return;
  if (!budget_.Paragraph(error_)) return;
  if (!in_cell_ && shapes_.back().kind == ShapeKind::kTitle) {
    if (in_notes_) return;
    shape_title_.AppendParagraph(paragraph_);
    budget_.Runs(shape_title_.runs(), error_);
    return;
  }
  model::Paragraph paragraph;
  paragraph.level = level_;
  paragraph.right_to_left = right_to_left_;
  if (mark_) {
    paragraph.mark = *mark_;
  } else {
    const bool bullet = !in_cell_ && !in_notes_ && shapes_.back().kind == ShapeKind::kBody;
    paragraph.mark.kind = bullet ? model::ListMark::Kind::kBullet : model::ListMark::Kind::kNone;
  }
  paragraph_.SetApartLoneFormula();
  paragraph_.ToParagraph(paragraph);
  if (!budget_.Item(paragraph, error_)) return;
  Keep(std::move(paragraph));
}

void SlideBuilder::Keep(model::Paragraph paragraph) {
  if (in_cell_) {
    if (!table_.rows.empty() && !table_.rows.back().empty()) {
      table_.rows.back().back().paragraphs.push_back(std::move(paragraph));
    }
    return;
  }
  shapes_.back().paragraphs.push_back(std::move(paragraph));
}

// Bands first: shapes whose heights overlap, top to bottom. Then in each
// band, columns: shapes whose widths overlap, left to right. A band of one
// column reads top to bottom (and left to right at one height); a band of
// several is written side by side, each column as wide as its shapes.
// A shape without a place follows the shape read before it, in a band of
// its own.
void SlideBuilder::Arrange() {
  slide_.bands.clear();
  std::vector<PlacedBlock*> placed;
  std::vector<PlacedBlock*> unplaced;
  for (PlacedBlock& b : blocks_) (b.box.known ? placed : unplaced).push_back(&b);
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedBlock* a, const PlacedBlock* b) {
    if (a->box.y != b->box.y) return a->box.y < b->box.y;
    return a->box.x < b->box.x;
  });

  struct Band {
    std::vector<PlacedBlock*> blocks;
    size_t last_order = 0;  // the latest read of its shapes
  };
  std::vector<Band> bands;
  int64_t band_top = 0;
  int64_t band_bottom = 0;
  for (PlacedBlock* b : placed) {
    const bool joins = !bands.empty() &&
                       Overlap(band_top, band_bottom - band_top, b->box.y, b->box.height);
    if (!joins) {
      bands.emplace_back();
      band_top = b->box.y;
      band_bottom = b->box.y + b->box.height;
    }
    band_bottom = std::max(band_bottom, b->box.y + b->box.height);
    bands.back().blocks.push_back(b);
    bands.back().last_order = std::max(bands.back().last_order, b->order);
  }
  // Each shape without a place goes after the band holding the shape read
  // just before it.
  for (PlacedBlock* u : unplaced) {
    size_t at = 0;
    size_t best = 0;
    bool found = false;
    for (size_t i = 0; i < bands.size(); ++i) {
      for (const PlacedBlock* b : bands[i].blocks) {
        if (b->order < u->order && (!found || b->order >= best)) {
          best = b->order;
          at = i + 1;
          found = true;
        }
      }
    }
    Band band;
    band.blocks.push_back(u);
    band.last_order = u->order;
    bands.insert(bands.begin() + static_cast<std::ptrdiff_t>(at), std::move(band));
  }

  for (Band& band : bands) {
    // Columns, by sweeping the shapes from left to right.
    std::vector<PlacedBlock*> by_x = band.blocks;
    std::stable_sort(by_x.begin(), by_x.end(), [](const PlacedBlock* a, const PlacedBlock* b) {
      return a->box.x < b->box.x;
    });
    std::vector<std::vector<PlacedBlock*>> columns;
    std::vector<std::pair<int64_t, int64_t>> extents;  // left, right
    for (PlacedBlock* b : by_x) {
      const bool joins =
          b->box.known && !columns.empty() &&
          Overlap(extents.back().first, extents.back().second - extents.back().first, b->box.x,
                  b->box.width);
      if (!joins) {
        columns.emplace_back();
        extents.emplace_back(b->box.x, b->box.x + b->box.width);
      }
      columns.back().push_back(b);
      extents.back().second = std::max(extents.back().second, b->box.x + b->box.width);
    }
    model::Band out;
    if (columns.size() == 1 || columns.size() > kMostColumns) {
      // One column: the band's shapes top to bottom, as placed.
      out.columns.emplace_back();
      for (PlacedBlock* b : band.blocks) out.columns.back().blocks.push_back(std::move(b->block));
    } else {
      int64_t total = 0;
      for (const auto& [left, right] : extents) total += std::max<int64_t>(1, right - left);
      for (size_t i = 0; i < columns.size(); ++i) {
        std::stable_sort(columns[i].begin(), columns[i].end(),
                         [](const PlacedBlock* a, const PlacedBlock* b) {
                           return a->box.y < b->box.y;
                         });
        model::Column column;
        column.share = static_cast<double>(std::max<int64_t>(1, extents[i].second - extents[i].first)) /
                       static_cast<double>(total);
        for (PlacedBlock* b : columns[i]) column.blocks.push_back(std::move(b->block));
        out.columns.push_back(std::move(column));
      }
    }
    slide_.bands.push_back(std::move(out));
  }
}

}  // namespace foilsmith::deck
