/*
 * Turns an error number into a Status worded by the system.
 */
#include "io/error_status.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace foilsmith {

// An `error` of 0, none recorded, reads as EIO.
Status ErrorStatus(Status::Kind kind, std::string file, int error) {
  return Status::Error(kind, std::move(file), std::strerror(error != 0 ? error : EIO));
}

}  // namespace foilsmith
