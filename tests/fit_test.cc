// The fit estimate: the size a frame is set at and whether it is reported,
// for frames whose typesetting was measured (tests/typeset/overlong.rtf
// and frames of one-line bullets: sixteen lines of \normalsize fit under a
// one-line title of a 4:3 slide, and a line of text holds about 58
// characters there).
#include "latex/fit.h"

#include <string>

#include <gtest/gtest.h>

namespace foilsmith {
namespace {

FrameText Bullets(int count, size_t chars, int depth = 1, size_t title = 20) {
  FrameText frame;
  frame.title_chars = title;
  for (int i = 0; i < count; ++i) frame.AddParagraph(depth, chars, 0);
  return frame;
}

TEST(FitTest, SizesFromTheAmountOfText) {
  FrameText three_levels;
  three_levels.title_chars = 28;
  for (int i = 0; i < 3; ++i) {
    three_levels.AddParagraph(1, 112, 0);
    three_levels.AddParagraph(2, 98, 0);
    three_levels.AddParagraph(3, 39, 0);
  }
  FrameText table;
  table.title_chars = 10;
  table.bands.emplace_back();
  table.bands[0].columns.emplace_back();
  table.bands[0].columns[0].rows.push_back(FitRow{{FitCell{}}, true});
  for (int r = 0; r < 10; ++r) {
    FitRow row;
    row.table = true;
    for (int c = 0; c < 3; ++c) row.cells.push_back(FitCell{0.3, 0, 12, 0});
    table.bands[0].columns[0].rows.push_back(row);
  }
  struct Case {
    const char* what;
    FrameText frame;
    int aspect;
    bool normal;       // set at \normalsize, as it was
    bool below_floor;  // reported
  } cases[] = {
      {"an empty frame", FrameText(), 43, true, false},
      {"twelve short bullets", Bullets(12, 16), 43, true, false},
      {"twelve short bullets on a wide slide", Bullets(12, 16), 169, true, false},
      {"thirty bullets of a line each", Bullets(30, 63), 43, false, true},
      {"thirty bullets on a wide slide", Bullets(30, 63), 169, false, true},
      {"three levels of long bullets", three_levels, 43, false, false},
      {"a table of ten short rows", table, 43, true, false},
      {"a million characters in one bullet", Bullets(1, 1000000), 43, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Fit fit = FitFrame(c.frame, c.aspect);
    EXPECT_EQ(fit.size == FitSize::kNormal, c.normal);
    EXPECT_EQ(fit.below_floor, c.below_floor);
    // A frame set smaller is shrunk besides; one at the normal size is
    // written as it always was.
    EXPECT_EQ(fit.shrink, !c.normal);
    EXPECT_EQ(FitOption(fit).empty(), c.normal);
    EXPECT_EQ(FitSizeLine(fit).empty(), c.normal);
  }
  EXPECT_EQ(FitSizeLine(FitFrame(Bullets(30, 63), 43)), "\\tiny\n");
  EXPECT_EQ(FitSizeLine(FitFrame(three_levels, 43)), "\\footnotesize\n");
  EXPECT_TRUE(FitFrame(Bullets(1, 1000000), 43).overflows);
  EXPECT_FALSE(FitFrame(Bullets(30, 63), 43).overflows);
}

// The streaming count of an outline's frame gives the size FitFrame gives
// for the same paragraphs, whether the frame overflows included, and keeps
// nothing of the frame before once it starts again.
TEST(FitTest, StreamingCountAgreesWithTheWholeFrame) {
  StreamFit stream;
  unsigned seed = 7;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int frame = 0; frame < 400; ++frame) {
    const int aspect = (frame % 3 == 0) ? 169 : 43;
    FrameText whole;
    whole.title_chars = next(300);
    whole.title_breaks = static_cast<int>(next(3));
    stream.Start(whole.title_chars, whole.title_breaks, aspect);
    const int paragraphs = static_cast<int>(next(40));
    bool overflowed = false;
    for (int i = 0; i < paragraphs && !overflowed; ++i) {
      const int depth = 1 + static_cast<int>(next(3));
      const size_t chars = next(frame % 5 == 0 ? 2000 : 150);
      const int breaks = static_cast<int>(next(4)) == 0 ? static_cast<int>(next(3)) : 0;
      whole.AddParagraph(depth, chars, breaks);
      overflowed = stream.Add(depth, chars, breaks);
    }
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Fit expected = FitFrame(whole, aspect);
    const Fit streamed = stream.Result();
    EXPECT_EQ(streamed.size, expected.size);
    EXPECT_EQ(streamed.below_floor, expected.below_floor);
    EXPECT_EQ(streamed.shrink, expected.shrink);
    EXPECT_EQ(streamed.small_title, expected.small_title);
    EXPECT_EQ(streamed.overflows, expected.overflows);
    if (overflowed) {
      EXPECT_TRUE(expected.overflows);
    }
  }
}

// Columns side by side take the height of the tallest, not their sum.
TEST(FitTest, ColumnsSideBySide) {
  FrameText two;
  two.title_chars = 10;
  two.bands.emplace_back();
  for (int c = 0; c < 2; ++c) {
    FitColumn column;
    column.share = 0.475;
    for (int i = 0; i < 12; ++i) column.rows.push_back(FitRow{{FitCell{1, 0, 8, 0}}, false});
    two.bands[0].columns.push_back(column);
  }
  EXPECT_EQ(FitFrame(two, 43).size, FitSize::kNormal);
  EXPECT_NE(FitFrame(Bullets(24, 8, 0, 10), 43).size, FitSize::kNormal);
}

// A title of more than two lines is set smaller, and the titles after it
// go back to the theme's size.
TEST(FitTest, LongTitles) {
  const Fit long_title = FitFrame(Bullets(5, 20, 1, 240), 43);
  EXPECT_TRUE(long_title.small_title);
  EXPECT_EQ(long_title.size, FitSize::kNormal);
  EXPECT_FALSE(FitFrame(Bullets(5, 20, 1, 40), 43).small_title);
  const Fit plain;
  EXPECT_EQ(FitTitleLine(long_title, false), "\\setbeamerfont{frametitle}{size=\\normalsize}\n");
  EXPECT_EQ(FitTitleLine(long_title, true), "");
  EXPECT_EQ(FitTitleLine(plain, true), "\\setbeamerfont{frametitle}{size=\\Large}\n");
  EXPECT_EQ(FitTitleLine(plain, false), "");
  // A title that would fill the slide by itself is reported.
  EXPECT_TRUE(FitFrame(Bullets(3, 20, 1, 5000), 43).below_floor);
}

// A word longer than kLongWord characters gets places to break (U+200B)
// after its punctuation and within long stretches without any; shorter
// words, other runs and a paragraph without a long word are left alone.
TEST(FitTest, LongWordsBreak) {
  const std::string zw = "\xE2\x80\x8B";
  struct Case {
    const char* what;
    std::string text;
    std::string broken;  // "" for left alone
  } cases[] = {
      {"short words", "a few short words, and http://a.b/c", ""},
      {"a word of exactly the limit", std::string(24, 'x'), ""},
      {"a URL", "see http://example.org/lectures/week/seven.html now",
       "see http:" + zw + "/" + zw + "/" + zw + "example." + zw + "org/" + zw + "lectures/" + zw +
           "week/" + zw + "seven." + zw + "html now"},
      {"a word without punctuation", std::string(25, 'x'),
       std::string(12, 'x') + zw + std::string(12, 'x') + zw + "x"},
      {"letters of two bytes count once", "\xC3\xA9" + std::string(24, 'x'),
       "\xC3\xA9" + std::string(11, 'x') + zw + std::string(12, 'x') + zw + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::Paragraph p;
    model::Run run;
    run.text = c.text;
    p.runs.push_back(run);
    model::Paragraph broken;
    EXPECT_EQ(BreakLongWords(p, broken), !c.broken.empty());
    if (!c.broken.empty()) {
      EXPECT_EQ(broken.runs[0].text, c.broken);
    }
  }
  model::Paragraph huge;
  model::Run run;
  run.text = std::string(kLongestBroken + 1, 'x');
  huge.runs.push_back(run);
  model::Paragraph broken;
  EXPECT_FALSE(BreakLongWords(huge, broken));
}

// The search for a long word looks at one byte in every few: a long word
// is found wherever it starts among short ones, after any blank, and a
// word of many bytes but few characters is not long.
TEST(FitTest, LongWordsAreFoundAtEveryPlace) {
  for (size_t before = 0; before < 60; ++before) {
    for (const char blank : {' ', '\t', '\n'}) {
      std::string lead;
      for (size_t i = 0; i < before; ++i) lead += (i % 4 == 3) ? blank : 'a';
      if (!lead.empty()) lead += blank;
      for (const size_t length : {kLongWord, kLongWord + 1}) {
        SCOPED_TRACE("after " + std::to_string(before) + " bytes, a word of " +
                     std::to_string(length));
        model::Paragraph p;
        model::Run run;
        run.text = lead + std::string(length, 'w') + " and more short words after it";
        p.runs.push_back(run);
        model::Paragraph broken;
        EXPECT_EQ(BreakLongWords(p, broken), length > kLongWord);
      }
    }
  }
  std::string two_byte_letters;  // 24 letters in 48 bytes
  for (size_t i = 0; i < kLongWord; ++i) two_byte_letters += "\xC3\xA9";
  model::Paragraph p;
  model::Run run;
  run.text = "x " + two_byte_letters + " y";
  p.runs.push_back(run);
  model::Paragraph broken;
  EXPECT_FALSE(BreakLongWords(p, broken));
  p.runs[0].text = "x " + two_byte_letters + "z y";
  EXPECT_TRUE(BreakLongWords(p, broken));
}

}  // namespace
}  // namespace foilsmith
