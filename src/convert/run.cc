#include "run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "conversion_input.h"
#include "files.h"
#include "latex/writer.h"
#include "readers/rtf/scanner.h"

namespace foilsmith {
namespace {

// The system's words for an error number; a failed stream that left no
// number behind is reported as an input/output error.
std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

FileResult Failed(FileResult::Step step, const std::string& file, std::string reason,
                  int frames = 0) {
  FileResult r;
  r.failed = step;
  r.file = file;
  r.reason = std::move(reason);
  r.frames = frames;
  return r;
}

}  // namespace

Converted Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
                  bool live_console, const TitleData& title_data) {
  BeamerWriter writer(BeamerOutput{Outfile, Console, live_console});
  writer.WriteHeader(title_data);
  Converted converted;
  converted.status = ScanParagraphs(Infile, writer);
  if (converted.status.ok()) writer.WriteTrailer();
  converted.frames = writer.frames();
  return converted;
}

std::string OutputName(std::string_view infilename) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\";
#else
  constexpr std::string_view kSeparators = "/";
#endif
  const size_t component = infilename.find_last_of(kSeparators);
  const size_t dot = infilename.rfind('.');
  const bool dot_in_last_component =
      dot != std::string_view::npos && (component == std::string_view::npos || dot > component);
  std::string name(dot_in_last_component ? infilename.substr(0, dot) : infilename);
  name += "B.tex";
  return name;
}

FileResult ConvertFile(const FileJob& job, std::ostream& console, bool live_console,
                       const TitleData& title_data) {
  // A file is read as bytes, in large blocks: line ends are handled by the
  // scanner the same on every platform. A directory fails here, before
  // any output file is touched.
  InputFile input_file;
  std::istream opened_input(&input_file);
  std::istream* Infile = job.input_stream;
  errno = 0;
  if (Infile == nullptr) {
    if (!input_file.Open(job.input)) {
      return Failed(FileResult::Step::kOpen, job.input, Reason(input_file.error()));
    }
    Infile = &opened_input;
  } else {
    Infile->peek();
    if (Infile->bad()) return Failed(FileResult::Step::kRead, job.input, Reason(errno));
  }
  console << "\nFile Opened\n";

  // The first bytes and the name tell a deck from an outline. A deck is
  // read whole here, before the output is touched.
  ConversionInput input(*Infile, job.input);
  // Whether reading failed, and why: a stream may fail without an error
  // number (then the reason is an input/output error).
  const auto read_failed = [&] {
    return job.input_stream == nullptr ? input_file.error() != 0 : input.read_failed();
  };
  const auto read_error = [&](int stream_error) {
    return job.input_stream == nullptr ? input_file.error() : stream_error;
  };
  if (input.is_deck()) {
    DeckError deck_error;
    const bool read = input.ReadDeck(deck_error);
    if (read_failed()) return Failed(FileResult::Step::kRead, job.input, Reason(read_error(errno)));
    if (!read) return Failed(FileResult::Step::kDeck, job.input, deck_error.Message(job.input));
  }

  // A file is written whole or not at all: into a temporary file that takes
  // the output's name only once it is complete. Its line ends are the
  // platform's: CR LF on Windows.
  OutputFile output_file;
  std::ostream created_output(&output_file);
  std::ostream* Outfile = job.output_stream;
  bool output_is_input = false;
  if (Outfile == nullptr) {
    // An output name that is a link to the input would replace the outline
    // with its deck: such an output is left unopened, and so reported as
    // not written, like any output that cannot be created.
    std::error_code same_file_error;
    output_is_input = job.input_is_standard_input
                          ? StandardInputIs(job.output)
                          : job.input_stream == nullptr &&
                                std::filesystem::equivalent(FilePath(job.input),
                                                            FilePath(job.output),
                                                            same_file_error);
    if (!output_is_input) output_file.Open(job.output);
    Outfile = &created_output;
  }

  // The input stream meets the converter here.
  const Converted converted = input.Convert(*Outfile, console, live_console, title_data);
  const int frames = converted.frames;
  // Why the input was refused as too long.
  std::optional<std::string> too_long;
  if (converted.status.kind() == Status::Kind::kTooLong) too_long = converted.status.detail();
  // The reason a stream failed is in errno from its failed call on; read
  // it before anything else can change it.
  const int stream_error = errno;
  if (too_long || read_failed()) {
    // The document would be cut short: the output name stays as it was.
    output_file.Discard();
    FileResult failed = Failed(FileResult::Step::kRead, job.input,
                               too_long ? *too_long : Reason(read_error(stream_error)), frames);
    failed.too_long = too_long.has_value();
    return failed;
  }
  if (job.output_stream != nullptr) {
    const int write_error = Outfile->fail() ? stream_error : 0;
    errno = 0;
    if (!Outfile->flush() || write_error != 0) {
      return Failed(FileResult::Step::kWrite, job.output,
                    Reason(write_error != 0 ? write_error : errno), frames);
    }
  } else if (output_is_input) {
    return Failed(FileResult::Step::kWrite, job.output, "it is the input file", frames);
  } else if (!output_file.Commit()) {
    return Failed(FileResult::Step::kWrite, job.output, Reason(output_file.error()), frames);
  }
  FileResult done;
  done.frames = frames;
  done.notes = input.Notes();
  return done;
}

int run(std::istream& console_in, std::ostream& console_out, const PauseFn& pause,
        bool live_console) {
  console_out << "\nEnter File Name: " << std::flush;
  std::string infilename = "test.rtf";
  std::string typed;
  if (console_in >> typed) infilename = TypedFileName(typed);

  FileJob job;
  job.input = infilename;
  job.output = OutputName(infilename);
  const FileResult result = ConvertFile(job, console_out, live_console);
  if (result.failed == FileResult::Step::kOpen) {
    console_out << "\nOpen Failed\n\n" << std::flush;
    pause("pause");
    return 1;
  }
  if (result.failed == FileResult::Step::kRead) {
    console_out << "\nRead Failed: " << job.input << "\n";
    // A limit is named as a sentence of its own.
    if (result.too_long && !result.reason.empty()) {
      console_out << AsciiUpper(result.reason[0]) << result.reason.substr(1) << ".\n";
    }
    console_out << "\n" << std::flush;
    pause("pause");
    return 1;
  }
  if (result.failed == FileResult::Step::kDeck) {
    console_out << '\n' << result.reason << "\n\n" << std::flush;
    pause("pause");
    return 1;
  }
  if (result.failed == FileResult::Step::kWrite) {
    console_out << "\nWrite Failed: " << job.output << "\n\n" << std::flush;
    pause("pause");
    return 1;
  }

  for (const std::string& note : result.notes) console_out << job.input << ": " << note << '\n';
  console_out << '\n'
              << result.frames << " slides converted to frames\n"
              << "Written to file: " << job.output << '\n'
              << std::flush;
  pause("PAUSE");
  return 0;
}

}  // namespace foilsmith
