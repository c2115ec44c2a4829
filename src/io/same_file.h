// Whether two names reach one file, so that a document is never written
// over the file it is read from.
#ifndef FOILSMITH_IO_SAME_FILE_H_
#define FOILSMITH_IO_SAME_FILE_H_

#include <string>

namespace foilsmith {

// Whether `a` and `b` name one existing file, through links too. False
// when either does not exist or cannot be looked at.
bool SameFile(const std::string& a, const std::string& b);

// What tells the regular file named `path` (links followed) from every
// other file: the same for two names of one file, different for two
// files. "" when `path` names no regular file, or the system cannot tell.
std::string FileIdentity(const std::string& path);

// Whether the process's standard input is the file named `path` (so that
// writing it would empty the input). Always false where this cannot be
// told.
bool StandardInputIs(const std::string& path);

}  // namespace foilsmith

#endif  // FOILSMITH_IO_SAME_FILE_H_
