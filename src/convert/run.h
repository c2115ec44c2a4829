// The run of one conversion: the input opened and told apart (deck or
// outline), the document written through the writer, and the output put
// in place, every failure reported as one Status.
#ifndef FOILSMITH_CONVERT_RUN_H_
#define FOILSMITH_CONVERT_RUN_H_

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "model/status.h"
#include "latex/writer.h"

namespace foilsmith {

// How a conversion ended, and the frames it wrote by then.
struct Converted {
  Status status;
  int frames = 0;
  // What the user is told beside the document: its frames with characters
  // written as "?" (and, under pdfLaTeX, the suggestion of a Unicode
  // engine), then those set below the readable size.
  std::vector<std::string> notes;
};

// Converts the outline on `Infile` into a Beamer document on `Outfile`:
// preamble (with `settings`), paragraphs, trailer. Progress lines go to
// `Console`, flushed one by one when `live_console` is set. An outline
// with a line or paragraph beyond the scanner's limit ends with kTooLong
// and without the trailer.
Converted Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
                  bool live_console = true, const DocumentSettings& settings = {});

// The title data as typed on the command line (plain text, in the same
// fields), for the writer, which writes it as text. A character without a
// LaTeX form will be written as "?"; `replaced` counts them per field:
// title, author, institute, date.
DocumentSettings SettingsFromText(const DocumentSettings& typed, size_t (&replaced)[4]);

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
  // Ok, or the failure: kOpen or kRead on the input, kTooLong for an
  // outline with a line or paragraph beyond its limit, the deck kinds
  // (kNotPresentation, kDamagedDeck, ...) for a deck that cannot be read,
  // kWrite on the output.
  Status status;
  int frames = 0;  // frames written
  // Lines to tell the user about an outline or deck that was converted:
  // its slides with characters outside the character table, and the rest
  // of its report.
  std::vector<std::string> notes;
};

// Opens the input, shows "File Opened" on `console`, creates the output,
// converts (progress lines on `console`) and closes the output. Stops
// before touching the output when the input cannot be opened or read at
// all: kOpen for a file, kRead for a stream. An output that cannot be
// created or written, or that is the input itself (through a link too,
// left unopened so the input stays whole), ends with kWrite; an input that
// fails while it is read ends with kRead or kTooLong, and its output name
// stays as it was. A deck is read whole before the output is touched; one
// that cannot be read ends with the deck reader's kind of failure. Prints no summary and no failure
// message.
FileResult ConvertFile(const FileJob& job, std::ostream& console, bool live_console,
                       const DocumentSettings& settings = {});

}  // namespace foilsmith

#endif  // FOILSMITH_CONVERT_RUN_H_
