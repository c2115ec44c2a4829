/*
 * Discards an uncommitted document on destruction and turns the stored error number into a Status.
 */
#include "io/output_file.h"

#include "io/error_status.h"

namespace foilsmith {

OutputFile::~OutputFile() { Discard(); }

Status OutputFile::status() const {
  if (error_ == 0) return Status::Ok();
  return ErrorStatus(Status::Kind::kWrite, name_, error_);
}

}  // namespace foilsmith
