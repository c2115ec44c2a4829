#include "cli/dialogue.h"

#include <string>

#include "cli/failure_text.h"
#include "convert/run.h"
#include "io/file_names.h"

namespace foilsmith {
namespace {

// `words` begun with a capital letter and ended with a full stop and a
// line end.
std::string Sentence(const std::string& words) {
  if (words.empty()) return std::string();
  const char first = words[0];
  const char capital = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
  return capital + words.substr(1) + ".\n";
}

// The failure as the dialogue shows it, between blank lines.
std::string FailureLines(const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOpen:
      return "\nOpen Failed\n\n";
    case Status::Kind::kRead:
      return "\nRead Failed: " + status.file() + "\n\n";
    case Status::Kind::kTooLong:
      // The limit, named as a sentence of its own.
      return "\nRead Failed: " + status.file() + "\n" + Sentence(status.detail()) + "\n";
    case Status::Kind::kWrite:
      return "\nWrite Failed: " + status.file() + "\n\n";
    default:
      return '\n' + DeckFailureText(status) + "\n\n";
  }
}

}  // namespace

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
  if (!result.status.ok()) {
    console_out << FailureLines(result.status) << std::flush;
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
