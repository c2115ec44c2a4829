// The system's calls on folders that MediaFolder needs, one name on every
// platform (folder_ops_posix.cc, folder_ops_win32.cc). Names are as
// file_names.h describes; each call returns 0 or an error number.
#ifndef FOILSMITH_IO_FOLDER_OPS_H_
#define FOILSMITH_IO_FOLDER_OPS_H_

#include <string>
#include <string_view>

namespace foilsmith {

// Makes a new, empty, hidden folder beside `name` with a name no other
// has, and sets `made` to it.
int MakeTemporaryFolder(const std::string& name, std::string& made);

// Writes a new file (it must not exist) with `bytes`, closed on return.
int WriteNewFile(const std::string& path, std::string_view bytes);

// Renames the folder `from` to `to`, which must not exist.
int RenameFolder(const std::string& from, const std::string& to);

// Swaps two existing names in one step, so that no reader sees either
// missing. ENOSYS where the system cannot.
int ExchangeFolders(const std::string& a, const std::string& b);

}  // namespace foilsmith

#endif  // FOILSMITH_IO_FOLDER_OPS_H_
