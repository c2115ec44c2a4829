// The picture module's entry point: the table of the converters this build
// has.
#include "readers/deck/picture_convert.h"

extern "C" const foilsmith::PictureConverters* foilsmith_picture_converters() {
  using namespace foilsmith;
  static const PictureConverters converters = {
      kPictureConvertersVersion,
#ifdef FOILSMITH_HAVE_PIXBUF
      &ConvertRaster,
#else
      nullptr,
#endif
      kSvgConverter,
      kWmfConverter,
      kEmfConverter,
  };
  return &converters;
}
