#include "latex/writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace foilsmith {
namespace {

using testing::kPreamble;

// One paragraph as the scanner hands it over: style 1 is a title.
struct Paragraph {
  // Styles 2, 3 and 4 put the text in the first, second and third list. Style 0 goes to the first
  // list and 5 to 9 to the third.
  int style;
  std::string text;
};

struct Written {
  std::string document;  // everything after the preamble
  std::string console;
};

// Takes the paragraphs through the order the writer needs: header, then a frame or item for each,
// then the trailer, which closes whatever lists and frame the state still has open. The preamble
// is checked here and cut off, so expectations begin at the first "\section".
Written WriteDeck(const std::vector<Paragraph>& paragraphs) {
  std::ostringstream doc, console;
  const BeamerOutput out{doc, console};
  ConversionState st;
  WriteHeader(doc);
  for (const Paragraph& p : paragraphs) {
    if (p.style == 1) {
      newframe(st, out, p.text);
    } else {
      item(st, out, p.style, p.text);
    }
  }
  WriteTrailer(st, doc);
  std::string all = doc.str();
  EXPECT_EQ(all.substr(0, std::string(kPreamble).size()), kPreamble);
  // EXPECT_EQ doesn't stop the function, so a document shorter than the preamble still gets here.
  // The min keeps substr's start within the string, where it would otherwise throw.
  return {all.substr(std::min(all.size(), std::string(kPreamble).size())), console.str()};
}

// A presentation's slide size as Beamer's shape: the nearest within 3%,
// else Beamer's own 4:3.
TEST(WriterTest, AspectRatioOfTheSlides) {
  // Only the ratio counts, not the unit: 28000 x 15750 and 9144000 x 5143500 are both 1.778 and
  // give 169. A4 at 29700 / 21000 = 1.414 is within 3% of 1.41. Portrait at 0.75 is near no shape,
  // and a zero width or height gives 43 as well.
  const struct {
    int64_t width, height;
    int option;
  } cases[] = {
      {12192000, 6858000, 169},   // 13.333 x 7.5 in, today's default
      {9144000, 6858000, 43},     // 10 x 7.5 in
      {9144000, 5143500, 169},    // 10 x 5.625 in
      {9144000, 5715000, 1610},   // 10 x 6.25 in
      {28000, 15750, 169},        // 28 x 15.75 cm, in 1/1000 cm
      {29700, 21000, 141},        // A4 landscape
      {6858000, 5486400, 54},
      {10287000, 6858000, 32},
      {6858000, 9144000, 43},     // portrait: none near
      {0, 6858000, 43},           // no size given
      {9144000, 0, 43},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AspectRatioOf(c.width, c.height), c.option) << c.width << " x " << c.height;
  }
}

// A state that has seen no frame makes the trailer write only the document's end, with no "\ei" or
// "\end{frame}" that would lack its opening.
TEST(WriterTest, PreambleAloneWhenNothingIsWritten) {
  std::ostringstream doc;
  WriteHeader(doc);
  WriteTrailer(ConversionState{}, doc);
  EXPECT_EQ(doc.str(), std::string(kPreamble) + "\\end{document}\n");
}

// Each level indents by three more spaces. A new title first closes the open lists from the inside
// out, then the frame, and leaves a blank line; the trailer leaves none before "\end{document}".
TEST(WriterTest, TitlesAndTwoLevels) {
  const Written w = WriteDeck(
      {{1, "Introduction"}, {2, "First point"}, {3, "Detail"}, {1, "Results"}});
  EXPECT_EQ(w.console, "Slide: 1 Introduction\nSlide: 2 Results\n");
  EXPECT_EQ(w.document,
            "\\section{1}\n"
            "\\begin{frame}\n"
            "\\frametitle{Introduction}\n"
            "\\pause\n"
            "   \\bi \n"
            "   \\item First point\n"
            "      \\bi \n"
            "      \\item Detail\n"
            "      \\ei\n"
            "   \\ei\n"
            "\\end{frame}\n"
            "\n"
            "\\begin{frame}\n"
            "\\frametitle{Results}\n"
            "\\pause\n"
            "\\end{frame}\n"
            "\\end{document}\n");
}

// Going from style 2 to 4 opens two lists, both at the nine spaces of the level reached, and the
// skipped one gets the empty item. The trailer indents inner "\ei" lines by five spaces and the
// outermost by three, unlike the closings made by item and newframe.
TEST(WriterTest, SeveralLevelsDownAndUpAndTheTrailersFiveSpaces) {
  const Written w =
      WriteDeck({{1, "Introduction"}, {2, "First point"}, {3, "Detail"}, {1, "Results"},
                 {2, "Fast"}, {4, "Very fast"}, {2, "Cheap"}, {3, "Small"}});
  const std::string tail =
      "\\frametitle{Results}\n"
      "\\pause\n"
      "   \\bi \n"
      "   \\item Fast\n"
      "         \\bi \n"
      "         \\item<1->[]\n"
      "         \\bi \n"
      "         \\item Very fast\n"
      "         \\ei\n"
      "         \\ei\n"
      "   \\item Cheap\n"
      "      \\bi \n"
      "      \\item Small\n"
      "     \\ei\n"
      "   \\ei\n"
      "\\end{frame}\n"
      "\\end{document}\n";
  // Must be an ASSERT: with a shorter document the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(w.document.size(), tail.size());
  EXPECT_EQ(w.document.substr(w.document.size() - tail.size()), tail);
}

// Each case: the paragraphs after one title "T", and the document lines
// that follow "\pause" of that title's frame.
struct LevelCase {
  const char* what;
  std::vector<Paragraph> after_title;
  std::string expected;
};

TEST(WriterTest, ListOpeningAndClosing) {
  // A list opened on the way down holds an empty item shown from the first
  // overlay, with its "\\bi " line's indent.
  const std::string down3 =
      "         \\bi \n         \\item<1->[]\n"
      "         \\bi \n         \\item<1->[]\n"
      "         \\bi \n";
  // The "\ei" indent depends on which call closes the list. An item going up uses the indent of
  // the level it leaves for all of them (9, 9 from style 4 to 2), a new title uses each list's own
  // (9, 6, 3), and the trailer uses 5, 5, 3.
  const LevelCase cases[] = {
      {"one level down", {{2, "x"}}, "   \\bi \n   \\item x\n   \\ei\n\\end{frame}\n"},
      {"two levels down at once", {{3, "x"}},
       "      \\bi \n      \\item<1->[]\n      \\bi \n      \\item x\n"
       "     \\ei\n   \\ei\n\\end{frame}\n"},
      {"three levels down at once", {{4, "x"}},
       down3 + "         \\item x\n     \\ei\n     \\ei\n   \\ei\n\\end{frame}\n"},
      {"two levels down from a bullet", {{2, "a"}, {4, "x"}},
       "   \\bi \n   \\item a\n         \\bi \n         \\item<1->[]\n         \\bi \n"
       "         \\item x\n     \\ei\n     \\ei\n   \\ei\n\\end{frame}\n"},
      {"up two levels at once", {{4, "x"}, {2, "y"}},
       down3 + "         \\item x\n         \\ei\n         \\ei\n   \\item y\n   \\ei\n"
       "\\end{frame}\n"},
      {"same level again", {{3, "a"}, {3, "b"}},
       "      \\bi \n      \\item<1->[]\n      \\bi \n      \\item a\n      \\item b\n"
       "     \\ei\n   \\ei\n\\end{frame}\n"},
      {"new title at level 4", {{4, "x"}, {1, "U"}},
       down3 + "         \\item x\n         \\ei\n      \\ei\n   \\ei\n\\end{frame}\n\n"
       "\\begin{frame}\n\\frametitle{U}\n\\pause\n\\end{frame}\n"},
      // Deeper than Beamer's three lists: at the third.
      {"style 5 to 9 are written at style 4", {{5, "x"}, {9, "y"}, {4, "z"}, {3, "w"}},
       down3 + "         \\item x\n         \\item y\n         \\item z\n"
       "         \\ei\n      \\item w\n     \\ei\n   \\ei\n\\end{frame}\n"},
      // Without a level: the outermost list.
      {"style 0 right after a title", {{0, "z"}},
       "   \\bi \n   \\item z\n   \\ei\n\\end{frame}\n"},
      {"style 0 after a deeper bullet", {{3, "x"}, {0, "z"}, {1, "U"}},
       "      \\bi \n      \\item<1->[]\n      \\bi \n      \\item x\n      \\ei\n"
       "   \\item z\n   \\ei\n\\end{frame}\n\n"
       "\\begin{frame}\n\\frametitle{U}\n\\pause\n\\end{frame}\n"},
      {"a title with no text", {{1, ""}, {2, "x"}},
       "\\end{frame}\n\n\\begin{frame}\n\\frametitle{}\n\\pause\n"
       "   \\bi \n   \\item x\n   \\ei\n\\end{frame}\n"},
  };
  for (const LevelCase& c : cases) {
    std::vector<Paragraph> paragraphs = {{1, "T"}};
    paragraphs.insert(paragraphs.end(), c.after_title.begin(), c.after_title.end());
    const Written w = WriteDeck(paragraphs);
    // The shared start ends at "\pause" of frame T, so an expectation that opens no list, as for
    // the empty title, begins straight with "\end{frame}".
    EXPECT_EQ(w.document, "\\section{1}\n\\begin{frame}\n\\frametitle{T}\n\\pause\n" +
                              c.expected + "\\end{document}\n")
        << c.what;
  }
}

// An item with no frame open makes one with an empty title, which is counted and reported like
// others: the progress line is "Slide: 1 " with its trailing space, and the first real title
// becomes slide 2.
TEST(WriterTest, BulletsBeforeTheFirstTitleOpenAFrameWithAnEmptyTitle) {
  const Written w = WriteDeck({{2, "x"}, {3, "y"}, {1, "T"}});
  EXPECT_EQ(w.console, "Slide: 1 \nSlide: 2 T\n");
  EXPECT_EQ(w.document,
            "\\section{1}\n\\begin{frame}\n\\frametitle{}\n\\pause\n"
            "   \\bi \n   \\item x\n      \\bi \n      \\item y\n      \\ei\n   \\ei\n"
            "\\end{frame}\n\n"
            "\\begin{frame}\n\\frametitle{T}\n\\pause\n\\end{frame}\n\\end{document}\n");
  // A level jump there too.
  EXPECT_EQ(WriteDeck({{4, "x"}}).document,
            "\\section{1}\n\\begin{frame}\n\\frametitle{}\n\\pause\n"
            "         \\bi \n         \\item<1->[]\n         \\bi \n         \\item<1->[]\n"
            "         \\bi \n         \\item x\n     \\ei\n     \\ei\n   \\ei\n"
            "\\end{frame}\n\\end{document}\n");
}

// Ten empty titles make frames 1 to 10, and the bullet lands in the tenth without opening another.
// The next title is therefore frame 11, which starts section 2; if empty titles weren't counted it
// would be frame 1.
TEST(WriterTest, EmptyTitlesCountForSections) {
  std::vector<Paragraph> paragraphs(10, Paragraph{1, ""});
  paragraphs.push_back({2, "x"});
  paragraphs.push_back({1, "Eleventh"});
  const Written w = WriteDeck(paragraphs);
  EXPECT_NE(w.document.find("\\end{frame}\n\n\\section{2}\n\\begin{frame}\n"
                            "\\frametitle{Eleventh}\n"),
            std::string::npos);
  EXPECT_NE(w.console.find("Slide: 10 \nSlide: 11 Eleventh\n"), std::string::npos);
}

// A section starts when the frame number is one more than a multiple of ten. With 21 frames that
// gives sections 1 to 3; frame 10 follows the blank line directly, and a fourth section would need
// frame 31.
TEST(WriterTest, SectionBeforeFramesOneElevenAndTwentyOne) {
  std::vector<Paragraph> paragraphs;
  for (int i = 1; i <= 21; ++i) paragraphs.push_back({1, "F" + std::to_string(i)});
  const Written w = WriteDeck(paragraphs);
  EXPECT_NE(w.document.find("\\pause\n\\end{frame}\n\n\\section{2}\n\\begin{frame}\n"
                            "\\frametitle{F11}\n"),
            std::string::npos);
  EXPECT_NE(w.document.find("\\end{frame}\n\n\\section{3}\n\\begin{frame}\n"
                            "\\frametitle{F21}\n"),
            std::string::npos);
  EXPECT_NE(w.document.find("\\end{frame}\n\n\\begin{frame}\n\\frametitle{F10}\n"),
            std::string::npos);
  EXPECT_EQ(w.document.find("\\section{4}"), std::string::npos);
  const std::string last_lines = "Slide: 20 F20\nSlide: 21 F21\n";
  EXPECT_EQ(w.console.substr(w.console.size() - last_lines.size()), last_lines);
}

// Counts the flushes that reach it.
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // Flushing an ostream ends in its buffer's sync, while writing a plain "\n" doesn't, so this
  // counts explicit flushes only. The base result is passed on because a failure value would set
  // the stream's bad bit.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

// The third member of BeamerOutput says whether the console is live. The text is the same either
// way; a live one gets one flush for each title, so two here, and the item between them causes
// none.
TEST(WriterTest, ProgressLinesAreFlushedOnlyForALiveConsole) {
  for (const bool live : {true, false}) {
    FlushCounter counter;
    std::ostream console(&counter);
    std::ostringstream doc;
    ConversionState st;
    const BeamerOutput out{doc, console, live};
    newframe(st, out, "A");
    item(st, out, 2, "x");
    newframe(st, out, "B");
    EXPECT_EQ(counter.str(), "Slide: 1 A\nSlide: 2 B\n");
    EXPECT_EQ(counter.flushes, live ? 2 : 0);
  }
}

// newframe expects finished LaTeX and escapes nothing, so "$", "\" and braces pass through to both
// the document and the console. Plain text is escaped earlier, as BeamerWriter does.
TEST(WriterTest, TitleWithLatexIsWrittenUnchanged) {
  const Written w = WriteDeck({{1, "Growth of $\\alpha$ \\textbf{rays}"}});
  EXPECT_EQ(w.console, "Slide: 1 Growth of $\\alpha$ \\textbf{rays}\n");
  EXPECT_NE(w.document.find("\\frametitle{Growth of $\\alpha$ \\textbf{rays}}\n"),
            std::string::npos);
}

// The writer's own guards, whatever reader the text comes from: "[" or "<"
// first in an item would be its label or overlay, "!`" or "?`" are
// TeX's Spanish marks, and ",," the T1 fonts' low double quote.
TEST(WriterTest, TextIsNeverReadAsAnItemArgumentOrALigature) {
  const struct {
    std::string text;
    std::string item;  // the item's line as written
  } cases[] = {
      {"[x] Done", "   \\item {}[x] Done\n"},
      {"[0, 1) is half-open", "   \\item {}[0, 1) is half-open\n"},
      {" \t[WIP]", "   \\item  \t{}[WIP]\n"},
      {"<2> later", "   \\item {}<2> later\n"},
      {"a [x]", "   \\item a [x]\n"},
      // After any control word, "\\newline" too, though it takes none; a
      // control symbol or an empty group ends the command.
      {"a\\newline [x] \\newline\t[y]", "   \\item a\\newline {}[x] \\newline\t{}[y]\n"},
      {"\\#[x] \\textbackslash{}[y]", "   \\item \\#[x] \\textbackslash{}[y]\n"},
      {"\\textbf{[x]}", "   \\item \\textbf{[x]}\n"},
      {"Ton!``x''", "   \\item Ton!{}``x''\n"},
      {"Why?`no' and!`", "   \\item Why?{}`no' and!{}`\n"},
      {"!!``x'' ?``y''", "   \\item !!{}``x'' ?{}``y''\n"},
      {"`x' ``y'' \\textbf{!}``z''", "   \\item `x' ``y'' \\textbf{!}``z''\n"},
      {"[!``", "   \\item {}[!{}``\n"},
      // Two commas, the T1 ligature of the low double quote.
      {"1,,2 ,,,", "   \\item 1,{},2 ,{},{},\n"},
      {"a, b,", "   \\item a, b,\n"},
  };
  for (const auto& c : cases) {
    const Written w = WriteDeck({{1, "T"}, {2, c.text}});
    EXPECT_NE(w.document.find("\\pause\n   \\bi \n" + c.item), std::string::npos) << c.text;
  }
  const Written w = WriteDeck({{1, "[WIP] Ton!``x''\\newline [1]"}});
  EXPECT_EQ(w.console, "Slide: 1 [WIP] Ton!{}``x''\\newline {}[1]\n");
  EXPECT_NE(w.document.find("\\frametitle{[WIP] Ton!{}``x''\\newline {}[1]}\n"),
            std::string::npos);

  std::ostringstream doc;
  DocumentSettings settings;
  settings.title = "[1] Ton!\xE2\x80\x9Cx\xE2\x80\x9D";
  settings.author = "Why?\xE2\x80\x98no\xE2\x80\x99";
  WriteHeader(doc, settings);
  EXPECT_NE(doc.str().find("\\title[]{[1] Ton!{}``x''}\n\\author{Why?{}`no'}\n"),
            std::string::npos);
}

// The model through the writer -------------------------------------------------

model::Paragraph Para(std::string text, int level = 1) {
  model::Paragraph paragraph;
  paragraph.level = level;
  paragraph.runs.emplace_back();
  paragraph.runs.back().text = std::move(text);
  return paragraph;
}

// The outline's rules for what comes out empty: a marked title keeps its
// frame, a stray one and an empty body paragraph are not written. A body
// paragraph's level 1 is the outermost list; deeper levels stop at the
// third list.
TEST(BeamerWriterTest, EmptyParagraphsAndLevels) {
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false});
  using IfEmpty = model::OutlineSink::IfEmpty;
  // The "&" comes out escaped as "\&" in the document and on the console alike.
  writer.Title(Para("T & U"), IfEmpty::kDrop);
  writer.Body(Para("", 1));
  writer.Body(Para("one", 1));
  // Level 9 is cut to the third list. Coming from level 1, that opens two lists, the first holding
  // just the empty item.
  writer.Body(Para("nine", 9));
  // A dropped title leaves the state alone: the frame and its lists stay open until the kept empty
  // title below closes them. That is why two frames are counted, not three.
  writer.Title(Para(""), IfEmpty::kDrop);
  writer.Title(model::Paragraph(), IfEmpty::kKeep);
  writer.WriteTrailer();
  EXPECT_EQ(writer.frames(), 2);
  EXPECT_EQ(console.str(), "Slide: 1 T \\& U\nSlide: 2 \n");
  EXPECT_EQ(doc.str(),
            "\\section{1}\n\\begin{frame}\n\\frametitle{T \\& U}\n\\pause\n"
            "   \\bi \n   \\item one\n"
            "         \\bi \n         \\item<1->[]\n         \\bi \n         \\item nine\n"
            "         \\ei\n      \\ei\n   \\ei\n"
            "\\end{frame}\n\n\\begin{frame}\n\\frametitle{}\n\\pause\n"
            "\\end{frame}\n\\end{document}\n");
}

// An outline written for a Unicode engine with every script: a paragraph
// that begins in Hebrew or Arabic is an item of a list set right to left,
// which stands in babel's language of that direction; a change of
// direction at a level closes its list there, and the lists' languages
// close with them, at a frame's end and at the document's. Under XeLaTeX
// a frame with such an item is shown whole, on its one slide, and one
// without is not. Written for pdfLaTeX, the same outline has no such
// lists.
TEST(BeamerWriterTest, OutlineListsOfBothDirections) {
  for (const Engine engine : {Engine::kLuaLatex, Engine::kXeLatex, Engine::kPdfLatex}) {
    std::ostringstream doc, console;
    BeamerWriter writer(BeamerOutput{doc, console, false});
    DocumentSettings settings;
    settings.engine = engine;
    writer.WriteHeader(settings);
    const size_t preamble = doc.str().size();
    using IfEmpty = model::OutlineSink::IfEmpty;
    writer.Title(Para("One"), IfEmpty::kKeep);
    writer.Body(Para("שלום"));
    writer.Body(Para("level two", 2));
    writer.Body(Para("عربي", 3));
    writer.Title(Para("Two"), IfEmpty::kKeep);
    writer.Body(Para("first"));
    writer.Body(Para("שני"));
    writer.Body(Para("שלישי", 2));
    writer.Title(Para("Three"), IfEmpty::kKeep);
    writer.Body(Para("Hello שלום"));
    writer.WriteTrailer();
    const std::string body = doc.str().substr(preamble);
    if (engine == Engine::kPdfLatex) {
      EXPECT_EQ(body.find("otherlanguage"), std::string::npos) << body;
      continue;
    }
    const std::string whole = engine == Engine::kXeLatex ? "<1>\n\\foilsmithwhole\n" : "\n";
    EXPECT_EQ(body,
              "\\section{1}\n\\begin{frame}" + whole + "\\frametitle{One}\n\\pause\n"
              "   \\begin{otherlanguage}{righttoleft}\\bi \n"
              "   \\item \\foreignlanguage{hebrew}{שלום}\n"
              "      \\begin{otherlanguage}{english}\\bi \n"
              "      \\item level two\n"
              "         \\begin{otherlanguage}{righttoleft}\\bi \n"
              "         \\item \\foreignlanguage{arabic}{عربي}\n"
              "         \\ei\\end{otherlanguage}\n"
              "      \\ei\\end{otherlanguage}\n"
              "   \\ei\\end{otherlanguage}\n"
              "\\end{frame}\n\n\\begin{frame}" + whole + "\\frametitle{Two}\n\\pause\n"
              "   \\bi \n   \\item first\n"
              "   \\ei\n"
              "   \\begin{otherlanguage}{righttoleft}\\bi \n"
              "   \\item \\foreignlanguage{hebrew}{שני}\n"
              "      \\bi \n      \\item \\foreignlanguage{hebrew}{שלישי}\n"
              "      \\ei\n   \\ei\\end{otherlanguage}\n"
              "\\end{frame}\n\n\\begin{frame}\n\\frametitle{Three}\n\\pause\n"
              "   \\bi \n   \\item Hello \\foreignlanguage{hebrew}{שלום}\n"
              "   \\ei\n"
              "\\end{frame}\n\\end{document}\n")
        << static_cast<int>(engine);
  }
}

// A title that runs right to left stands in babel's language of that
// direction, in an outline's frame and in a deck's alike, so that its
// runs stand in its order; the console shows its text alone. pdfLaTeX has
// no such language.
TEST(BeamerWriterTest, RightToLeftTitles) {
  const struct {
    Engine engine;
    const char* frametitle;
    const char* console;
  } cases[] = {
      {Engine::kLuaLatex, "\\frametitle{\\foreignlanguage{righttoleft}{\\foreignlanguage{hebrew}{שלום} World}}\n",
       "Slide: 1 \\foreignlanguage{hebrew}{שלום} World\n"},
      {Engine::kXeLatex,
       "\\frametitle{\\foreignlanguage{righttoleft}{\\foreignlanguage{hebrew}{שלום} "
       "\\foreignlanguage{english}{World}}}\n",
       "Slide: 1 \\foreignlanguage{hebrew}{שלום} \\foreignlanguage{english}{World}\n"},
      {Engine::kPdfLatex, "\\frametitle{???? World}\n", "Slide: 1 ???? World\n"},
  };
  for (const auto& c : cases) {
    for (const bool deck : {false, true}) {
      std::ostringstream doc, console;
      BeamerWriter writer(BeamerOutput{doc, console, false});
      DocumentSettings settings;
      settings.engine = c.engine;
      model::Presentation presentation;
      presentation.slides.resize(1);
      presentation.slides[0].number = 1;
      presentation.slides[0].title = Para("שלום World");
      if (deck) {
        writer.WriteHeader(settings, {}, DeckScripts(presentation));
        writer.WritePresentation(presentation);
      } else {
        writer.WriteHeader(settings);
        writer.Title(Para("שלום World"), model::OutlineSink::IfEmpty::kKeep);
      }
      writer.WriteTrailer();
      EXPECT_NE(doc.str().find(c.frametitle), std::string::npos)
          << static_cast<int>(c.engine) << " " << deck << "\n" << doc.str();
      EXPECT_EQ(console.str(), c.console) << static_cast<int>(c.engine) << " " << deck;
    }
  }
}

// A presentation: a frame for every slide, titled or not, and one report
// line for each slide with characters written as "?", by its number.
TEST(BeamerWriterTest, PresentationSlidesAndTheirReplacements) {
  model::Presentation deck;
  deck.slides.resize(3);
  // The slide numbers 1, 3 and 4 have a gap, so they differ from the frame numbers 1, 2 and 3.
  // This shows which of the two each output uses.
  deck.slides[0].number = 1;
  deck.slides[0].title = Para("A \xE6\xBC\xA2");
  deck.slides[1].number = 3;
  deck.slides[1].SetBody({Para("\xE6\xBC\xA2 \xE6\xBC\xA2", 2)});
  deck.slides[2].number = 4;
  deck.slides[2].SetBody({Para("fine")});
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false});
  writer.WritePresentation(deck);
  EXPECT_EQ(writer.frames(), 3);
  // Progress lines count frames, so slide 3 appears as "Slide: 2 ", with nothing after the number
  // because it has no title.
  EXPECT_EQ(console.str(), "Slide: 1 A ?\nSlide: 2 \nSlide: 3 \n");
  // The report goes by the slide's own number. Replacements are added up within a slide, giving "2
  // characters" for slide 3 and the singular for slide 1. Slide 4 had none and gets no line, and
  // the hint comes once, at the end.
  EXPECT_EQ(writer.ReplacementReport(),
            (std::vector<std::string>{
                "slide 1: 1 character not in the character table, written as \"?\"",
                "slide 3: 2 characters not in the character table, written as \"?\"",
                kUnicodeEngineHint}));
}

}  // namespace
}  // namespace foilsmith
