#include "readers/deck/odp_objects.h"

#include <utility>

#include "readers/deck/odp_styles.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {
namespace {

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kChartNs = "urn:oasis:names:tc:opendocument:xmlns:chart:1.0";

// An embedded object's content.xml: whether it is a chart, and the
// paragraphs of its title.
class ChartHandler : public XmlHandler {
 public:
  bool chart = false;
  std::vector<std::string> title;

  void StartElement(const XmlName& name, const XmlAttributes&) override {
    if (name.ns == kOfficeNs && name.local == "chart") chart = true;
    if (name.ns == kChartNs && name.local == "title") ++in_title_;
    if (in_title_ > 0 && name.ns == kTextNs && name.local == "p" && paragraph_++ == 0) {
      title.emplace_back();
      after_space_ = true;
    }
  }
  void EndElement(const XmlName& name) override {
    if (name.ns == kChartNs && name.local == "title" && in_title_ > 0) --in_title_;
    if (in_title_ > 0 && name.ns == kTextNs && name.local == "p" && paragraph_ > 0) --paragraph_;
  }
  void CharacterData(std::string_view text) override {
    if (in_title_ > 0 && paragraph_ > 0) AppendOdpText(title.back(), text, after_space_);
  }

 private:
  int in_title_ = 0;
  int paragraph_ = 0;
  bool after_space_ = true;
};

}  // namespace

bool OdpObjectFolder(std::string_view href, std::string& folder) {
  while (href.substr(0, 2) == "./") href.remove_prefix(2);
  while (!href.empty() && href.back() == '/') href.remove_suffix(1);
  if (href.empty() || href[0] == '/' || href.find(':') != std::string_view::npos ||
      href.find('\\') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  for (;;) {
    const size_t end = href.find('/', start);
    const std::string_view segment = href.substr(start, end - start);
    if (segment == ".." || segment == "." || segment.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  folder = std::string(href);
  return true;
}

bool ReadOdpChartTitle(Archive& archive, const std::string& folder, std::vector<std::string>& title,
                       DeckError& error) {
  title.clear();
  const std::string part = folder + "/content.xml";
  if (!archive.Has(part)) return true;
  ChartHandler chart;
  if (!ParsePart(archive, part, chart, error)) return false;
  if (chart.chart) title = std::move(chart.title);
  return true;
}

}  // namespace foilsmith::deck
