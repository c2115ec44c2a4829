#include "run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "conversion_state.h"
#include "scanner.h"
#include "writer.h"

namespace foilsmith {
namespace {

// The system's words for an error number; a failed stream that left no
// number behind is reported as an input/output error.
std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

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

int Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
            bool live_console, const TitleData& title_data) {
  ConversionState st;
  const BeamerOutput out{Outfile, Console, live_console};
  WriteHeader(Outfile, title_data);
  ScanParagraphs(Infile, st, out);
  WriteTrailer(st, Outfile);
  return st.frames;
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
  // Binary mode: line ends are handled by the scanner the same on every
  // platform. A name that opens but cannot be read (a directory) fails
  // here too, before any output file is touched.
  std::ifstream opened_input;
  std::istream* Infile = job.input_stream;
  errno = 0;
  if (Infile == nullptr) {
    opened_input.open(FilePath(job.input), std::ios::binary);
    if (opened_input.is_open()) opened_input.peek();
    if (!opened_input.is_open() || opened_input.bad()) {
      return Failed(FileResult::Step::kOpen, job.input, Reason(errno));
    }
    Infile = &opened_input;
  } else {
    Infile->peek();
    if (Infile->bad()) return Failed(FileResult::Step::kRead, job.input, Reason(errno));
  }
  console << "\nFile Opened\n";

  std::ofstream created_output;
  std::ostream* Outfile = job.output_stream;
  bool output_is_input = false;
  int open_error = 0;
  if (Outfile == nullptr) {
    // An output name that is a link to the input would empty the outline
    // while it is being read: such an output is left unopened, and so
    // reported as not written, like any output that cannot be created.
    std::error_code same_file_error;
    output_is_input = job.input_is_standard_input
                          ? StandardInputIs(job.output)
                          : job.input_stream == nullptr &&
                                std::filesystem::equivalent(FilePath(job.input),
                                                            FilePath(job.output),
                                                            same_file_error);
    if (!output_is_input) {
      errno = 0;
      // The document's line ends are the platform's: CR LF on Windows.
#ifdef _WIN32
      created_output.open(FilePath(job.output), std::ios::out | std::ios::trunc);
#else
      created_output.open(FilePath(job.output), std::ios::binary | std::ios::trunc);
#endif
      if (!created_output.is_open()) open_error = errno;
    }
    Outfile = &created_output;
  }

  // The input stream meets the converter here.
  const int frames = Convert(*Infile, *Outfile, console, live_console, title_data);
  // The reason a stream failed is in errno from its failed call on; read
  // it before anything else can change it. A failed output stream does no
  // further work.
  const bool read_failed = Infile->bad();
  const int read_error = read_failed ? errno : 0;
  int write_error = Outfile->fail() ? errno : 0;
  if (write_error == 0) errno = 0;
  if (job.output_stream != nullptr) {
    Outfile->flush();
  } else {
    created_output.close();
  }
  if (write_error == 0) write_error = errno;
  if (Outfile->fail()) {
    std::string reason = output_is_input ? "it is the input file"
                         : open_error != 0 ? Reason(open_error)
                                           : Reason(write_error);
    return Failed(FileResult::Step::kWrite, job.output, std::move(reason), frames);
  }
  if (read_failed) return Failed(FileResult::Step::kRead, job.input, Reason(read_error), frames);
  FileResult done;
  done.frames = frames;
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
  if (result.failed == FileResult::Step::kWrite) {
    console_out << "\nWrite Failed: " << job.output << "\n\n" << std::flush;
    pause("pause");
    return 1;
  }

  console_out << '\n'
              << result.frames << " slides converted to frames\n"
              << "Written to file: " << job.output << '\n'
              << std::flush;
  pause("PAUSE");
  return 0;
}

}  // namespace foilsmith
