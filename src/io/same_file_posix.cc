/*
 * Identifies regular files by device and inode number, links followed; a piped standard input
 * never matches.
 */
#include "io/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace foilsmith {

bool StandardInputIs(const std::string& path) {
  struct stat in {}, named {};
  return fstat(STDIN_FILENO, &in) == 0 && stat(path.c_str(), &named) == 0 &&
         S_ISREG(in.st_mode) && in.st_dev == named.st_dev && in.st_ino == named.st_ino;
}

std::string FileIdentity(const std::string& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return "";
  // The colon keeps device 1, inode 23 ("1:23") apart from device 12, inode 3 ("12:3").
  return std::to_string(named.st_dev) + ":" + std::to_string(named.st_ino);
}

}  // namespace foilsmith
