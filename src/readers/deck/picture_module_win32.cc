// A Windows program built without its raster libraries (see
// cmake/build_win_deps.sh; with them, picture_module_codecs.cc stands in
// for this file): the formats that need a library are unsupported.
#include "readers/deck/picture_convert.h"

namespace foilsmith {

const PictureConverters* LoadPictureConverters() { return nullptr; }

}  // namespace foilsmith
