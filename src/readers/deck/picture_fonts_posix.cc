// libwmf finds the system's fonts (Debian's fonts-urw-base35) by the
// places built into it.
#include "readers/deck/picture_fonts.h"

namespace foilsmith {

const char* MetafileFontMap() { return nullptr; }

}  // namespace foilsmith
