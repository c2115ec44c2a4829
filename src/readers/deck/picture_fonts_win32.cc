// libwmf's fonts beside foilsmith.exe: the zip holds them in "fonts", with
// libwmf's map of them ("fontmap.in"), whose file names stand after
// @WMF_FONTDIR@. The map given to libwmf is that one with the folder put
// in, written once a run.
#include "readers/deck/picture_fonts.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace foilsmith {
namespace {

constexpr char kFolderMark[] = "@WMF_FONTDIR@";
// The largest map read: libwmf's own is some 3 KB.
constexpr size_t kMostMapBytes = 64 << 10;

std::string& MapFile() {
  static std::string file;
  return file;
}

void RemoveMapFile() {
  if (!MapFile().empty()) DeleteFileA(MapFile().c_str());
}

// The map's file, or empty. libwmf opens the map and the fonts by narrow
// names, in the ANSI code page: a folder without such a name has none.
std::string WriteMap() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  const size_t slash = folder.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  folder.resize(slash + 1);
  folder += "fonts";
  std::ifstream in(folder + "\\fontmap.in", std::ios::binary);
  if (!in) return {};
  std::string map;
  map.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (map.empty() || map.size() > kMostMapBytes) return {};
  // The folder as an XML attribute holds it: no quote, angle or ampersand.
  if (folder.find_first_of("\"'<>&") != std::string::npos) return {};
  std::string filled;
  for (size_t at = 0;;) {
    const size_t mark = map.find(kFolderMark, at);
    filled.append(map, at, mark == std::string::npos ? std::string::npos : mark - at);
    if (mark == std::string::npos) break;
    filled += folder;
    at = mark + sizeof kFolderMark - 1;
  }
  char temporary[MAX_PATH];
  const DWORD room = GetTempPathA(MAX_PATH, temporary);
  if (room == 0 || room >= MAX_PATH) return {};
  std::string file = std::string(temporary) + "foilsmith-wmf-fonts-" +
                     std::to_string(GetCurrentProcessId()) + ".xml";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(filled.data(), static_cast<std::streamsize>(filled.size()));
    if (!out.flush()) {
      out.close();
      DeleteFileA(file.c_str());
      return {};
    }
  }
  return file;
}

}  // namespace

const char* MetafileFontMap() {
  static const bool written = [] {
    MapFile() = WriteMap();
    if (!MapFile().empty()) std::atexit(RemoveMapFile);
    return !MapFile().empty();
  }();
  return written ? MapFile().c_str() : nullptr;
}

}  // namespace foilsmith
