/*
 * Turns the program's arguments into an Options value, or into one that carries a usage error.
 * ParseOptions lets getopt_long walk the options, then checks the FILE arguments against them; the
 * small functions before it look up names and word the errors. They share getopt's globals: optarg
 * and optopt hold what the last call found, and optind the next argument to read, so two threads
 * must not parse at once. Mistakes are returned, not printed: RunCommandLine writes the text and
 * exits with 2.
 */
#include "cli/options.h"

#include <getopt.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#ifndef FOILSMITH_VERSION
#define FOILSMITH_VERSION "unknown"
#endif

namespace foilsmith {
namespace {

// Values of the options that have no short form.
enum : int {
  // Numbering starts above every character code, so these values cannot collide with 'o', 'q' and
  // 'h', nor with the ':' and '?' that getopt_long returns for errors. The test for optopt below
  // 128 in ParseOptions relies on this too.
  kTitle = 1000,
  kAuthor,
  kInstitute,
  kDate,
  kAspect,
  kHandout,
  kEngine,
  kVersion,
};

// The leading colon makes getopt_long return ':' for a missing value instead of '?', which lets
// ParseOptions tell the two mistakes apart. The colon after "o" means that -o takes a value.
constexpr char kShortOptions[] = ":ho:q";

// With a null third field, getopt_long returns the fourth, so --output and -o reach the same case.
// The row of nulls ends the table for getopt_long; loops over the table here must skip it, as its
// name is null.
constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"quiet", no_argument, nullptr, 'q'},
    {"title", required_argument, nullptr, kTitle},
    {"author", required_argument, nullptr, kAuthor},
    {"institute", required_argument, nullptr, kInstitute},
    {"date", required_argument, nullptr, kDate},
    {"aspect", required_argument, nullptr, kAspect},
    {"handout", no_argument, nullptr, kHandout},
    {"engine", required_argument, nullptr, kEngine},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The ratios, engines and exit codes told here are written out again in the code, so a change to
// either needs the other.
constexpr char kHelp[] =
    "Usage: foilsmith\n"
    "  or:  foilsmith [OPTION]... FILE...\n"
    "Convert presentation outlines saved as RTF, and presentations saved as\n"
    ".pptx or .odp, into the LaTeX source of Beamer slide decks.\n"
    "\n"
    "With no arguments, ask for the name of one outline, convert it and wait for\n"
    "a key.\n"
    "\n"
    "With FILE arguments, convert each FILE in turn, without questions. Each deck\n"
    "is written beside its outline, named as the outline up to the last \".\" of\n"
    "its file name, followed by \"B.tex\" (talk.rtf gives talkB.tex). FILE \"-\"\n"
    "reads standard input and writes the deck to standard output.\n"
    "\n"
    "  -o, --output=FILE    write the deck of the single FILE to FILE;\n"
    "                         \"-\" writes it to standard output\n"
    "  -q, --quiet          print nothing but errors\n"
    "      --title=TEXT     the deck's title, instead of TITLE\n"
    "      --author=TEXT    the author, instead of AUTHOR\n"
    "      --institute=TEXT the institute, instead of INSTITUTION\n"
    "      --date=TEXT      the date, instead of the day of typesetting\n"
    "      --aspect=RATIO   the slides' shape: 16:9, 16:10, 14:9, 3:2, 1.41:1, 4:3\n"
    "                         or 5:4; by default a presentation's own, and\n"
    "                         4:3 for an outline\n"
    "      --handout        one page per frame, everything on it shown at once\n"
    "      --engine=ENGINE  the TeX engine the deck is for: pdflatex (the default),\n"
    "                         lualatex or xelatex; these two read it in UTF-8,\n"
    "                         every script in Noto fonts\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "The title data is plain text: LaTeX's special characters in it print as\n"
    "themselves. Each file shows \"File Opened\", a line per slide and a summary;\n"
    "when a deck goes to standard output these lines go to standard error. Use\n"
    "\"--\" before a FILE whose name begins with \"-\".\n"
    "\n"
    "A FILE that begins as a zip archive, or whose name ends in .pptx or .odp,\n"
    "is read as a presentation: each visible slide gives a frame with its title,\n"
    "its body, text boxes and shapes in reading order (side by side as\n"
    "columns), tables, SmartArt text, chart titles, notes (\\note), links,\n"
    "numbered lists, named sections and slide numbers; equations become LaTeX\n"
    "math and pictures are shown (below). Hidden slides and shapes and chart\n"
    "data are left out. Characters without a LaTeX form, in an outline or a\n"
    "presentation, are written as \"?\", and standard error says how many on\n"
    "which slide. pdfLaTeX prints Latin and Greek text; with --engine=lualatex\n"
    "or xelatex every character is written as itself, Arabic and Hebrew right\n"
    "to left, in Noto fonts (Debian's fonts-noto-core and fonts-noto-cjk);\n"
    "a paragraph whose text runs right to left is set so, its bullet on the\n"
    "right (xelatex shows its frame whole, without uncovering steps).\n"
    "\n"
    "A presentation's pictures go into a folder beside its deck, named after it\n"
    "(talkB.tex gives talkB-media/, holding slide3-1.png and so on), written\n"
    "with the deck or not at all. A picture that cannot be converted is a framed\n"
    "box of its alternate text, and standard error counts them per slide. With\n"
    "-o - no pictures are written: every one is such a box, said once.\n"
    "\n"
    "Exit status:\n"
    "  0  every deck was written\n"
    "  1  a file could not be opened, read or written, or a presentation could\n"
    "     not be read (the others are still converted)\n"
    "  2  the command line is wrong; nothing was converted\n";

// Beamer's aspectratio option for a shape as the user writes it ("16:9")
// or as Beamer does ("169").
std::optional<int> AspectRatioNamed(std::string_view name) {
  // The match is exact: "16:9" and "169" both give 169, while "16:09" gives no value and so
  // becomes a usage error.
  constexpr std::pair<std::string_view, int> kNames[] = {
      {"16:9", 169}, {"16:10", 1610}, {"14:9", 149}, {"3:2", 32}, {"1.41:1", 141},
      {"4:3", 43},   {"5:4", 54},     {"169", 169},  {"1610", 1610}, {"149", 149},
      {"32", 32},    {"141", 141},    {"43", 43},    {"54", 54},
  };
  for (const auto& [spelled, option] : kNames) {
    if (name == spelled) return option;
  }
  return std::nullopt;
}

// Starts from a fresh Options, so whatever was parsed before the mistake is dropped, a request for
// help included: "--help --aspect=7" ends as an error.
Options UsageError(std::string what) {
  Options o;
  o.action = Options::Action::kUsageError;
  o.error = std::move(what);
  return o;
}

// The long name of an option value, with its dashes.
std::string LongName(int value) {
  // The name test also keeps a value of 0 from matching the closing row. The "?" returned for an
  // unknown value is what ParseOptions compares with to recognize one.
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == value) return std::string("--") + o.name;
  }
  return "?";
}

// The option whose value is missing, as it was typed: that only happens
// at the end of the arguments, so it is the last argument read.
std::string OptionMissingItsValue(int argc, char* argv[], int value) {
  // A long option is repeated as typed, even when shortened: a final "--titl" is reported as
  // "--titl", not "--title". For grouped letters such as "-qo" the argument does not start with
  // two dashes, so the name comes from the value instead and gives "-o".
  if (optind > 0 && optind <= argc) {
    const std::string_view arg = argv[optind - 1];
    if (arg.substr(0, 2) == "--") return std::string(arg.substr(0, arg.find('=')));
  }
  if (value == 'o') return "-o";
  return LongName(value);
}

// Whether the option with this value is a long option that takes no value.
bool TakesNoValue(int value) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == value) return o.has_arg == no_argument;
  }
  return false;
}

}  // namespace

// An option given twice keeps its last value, but each --aspect and --engine value is checked as
// it is met, so a bad earlier one still fails.
Options ParseOptions(int argc, char* argv[]) {
  Options o;
  // getopt_long keeps its position in globals: start afresh, and report
  // mistakes here rather than in its own words.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'o':
        o.output = optarg;
        break;
      case 'q':
        o.quiet = true;
        break;
      case kTitle:
        o.title = optarg;
        break;
      case kAuthor:
        o.author = optarg;
        break;
      case kInstitute:
        o.institute = optarg;
        break;
      case kDate:
        o.date = optarg;
        break;
      case kAspect: {
        const std::optional<int> aspect = AspectRatioNamed(optarg);
        if (!aspect) {
          return UsageError("option '--aspect' takes one of 16:9, 16:10, 14:9, 3:2, 1.41:1, "
                            "4:3, 5:4, not '" + std::string(optarg) + "'");
        }
        o.aspect_ratio = aspect;
        break;
      }
      case kHandout:
        o.handout = true;
        break;
      case kEngine: {
        const std::string_view engine = optarg;
        // LatexSettings compares with these same spellings and takes anything else as pdflatex, so
        // a new engine must be added in both places.
        if (engine != "pdflatex" && engine != "lualatex" && engine != "xelatex") {
          return UsageError("option '--engine' takes one of pdflatex, lualatex, xelatex, not '" +
                            std::string(optarg) + "'");
        }
        o.engine = optarg;
        break;
      }
      case 'h':
        // The first of --help and --version wins. The loop goes on after it, so a wrong option
        // further along still turns the result into a usage error.
        if (o.action == Options::Action::kConvert) o.action = Options::Action::kHelp;
        break;
      case kVersion:
        if (o.action == Options::Action::kConvert) o.action = Options::Action::kVersion;
        break;
      case ':':
        // BSD's getopt_long (Windows has it) reports a value given to an
        // option that takes none like a missing value.
        if (TakesNoValue(optopt)) {
          return UsageError("option '" + LongName(optopt) + "' takes no value");
        }
        return UsageError("option '" + OptionMissingItsValue(argc, argv, optopt) +
                          "' needs a value");
      default:
        // A known option value here is a long option given a value it
        // does not take; another letter is an unknown short option; 0 is an
        // unknown long option, the last argument read.
        if (optopt != 0 && LongName(optopt) != "?") {
          return UsageError("option '" + LongName(optopt) + "' takes no value");
        }
        // The upper bound leaves out bytes of a multi-byte character, which would be broken text
        // if shown alone. "-x" gives "unknown option '-x'".
        if (optopt > 0 && optopt < 128) {
          return UsageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        }
        if (optind > 0 && optind <= argc) {
          const std::string_view arg = argv[optind - 1];
          // Cutting at the equals sign leaves the value out of the message: "--colour=red" is
          // reported as "--colour".
          return UsageError("unknown option '" + std::string(arg.substr(0, arg.find('='))) + "'");
        }
        return UsageError("unknown option");
    }
  }
  // By default getopt_long moves the arguments that are not options to the end, so "talk.rtf -q"
  // works as "-q talk.rtf" does. A lone "-" counts as such an argument and arrives here as a FILE.
  for (int i = optind; i < argc; ++i) o.files.emplace_back(argv[i]);

  // Help and version need no FILE, so they leave before the checks below.
  if (o.action != Options::Action::kConvert) return o;
  if (o.files.empty()) return UsageError("no FILE to convert");
  // JobFor gives the same output to every FILE when -o is set, so several decks would compete for
  // one name.
  if (o.output && o.files.size() > 1) {
    return UsageError("option '-o' names the output of a single FILE, but " +
                      std::to_string(o.files.size()) + " are given");
  }
  // "--output=" sets an empty name, which differs from no -o at all: JobFor would take it as the
  // file to write.
  if (o.output && o.output->empty()) return UsageError("option '-o' needs a file name");
  int standard_inputs = 0;
  // Each comparison adds 0 or 1, so "a.rtf - -" counts 2 and is refused; the first "-" would
  // already have read the input to its end.
  for (const std::string& f : o.files) standard_inputs += f == "-";
  if (standard_inputs > 1) return UsageError("standard input ('-') is given more than once");
  return o;
}

const char* HelpText() { return kHelp; }

// Adjacent literals are joined when compiled, so FOILSMITH_VERSION must be a quoted string; the
// fallback prints "foilsmith unknown".
std::string VersionText() { return "foilsmith " FOILSMITH_VERSION "\n"; }

}  // namespace foilsmith
