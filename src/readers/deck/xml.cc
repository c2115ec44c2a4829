/*
 * Turns expat's C callbacks into calls on a handler that gets split names, and turns each way a
 * parse can end early into a DeckError. Both entry points, for a document in memory and for an
 * archive part arriving in pieces, build one parser per document and push text through Feed,
 * during which the handler runs. A stop raised inside a callback makes expat's parse call fail, so
 * Feed returns false, and ParseError then reads the state left behind to choose the error.
 */
#include "readers/deck/xml.h"

#include <expat.h>

#include <climits>
#include <cstring>

#include "readers/deck/archive.h"

namespace foilsmith::deck {
namespace {

// Between a namespace URI and a local name in the names expat reports. No
// local name holds it, so the last one splits a name.
constexpr char kSeparator = '|';

// Both views point into expat's own string, so a handler that needs a name after its callback
// returns must copy it. "urn:a|b|sld" gives the namespace "urn:a|b" and the local name "sld"; a
// name without a separator has an empty namespace.
XmlName SplitName(const char* name) {
  const std::string_view full(name);
  const size_t split = full.rfind(kSeparator);
  if (split == std::string_view::npos) return XmlName{{}, full};
  return XmlName{full.substr(0, split), full.substr(split + 1)};
}

}  // namespace

std::string_view XmlAttributes::Get(std::string_view ns, std::string_view local,
                                    std::string_view fallback) const {
  // expat passes names and values alternately, ending with a null name, hence the step of two.
  for (const char** a = atts_; a[0] != nullptr; a += 2) {
    const XmlName name = SplitName(a[0]);
    if (name.local == local && name.ns == ns) return a[1];
  }
  return fallback;
}

struct XmlParser::Impl {
  XML_Parser parser = nullptr;
  XmlHandler* handler = nullptr;
  std::string own_reason;  // set by this reader: a document type declaration
  uint64_t depth = 0;      // elements open
  uint64_t max_depth = 0;
  bool too_deep = false;

  void StopIfAsked() {
    // XML_FALSE makes the stop final: the parse cannot be resumed, and XML_Parse returns an error.
    if (handler->stop.failed()) XML_StopParser(parser, XML_FALSE);
  }

  static void OnStart(void* data, const char* name, const char** atts) {
    Impl* self = static_cast<Impl*>(data);
    // The root counts as depth 1, so with a limit of 2 a third nested element raises depth to 3
    // and stops the parse before the handler sees it.
    if (++self->depth > self->max_depth) {
      self->too_deep = true;
      XML_StopParser(self->parser, XML_FALSE);
      return;
    }
    self->handler->StartElement(SplitName(name), XmlAttributes(atts));
    self->StopIfAsked();
  }
  static void OnEnd(void* data, const char* name) {
    Impl* self = static_cast<Impl*>(data);
    --self->depth;
    self->handler->EndElement(SplitName(name));
    self->StopIfAsked();
  }
  static void OnText(void* data, const char* text, int len) {
    Impl* self = static_cast<Impl*>(data);
    // The text is not null-terminated, and expat may split one stretch of text over several calls,
    // so a handler has to join them.
    self->handler->CharacterData(std::string_view(text, static_cast<size_t>(len)));
    self->StopIfAsked();
  }
  static void OnDoctype(void* data, const char*, const char*, const char*, int) {
    Impl* self = static_cast<Impl*>(data);
    self->own_reason = "a document type declaration, which no deck has";
    XML_StopParser(self->parser, XML_FALSE);
  }
};

XmlParser::XmlParser(XmlHandler& handler, uint64_t max_depth) : impl_(new Impl) {
  impl_->handler = &handler;
  impl_->max_depth = max_depth;
  impl_->parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (impl_->parser == nullptr) return;
  XML_SetUserData(impl_->parser, impl_);
  XML_SetElementHandler(impl_->parser, Impl::OnStart, Impl::OnEnd);
  XML_SetCharacterDataHandler(impl_->parser, Impl::OnText);
  XML_SetStartDoctypeDeclHandler(impl_->parser, Impl::OnDoctype);
}

XmlParser::~XmlParser() {
  if (impl_->parser != nullptr) XML_ParserFree(impl_->parser);
  delete impl_;
}

bool XmlParser::Feed(std::string_view piece, bool last) {
  // Creating the parser can fail; Error() then reports the lack of memory.
  if (impl_->parser == nullptr) return false;
  // expat takes an int length: a long piece goes in parts.
  constexpr size_t kMaxPiece = INT_MAX / 2;
  while (piece.size() > kMaxPiece) {
    if (XML_Parse(impl_->parser, piece.data(), static_cast<int>(kMaxPiece), XML_FALSE) !=
        XML_STATUS_OK) {
      return false;
    }
    piece.remove_prefix(kMaxPiece);
  }
  // This call is made even for an empty piece, since expat learns here that the document has ended
  // and can report unclosed elements.
  return XML_Parse(impl_->parser, piece.data(), static_cast<int>(piece.size()),
                   last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

std::string XmlParser::Error() const {
  if (impl_->parser == nullptr) return "out of memory";
  std::string error = "XML does not parse, line ";
  error += std::to_string(XML_GetCurrentLineNumber(impl_->parser));
  error += ": ";
  // After a stop, expat's own code says only that parsing was aborted, so the recorded reason goes
  // first.
  if (!impl_->own_reason.empty()) {
    error += impl_->own_reason;
  } else {
    error += XML_ErrorString(XML_GetErrorCode(impl_->parser));
  }
  return error;
}

bool XmlParser::Stopped() const { return impl_->handler->stop.failed(); }

bool XmlParser::TooDeep() const { return impl_->too_deep; }

DeckError TooDeep(std::string_view what, uint64_t max_depth) {
  return DeckError{Status::Kind::kDeckTooLarge, std::string(what) + " nests elements more than " +
                                         std::to_string(max_depth) + " deep"};
}

namespace {

// Why `parser` stopped, in the words of a deck's errors.
DeckError ParseError(const XmlParser& parser, std::string_view what, const XmlHandler& handler,
                     uint64_t max_depth) {
  // Depth and handler stops are tested first, because expat sees both as mere aborts; a refused
  // document type falls through to the damaged-deck error.
  if (parser.TooDeep()) return TooDeep(what, max_depth);
  if (parser.Stopped()) return handler.stop;
  return DeckError{Status::Kind::kDamagedDeck, std::string(what) + ": " + parser.Error()};
}

}  // namespace

bool ParseXml(std::string_view document, std::string_view what, XmlHandler& handler,
              uint64_t max_depth, DeckError& error) {
  XmlParser parser(handler, max_depth);
  if (parser.Feed(document, true)) return true;
  error = ParseError(parser, what, handler, max_depth);
  return false;
}

bool ParsePart(Archive& archive, const std::string& name, XmlHandler& handler, DeckError& error) {
  const uint64_t max_depth = archive.limits().xml_depth;
  // Declared outside the callback so that open elements and half-read tags carry over from one
  // piece to the next.
  XmlParser parser(handler, max_depth);
  return archive.Read(
      name,
      [&](std::string_view piece, bool last, DeckError& failure) {
        if (parser.Feed(piece, last)) return true;
        failure = ParseError(parser, name, handler, max_depth);
        return false;
      },
      error);
}

}  // namespace foilsmith::deck
