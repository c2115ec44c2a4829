// Failures of the file layer as the one Status value: the error number is
// taken at the failing call and kept until it is put into words here.
#ifndef FOILSMITH_IO_ERROR_STATUS_H_
#define FOILSMITH_IO_ERROR_STATUS_H_

#include <string>

#include "model/status.h"

namespace foilsmith {

// A failure of `kind` on `file`, with the system's words for `error` as
// its detail. A failure that left no error number (0), such as a stream
// that is not the file layer's own, is an input/output error.
Status ErrorStatus(Status::Kind kind, std::string file, int error);

}  // namespace foilsmith

#endif  // FOILSMITH_IO_ERROR_STATUS_H_
