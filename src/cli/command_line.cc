#include "cli/command_line.h"

#include <map>
#include <string>

#include "cli/console.h"
#include "cli/failure_text.h"
#include "convert/run.h"
#include "io/file_names.h"
#include "io/same_file.h"

namespace foilsmith {
namespace {

// The document's settings from the command line. A character of the
// title data without a LaTeX form will be written as "?", and is reported.
DocumentSettings LatexSettings(const Options& options, std::ostream& err) {
  DocumentSettings typed;
  typed.title = options.title;
  typed.author = options.author;
  typed.institute = options.institute;
  typed.date = options.date;
  typed.aspect_ratio = options.aspect_ratio;
  typed.handout = options.handout;
  typed.engine = options.engine == "lualatex"  ? Engine::kLuaLatex
                 : options.engine == "xelatex" ? Engine::kXeLatex
                                               : Engine::kPdfLatex;
  size_t replaced[4];
  const DocumentSettings latex = SettingsFromText(typed, replaced);
  const char* names[] = {"--title", "--author", "--institute", "--date"};
  for (size_t i = 0; i < std::size(names); ++i) {
    if (replaced[i] > 0) {
      err << "foilsmith: " << names[i] << ": " << replaced[i]
          << " character(s) without a LaTeX form written as '?'\n";
    }
  }
  return latex;
}

// The input and output of one FILE argument: "-" reads standard input;
// the document goes to -o's file, to standard output for "-", or beside
// the input under OutputName.
FileJob JobFor(const std::string& file, const Options& options, const StandardStreams& io) {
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
  return job;
}

// The decks this run has written, by their identity, with the input each
// came from. An input whose deck would replace one of them (named alike,
// spelled another way, or through a link) is not converted, so that no
// deck of the run is lost without a word.
class WrittenDecks {
 public:
  // The input that wrote the file `job` would write, or null.
  const std::string* From(const FileJob& job) const {
    if (job.output_stream != nullptr || by_identity_.empty()) return nullptr;
    const auto earlier = by_identity_.find(FileIdentity(job.output));
    return earlier == by_identity_.end() ? nullptr : &earlier->second;
  }

  // Notes the file that `job` has written.
  void Add(const FileJob& job) {
    if (job.output_stream != nullptr) return;
    const std::string identity = FileIdentity(job.output);
    if (!identity.empty()) by_identity_.emplace(identity, job.input);
  }

 private:
  std::map<std::string, std::string> by_identity_;
};

// Tells how one file's conversion ended: its notes and any failure on
// `err`, the summary on `console`. Returns whether its document was
// written.
bool Report(const FileJob& job, const FileResult& result, std::ostream& console,
            std::ostream& err) {
  for (const std::string& note : result.notes) err << "foilsmith: " << job.input << ": " << note << '\n';
  const Status& failure = result.status;
  if (failure.ok()) {
    console << '\n' << result.frames << " slides converted to frames\n";
    if (job.output_stream != nullptr) {
      console << "Written to standard output\n";
    } else {
      console << "Written to file: " << job.output << '\n';
    }
    console.flush();
    return true;
  }
  console.flush();
  if (IsDeckFailure(failure.kind())) {
    err << "foilsmith: " << DeckFailureText(failure) << '\n' << std::flush;
  } else {
    err << "foilsmith: " << failure.file() << ": cannot " << FailureVerb(failure.kind()) << ": "
        << failure.detail() << '\n'
        << std::flush;
  }
  return false;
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
  const DocumentSettings settings = LatexSettings(options, io.err);
  bool reads_in = false;
  for (const std::string& file : options.files) reads_in |= file == "-";
  if (io.in_is_process_input && reads_in) UseBinaryStandardInput();

  int status = 0;
  WrittenDecks written;
  for (const std::string& file : options.files) {
    const FileJob job = JobFor(file, options, io);
    if (const std::string* earlier = written.From(job); earlier != nullptr) {
      console.flush();
      io.err << "foilsmith: " << job.input << ": not converted: its deck " << job.output
             << " was written from " << *earlier << '\n'
             << std::flush;
      status = 1;
      continue;
    }
    const FileResult result = ConvertFile(job, console, live_console, settings);
    if (result.status.ok()) written.Add(job);
    if (!Report(job, result, console, io.err)) status = 1;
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
