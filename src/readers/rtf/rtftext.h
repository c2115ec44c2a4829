// The clause text reader's form for the clause reader, which also needs to
// know whether the text holds a field.
#ifndef FOILSMITH_TRANSLATE_RTFTEXT_H_
#define FOILSMITH_TRANSLATE_RTFTEXT_H_

#include <string>
#include <string_view>

#include "chartable.h"

namespace foilsmith {

// As AppendRtfText, but returns true, and stops reading, as soon as
// `text` shows "\field": the field's control word (or a longer one that
// begins so) or the same letters behind an escaped backslash. What was
// appended by then is left for the caller to take back.
bool AppendRtfTextSeeingField(std::string& out, std::string_view text, CharacterSet set);

}  // namespace foilsmith

#endif  // FOILSMITH_TRANSLATE_RTFTEXT_H_
