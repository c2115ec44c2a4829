// The conversion run: one file converted into its document, the console
// dialogue around it, and the order of the writer's and scanner's work.
#ifndef FOILSMITH_RUN_H_
#define FOILSMITH_RUN_H_

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "latex/writer.h"
#include "model/status.h"

namespace foilsmith {

// How a conversion ended, and the frames it wrote by then.
struct Converted {
  Status status;
  int frames = 0;
};

// Converts the outline on `Infile` into a Beamer document on `Outfile`:
// preamble (with `title_data`), paragraphs, trailer. Progress lines go to
// `Console`, flushed one by one when `live_console` is set. An outline
// with a line or paragraph beyond the scanner's limit ends with kTooLong
// and without the trailer.
Converted Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
                  bool live_console = true, const TitleData& title_data = {});

// One input and the place its document goes.
struct FileJob {
  std::string input;   // the input file's name, or what to call the stream
  std::string output;  // the output file's name, or what to call the stream
  // When set, read this stream (standard input) instead of opening `input`.
  std::istream* input_stream = nullptr;
  // When set, write to this stream (standard output) instead of creating
  // `output`.
  std::ostream* output_stream = nullptr;
  // `input_stream` is the process's standard input, which may be a file
  // that `output` names.
  bool input_is_standard_input = false;
};

// How the conversion of one file ended.
struct FileResult {
  // kDeck: a deck that cannot be read (`reason` is the whole message).
  enum class Step { kNone, kOpen, kRead, kDeck, kWrite };
  Step failed = Step::kNone;  // the step that failed; kNone on success
  std::string file;           // the file that step failed on, as named
  std::string reason;         // why, in the system's words
  int frames = 0;             // frames written
  // kRead: the input passed one of the scanner's limits (`reason` names it).
  bool too_long = false;
  // Lines to tell the user about a deck that was converted: its slides
  // with characters outside the character table.
  std::vector<std::string> notes;
};

// Opens the input, shows "File Opened" on `console`, creates the output,
// converts (progress lines on `console`) and closes the output. Stops
// before touching the output when the input cannot be opened or read at
// all: kOpen for a file, kRead for a stream. An output that cannot be created or written, or that is the
// input itself (through a link too, left unopened so the input stays
// whole), ends with kWrite; an input that fails while it is read ends with
// kRead. A deck is read whole before the output is touched; one that
// cannot be read ends with kDeck. Prints no summary and no failure message.
FileResult ConvertFile(const FileJob& job, std::ostream& console, bool live_console,
                       const TitleData& title_data = {});

// The output name for an input name: the input up to the last "." of its
// last path component, then "B.tex".
std::string OutputName(std::string_view infilename);

// Waits for a key press; the argument is the command text a Windows console
// would run ("pause" or "PAUSE").
using PauseFn = std::function<void(const char* command)>;

// The whole dialogue: prompts on `console_out` for a file name read from
// `console_in`, converts that file into its output name, prints the summary
// and pauses. Progress lines are flushed one by one when `live_console` is
// set (a person watches the console). Returns the exit status: 0 on
// success, 1 when the input cannot be opened or the output cannot be
// written.
int run(std::istream& console_in, std::ostream& console_out, const PauseFn& pause,
        bool live_console = true);

// The console pause: "pause" on Windows; elsewhere, a single key press when
// standard input is a terminal, and no wait otherwise.
void WaitForKey(const char* command);

// Whether standard output is a terminal.
bool StdoutIsTerminal();

// Whether standard error is a terminal.
bool StderrIsTerminal();

// Whether the process's standard input is the file named `path` (so that
// writing it would empty the input). Always false where this cannot be
// told.
bool StandardInputIs(const std::string& path);

// What tells the regular file named `path` (links followed) from every
// other file: the same for two names of one file, different for two
// files. "" when `path` names no regular file, or the system cannot tell.
std::string FileIdentity(const std::string& path);

// Reads standard input as bytes, without any line-end translation, where
// the platform makes a difference. Standard output keeps the platform's
// text form, so a document written there has the line ends of one written
// to a file.
void UseBinaryStandardInput();

// File names are byte strings. On Windows they are UTF-8, so that every
// name the system can hold is reached: a name typed or piped in that is
// not valid UTF-8 is taken in the console's code page and converted, and
// files are opened through their wide-character names. Elsewhere a name is
// used as its bytes stand.
std::string TypedFileName(std::string typed);
std::filesystem::path FilePath(const std::string& name);
#ifdef _WIN32
// UTF-8 for a wide-character string, such as an argument.
std::string Utf8FromWide(std::wstring_view wide);
#endif

// While it lives, a Windows console shows the program's output as UTF-8,
// names included; its code page is put back afterwards. Does nothing
// elsewhere, or when standard output is not a console.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned saved_code_page_ = 0;
};

}  // namespace foilsmith

#endif  // FOILSMITH_RUN_H_
