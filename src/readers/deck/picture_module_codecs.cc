// A program with the picture converters linked in (the Windows program,
// and a native build made as it is): ConvertRasterCodecs for PNG, JPEG,
// GIF, BMP and TIFF; librsvg, libwmf and libemf2svg for the drawings where
// the build has them (cmake/build_win_svg_deps.sh for Windows), which are
// unsupported otherwise.
#include "readers/deck/picture_convert.h"

namespace foilsmith {

const PictureConverters* LoadPictureConverters() {
  static const PictureConverters converters = {kPictureConvertersVersion, &ConvertRasterCodecs,
                                               kSvgConverter, kWmfConverter, kEmfConverter};
  return &converters;
}

}  // namespace foilsmith
