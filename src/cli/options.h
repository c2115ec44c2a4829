// The command line: options and file names parsed into one plain struct,
// and the texts of --help and --version.
#ifndef FOILSMITH_CLI_OPTIONS_H_
#define FOILSMITH_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace foilsmith {

struct Options {
  enum class Action {
    kConvert,     // convert `files`
    kHelp,        // print the usage and end with status 0
    kVersion,     // print the version and end with status 0
    kUsageError,  // print `error` and a hint, convert nothing, status 2
  };
  Action action = Action::kConvert;
  std::string error;  // what is wrong, for kUsageError

  std::vector<std::string> files;     // in the order given; "-" is standard input
  std::optional<std::string> output;  // -o: the output of the single file; "-" is standard output
  bool quiet = false;                 // -q: nothing but errors

  // The deck's title data as typed (plain text, not LaTeX); unset keeps
  // the preamble's placeholder.
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> institute;
  std::optional<std::string> date;

  // The document class's options: the slides' shape as Beamer's
  // aspectratio (unset: the presentation's own), and handout mode.
  std::optional<int> aspect_ratio;
  bool handout = false;

  // The TeX engine the deck is written for: "pdflatex" (the default),
  // "lualatex" or "xelatex".
  std::string engine = "pdflatex";
};

// Parses the arguments after the program name with getopt_long. Options
// and file names may come in any order, long options take their value as
// "--opt=value" or "--opt value", and "--" ends the options. Any mistake
// gives Action::kUsageError with a one-line description in `error`.
// argv's entries may be reordered.
Options ParseOptions(int argc, char* argv[]);

// The --help text: both ways of running, every option, the exit statuses.
const char* HelpText();

// The --version text: "foilsmith " and the version, one line.
std::string VersionText();

}  // namespace foilsmith

#endif  // FOILSMITH_CLI_OPTIONS_H_
