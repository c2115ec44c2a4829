// Zip archives made in memory with libzip, for the deck tests and the
// benchmarks: small decks written out part by part, and damaged ones.
#ifndef FOILSMITH_TESTS_DECK_ARCHIVE_H_
#define FOILSMITH_TESTS_DECK_ARCHIVE_H_

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace foilsmith::testing {

struct ZipEntry {
  std::string name;
  std::string data;
  bool stored = false;  // kept uncompressed rather than deflated
  zip_int32_t method = ZIP_CM_DEFLATE;  // another method, where not stored
};

// The bytes of a zip archive holding `entries` in this order.
inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw std::runtime_error("zip_source_buffer_create");
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add: " + entry.name);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.stored ? ZIP_CM_STORE : entry.method, 1);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    char chunk[65536];
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
      bytes.append(chunk, static_cast<size_t>(n));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

inline constexpr char kPml[] = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr char kDml[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char kRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A slide part whose spTree holds `shapes`; `attributes` go on p:sld.
inline std::string PptxSlide(const std::string& shapes, const std::string& attributes = "") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<p:sld xmlns:a=\"") +
         kDml + "\" xmlns:p=\"" + kPml + "\" xmlns:r=\"" + kRel + "\"" + attributes +
         "><p:cSld><p:spTree>" + shapes + "</p:spTree></p:cSld></p:sld>";
}

// A placeholder shape of `type` ("" for none: a content placeholder)
// holding the paragraphs `paragraphs` (a:p elements).
inline std::string PptxPlaceholder(const std::string& type, const std::string& paragraphs) {
  const std::string ph = type.empty() ? "<p:ph idx=\"1\"/>" : "<p:ph type=\"" + type + "\"/>";
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"x\"/><p:cNvSpPr/><p:nvPr>" + ph +
         "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" + paragraphs +
         "</p:txBody></p:sp>";
}

// A paragraph of one plain run at outline level `level`.
inline std::string PptxParagraph(const std::string& text, int level = 0) {
  return "<a:p>" + (level > 0 ? "<a:pPr lvl=\"" + std::to_string(level) + "\"/>" : std::string()) +
         "<a:r><a:rPr lang=\"en-US\"/><a:t>" + text + "</a:t></a:r></a:p>";
}

// A whole .pptx holding `slides` (slide parts), listed in presentation
// order; the parts are stored under names in the reverse order, so that
// only the relationships give the order.
inline std::vector<ZipEntry> PptxEntries(const std::vector<std::string>& slides) {
  std::string list;
  std::string rels;
  for (size_t i = 0; i < slides.size(); ++i) {
    const std::string id = "rId" + std::to_string(i + 10);
    list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\""
            " Target=\"slides/slide" + std::to_string(slides.size() - i) + ".xml\"/>";
  }
  std::vector<ZipEntry> entries;
  entries.push_back({"[Content_Types].xml", "<Types/>"});
  entries.push_back({"ppt/presentation.xml",
                     std::string("<?xml version=\"1.0\"?><p:presentation xmlns:p=\"") + kPml +
                         "\" xmlns:r=\"" + kRel + "\"><p:sldIdLst>" + list +
                         "</p:sldIdLst></p:presentation>"});
  entries.push_back({"ppt/_rels/presentation.xml.rels",
                     "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                     "org/package/2006/relationships\">" + rels + "</Relationships>"});
  for (size_t i = 0; i < slides.size(); ++i) {
    entries.push_back({"ppt/slides/slide" + std::to_string(slides.size() - i) + ".xml", slides[i]});
  }
  return entries;
}

inline std::string MakePptx(const std::vector<std::string>& slides) {
  return MakeZip(PptxEntries(slides));
}

// The content.xml of a .odp whose automatic styles are `styles` and whose
// presentation holds `pages`.
inline std::string OdpContent(const std::string& styles, const std::string& pages) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document-content"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
         " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
         " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
         " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
         " xmlns:drawooo=\"http://openoffice.org/2010/draw\">"
         "<office:automatic-styles>" + styles + "</office:automatic-styles>"
         "<office:body><office:presentation>" + pages +
         "</office:presentation></office:body></office:document-content>";
}

inline std::string MakeOdp(const std::string& content) {
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.presentation", true},
                  {"content.xml", content}});
}

}  // namespace foilsmith::testing

#endif  // FOILSMITH_TESTS_DECK_ARCHIVE_H_
