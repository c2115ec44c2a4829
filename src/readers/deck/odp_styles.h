// What an OpenDocument presentation's automatic styles say that the
// reader keeps: the format of text, hidden pages and shapes, the widths
// of table columns, and how the levels of a list are marked; the lengths
// and places that shapes are given in; and the white space of its text.
#ifndef FOILSMITH_READERS_DECK_ODP_STYLES_H_
#define FOILSMITH_READERS_DECK_ODP_STYLES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/presentation.h"
#include "readers/deck/slide_builder.h"
#include "readers/deck/text.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {

// What a style:style sets; each property only where the style names it.
struct OdpStyle {
  int bold = -1;  // -1 not set, 0 no, 1 yes
  int italic = -1;
  int script = 2;             // 2 not set, else 1 raised, -1 lowered, 0 neither
  bool hidden_page = false;   // a drawing page's style: the slide is hidden
  bool hidden_shape = false;  // a graphic style: draw:visible="false"
  int64_t column_width = 0;   // a table column's width in micrometres; 0 unknown
  std::string list_style;     // the list style it holds for its lists, if any
  std::string clip;           // a graphic style's fo:clip, as written
  // Its paragraphs' style:writing-mode: 0 not set (or "page"), 1 left to
  // right, 2 right to left ("rl-tb", "rl").
  int writing_mode = 0;

  void ApplyTo(RunFormat& format) const {
    if (bold >= 0) format.bold = bold == 1;
    if (italic >= 0) format.italic = italic == 1;
    if (script != 2) format.script = ScriptOf(script);
  }
};

// The levels of a text:list-style, 1 to kOdpListLevels (deeper lists take
// the last level's mark). A level the style leaves out is a bullet.
inline constexpr int kOdpListLevels = 10;
struct OdpListStyle {
  std::array<model::ListMark, kOdpListLevels> levels;
  const model::ListMark& Level(int level) const {
    return levels[static_cast<size_t>(level < 1                ? 0
                                      : level > kOdpListLevels ? kOdpListLevels - 1
                                                               : level - 1)];
  }
};

// "bold", or a weight of 600 and more, is bold: 1; another weight 0; none -1.
int ParseOdpWeight(std::string_view weight);

// A style:writing-mode as OdpStyle keeps it: 2 for "rl-tb" and "rl", 0
// for none and "page", 1 for any other.
int ParseOdpWritingMode(std::string_view mode);

// "super 58%", "sub 58%", "33% 58%", "-33% 58%", "0% 100%": 1 raised,
// -1 lowered, 0 neither; 2 for none.
int ParseOdpTextPosition(std::string_view position);

// The crop of fo:clip ("rect(top, right, bottom, left)", lengths on the
// picture as it is at its natural size) as shares of a picture
// `width` by `height` micrometres; false when it is none or cannot be.
bool ParseOdpClip(std::string_view clip, double width, double height, double (&crop)[4]);

// A length ("2.5cm", "-10mm", "1in", "12pt", "1pc", "96px") in
// micrometres. False for anything else, or beyond a kilometre.
bool ParseOdpLength(std::string_view text, int64_t& micrometres);

// The translate part of a draw:transform ("rotate (0.1) translate (2cm
// 3cm)") in micrometres; false where it has none.
bool ParseOdpTranslate(std::string_view transform, int64_t& x, int64_t& y);

// Where a shape with the attributes `atts` stands, in micrometres: its
// svg:x and svg:y (a line's svg:x1 to svg:x2 and svg:y1 to svg:y2) and
// size, or the translation of its draw:transform; not placed without
// either.
Box OdpBoxOf(const XmlAttributes& atts);

// Appends `text` to `out` with each run of white space one blank, as
// text in a paragraph shows; `after_space` says whether `out` ends in a
// blank (or the paragraph is still empty), and is updated.
void AppendOdpText(std::string& out, std::string_view text, bool& after_space);

// A whole number from 1 to `most` ("3"); `fallback` for anything else,
// and `most` for a larger number.
int ParseOdpCount(std::string_view text, int fallback, int most);

// The mark of a list level: a text:list-level-style-bullet with its
// bullet character (none: no mark), or a text:list-level-style-number with
// its style:num-format (empty: no mark), num-prefix, num-suffix and
// text:start-value.
model::ListMark OdpBulletMark(std::string_view bullet_char);
model::ListMark OdpNumberMark(std::string_view format, std::string_view prefix,
                              std::string_view suffix, std::string_view start);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_ODP_STYLES_H_
