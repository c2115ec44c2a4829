// Finds the picture converters: linked into the program, or the module
// loaded from beside it.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "readers/deck/picture_convert.h"

// Defined only where the converters are linked into the program itself;
// elsewhere its address is null.
extern "C" const foilsmith::PictureConverters* foilsmith_picture_converters()
    __attribute__((weak));

namespace foilsmith {
namespace {

using Entry = const PictureConverters* (*)();

// The folder the running program is in, from the kernel's link to it; empty
// where it cannot be told.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return std::string();
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const PictureConverters* Load() {
  if (foilsmith_picture_converters != nullptr) return foilsmith_picture_converters();
  const std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  // Beside the program in the build tree; in ../lib/foilsmith/ where it is
  // installed. Only these two paths: nothing from the environment or the
  // input chooses what is loaded.
  for (const char* place : {"/foilsmith-pictures.so", "/../lib/foilsmith/foilsmith-pictures.so"}) {
    void* module = dlopen((folder + place).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) continue;
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "foilsmith_picture_converters"));
    const PictureConverters* converters = entry != nullptr ? entry() : nullptr;
    if (converters != nullptr && converters->version == kPictureConvertersVersion) {
      return converters;  // kept loaded for the rest of the run
    }
    dlclose(module);
  }
  return nullptr;
}

}  // namespace

const PictureConverters* LoadPictureConverters() {
  static const PictureConverters* const converters = Load();
  return converters;
}

}  // namespace foilsmith
