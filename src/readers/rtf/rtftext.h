// The clause text reader's form for the clause reader, which also needs to
// know whether the text holds a field.
#ifndef FOILSMITH_TRANSLATE_RTFTEXT_H_
#define FOILSMITH_TRANSLATE_RTFTEXT_H_

#include <string>
#include <string_view>

#include "chartable.h"

namespace foilsmith {

// Where reading a clause's text ended.
enum class TextEnd {
  kWhole,    // all of it was read
  kField,    // it shows "\field"
  kTooLong,  // its LaTeX would make `out` longer than the limit
};

// As AppendRtfText, but stops reading once `out` would grow past `limit`
// bytes (kTooLong: no run that would pass it is appended, a single
// character's LaTeX may), and, when `stop_at_field` is set, as soon as
// `text` shows "\field": the field's control word (or a longer one that
// begins so) or the same letters behind an escaped backslash (kField).
// What was appended by then is left for the caller to take back.
TextEnd AppendRtfTextUpTo(std::string& out, std::string_view text, CharacterSet set,
                          bool stop_at_field, size_t limit);

}  // namespace foilsmith

#endif  // FOILSMITH_TRANSLATE_RTFTEXT_H_
