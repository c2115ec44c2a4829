#include "cli/command_line.h"

#include <string>

#include "cli/console.h"
#include "cli/failure_text.h"
#include "convert/run.h"
#include "io/file_names.h"

namespace foilsmith {
namespace {

// The title data typed on the command line, as LaTeX text. A character
// without a LaTeX form becomes "?" and is reported.
TitleData LatexTitleData(const Options& options, std::ostream& err) {
  const TitleData typed{options.title, options.author, options.institute, options.date};
  size_t replaced[4];
  const TitleData latex = TitleDataFromText(typed, replaced);
  const char* names[] = {"--title", "--author", "--institute", "--date"};
  for (size_t i = 0; i < std::size(names); ++i) {
    if (replaced[i] > 0) {
      err << "foilsmith: " << names[i] << ": " << replaced[i]
          << " character(s) without a LaTeX form written as '?'\n";
    }
  }
  return latex;
}

}  // namespace

int ConvertFiles(const Options& options, const StandardStreams& io) {
  bool document_to_out = options.output && *options.output == "-";
  for (const std::string& file : options.files) document_to_out |= !options.output && file == "-";
  // The document keeps standard output to itself, so it stays clean in a
  // pipe.
  std::ostream null_console(nullptr);
  std::ostream& console = options.quiet ? null_console : document_to_out ? io.err : io.out;
  const bool live_console = document_to_out ? io.err_is_terminal : io.out_is_terminal;
  const TitleData title_data = LatexTitleData(options, io.err);
  bool reads_in = false;
  for (const std::string& file : options.files) reads_in |= file == "-";
  if (io.in_is_process_input && reads_in) UseBinaryStandardInput();

  int status = 0;
  for (const std::string& file : options.files) {
    FileJob job;
    if (file == "-") {
      job.input = "standard input";
      job.input_stream = &io.in;
      job.input_is_standard_input = io.in_is_process_input;
    } else {
      job.input = file;
    }
    const std::string output = options.output ? *options.output : file == "-" ? "-" : OutputName(file);
    if (output == "-") {
      job.output = "standard output";
      job.output_stream = &io.out;
    } else {
      job.output = output;
    }

    const FileResult result = ConvertFile(job, console, live_console, title_data);
    for (const std::string& note : result.notes) {
      io.err << "foilsmith: " << job.input << ": " << note << '\n';
    }
    const Status& failure = result.status;
    if (failure.ok()) {
      console << '\n' << result.frames << " slides converted to frames\n";
      if (job.output_stream != nullptr) {
        console << "Written to standard output\n";
      } else {
        console << "Written to file: " << job.output << '\n';
      }
      console.flush();
    } else if (IsDeckFailure(failure.kind())) {
      console.flush();
      io.err << "foilsmith: " << DeckFailureText(failure) << '\n' << std::flush;
      status = 1;
    } else {
      console.flush();
      io.err << "foilsmith: " << failure.file() << ": cannot " << FailureVerb(failure.kind())
             << ": " << failure.detail() << '\n'
             << std::flush;
      status = 1;
    }
  }
  return status;
}

int RunCommandLine(int argc, char* argv[], const StandardStreams& io) {
  const Options options = ParseOptions(argc, argv);
  switch (options.action) {
    case Options::Action::kHelp:
      io.out << HelpText() << std::flush;
      return io.out.fail() ? 1 : 0;
    case Options::Action::kVersion:
      io.out << VersionText() << std::flush;
      return io.out.fail() ? 1 : 0;
    case Options::Action::kUsageError:
      io.err << "foilsmith: " << options.error << "\nTry 'foilsmith --help'.\n" << std::flush;
      return 2;
    case Options::Action::kConvert:
      break;
  }
  return ConvertFiles(options, io);
}

}  // namespace foilsmith
