#include "io/same_file.h"

#include <windows.h>

#include <cstring>

#include "io/file_names.h"

namespace foilsmith {

// The same file: the same identifier on the same volume. A volume that a
// handle does not tell (0, as for standard input under wine) is taken to
// be the same: refusing an output wrongly costs a message, while writing
// over the input would empty it.
bool StandardInputIs(const std::string& path) {
  FILE_ID_INFO in_id;
  if (!GetFileInformationByHandleEx(GetStdHandle(STD_INPUT_HANDLE), FileIdInfo, &in_id,
                                    sizeof in_id)) {
    return false;
  }
  const HANDLE named = CreateFileW(FilePath(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  FILE_ID_INFO named_id;
  const bool known =
      GetFileInformationByHandleEx(named, FileIdInfo, &named_id, sizeof named_id) != 0;
  CloseHandle(named);
  return known &&
         std::memcmp(&in_id.FileId, &named_id.FileId, sizeof in_id.FileId) == 0 &&
         (in_id.VolumeSerialNumber == named_id.VolumeSerialNumber ||
          in_id.VolumeSerialNumber == 0 || named_id.VolumeSerialNumber == 0);
}

std::string FileIdentity(const std::string& path) {
  const HANDLE named = CreateFileW(FilePath(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  if (named == INVALID_HANDLE_VALUE) return "";
  FILE_ID_INFO id;
  const bool known = GetFileType(named) == FILE_TYPE_DISK &&
                     GetFileInformationByHandleEx(named, FileIdInfo, &id, sizeof id) != 0;
  CloseHandle(named);
  if (!known) return "";
  std::string key(reinterpret_cast<const char*>(&id.VolumeSerialNumber),
                  sizeof id.VolumeSerialNumber);
  key.append(reinterpret_cast<const char*>(&id.FileId), sizeof id.FileId);
  return key;
}

}  // namespace foilsmith
