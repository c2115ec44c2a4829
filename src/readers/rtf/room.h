// Room for the long strings of the outline reader: a line or paragraph of
// many megabytes and the text read from it.
#ifndef FOILSMITH_READERS_RTF_ROOM_H_
#define FOILSMITH_READERS_RTF_ROOM_H_

#include <cstddef>
#include <string>

namespace foilsmith {

// Makes room for at least `size` characters in `s`, as s.reserve(size)
// does; room of half a megabyte or more comes in huge pages where the
// system has them.
void Reserve(std::string& s, size_t size);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_ROOM_H_
