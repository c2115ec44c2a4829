// File names: the document's name made from the input's, and names as the
// system takes them. Names are byte strings. On Windows they are UTF-8, so
// that every name the system can hold is reached: a name typed or piped in
// that is not valid UTF-8 is taken in the console's code page and
// converted, and files are opened through their wide-character names.
// Elsewhere a name is used as its bytes stand.
#ifndef FOILSMITH_IO_FILE_NAMES_H_
#define FOILSMITH_IO_FILE_NAMES_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace foilsmith {

// The output name for an input name: the input up to the last "." of its
// last path component, then "B.tex".
std::string OutputName(std::string_view infilename);

// The characters that end a folder in a path: "/", and "\" too on Windows.
extern const std::string_view kPathSeparators;

// A name as typed on the console, in UTF-8 where names are.
std::string TypedFileName(std::string typed);

// The system's path for a name. On Windows, bytes that are not UTF-8
// become U+FFFD, a name no file has, so they fail to open instead of
// reaching some other file.
std::filesystem::path FilePath(const std::string& name);

#ifdef _WIN32
// UTF-8 for a wide-character string, such as an argument.
std::string Utf8FromWide(std::wstring_view wide);
#endif

}  // namespace foilsmith

#endif  // FOILSMITH_IO_FILE_NAMES_H_
