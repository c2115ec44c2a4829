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
#ifdef FOILSMITH_HAVE_RSVG
      &ConvertSvg,
#else
      nullptr,
#endif
#if defined(FOILSMITH_HAVE_RSVG) && defined(FOILSMITH_HAVE_LIBWMF)
      &ConvertWmf,
#else
      nullptr,
#endif
#if defined(FOILSMITH_HAVE_RSVG) && defined(FOILSMITH_HAVE_EMF2SVG)
      &ConvertEmf,
#else
      nullptr,
#endif
  };
  return &converters;
}
