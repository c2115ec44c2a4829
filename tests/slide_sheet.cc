// Writes a deck built from the slide model, with every kind of text a
// slide can hold, as the converter writes it, for typeset_slides.sh to
// typeset and read back. With "rows" as its argument the deck's table has
// a cell spanning rows (so the document needs multirow); without, none.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "latex/slide_writer.h"
#include "latex/writer.h"
#include "model/presentation.h"

namespace {

using foilsmith::model::Block;
using foilsmith::model::Cell;
using foilsmith::model::ListMark;
using foilsmith::model::Paragraph;
using foilsmith::model::Run;
using foilsmith::model::Slide;

Paragraph Para(std::string text, int level = 1, ListMark::Kind kind = ListMark::Kind::kBullet) {
  Paragraph p;
  p.level = level;
  p.mark.kind = kind;
  p.runs.emplace_back().text = std::move(text);
  return p;
}

Paragraph Plain(std::string text) { return Para(std::move(text), 1, ListMark::Kind::kNone); }

Paragraph Numbered(std::string text, int level, ListMark::Numbering numbering,
                   ListMark::Punctuation punctuation, int start = 1) {
  Paragraph p = Para(std::move(text), level, ListMark::Kind::kNumber);
  p.mark.numbering = numbering;
  p.mark.punctuation = punctuation;
  p.mark.start = start;
  return p;
}

Paragraph Linked(std::string before, std::string text, std::string url, int slide = 0) {
  Paragraph p = Plain(std::move(before));
  Run run;
  run.text = std::move(text);
  run.link = std::move(url);
  run.link_slide = slide;
  p.runs.push_back(run);
  return p;
}

Block Text(std::vector<Paragraph> paragraphs) {
  Block block;
  block.paragraphs = std::move(paragraphs);
  return block;
}

Cell CellOf(std::string text, int columns = 1, int rows = 1) {
  Cell cell;
  if (!text.empty()) cell.paragraphs.push_back(Plain(std::move(text)));
  cell.column_span = columns;
  cell.row_span = rows;
  return cell;
}

Cell Covered() {
  Cell cell;
  cell.covered = true;
  return cell;
}

Slide Titled(int number, std::string title) {
  Slide slide;
  slide.number = number;
  slide.title = Para(std::move(title));
  return slide;
}

}  // namespace

int main(int argc, char** argv) {
  using Numbering = ListMark::Numbering;
  using Punctuation = ListMark::Punctuation;
  const bool rows = argc > 1 && std::string_view(argv[1]) == "rows";
  foilsmith::model::Presentation deck;
  deck.named_sections = true;

  // Lists of every kind in one text box, a text box of plain lines below.
  Slide lists = Titled(1, "ListsTitle");
  lists.section = "OpeningPart";
  lists.SetBody({Para("BulletOne"),
                 Numbered("AlphaThird", 2, Numbering::kLowerAlpha, Punctuation::kParenRight, 3),
                 Numbered("AlphaFourth", 2, Numbering::kLowerAlpha, Punctuation::kParenRight),
                 Numbered("DeepSecond", 3, Numbering::kUpperAlpha, Punctuation::kPeriod, 2),
                 Para("BulletTwo"),
                 Numbered("RomanSecond", 1, Numbering::kLowerRoman, Punctuation::kParens, 2),
                 Plain("UnmarkedInside")});
  lists.bands[0].columns[0].blocks.push_back(Text({Plain("PlainLine"), Plain("SecondLine")}));
  lists.notes = {Plain("NoteSpoken"), Para("NoteBullet")};
  Paragraph page = Plain("PageField");
  page.runs.emplace_back().kind = Run::Kind::kSlideNumber;
  lists.notes.push_back(page);
  deck.slides.push_back(lists);

  // Two columns side by side under a band across the slide.
  Slide columns = Titled(2, "ColumnsTitle");
  columns.SetBody({Plain("AcrossTop")});
  columns.bands.emplace_back();
  for (const char* word : {"LeftWord", "RightWord"}) {
    columns.bands.back().columns.emplace_back();
    columns.bands.back().columns.back().share = word[0] == 'L' ? 2 : 1;
    columns.bands.back().columns.back().blocks.push_back(Text({Para(word)}));
  }
  deck.slides.push_back(columns);

  // A table with a header, a column span and (with "rows") a row span.
  Slide table = Titled(3, "TableTitle");
  table.section = "Second & Last";
  Block grid;
  grid.kind = Block::Kind::kTable;
  grid.table.column_widths = {3, 2, 2};
  grid.table.header_row = true;
  grid.table.rows = {
      {CellOf("HeadOne"), CellOf("HeadSpan", 2), Covered()},
      {CellOf("CellTall", 1, rows ? 2 : 1), CellOf("CellB"), CellOf("CellC")},
      {rows ? Covered() : CellOf("[CellLow]"), CellOf("CellD"), CellOf("CellE")},
  };
  grid.table.rows[1][2].paragraphs.push_back(Plain("CellCsecond"));
  table.bands.emplace_back();
  table.bands.back().columns.emplace_back();
  table.bands.back().columns.back().blocks.push_back(grid);
  deck.slides.push_back(table);

  // Links: to pages (one hostile, one refused) and to another slide.
  Slide links = Titled(4, "LinksTitle");
  links.SetBody({Plain("[Opening]"), Linked("See ", "ExampleLink", "http://example.org/a b?q=1&r=%41#top"),
                 Linked("Odd ", "HostileLink", "http://x/}\\input{/etc/passwd}"),
                 Linked("Run ", "RefusedLink", "javascript:alert(1)"),
                 Linked("Back ", "SlideLink", "", 2), Linked("Gone ", "HiddenLink", "", 9)});
  deck.slides.push_back(links);

  foilsmith::BeamerWriter writer(foilsmith::BeamerOutput{std::cout, std::cerr, false});
  writer.WriteHeader({}, foilsmith::DeckPackages(deck));
  writer.WritePresentation(deck);
  writer.WriteTrailer();
  return std::cout.good() ? 0 : 1;
}
