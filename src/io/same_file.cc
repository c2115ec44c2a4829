/*
 * Compares two names through the file system; the error_code overload returns false instead of
 * throwing.
 */
#include "io/same_file.h"

#include <filesystem>
#include <system_error>

#include "io/file_names.h"

namespace foilsmith {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(FilePath(a), FilePath(b), error);
}

}  // namespace foilsmith
