// Room for the long strings of a conversion: a line or paragraph of many
// megabytes, the text read from it, and its LaTeX. Shared by the readers
// and the LaTeX wing; it holds no data of a presentation.
#ifndef FOILSMITH_BASE_ROOM_H_
#define FOILSMITH_BASE_ROOM_H_

#include <cstddef>
#include <string>

namespace foilsmith {

// Makes room for at least `size` characters in `s`, as s.reserve(size)
// does; room of half a megabyte or more comes in huge pages where the
// system has them.
void Reserve(std::string& s, size_t size);

}  // namespace foilsmith

#endif  // FOILSMITH_BASE_ROOM_H_
