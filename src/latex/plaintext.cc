#include "translate.h"

#include <string_view>
#include <utility>

#include "chartable.h"

namespace foilsmith {
namespace {

// Characters that are markup in LaTeX but never text in an outline, so
// the outline's escaping leaves them alone.
constexpr std::pair<char, std::string_view> kMarkup[] = {
    {'\\', "\\textbackslash{}"},
    {'{', "\\{"},
    {'}', "\\}"},
};

std::string_view MarkupFor(char c) {
  for (const auto& [markup, latex] : kMarkup) {
    if (c == markup) return latex;
  }
  return {};
}

}  // namespace

size_t AppendPlainText(std::string& out, std::string_view utf8) {
  size_t replaced = 0;
  size_t run = 0;  // start of the characters not yet appended
  for (size_t i = 0; i < utf8.size(); ++i) {
    const std::string_view latex = MarkupFor(utf8[i]);
    if (latex.empty()) continue;
    replaced += AppendUtf8Text(out, utf8.substr(run, i - run));
    out += latex;
    run = i + 1;
  }
  replaced += AppendUtf8Text(out, utf8.substr(run));
  return replaced;
}

}  // namespace foilsmith
