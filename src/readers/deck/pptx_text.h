// The DrawingML text of a slide's parts: paragraphs with their levels,
// list marks, runs, links and fields, handed to the slide builder; and
// the title of a chart.
#ifndef FOILSMITH_READERS_DECK_PPTX_TEXT_H_
#define FOILSMITH_READERS_DECK_PPTX_TEXT_H_

#include <string>
#include <string_view>
#include <unordered_map>

#include "readers/deck/pptx_parts.h"
#include "readers/deck/slide_builder.h"

namespace foilsmith::deck::pptx {

// What a part's text may lead to: its relationships, and the slides by
// part name and number.
struct LinkContext {
  const Relationships* relationships = nullptr;
  const std::unordered_map<std::string, int>* slide_numbers = nullptr;
  int slide = 0;        // the number of the slide being read
  int slide_count = 0;  // slides in the presentation
};

// The DrawingML paragraphs of a text body (a:p and what is in it), handed
// to the builder.
class TextReader {
 public:
  TextReader(SlideBuilder& builder, const LinkContext& context)
      : builder_(builder), context_(context) {}

  // A DrawingML element's start and end (by its local name), and text.
  void Start(std::string_view local, const XmlAttributes& atts);
  void End(std::string_view local);
  void Text(std::string_view text);

  // Whether a paragraph (a:p) is open.
  bool in_paragraph() const { return in_paragraph_; }

 private:
  SlideBuilder& builder_;
  const LinkContext& context_;
  bool in_paragraph_ = false;
  bool in_properties_ = false;
  bool in_t_ = false;
  bool field_ = false;
  std::string field_text_;
  RunFormat format_;
  std::string url_;
  int slide_ = 0;
};

// Reads the title of the chart part `part` (c:chart/c:title/c:tx/c:rich)
// as paragraphs of the shape the builder has open; its axes' titles and
// its data are left out. A refusal by the builder (`built`) stops it.
bool ReadChartTitle(Archive& archive, const std::string& part, SlideBuilder& builder,
                    const DeckError& built, const LinkContext& context, DeckError& error);

}  // namespace foilsmith::deck::pptx

#endif  // FOILSMITH_READERS_DECK_PPTX_TEXT_H_
