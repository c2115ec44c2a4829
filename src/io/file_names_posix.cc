/*
 * Passes names through byte for byte; only "/" separates folders here.
 */
#include "io/file_names.h"

namespace foilsmith {

const std::string_view kPathSeparators = "/";

std::string TypedFileName(std::string typed) { return typed; }

std::filesystem::path FilePath(const std::string& name) { return name; }

}  // namespace foilsmith
