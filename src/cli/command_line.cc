#include "command_line.h"

#include <map>
#include <string>

#include "latex/text.h"
#include "latex/writer.h"
#include "run.h"

namespace foilsmith {
namespace {

const char* Verb(FileResult::Step step) {
  switch (step) {
    case FileResult::Step::kOpen:
      return "open";
    case FileResult::Step::kRead:
      return "read";
    default:
      return "write";
  }
}

// The title data typed on the command line. A character without a LaTeX
// form will be written as "?", and is reported.
TitleData LatexTitleData(const Options& options, std::ostream& err) {
  TitleData latex;
  const std::pair<const std::optional<std::string>*, std::optional<std::string>*> fields[] = {
      {&options.title, &latex.title},
      {&options.author, &latex.author},
      {&options.institute, &latex.institute},
      {&options.date, &latex.date},
  };
  const char* names[] = {"--title", "--author", "--institute", "--date"};
  for (size_t i = 0; i < std::size(fields); ++i) {
    const auto& [typed, text] = fields[i];
    if (!typed->has_value()) continue;
    text->emplace(**typed);
    const size_t replaced = CharactersWithoutLatex(**typed);
    if (replaced > 0) {
      err << "foilsmith: " << names[i] << ": " << replaced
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
  // The decks this run has written, by their identity, with the input each
  // came from. An input whose deck would replace one of them (named alike,
  // spelled another way, or through a link) is not converted, so that no
  // deck of the run is lost without a word.
  std::map<std::string, std::string> written;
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

    if (job.output_stream == nullptr && !written.empty()) {
      const auto earlier = written.find(FileIdentity(job.output));
      if (earlier != written.end()) {
        console.flush();
        io.err << "foilsmith: " << job.input << ": not converted: its deck " << job.output
               << " was written from " << earlier->second << '\n'
               << std::flush;
        status = 1;
        continue;
      }
    }

    const FileResult result = ConvertFile(job, console, live_console, title_data);
    for (const std::string& note : result.notes) {
      io.err << "foilsmith: " << job.input << ": " << note << '\n';
    }
    if (result.failed == FileResult::Step::kDeck) {
      console.flush();
      io.err << "foilsmith: " << result.reason << '\n' << std::flush;
      status = 1;
    } else if (result.failed == FileResult::Step::kNone) {
      console << '\n' << result.frames << " slides converted to frames\n";
      if (job.output_stream != nullptr) {
        console << "Written to standard output\n";
      } else {
        console << "Written to file: " << job.output << '\n';
        const std::string identity = FileIdentity(job.output);
        if (!identity.empty()) written.emplace(identity, job.input);
      }
      console.flush();
    } else {
      console.flush();
      io.err << "foilsmith: " << result.file << ": cannot " << Verb(result.failed) << ": "
             << result.reason << '\n'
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
