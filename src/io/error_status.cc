#include "io/error_status.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace foilsmith {

std::string ErrorText(int error) { return std::generic_category().message(error); }

Status ErrorStatus(Status::Kind kind, std::string file, int error) {
  return Status::Error(kind, std::move(file), std::strerror(error != 0 ? error : EIO));
}

}  // namespace foilsmith
