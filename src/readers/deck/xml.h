// A streaming XML reader over expat, with namespaces resolved: a handler
// sees each element's namespace URI and local name, whatever prefix the
// file uses. A document type declaration is refused: no deck format has
// one, and refusing it leaves no entity to expand.
#ifndef FOILSMITH_DECK_XML_H_
#define FOILSMITH_DECK_XML_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "readers/deck/deck.h"

namespace foilsmith::deck {

class Archive;

struct XmlName {
  std::string_view ns;     // namespace URI, empty for none
  std::string_view local;  // local name
};

// The attributes of one start tag.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** atts) : atts_(atts) {}
  // The value of the attribute `local` in namespace `ns` (empty for an
  // attribute without a namespace); `fallback` when it is absent.
  std::string_view Get(std::string_view ns, std::string_view local,
                       std::string_view fallback = {}) const;

 private:
  const char** atts_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void StartElement(const XmlName& name, const XmlAttributes& atts) = 0;
  virtual void EndElement(const XmlName& name) = 0;
  virtual void CharacterData(std::string_view text) = 0;

  // A handler that sets a failure here stops the parse; the parse fails
  // with this error.
  DeckError stop;
};

// One parse of one document, fed in pieces. Elements may nest at most
// `max_depth` deep: the parser holds each open element, so a small
// document of millions of unclosed elements would take gigabytes.
class XmlParser {
 public:
  XmlParser(XmlHandler& handler, uint64_t max_depth);
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  // Parses the next piece; `last` marks the end of the document. Returns
  // false once the document is found broken, or the handler stopped it.
  bool Feed(std::string_view piece, bool last);

  // Whether the handler stopped the parse (its error is in handler.stop).
  bool Stopped() const;

  // Whether the parse stopped at an element nested deeper than allowed.
  bool TooDeep() const;

  // Why the document does not parse: "XML does not parse, line N: ...".
  std::string Error() const;

 private:
  struct Impl;
  Impl* impl_;
};

// Parses a whole document held in memory, its elements nested at most
// `max_depth` deep. A document that does not parse is a damaged deck, for
// the reason `what` and the parser's error; one nested too deep a deck too
// large; a stop gives the handler's error.
bool ParseXml(std::string_view document, std::string_view what, XmlHandler& handler,
              uint64_t max_depth, DeckError& error);

// Parses the part `name` of `archive` with `handler` as it inflates, within
// the archive's limits. The errors are ParseXml's, with the part's name as
// `what`, and the archive's own.
bool ParsePart(Archive& archive, const std::string& name, XmlHandler& handler, DeckError& error);

// The error of the part `what`, whose elements nest deeper than `max_depth`.
DeckError TooDeep(std::string_view what, uint64_t max_depth);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_DECK_XML_H_
