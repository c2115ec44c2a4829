// The Windows program is built without the picture libraries: the formats
// that need one are unsupported there.
#include "readers/deck/picture_convert.h"

namespace foilsmith {

const PictureConverters* LoadPictureConverters() { return nullptr; }

}  // namespace foilsmith
