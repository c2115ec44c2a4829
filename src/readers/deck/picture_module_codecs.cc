// A program with the raster converter linked in (the Windows program, and
// a native build made as it is): ConvertRasterCodecs for PNG, JPEG, GIF,
// BMP and TIFF; no converter for drawings, which stay unsupported.
#include "readers/deck/picture_convert.h"

namespace foilsmith {

const PictureConverters* LoadPictureConverters() {
  static const PictureConverters converters = {kPictureConvertersVersion, &ConvertRasterCodecs,
                                               nullptr, nullptr, nullptr};
  return &converters;
}

}  // namespace foilsmith
