/*
 * Converts names between UTF-8 and the wide-character strings Windows takes. Each conversion asks
 * the system for the size first, then fills a string of exactly that size; lengths are passed
 * explicitly, so no terminator is counted.
 */
#include "io/file_names.h"

#include <windows.h>

namespace foilsmith {

const std::string_view kPathSeparators = "/\\";

std::string TypedFileName(std::string typed) {
  // MB_ERR_INVALID_CHARS makes the call return 0 on malformed UTF-8, so a positive size proves the
  // bytes can stay as typed. The empty name is tested first because a length of 0 also returns 0.
  if (typed.empty() ||
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, typed.data(),
                          static_cast<int>(typed.size()), nullptr, 0) > 0) {
    return typed;
  }
  // Not UTF-8: bytes as the console (or, without one, the OEM code page)
  // gives them, such as a name that "echo" pipes in.
  UINT code_page = GetConsoleCP();
  if (code_page == 0) code_page = CP_OEMCP;
  const int size = static_cast<int>(typed.size());
  const int wide_size = MultiByteToWideChar(code_page, 0, typed.data(), size, nullptr, 0);
  if (wide_size <= 0) return typed;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(code_page, 0, typed.data(), size, wide.data(), wide_size);
  return Utf8FromWide(wide);
}

std::string Utf8FromWide(std::wstring_view wide) {
  const int size = static_cast<int>(wide.size());
  const int utf8_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  // An empty input or a failed conversion both give an empty string.
  std::string utf8(static_cast<size_t>(utf8_size > 0 ? utf8_size : 0), '\0');
  if (utf8_size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8_size, nullptr, nullptr);
  }
  return utf8;
}

std::filesystem::path FilePath(const std::string& name) {
  const int size = static_cast<int>(name.size());
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size > 0 ? wide_size : 0), L'\0');
  if (wide_size > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), wide_size);
  return std::filesystem::path(wide);
}

}  // namespace foilsmith
