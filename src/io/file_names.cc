/*
 * Swaps an input name's extension for a fixed ending.
 */
#include "io/file_names.h"

namespace foilsmith {

std::string OutputName(std::string_view infilename) {
  const size_t component = infilename.find_last_of(kPathSeparators);
  const size_t dot = infilename.rfind('.');
  // A dot before the last separator belongs to a folder: "a.b/talk" gives "a.b/talkB.tex".
  const bool dot_in_last_component =
      dot != std::string_view::npos && (component == std::string_view::npos || dot > component);
  std::string name(dot_in_last_component ? infilename.substr(0, dot) : infilename);
  name += "B.tex";
  return name;
}

}  // namespace foilsmith
