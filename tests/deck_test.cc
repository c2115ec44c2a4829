// The deck reader: which inputs are decks, what is read from a .pptx and
// a .odp, and how each kind of bad deck is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deck_error_text.h"
#include "latex/text.h"
#include "latex/writer.h"
#include "readers/deck/deck.h"
#include "deck_archive.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using testing::MakeOdp;
using testing::MakePptx;
using testing::MakeZip;
using testing::OdpContent;
using testing::PptxParagraph;
using testing::PptxPlaceholder;
using testing::PptxSlide;
using testing::ReadFile;

using Deck = model::Presentation;

// A slide as one line: its title, then each bullet as "| depth text", in
// the LaTeX the writer makes of them.
std::string Render(const model::Slide& slide) {
  // The title goes in first and without a depth, so a slide with no title gives a line that begins
  // with " | ", as in " | 1 No title" below.
  std::string line;
  AppendParagraph(line, slide.title);
  // The walk reaches bullets wherever the slide's layout holds them, text boxes and table cells
  // included. Speaker notes are not part of it, which is why the notes test counts them on the
  // slide itself.
  model::ForEachParagraph(slide, [&](const model::Paragraph& bullet) {
    line += " | " + std::to_string(bullet.level) + " ";
    AppendParagraph(line, bullet);
  });
  return line;
}

// Lines follow the order of deck.slides. Hidden slides have no entry there, so a line's position
// can fall behind the slide's own number.
std::vector<std::string> Render(const Deck& deck) {
  std::vector<std::string> lines;
  for (const model::Slide& slide : deck.slides) lines.push_back(Render(slide));
  return lines;
}

// What the writer reports of the characters it wrote as "?".
std::vector<std::string> ReplacementReport(const Deck& deck) {
  std::ostringstream document, console;
  std::vector<std::string> report;
  // The report comes out of a full conversion, so the whole deck is written even though the
  // document and the console text are dropped here.
  testing::ConvertDeck(deck, document, console, false, &report);
  return report;
}

// What the character table makes of `text`.
std::string Latex(std::string_view text) {
  // Lets an expectation ask the table for a character's LaTeX, as the tab case does, so that the
  // test does not depend on how the table spells it.
  std::string out;
  AppendUtf8Text(out, text);
  return out;
}

// The check is EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot
// stand in a function that returns one. After a failed read the run goes on, and the caller
// compares whatever the deck holds by then.
std::vector<std::string> ReadLines(const std::string& bytes) {
  Deck deck;
  DeckError error;
  EXPECT_TRUE(ReadDeck(bytes, deck, error)) << DeckMessage(error, "deck");
  return Render(deck);
}

TEST(DeckInputTest, ByFirstBytesOrName) {
  const struct {
    std::string head;
    std::string name;
    bool deck;
  } cases[] = {
      {std::string("PK\3\4", 4), "talk.rtf", true},
      {std::string("PK\3\4", 4), "talk", true},
      {"{\\rt", "talk.pptx", true},
      {"", "talk.odp", true},
      {"{\\rt", "TALK.PPTX", true},
      {"{\\rt", "Talk.Odp", true},
      {"{\\rt", "talk.rtf", false},
      {"PK\5\6", "talk.rtf", false},
      {"PK", "talk.rtf", false},
      {"{\\rt", "talk.ppt", false},
      {"{\\rt", "pptx", false},
      {"{\\rt", "talk.pptx.rtf", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDeckInput(c.head, c.name), c.deck) << c.name;
  }
}

TEST(PptxTest, TitlesBodiesAndLevels) {
  // The file counts outline levels from 0 and the model from 1. A paragraph with no lvl is level
  // 1, lvl 1 becomes 2 and lvl 8 becomes 9. Level 9 is also the ceiling, so lvl 12 comes out as 9
  // and is not refused.
  const std::string slide1 = PptxSlide(
      PptxPlaceholder("title", PptxParagraph("Growth")) +
      PptxPlaceholder("", PptxParagraph("One") + PptxParagraph("Two", 1) +
                              PptxParagraph("Deep", 8) + PptxParagraph("Beyond", 12)));
  // A centred title counts as a title like any other, while a subtitle has no place of its own and
  // becomes a level 1 bullet.
  const std::string slide2 = PptxSlide(PptxPlaceholder("ctrTitle", PptxParagraph("Course")) +
                                       PptxPlaceholder("subTitle", PptxParagraph("Term")));
  const std::string slide3 = PptxSlide(PptxPlaceholder("body", PptxParagraph("No title")));
  EXPECT_EQ(ReadLines(MakePptx({slide1, slide2, slide3})),
            (std::vector<std::string>{"Growth | 1 One | 2 Two | 9 Deep | 9 Beyond",
                                      "Course | 1 Term", " | 1 No title"}));
}

TEST(PptxTest, WhatIsLeftOut) {
  // This shape has no p:ph, so it belongs to no placeholder. Its text must still come through as
  // an ordinary bullet.
  const std::string text_box =
      "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Box\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
      "</p:nvSpPr><p:txBody>" + PptxParagraph("text box") + "</p:txBody></p:sp>";
  // The cell's text sits in an a:txBody inside the table, not in the p:txBody that shapes use, so
  // it is reached by another path through the XML.
  const std::string table =
      "<p:graphicFrame><p:nvGraphicFramePr><p:nvPr><p:ph idx=\"2\"/></p:nvPr>"
      "</p:nvGraphicFramePr><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody>" +
      PptxParagraph("table cell") + "</a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic>"
      "</p:graphicFrame>";
  // Both branches stand for the same content, one for programs that know the extension and one for
  // those that do not. Reading both would put it on the slide twice.
  const std::string fallback =
      "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
      "2006\"><mc:Choice Requires=\"p14\">" + PptxPlaceholder("", PptxParagraph("chosen")) +
      "</mc:Choice><mc:Fallback>" + PptxPlaceholder("", PptxParagraph("fallback")) +
      "</mc:Fallback></mc:AlternateContent>";
  // The last placeholder holds an empty paragraph and one of white space alone ahead of "body".
  // Neither may leave an empty bullet, so it adds a single entry to the line.
  const std::string slide = PptxSlide(
      PptxPlaceholder("title", PptxParagraph("Kept")) + text_box + table + fallback +
      PptxPlaceholder("dt", PptxParagraph("1 May")) + PptxPlaceholder("sldNum", PptxParagraph("7")) +
      PptxPlaceholder("ftr", PptxParagraph("footer")) +
      PptxPlaceholder("", "<a:p/>" + PptxParagraph(" \t ") + PptxParagraph("body")));
  const std::string hidden = PptxSlide(PptxPlaceholder("title", PptxParagraph("Hidden")),
                                       " show=\"0\"");
  // Writing show="1" states the default outright. A reader that took the mere presence of the
  // attribute as hiding the slide would fail here.
  const std::string shown = PptxSlide(PptxPlaceholder("title", PptxParagraph("Shown")),
                                      " show=\"1\"");
  Deck deck;
  DeckError error;
  // ReadDeck is called directly, not through ReadLines, because the slide numbers are checked as
  // well as the text.
  ASSERT_TRUE(ReadDeck(MakePptx({slide, hidden, shown}), deck, error));
  // The text box and the table are read; the fallback, the date, the
  // number and the footer are not, nor the hidden slide.
  EXPECT_EQ(Render(deck), (std::vector<std::string>{
                              "Kept | 1 text box | 1 table cell | 1 chosen | 1 body", "Shown"}));
  // Fatal, since the next check indexes the second slide.
  ASSERT_EQ(deck.slides.size(), 2u);
  // Numbers count the slides of the file: the hidden one takes 2 and leaves 3 for the second slide
  // kept.
  EXPECT_EQ(deck.slides[1].number, 3);
}

TEST(PptxTest, RunsBreaksAndText) {
  // The rows cover what a run's properties can say. A flag may be "1" or "true", and "0" is the
  // same as leaving it out. The sign of baseline picks superscript or subscript, and 0 is plain
  // text. With several formats on one run the script is outermost, then bold, then italic. A slide
  // number field becomes a command, so its stored "4" is dropped, while a date field keeps its
  // stored text.
  const struct {
    std::string paragraph;  // the inside of an a:p
    std::string latex;
  } cases[] = {
      {"<a:r><a:rPr b=\"1\"/><a:t>bold</a:t></a:r><a:r><a:t> and </a:t></a:r>"
       "<a:r><a:rPr i=\"true\"/><a:t>italic</a:t></a:r>",
       "\\textbf{bold} and \\emph{italic}"},
      {"<a:r><a:t>E = mc</a:t></a:r><a:r><a:rPr baseline=\"30000\"/><a:t>2</a:t></a:r>",
       "E = mc\\textsuperscript{2}"},
      {"<a:r><a:t>H</a:t></a:r><a:r><a:rPr baseline=\"-25000\"/><a:t>2</a:t></a:r>"
       "<a:r><a:t>O</a:t></a:r>",
       "H\\textsubscript{2}O"},
      {"<a:r><a:rPr b=\"1\" i=\"1\" baseline=\"30000\"/><a:t>all</a:t></a:r>",
       "\\textsuperscript{\\textbf{\\emph{all}}}"},
      // Runs of one format split by the program that wrote them are one.
      {"<a:r><a:rPr b=\"1\"/><a:t>Hel</a:t></a:r><a:r><a:rPr b=\"1\" lang=\"de\"/><a:t>lo</a:t>"
       "</a:r>",
       "\\textbf{Hello}"},
      {"<a:r><a:rPr b=\"0\" i=\"0\" baseline=\"0\"/><a:t>plain</a:t></a:r>", "plain"},
      {"<a:r><a:t>one</a:t></a:r><a:br/><a:r><a:t>two</a:t></a:r>", "one\\newline two"},
      // Breaks with nothing before or after them are left out.
      {"<a:br/><a:r><a:t>only</a:t></a:r><a:br/><a:br/>", "only"},
      {"<a:r><a:t>Slide </a:t></a:r><a:fld type=\"slidenum\"><a:t>4</a:t></a:fld>",
       "Slide \\insertframenumber{}"},
      {"<a:fld type=\"datetime1\"><a:t>3/5/24</a:t></a:fld>", "3/5/24"},
      {"<a:r><a:t>a&lt;b &amp; c&#62;d 50% $x$ #1 a_b</a:t></a:r>",
       "a\\textless{}b \\& c\\textgreater{}d 50\\% \\$x\\$ \\#1 a\\_b"},
      {"<a:r><a:t>line\nfeed</a:t></a:r>", "line feed"},
  };
  for (const auto& c : cases) {
    // Placed in a content placeholder with no title, each paragraph renders as " | 1 " and its
    // LaTeX, so the rows need to give just the inside.
    const std::string slide =
        PptxSlide(PptxPlaceholder("", "<a:p>" + c.paragraph + "</a:p>"));
    EXPECT_EQ(ReadLines(MakePptx({slide})), std::vector<std::string>{" | 1 " + c.latex})
        << c.paragraph;
  }
}

TEST(PptxTest, TitleOfSeveralParagraphs) {
  // The empty paragraph in the middle must not add a second line break, and a further title
  // placeholder is dropped whole: it neither extends the title nor turns into a bullet.
  const std::string slide = PptxSlide(
      PptxPlaceholder("title", PptxParagraph("First") + "<a:p/>" + PptxParagraph("Second")) +
      PptxPlaceholder("title", PptxParagraph("Another title placeholder")));
  EXPECT_EQ(ReadLines(MakePptx({slide})), std::vector<std::string>{"First\\newline Second"});
}

TEST(PptxTest, CharactersOutsideTheTableAreCountedPerSlide) {
  // U+1F600 and U+6F22, which no table row holds.
  const std::string slide1 =
      PptxSlide(PptxPlaceholder("title", PptxParagraph("Smile \xF0\x9F\x98\x80")) +
                PptxPlaceholder("", PptxParagraph("\xE6\xBC\xA2 and \xE6\xBC\xA2")));
  const std::string slide2 = PptxSlide(PptxPlaceholder("title", PptxParagraph("Plain")));
  Deck deck;
  DeckError error;
  // The plain slide is put first, so the characters at fault are on slide 2 and the report has to
  // name that number.
  ASSERT_TRUE(ReadDeck(MakePptx({slide2, slide1}), deck, error));
  EXPECT_EQ(Render(deck), (std::vector<std::string>{"Plain", "Smile ? | 1 ? and ?"}));
  // The count is of characters, not bytes or distinct ones: one in the title and the same one
  // twice in the body make 3, though each takes several bytes of UTF-8. The plain slide gets no
  // line, and the hint follows at the end.
  EXPECT_EQ(ReplacementReport(deck),
            (std::vector<std::string>{
                "slide 2: 3 characters not in the character table, written as \"?\"",
                kUnicodeEngineHint}));
}

TEST(PptxTest, RelationshipTargets) {
  // The slide list names relationships; their targets are relative to
  // ppt/, or absolute.
  auto entries = testing::PptxEntries({PptxSlide(PptxPlaceholder("title", PptxParagraph("A"))),
                                       PptxSlide(PptxPlaceholder("title", PptxParagraph("B")))});
  // Index 2 is the relationships part, by the order in which PptxEntries adds its parts. The name
  // is a reference, so the edits below reach the archive that is made from entries.
  std::string& rels = entries[2].data;
  // 17 is the length of "slides/slide2.xml". Names run in reverse, so this is the target of slide
  // A. Were the text not found, replace would throw at npos and the test would fail instead of
  // passing on unchanged targets.
  rels.replace(rels.find("slides/slide2.xml"), 17, "/ppt/slides/slide2.xml");
  // Taken from ppt/, this climbs to the root, enters ppt again and steps over the ".", ending at
  // ppt/slides/slide1.xml, the part of slide B.
  rels.replace(rels.find("slides/slide1.xml"), 17, "../ppt/./slides/slide1.xml");
  EXPECT_EQ(ReadLines(MakeZip(entries)), (std::vector<std::string>{"A", "B"}));
}

TEST(PptxTest, PartNamesInAnyCase) {
  // The relationships name slides/slideN.xml. The first slide's part is
  // stored in capitals; before the second's, a part whose name differs
  // from it only in case: the part of exactly the name is read.
  auto entries = testing::PptxEntries({PptxSlide(PptxPlaceholder("title", PptxParagraph("A"))),
                                       PptxSlide(PptxPlaceholder("title", PptxParagraph("B")))});
  // Just the stored name changes. The relationship still asks for slides/slide2.xml, so slide A
  // can be found only by ignoring case.
  for (auto& entry : entries) {
    if (entry.name == "ppt/slides/slide2.xml") entry.name = "PPT/Slides/SLIDE2.XML";
  }
  // Being at the front matters: a lookup that took the first match regardless of case would meet
  // this part before the real slide1.xml and read "C" where "B" is expected.
  entries.insert(entries.begin(),
                 {"ppt/slides/Slide1.xml", PptxSlide(PptxPlaceholder("title", PptxParagraph("C")))});
  EXPECT_EQ(ReadLines(MakeZip(entries)), (std::vector<std::string>{"A", "B"}));
}

// The styles the .odp cases use.
const char kOdpStyles[] =
    "<style:style style:name=\"dp1\" style:family=\"drawing-page\">"
    "<style:drawing-page-properties presentation:visibility=\"visible\"/></style:style>"
    "<style:style style:name=\"dp2\" style:family=\"drawing-page\">"
    "<style:drawing-page-properties presentation:visibility=\"hidden\"/></style:style>"
    "<style:style style:name=\"B\" style:family=\"text\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
    "<style:style style:name=\"I\" style:family=\"text\">"
    "<style:text-properties fo:font-style=\"italic\"/></style:style>"
    "<style:style style:name=\"W\" style:family=\"text\">"
    "<style:text-properties fo:font-weight=\"700\"/></style:style>"
    "<style:style style:name=\"N\" style:family=\"text\">"
    "<style:text-properties fo:font-weight=\"normal\"/></style:style>"
    "<style:style style:name=\"SUP\" style:family=\"text\">"
    "<style:text-properties style:text-position=\"super 58%\"/></style:style>"
    "<style:style style:name=\"SUB\" style:family=\"text\">"
    "<style:text-properties style:text-position=\"-33% 58%\"/></style:style>"
    "<style:style style:name=\"UP\" style:family=\"text\">"
    "<style:text-properties style:text-position=\"33% 58%\"/></style:style>"
    "<style:style style:name=\"PB\" style:family=\"paragraph\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>";

// The text goes in as raw XML, so callers can pass lists as well as paragraphs and must write
// their own entities.
std::string OdpFrame(const std::string& cls, const std::string& text) {
  return "<draw:frame" + (cls.empty() ? std::string() : " presentation:class=\"" + cls + "\"") +
         "><draw:text-box>" + text + "</draw:text-box></draw:frame>";
}

// Whether a page is hidden hangs on its style: "dp1" is visible and "dp2" hidden in kOdpStyles, so
// a test that hides a page has to pass those styles too.
std::string OdpPage(const std::string& frames, const std::string& style = "dp1") {
  return "<draw:page draw:style-name=\"" + style + "\">" + frames + "</draw:page>";
}

// List, Item and P nest to build an outline. No level is written anywhere in the XML: a
// paragraph's level is the number of List calls around it.
std::string List(const std::string& items) { return "<text:list>" + items + "</text:list>"; }
std::string Item(const std::string& inside) {
  return "<text:list-item>" + inside + "</text:list-item>";
}
std::string P(const std::string& text) { return "<text:p>" + text + "</text:p>"; }

TEST(OdpTest, TitlesOutlinesAndListLevels) {
  // "Two" is inside two lists. "Three" is inside three, with the items between holding no text of
  // their own; those must add no empty bullets yet still count towards its depth. "Back" returns
  // to level 1 once the inner lists have closed.
  const std::string page1 = OdpPage(
      OdpFrame("title", P("Growth")) +
      OdpFrame("outline",
               List(Item(P("One") + List(Item(P("Two")))) +
                    // A level jump: an item that only holds a list.
                    Item(List(Item(List(Item(P("Three"))))))) +
                    Item(P("Back"))));
  const std::string page2 =
      OdpPage(OdpFrame("title", P("Course")) + OdpFrame("subtitle", P("Term")));
  // With no list around it the depth would be 0, but levels start at 1, so the paragraph is read
  // as a level 1 bullet.
  const std::string page3 = OdpPage(OdpFrame("outline", P("Outside a list")));
  std::string deep = P("Six");
  // Six rounds wrap the paragraph in six lists, one inside the other, which gives level 6.
  for (int i = 0; i < 6; ++i) deep = List(Item(deep));
  const std::string page4 = OdpPage(OdpFrame("title", P("Deep")) + OdpFrame("outline", deep));
  EXPECT_EQ(ReadLines(MakeOdp(OdpContent(kOdpStyles, page1 + page2 + page3 + page4))),
            (std::vector<std::string>{"Growth | 1 One | 2 Two | 3 Three | 1 Back",
                                      "Course | 1 Term", " | 1 Outside a list",
                                      "Deep | 6 Six"}));
}

TEST(OdpTest, WhatIsLeftOut) {
  // The footnote sits inside the very paragraph that is kept, so the reader has to leave it out
  // and still hold on to "body" before it. The items of blanks and of nothing give no bullets.
  const std::string page1 = OdpPage(
      OdpFrame("title", P("Kept")) + OdpFrame("page-number", P("7")) +
      OdpFrame("footer", P("footer")) +
      OdpFrame("outline", List(Item(P("body<text:note><text:note-body>" + P("footnote") +
                                      "</text:note-body></text:note>")) +
                               Item(P("  ")) + Item(P("")))) +
      "<presentation:notes>" + OdpFrame("notes", P("speaker notes")) + "</presentation:notes>");
  const std::string hidden = OdpPage(OdpFrame("title", P("Hidden")), "dp2");
  const std::string shown = OdpPage(OdpFrame("title", P("Shown")));
  Deck deck;
  DeckError error;
  ASSERT_TRUE(ReadDeck(MakeOdp(OdpContent(kOdpStyles, page1 + hidden + shown)), deck, error))
      << DeckMessage(error, "deck");
  EXPECT_EQ(Render(deck), (std::vector<std::string>{"Kept | 1 body", "Shown"}));
  ASSERT_EQ(deck.slides.size(), 2u);
  EXPECT_EQ(deck.slides[0].notes.size(), 1u);  // the notes are notes, not body
  // The hidden page counts here too: it is number 2, so the page after it is 3, as in a .pptx.
  EXPECT_EQ(deck.slides[1].number, 3);
}

TEST(OdpTest, SpansWhiteSpaceAndBreaks) {
  // Formats are looked up by style name, and an unknown name changes nothing. A weight of 700 is
  // bold like the word, and text-position may be a word or a signed percentage. White space
  // collapses as the format asks: a leading run goes, and any other becomes one space, so "
  // spaced \n\t out  " ends as "spaced out ". A text:s asking for a million spaces also comes out
  // as one.
  const struct {
    std::string paragraph;  // a text:p element
    std::string latex;
  } cases[] = {
      {P("a <text:span text:style-name=\"B\">bold</text:span> and "
         "<text:span text:style-name=\"I\">italic</text:span>"),
       "a \\textbf{bold} and \\emph{italic}"},
      {P("<text:span text:style-name=\"W\">heavy</text:span>"), "\\textbf{heavy}"},
      {P("mc<text:span text:style-name=\"SUP\">2</text:span> H<text:span "
         "text:style-name=\"SUB\">2</text:span>O x<text:span text:style-name=\"UP\">n</text:span>"),
       "mc\\textsuperscript{2} H\\textsubscript{2}O x\\textsuperscript{n}"},
      // Nested spans add up; an inner style can undo an outer one.
      {P("<text:span text:style-name=\"SUP\"><text:span text:style-name=\"I\">rd</text:span>"
         "</text:span>"),
       "\\textsuperscript{\\emph{rd}}"},
      {"<text:p text:style-name=\"PB\">all <text:span text:style-name=\"N\">but</text:span>"
       "</text:p>",
       "\\textbf{all }but"},
      {P("<text:span text:style-name=\"unknown\">plain</text:span>"), "plain"},
      {P("  spaced \n\t out  "), "spaced out "},
      {P("a<text:s text:c=\"1000000\"/>b<text:tab/>c"), "a b" + Latex("\t") + "c"},
      {P("one<text:line-break/>two"), "one\\newline two"},
      {P("<text:line-break/>only<text:line-break/>"), "only"},
      {P("<text:a xlink:href=\"https://example.org\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\">link text</text:a>"),
       "link text"},
      {P("100% &amp; $5 #1 a_b &lt;"), "100\\% \\& \\$5 \\#1 a\\_b \\textless{}"},
  };
  for (const auto& c : cases) {
    const std::string page = OdpPage(OdpFrame("outline", List(Item(c.paragraph))));
    EXPECT_EQ(ReadLines(MakeOdp(OdpContent(kOdpStyles, page))),
              std::vector<std::string>{" | 1 " + c.latex})
        << c.paragraph;
  }
}

TEST(OdpTest, TitleOfSeveralParagraphs) {
  // As in the .pptx case, the empty paragraph adds no break and the second title frame is ignored.
  const std::string page = OdpPage(OdpFrame("title", P("First") + P("") + P("Second")) +
                                   OdpFrame("title", P("Another title frame")));
  // The styles are left empty on purpose of this call's first argument, so the page's "dp1" names
  // nothing. Such a page is read as visible.
  EXPECT_EQ(ReadLines(MakeOdp(OdpContent("", page))),
            std::vector<std::string>{"First\\newline Second"});
}

// A bullet that begins with "[" and "!" or "?" before an opening quote, in
// both formats, as the document writes them: "[" not read as the item's
// label, and no Spanish mark.
TEST(DeckDocumentTest, TextIsNeverReadAsAnItemArgumentOrALigature) {
  // The format is pasted in as further attributes of a:rPr, so it has to begin with a space.
  const auto run = [](const std::string& text, const std::string& format = "") {
    return "<a:r><a:rPr lang=\"en-US\"" + format + "/><a:t>" + text + "</a:t></a:r>";
  };
  // "B" is defined in kOdpStyles and "unknown" is not. The latter gives a span that changes no
  // format, the counterpart of b="0" in the .pptx.
  const auto span = [](const std::string& text, const std::string& style) {
    return "<text:span text:style-name=\"" + style + "\">" + text + "</text:span>";
  };
  // After \item LaTeX takes "[" as the start of an optional label, and TeX fonts join "!" or "?"
  // and a backquote into a Spanish mark. An opening quote is written with backquotes, so "{}" has
  // to stand between. A bracket inside \textbf{...} is shielded by the braces and needs none. "<"
  // is spelled \textless{}, so "<2>" cannot be read as an overlay.
  const struct {
    std::string pptx;  // the inside of an a:p
    std::string odp;   // the inside of a text:p
    std::string item;  // the item's text as written
  } cases[] = {
      {run("[x] Done"), "[x] Done", "{}[x] Done"},
      {run("[0, 1) is half-open"), "[0, 1) is half-open", "{}[0, 1) is half-open"},
      {run("[1]") + run(" Smith 2020", " b=\"1\""), "[1]" + span(" Smith 2020", "B"),
       "{}[1]\\textbf{ Smith 2020}"},
      {"<a:br/>" + run("[WIP]"), "<text:line-break/>[WIP]", "{}[WIP]"},
      {run("a") + "<a:br/>" + run("[x]"), "a<text:line-break/>[x]", "a\\newline {}[x]"},
      {run("&lt;2&gt; later"), "&lt;2&gt; later", "\\textless{}2\\textgreater{} later"},
      {run("[x]", " b=\"1\""), span("[x]", "B"), "\\textbf{[x]}"},
      {run("Ton!\xE2\x80\x9Cx\xE2\x80\x9D"), "Ton!\xE2\x80\x9Cx\xE2\x80\x9D", "Ton!{}``x''"},
      // Runs of one format are one stretch of text.
      {run("Ton!") + run("\xE2\x80\x9Cx\xE2\x80\x9D", " b=\"0\""),
       "Ton!" + span("\xE2\x80\x9Cx\xE2\x80\x9D", "unknown"), "Ton!{}``x''"},
      {run("Why?\xE2\x80\x98no\xE2\x80\x99 \xE2\x80\xBC`"),
       "Why?\xE2\x80\x98no\xE2\x80\x99 \xE2\x80\xBC`", "Why?{}`no' !!\\textasciigrave{}"},
      // Markup between them keeps them apart already.
      {run("Ton!", " b=\"1\"") + run("\xE2\x80\x9Cx\xE2\x80\x9D"),
       span("Ton!", "B") + "\xE2\x80\x9Cx\xE2\x80\x9D", "\\textbf{Ton!}``x''"},
  };
  for (const auto& c : cases) {
    // The title holds both hazards at once. Inside the braces of \frametitle the "[" needs no
    // guard, but the "!" before the quote still does, so one "{}" is expected there.
    const std::string pptx = MakePptx({PptxSlide(
        PptxPlaceholder("title", PptxParagraph("[WIP] Ton!\xE2\x80\x9C")) +
        PptxPlaceholder("", "<a:p>" + c.pptx + "</a:p>"))});
    const std::string odp = MakeOdp(OdpContent(
        kOdpStyles, OdpPage(OdpFrame("title", P("[WIP] Ton!\xE2\x80\x9C")) +
                            OdpFrame("outline", List(Item(P(c.odp)))))));
    // One expected string serves both formats, so the two readers must hand the writer equivalent
    // text.
    for (const auto& [format, bytes] : {std::pair{"pptx", pptx}, std::pair{"odp", odp}}) {
      Deck deck;
      DeckError error;
      ASSERT_TRUE(ReadDeck(bytes, deck, error)) << error.reason;
      std::ostringstream document, console;
      testing::ConvertDeck(deck, document, console, false);
      // The text searched for runs from the frame title to the newline after the item. That ties
      // the item to the first place in the list and catches anything extra before or after it,
      // which a search for the item alone would miss.
      EXPECT_NE(document.str().find("\\frametitle{[WIP] Ton!{}``}\n\\pause\n   \\bi \n   \\item " +
                                    c.item + "\n"),
                std::string::npos)
          << format << ": " << c.item;
    }
  }
}

// Both fixtures are saved by LibreOffice from tests/decks/sample.fodp: they
// read as the same slides.
TEST(DeckFixtureTest, PptxAndOdpFromOneSourceReadAlike) {
  // The macro has to be a string literal, since it is joined to "/decks/" at compile time.
  const std::string dir = FOILSMITH_TEST_DIR "/decks/";
  Deck pptx;
  Deck odp;
  DeckError error;
  ASSERT_TRUE(ReadDeck(ReadFile(dir + "sample.pptx"), pptx, error)) << error.reason;
  ASSERT_TRUE(ReadDeck(ReadFile(dir + "sample.odp"), odp, error)) << error.reason;
  // Comparing the rendered lines covers titles, levels and formats together, so the checks after
  // this need to look at one of the two decks.
  EXPECT_EQ(Render(pptx), Render(odp));
  EXPECT_EQ(ReplacementReport(pptx), ReplacementReport(odp));
  ASSERT_EQ(pptx.slides.size(), 5u);
  EXPECT_TRUE(pptx.slides[2].title.empty());     // the slide without a title
  // Index 3 is the fourth slide kept. Its number is 5 because the hidden slide before it was
  // counted.
  EXPECT_EQ(pptx.slides[3].number, 5);     // after the hidden slide
}

// The cropped picture of the pictures deck is cropped alike in both
// formats: a:srcRect gives its shares, fo:clip lengths on its natural
// size.
TEST(DeckFixtureTest, PicturesCroppedAlikeInBothFormats) {
  const std::string dir = FOILSMITH_TEST_DIR "/decks/pictures/";
  // One list for each format, .pptx first. An entry holds the shares cut from the left, top, right
  // and bottom, in that order.
  std::vector<std::vector<double>> crops[2];
  int i = 0;
  for (const char* name : {"pictures.pptx", "pictures.odp"}) {
    Deck deck;
    DeckError error;
    ASSERT_TRUE(ReadDeck(ReadFile(dir + name), deck, error)) << name << ": " << error.reason;
    for (const model::Slide& slide : deck.slides) {
      for (const model::Band& band : slide.bands) {
        for (const model::Column& column : band.columns) {
          for (const model::Block& block : column.blocks) {
            const model::Picture& p = block.picture;
            if (block.kind != model::Block::Kind::kPicture) continue;
            // Pictures shown whole are passed over, so the fixture may hold others beside the
            // cropped one.
            if (p.crop_left + p.crop_top + p.crop_right + p.crop_bottom == 0) continue;
            crops[i].push_back({p.crop_left, p.crop_top, p.crop_right, p.crop_bottom});
          }
        }
      }
    }
    // Moves on to the other format's list, so the order of the file names above decides which list
    // is which.
    ++i;
  }
  // Both sizes are checked fatally before the first entries are indexed below.
  ASSERT_EQ(crops[0].size(), 1u);
  ASSERT_EQ(crops[1].size(), 1u);
  // The shares from the .odp are worked out by dividing lengths, so they are compared within a
  // tolerance and not for equality.
  for (int edge = 0; edge < 4; ++edge) {
    EXPECT_NEAR(crops[0][0][edge], crops[1][0][edge], 0.002) << edge;
  }
  // At 96 pixels to the inch, 30 pixels are 30 / 96 * 2.54 = 0.794 cm, and 0.3 / 0.794 is about
  // 0.378. This pins the value itself, where the loop above would also pass if both formats were
  // wrong alike.
  EXPECT_NEAR(crops[0][0][0], 0.378, 0.001);  // 0.3 cm of a 30-pixel picture
}

}  // namespace
}  // namespace foilsmith
